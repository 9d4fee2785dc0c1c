#pragma once

// The About tab of the settings page: on the left the About column (product and maker, version,
// copyright, links, and the settings page's launcher links), on the right "System Information", a
// read-only text about the program, the computer, the database, the login and a few timings, for
// support requests. The settings page may replace the whole About column with an installed about
// page; the system information stays.
//
// Reads the registry's counts, the login and the usage statistics; writes nothing. The server
// version is fetched once (on the first Populate) and kept. Links open only through the services'
// OpenUrl. Main thread.

#include <QLabel>
#include <QPointer>
#include <QSvgWidget>
#include <QWidget>

#include <memory>

#include "settings/about/SystemInfoText.h"
#include "settings/page/TSettingsPageServices.h"

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace quillon {

class INorvaneDataStore;

class TQuillonSettingsAboutFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonSettingsAboutFrame(TSettingsPageServices Services, QWidget* Parent = nullptr);

  void Populate(std::shared_ptr<INorvaneDataStore> DR);
  // Gathers the facts of the system information (main thread).
  TSystemInfoFacts GatherFacts();

  // The About column and its layout: the settings page puts its launcher links there and may
  // replace the content with the installed about page.
  QWidget* AboutVertScrollBox() const { return aboutContent_; }
  QVBoxLayout* AboutLayout() const;
  // True while the designed content (not an installed page) is shown.
  bool HasDesignedContent() const { return designed_; }
  void SetDesignedContent(bool Designed) { designed_ = Designed; }
  QPlainTextEdit* SystemInfo() const { return mSystemInfo; }
  void SetServices(const TSettingsPageServices& Services) { services_ = Services; }

 private:
  QLabel* MakeLink(const QString& Text, const QString& Url, const char* Name);
  // A logo picture from the settings resources, at its drawn size, named for screen readers.
  QSvgWidget* MakeLogo(const QString& Resource, const QString& Name, const char* ObjectName);

  TSettingsPageServices services_;
  std::shared_ptr<INorvaneDataStore> dr_;
  QString serverVersion_;
  bool designed_ = true;
  QWidget* aboutContent_ = nullptr;
  QPointer<QLabel> lAboutVersion;
  QPointer<QLabel> lAboutCopyright;
  QPointer<QSvgWidget> background_;
  QPlainTextEdit* mSystemInfo = nullptr;
};

}  // namespace quillon
