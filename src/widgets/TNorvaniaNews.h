#pragma once

// The news agent's answer as plain values, in a header of its own so that a page can keep and
// show it without knowing the agent.

#include <QDateTime>
#include <QString>

namespace quillon {

// The agent's last news or release answer as the pages keep it: the flags and texts of the reply
// and when it came (LastUpdate invalid: no answer yet).
struct TNorvaniaNews {
  QDateTime LastUpdate;
  bool News = false;
  bool NewRelease = false;
  bool NewUpdate = false;
  QString NewsText;
  QString NewsLink;
  QString NewsDate;
  QString DownloadLink;
  QString VersionNumber;
  QString DBVersion;

  bool operator==(const TNorvaniaNews&) const = default;
};

}  // namespace quillon
