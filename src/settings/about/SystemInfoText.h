#pragma once

// The "System Information" text of the About tab, made from the facts gathered on the main thread
// (SystemInfoFacts.h gathers them): one line each, every labelled line a 33-character label
// followed by its value, meant to be copied into a support request. Pure; any thread.

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

namespace quillon {

struct TSystemInfoFacts {
  bool DemoEdition = false;
  QString Version;
  QString ProgramPath;
  QString OperatingSystem;
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  std::optional<double> ScreenScale;
  int WindowWidth = 0;
  int WindowHeight = 0;
  int CpuCount = 0;
  bool UseMetal = false;
  bool VulkanSwitch = false;
  bool RasterSwitch = false;
  // Only with a news agent.
  std::optional<QString> ServerAddress;
  std::optional<QString> DataBaseName;
  QString ServerVersion;
  bool ServiceLogin = false;
  QString UserName;
  int32_t PersonId = 0;
  bool Developer = false;
  bool Manager = false;
  bool Admin = false;
  int Projects = 0;
  int Activities = 0;
  int ActivePrioPoints = 0;
  int Developers = 0;
  int Users = 0;
  int64_t StartUpTime = 0;
  int64_t SchedulerTime = 0;
  int64_t UpdateTime = 0;
};

// The lines of the text, in order.
QStringList MakeSystemInfoText(const TSystemInfoFacts& Facts);
// "[ Service ]" for a service login, else "[" + " Developer" / " Manager" / " Admin" by flag + " ]".
QString SystemInfoRights(const TSystemInfoFacts& Facts);

}  // namespace quillon
