// The system information text of the About tab: labels of 33 characters, the graphics switch that
// wins, the service login and the rights line.

#include <gtest/gtest.h>

#include "settings/about/SystemInfoText.h"

namespace quillon {
namespace {

// Each test fills a TSystemInfoFacts, turns it into a list of lines with MakeSystemInfoText and
// compares whole lines, blanks included. LineStarting picks the first line with a given start, so
// most checks do not depend on a line's position; only the first three lines and the last are
// checked by place. When no line matches it returns a null string, so a missing line fails a
// comparison with text and passes an isEmpty check.
QString LineStarting(const QStringList& Lines, const QString& Start) {
  for (const QString& line : Lines)
    if (line.startsWith(Start)) return line;
  return {};
}

TEST(SystemInfoText, TheGraphicsLineNamesTheSwitchThatWins) {
  struct TCase {
    const char* Name;
    bool Vulkan;
    bool Raster;
    const char* Line;
  };
  // The line without a switch still ends in a blank after "false", and a switch adds a second
  // blank before its own text. Trimming the line would break the first case.
  const TCase cases[] = {
      {"None", false, false, "  GlobalUseMetal:                false "},
      {"Raster", false, true, "  GlobalUseMetal:                false  -yesraster"},
      {"Vulkan", true, false, "  GlobalUseMetal:                false  -yesvulkan"},
      {"BothVulkanWins", true, true, "  GlobalUseMetal:                false  -yesvulkan"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSystemInfoFacts facts;
    facts.VulkanSwitch = c.Vulkan;
    facts.RasterSwitch = c.Raster;
    EXPECT_EQ(LineStarting(MakeSystemInfoText(facts), QStringLiteral("  GlobalUseMetal:")), QString::fromLatin1(c.Line));
  }
}

TEST(SystemInfoText, UserAndRightsLines) {
  TSystemInfoFacts service;
  // The flag alone decides both lines: no user name or id is set here.
  service.ServiceLogin = true;
  const QStringList serviceLines = MakeSystemInfoText(service);
  EXPECT_EQ(LineStarting(serviceLines, QStringLiteral("  User:")),
            QStringLiteral("  User:                          *Service User*"));
  EXPECT_EQ(LineStarting(serviceLines, QStringLiteral("  User Priveleges:")),
            QStringLiteral("  User Priveleges:               [ Service ]"));

  TSystemInfoFacts person;
  person.UserName = QStringLiteral("ada");
  person.PersonId = 4;
  // Both rights are set to fix their order inside the brackets, Developer before Admin.
  person.Developer = true;
  person.Admin = true;
  const QStringList lines = MakeSystemInfoText(person);
  EXPECT_EQ(LineStarting(lines, QStringLiteral("  User:")), QStringLiteral("  User:                          ada (Id = 4)"));
  EXPECT_EQ(SystemInfoRights(person), QStringLiteral("[ Developer Admin ]"));
  // Default facts carry no rights, and the empty list keeps one blank between its brackets.
  TSystemInfoFacts nobody;
  EXPECT_EQ(SystemInfoRights(nobody), QStringLiteral("[ ]"));
}

TEST(SystemInfoText, LinesInOrderWithTheirLabels) {
  TSystemInfoFacts facts;
  facts.Version = QStringLiteral("2.12.1");
  facts.ActivePrioPoints = 3;
  facts.ServerAddress = QStringLiteral("db.example");
  const QStringList lines = MakeSystemInfoText(facts);
  EXPECT_EQ(lines.front(), QStringLiteral("Application information"));
  EXPECT_EQ(lines[1], QStringLiteral("  Product:                       QuillonMACx86"));
  EXPECT_EQ(lines[2], QStringLiteral("  Version number:                2.12.1"));
  // This label has no colon but is padded like the others: two blanks and 27 characters make 29,
  // so four blanks follow before the value.
  EXPECT_EQ(LineStarting(lines, QStringLiteral("  Number of active")), QStringLiteral("  Number of active PrioPoints    3"));
  EXPECT_EQ(LineStarting(lines, QStringLiteral("  Server Address:")), QStringLiteral("  Server Address:                db.example"));
  // Without a news agent the database name line is left out.
  EXPECT_TRUE(LineStarting(lines, QStringLiteral("  Database Name:")).isEmpty());
  EXPECT_EQ(lines.back(), QStringLiteral("  Last update time:              0"));
  // Only the edition changes between the two calls, so the Demo prefix on the product line comes
  // from this flag.
  facts.DemoEdition = true;
  EXPECT_EQ(MakeSystemInfoText(facts)[1], QStringLiteral("  Product:                       DemoQuillonMACx86"));
}

}  // namespace
}  // namespace quillon
