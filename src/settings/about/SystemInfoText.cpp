/*
 * Turns a filled facts record into the lines of a plain-text report: headed groups for
 * application, system, database and performance, plus an unheaded block of counts, with a blank
 * line between blocks. Nothing is looked up here, so a plain fact left at its default prints as
 * that default, while an empty optional drops its whole line. The rights text is built on its own
 * and placed in the database group.
 */
#include "settings/about/SystemInfoText.h"

namespace quillon {

namespace {

// "  " + caption, padded with blanks to 33 characters.
QString Label(const char* Caption) {
  QString label = QStringLiteral("  ") + QString::fromLatin1(Caption);
  // Padding never cuts: "Path:" takes 7 characters with the indent and gets 26 blanks, but a
  // caption of 31 characters or more would touch its value or push it out of the column.
  return label.leftJustified(33, QLatin1Char(' '));
}

}  // namespace

// A service login hides the three flags. Otherwise each set flag adds its word with a leading
// blank: developer and admin give "[ Developer Admin ]", no flag gives "[ ]".
QString SystemInfoRights(const TSystemInfoFacts& Facts) {
  if (Facts.ServiceLogin) return QStringLiteral("[ Service ]");
  QString rights = QStringLiteral("[");
  if (Facts.Developer) rights += QStringLiteral(" Developer");
  if (Facts.Manager) rights += QStringLiteral(" Manager");
  if (Facts.Admin) rights += QStringLiteral(" Admin");
  return rights + QStringLiteral(" ]");
}

QStringList MakeSystemInfoText(const TSystemInfoFacts& Facts) {
  QStringList lines;
  lines << QStringLiteral("Application information");
  lines << Label("Product:") + (Facts.DemoEdition ? QStringLiteral("DemoQuillonMACx86") : QStringLiteral("QuillonMACx86"));
  lines << Label("Version number:") + Facts.Version;
  lines << Label("Path:") + Facts.ProgramPath;
  lines << QString();
  lines << QStringLiteral("System information");
  lines << Label("Operating System:") + Facts.OperatingSystem;
  lines << Label("Screen Size:") + QStringLiteral("%1x%2").arg(Facts.ScreenWidth).arg(Facts.ScreenHeight);
  // Without a scale this line is left out, while the size line above still prints, as 0x0 if
  // nothing was filled in. A scale of 2.0 prints as "2".
  if (Facts.ScreenScale) lines << Label("Screen Scale:") + QString::number(*Facts.ScreenScale);
  lines << Label("Window Size:") + QStringLiteral("%1x%2").arg(Facts.WindowWidth).arg(Facts.WindowHeight);
  lines << Label("CPU Count:") + QString::number(Facts.CpuCount);
  // The Vulkan switch wins when both switches are set, so at most one is shown.
  QString graphics = Label("GlobalUseMetal:") + (Facts.UseMetal ? QStringLiteral("true ") : QStringLiteral("false "));
  if (Facts.VulkanSwitch)
    graphics += QStringLiteral(" -yesvulkan");
  else if (Facts.RasterSwitch)
    graphics += QStringLiteral(" -yesraster");
  lines << graphics;
  lines << QString();
  lines << QStringLiteral("Database information");
  if (Facts.ServerAddress) lines << Label("Server Address:") + *Facts.ServerAddress;
  if (Facts.DataBaseName) lines << Label("Database Name:") + *Facts.DataBaseName;
  lines << Label("Server version:") + Facts.ServerVersion;
  // A service login shows a fixed text in place of the user name and person id.
  if (Facts.ServiceLogin)
    lines << Label("User:") + QStringLiteral("*Service User*");
  else
    lines << Label("User:") + Facts.UserName + QStringLiteral(" (Id = %1)").arg(Facts.PersonId);
  lines << Label("User Priveleges:") + SystemInfoRights(Facts);
  lines << QString();
  lines << Label("Number of Projects:") + QString::number(Facts.Projects);
  lines << Label("Number of Activities:") + QString::number(Facts.Activities);
  lines << Label("Number of active PrioPoints") + QString::number(Facts.ActivePrioPoints);
  lines << Label("Number of Developers:") + QString::number(Facts.Developers);
  lines << Label("Number of Users:") + QString::number(Facts.Users);
  lines << QString();
  lines << QStringLiteral("Performance measurements");
  lines << Label("Startup time:") + QString::number(Facts.StartUpTime);
  lines << Label("Last scheduler time:") + QString::number(Facts.SchedulerTime);
  lines << Label("Last update time:") + QString::number(Facts.UpdateTime);
  return lines;
}

}  // namespace quillon
