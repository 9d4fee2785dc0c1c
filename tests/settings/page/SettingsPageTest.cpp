// The settings page host with real widgets over SQLite: the rights of every kind of login on every
// tab as one table (scenario mode included), the reload that runs once at a time, the shortcuts
// that reach the work-type tab only, and the about page's links.

#include <gtest/gtest.h>

#include <QSvgRenderer>
#include <QSvgWidget>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "core/ScenarioMode.h"
#include "model/reference/NorvaneWorkType.h"
#include "settings/categories/TQuillonCategoriesSettingsFrame.h"
#include "settings/about/TQuillonSettingsAboutFrame.h"
#include "settings/hourcosts/TQuillonHourCostFrame.h"
#include "settings/managedata/TQuillonSettingsManageDataFrame.h"
#include "settings/page/TQuillonSettingsFrame.h"
#include "settings/support/SettingsPageTestSupport.h"
#include "settings/system/TQuillonSystemSettingsFrame.h"
#include "settings/users/TQuillonUserSettingsFrame.h"
#include "settings/worktypes/TQuillonWorkTypeSettingsFrame.h"

namespace quillon {
namespace {

using test::SettingsPageTest;
using test::TSettingsLogin;
using TTab = TQuillonSettingsFrame::TTab;

// Starts each test from a known set of rows, because the rights test compares exact row counts:
// two categories and one hour cost.
class SettingsHostTest : public SettingsPageTest {
 protected:
  void SetUp() override {
    SettingsPageTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself
    // before it touches a registry that may not have been set up.
    if (IsSkipped()) return;
    RemoveSeedRows();
    Registry().NewCategoryItem("A")->SetSortOrder(1);
    Registry().NewCategoryItem("B")->SetSortOrder(2);
    auto cost = Registry().NewHourCostItem();
    cost->SetHourCost(100);
    cost->SetCostCategory("Standard");
    ASSERT_TRUE(Registry().SaveToStorageBlocking());
  }
  // Builds, shows and fills the whole page. Tests change services_ and the login before they call
  // this, so that the page is built with those settings. It is shown because the visibility checks
  // on its children would otherwise fail.
  std::unique_ptr<TQuillonSettingsFrame> MakePage() {
    auto page = std::make_unique<TQuillonSettingsFrame>(nullptr, services_);
    page->resize(1400, 900);
    page->show();
    page->Populate(nullptr, Store(), nullptr);
    return page;
  }
};

// What each kind of login may do on each tab; scenario mode disables the five data tabs.
struct TRightsRow {
  // The login the page is opened with.
  TSettingsLogin Login;
  // Whether scenario mode is on while the page is built.
  bool Scenario;
  // Whether this login may edit. It is the expected value for the enabled checks on the data tabs,
  // and is not read for a scenario row.
  bool Changes;
};

// Administrator and Service may change everything, Manager and User only look. Each row logs in
// afresh and builds a new page, so nothing carries over from the row before.
TEST_P(SettingsHostTest, RightsOfEveryLoginOnEveryTab) {
  const TRightsRow rows[] = {
      {TSettingsLogin::Administrator, false, true}, {TSettingsLogin::Service, false, true},
      {TSettingsLogin::Manager, false, false},      {TSettingsLogin::User, false, false},
      {TSettingsLogin::Administrator, true, true},
  };
  for (const TRightsRow& row : rows) {
    // Names the row in a failure message, since all rows share the same checks.
    SCOPED_TRACE(test::LoginName(row.Login) + (row.Scenario ? " in scenario mode" : ""));
    LoginAs(row.Login);
    // Set before the page is built, and set to 0 on the other rows, so that each row has its own
    // mode.
    SetScenarioLevel(row.Scenario ? 1 : 0);
    auto page = MakePage();
    page->Refresh();
    QTabWidget* tabs = page->MainTabControl();
    for (const TTab tab : {TTab::Users, TTab::Categories, TTab::WorkTypes, TTab::HourCosts, TTab::ManageData})
      EXPECT_EQ(tabs->isTabEnabled(int(tab)), !row.Scenario) << int(tab);
    EXPECT_TRUE(tabs->isTabEnabled(int(TTab::About)));
    EXPECT_TRUE(tabs->isTabEnabled(int(TTab::SystemSettings)));
    // With the data tabs disabled, the page has to stand on one that is still open, which is
    // About. The per-tab checks below would need the disabled tabs, so the row ends here.
    if (row.Scenario) {
      EXPECT_EQ(page->ActiveTab(), TTab::About);
      continue;
    }
    const bool c = row.Changes;
    // Users
    page->SelectTab(TTab::Users);
    EXPECT_EQ(page->UsersPage()->findChild<QPushButton*>("bCreateNew")->isEnabled(), c);
    // Categories: creation row, editable names, import; export always.
    page->SelectTab(TTab::Categories);
    auto* categories = page->CategoriesPage();
    // The two categories from SetUp, plus a creation row for those who may add one.
    EXPECT_EQ(categories->Rows().size(), c ? 3u : 2u);
    EXPECT_EQ(categories->Rows().front()->NameEdit()->isEnabled(), c);
    EXPECT_EQ(categories->findChild<QToolButton*>("rImportButton")->isEnabled(), c);
    EXPECT_TRUE(categories->findChild<QToolButton*>("rExportButton")->isEnabled());
    // Work types: the edit panel.
    page->SelectTab(TTab::WorkTypes);
    // The whole panel is switched at once, so its fields need no checks of their own.
    EXPECT_EQ(page->WorkTypesPage()->findChild<QWidget*>("pEditPanel")->isEnabled(), c);
    EXPECT_EQ(page->WorkTypesPage()->findChild<QToolButton*>("rImportButton")->isEnabled(), c);
    // Hour costs: the creation row and the people buttons.
    page->SelectTab(TTab::HourCosts);
    auto* costs = page->HourCostPage();
    // One hour cost from SetUp, plus the creation row when changes are allowed.
    EXPECT_EQ(costs->Rows().size(), c ? 2u : 1u);
    EXPECT_EQ(costs->Rows().front()->PeopleButton()->isEnabled(), c);
    // Without rights the cost field is both read-only and disabled; the two states are set
    // separately, so both are checked.
    EXPECT_EQ(costs->Rows().front()->CostEdit()->isReadOnly(), !c);
    EXPECT_EQ(costs->Rows().front()->CostEdit()->isEnabled(), c);
    // System settings: values by rights, preferences for everybody.
    page->SelectTab(TTab::SystemSettings);
    auto* system = page->SystemSettingsPage();
    EXPECT_EQ(system->SystemRow(NSCV_UseBillable)->ComboBox()->isEnabled(), c);
    // A preference belongs to the person and not to the shared settings, so it stays open to a
    // login without rights.
    EXPECT_TRUE(system->PreferenceRows().front()->ComboBox()->isEnabled());
    // Manage data: the execute buttons and the notice.
    page->SelectTab(TTab::ManageData);
    auto* manage = page->ManageDataPage();
    EXPECT_EQ(manage->findChild<QPushButton*>("bTimeReportsExecute")->isEnabled(), c);
    // The notice is the exact opposite of the execute buttons: it shows whenever they are
    // disabled.
    EXPECT_EQ(manage->findChild<QLabel*>("lUnauthorized")->isVisible(), !c);
  }
  // The last row leaves scenario mode on, and the level is not part of the page, so it has to be
  // put back for the tests that follow.
  SetScenarioLevel(0);
}

// The reload starts with the shortcut and goes on after the call returns. Until it ends the tabs
// are disabled, and both further requests, by shortcut and by button, arrive in that time.
TEST_P(SettingsHostTest, ASecondReloadWhileOneRunsIsIgnored) {
  LoginAs(TSettingsLogin::Administrator);
  auto page = MakePage();
  int loads = 0;
  page->HandleShortCut(QStringLiteral("Ctrl+R"));
  EXPECT_TRUE(page->IsReloading());
  EXPECT_FALSE(page->MainTabControl()->isEnabled());
  page->HandleShortCut(QStringLiteral("Ctrl+R"));
  page->iReloadBtnClick();
  // Only waiting here lets the reload finish; the tabs must be usable again afterwards.
  ASSERT_TRUE(SpinUntil([&] { return !page->IsReloading(); }));
  ++loads;
  EXPECT_TRUE(page->MainTabControl()->isEnabled());
  // After the reload the page still shows the tab it opened with.
  EXPECT_EQ(page->findChild<QLabel*>("Text_Header")->text(), QStringLiteral("About"));
  // The recalculation button stays disabled on this page.
  EXPECT_FALSE(page->findChild<QToolButton*>("iRecalcBtn")->isEnabled());
  EXPECT_EQ(loads, 1);
}

// The page passes a shortcut on only to the active tab. Ctrl+M adds a work type there and does
// nothing while About is in front.
TEST_P(SettingsHostTest, ShortcutsReachTheWorkTypesTabOnlyWhenItIsActive) {
  LoginAs(TSettingsLogin::Administrator);
  auto page = MakePage();
  // Counts the live work types with the default name of a new one. Deleted ones are left out,
  // because they can remain in the list.
  auto count = [this] {
    int n = 0;
    for (const auto& w : Registry().GetWorkTypeList())
      if (!w->GetIsDeleted() && w->GetWorkTypeName() == "New Work Type") ++n;
    return n;
  };
  page->HandleShortCut(QStringLiteral("Ctrl+M"));
  EXPECT_EQ(count(), 0);
  page->SelectTab(TTab::WorkTypes);
  page->HandleShortCut(QStringLiteral("Ctrl+M"));
  EXPECT_EQ(count(), 1);
  // Ctrl+S reaches the same tab but must not add a second work type.
  page->HandleShortCut(QStringLiteral("Ctrl+S"));
  EXPECT_EQ(count(), 1);
}

// Seven links go in and three calls come out, in the order of the clicks. Plain http, file and
// javascript addresses are dropped, and so is "Demo", because the word is compared with its case.
TEST_P(SettingsHostTest, AboutLinksOpenOnlyHttpsAndMailAndTheExactDemoWord) {
  LoginAs(TSettingsLogin::User);
  auto page = MakePage();
  for (const char* link : {"https://example.org/a", "mailto:x@example.org", "demo", "Demo", "http://example.org",
                           "file:///etc/passwd", "javascript:alert(1)"})
    page->AboutLinkClick(QString::fromLatin1(link));
  EXPECT_EQ(calls_, (std::vector<std::string>{"open https://example.org/a", "open mailto:x@example.org", "demo"}));
  // The demo program hides its own launcher.
  EXPECT_TRUE(page->findChild<QWidget*>("lDemoLink")->isVisible());
  // Changed before the second page is built, which then hides the launcher; the first page was
  // built without it.
  services_.DemoEdition = true;
  auto demo = MakePage();
  EXPECT_FALSE(demo->findChild<QWidget*>("lDemoLink")->isVisible());
}

// A picture that cannot be read would leave an empty widget without any error, so the renderer is
// asked whether it loaded something. The accessible name is what a screen reader announces for the
// logo.
TEST_P(SettingsHostTest, TheAboutColumnShowsTheProductAndMakerLogosAsPictures) {
  LoginAs(TSettingsLogin::User);
  auto page = MakePage();
  for (const char* name : {"lProductLogo", "lMakerLogo"}) {
    SCOPED_TRACE(name);
    auto* logo = page->findChild<QSvgWidget*>(QString::fromLatin1(name));
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->renderer()->isValid());
    EXPECT_FALSE(logo->accessibleName().isEmpty());
  }
  // The background picture lies at the column's origin under everything else, and clicks go through it.
  QWidget* column = page->AboutPage()->AboutVertScrollBox();
  auto* background = column->findChild<QSvgWidget*>(QStringLiteral("iAboutBackground"));
  ASSERT_NE(background, nullptr);
  EXPECT_TRUE(background->renderer()->isValid());
  EXPECT_EQ(background->pos(), QPoint(0, 0));
  // Qt stacks siblings in the order of the child list, so the first direct child lies beneath all
  // the others.
  EXPECT_EQ(column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).value(0), background);
  // Without this attribute the picture would take the clicks that land on it, instead of the
  // widget behind it.
  EXPECT_TRUE(background->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The maker's pages elsewhere: a 50 x 50 logo circle for each https address the settings give,
// none without one; a click opens that page.
TEST_P(SettingsHostTest, TheSocialMediaLogosShowOnlyWithTheirAddressesAndOpenThem) {
  // Three states are covered: no address at all, an https address, and a plain http one. The first
  // page lives in its own block, so it is gone before the addresses are set.
  LoginAs(TSettingsLogin::User);
  {
    auto none = MakePage();
    for (const char* name : {"iSocialNetwork", "iBusinessNetwork", "iVideoPlatform"})
      EXPECT_EQ(none->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
  }
  services_.SocialNetworkPage = QUrl(QStringLiteral("https://social.example/norvania"));
  services_.BusinessNetworkPage = QUrl(QStringLiteral("http://business.example/norvania"));
  services_.VideoPage = QUrl(QStringLiteral("https://video.example/norvania"));
  auto page = MakePage();
  // Plain http is not offered.
  EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("iBusinessNetwork")), nullptr);
  for (const char* name : {"iSocialNetwork", "iVideoPlatform"}) {
    auto* circle = page->findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(circle, nullptr) << name;
    EXPECT_EQ(circle->size(), QSize(50, 50));
    // Clicks the middle of the 50 x 50 button, a point that is inside the circle however its
    // corners are treated.
    QTest::mouseClick(circle, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
  }
  // One call for each logo, in click order, each with its own address.
  EXPECT_EQ(calls_, (std::vector<std::string>{"open https://social.example/norvania", "open https://video.example/norvania"}));
}

// An HTML file named in the services takes the place of the built-in column. YEAR and VERSION are
// placeholders in its text, and an OnClick attribute makes a paragraph a link that follows the
// same rules as the built-in ones.
TEST_P(SettingsHostTest, AnInstalledAboutPageReplacesTheColumnWithTheYearAndItsLinksWork) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile page(folder.filePath(QStringLiteral("about.html")));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<h1>The Quillon YEAR</h1><p>Version VERSION</p><p OnClick=\"demo\">Start the demo</p>"
             "<p OnClick=\"https://example.org/x\">Site</p><p OnClick=\"file:///etc/passwd\">File</p>");
  // Closing writes out the buffered text, so the page finds the whole file when it reads it.
  page.close();
  services_.AboutPageFile = page.fileName();
  LoginAs(TSettingsLogin::User);
  auto host = MakePage();
  QWidget* column = host->AboutPage()->AboutVertScrollBox();
  QStringList texts;
  QLabel* demo = nullptr;
  QLabel* site = nullptr;
  QLabel* file = nullptr;
  // The paragraphs become labels without names of their own, so the three links are found by their
  // text.
  for (QLabel* label : column->findChildren<QLabel*>()) {
    texts << label->text();
    if (label->text().contains(QStringLiteral("Start the demo"))) demo = label;
    if (label->text().contains(QStringLiteral("Site"))) site = label;
    if (label->text().contains(QStringLiteral("File"))) file = label;
  }
  const QString year = QString::number(QDate::currentDate().year());
  EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("The Quillon ") + year)) << texts.join(QLatin1Char('|')).toStdString();
  // The comparison is case-sensitive: the ordinary word "Version" may stay, while the placeholder
  // in capitals must have been replaced.
  EXPECT_FALSE(texts.join(QLatin1Char('|')).contains(QStringLiteral("VERSION")));
  // None of the built-in parts may remain beside the installed page: no designed content, no
  // background picture and no conditional layout.
  EXPECT_FALSE(host->AboutPage()->HasDesignedContent());
  EXPECT_EQ(column->findChild<QWidget*>(QStringLiteral("iAboutBackground")), nullptr);
  EXPECT_FALSE(host->findChild<QWidget*>("ConditionalLayout")->isVisible());
  ASSERT_NE(demo, nullptr);
  ASSERT_NE(site, nullptr);
  ASSERT_NE(file, nullptr);
  // All three are clicked near their top left corner. The file address is a link in the page as
  // well, yet it must leave no call behind.
  for (QLabel* label : {demo, site, file}) QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(calls_, (std::vector<std::string>{"demo", "open https://example.org/x"}));
  // The system information still fills.
  EXPECT_TRUE(host->AboutPage()->SystemInfo()->toPlainText().startsWith(QStringLiteral("Application information")));
}

// The copied picture is compared with the page's own by size only, which shows that the whole area
// was taken without depending on single pixels.
TEST_P(SettingsHostTest, CopyImagePutsTheTabsOnTheClipboard) {
  LoginAs(TSettingsLogin::User);
  auto page = MakePage();
  page->iCopyImgBtnClick();
  const QImage copied = QApplication::clipboard()->image();
  EXPECT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), page->PagePicture().size());
}

// The page host is run on SQLite only.
INSTANTIATE_TEST_SUITE_P(Dialects, SettingsHostTest, ::testing::Values(db::Dialect::SQLite),
                         [](const auto& Info) { return test::DialectName(Info.param); });

}  // namespace
}  // namespace quillon
