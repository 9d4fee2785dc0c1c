// The import lists of a template's categories, work types and hour costs with real widgets over
// SQLite and PostgreSQL: each row's status, the work-type check rules and order, the imports (sort
// orders, saved rows, rows that turn into "exists"), a refused import that creates nothing, and the
// dialog's closing question.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <map>

#include "core/accounts/NorvaneCurrentUser.h"
#include "core/db/Query.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "settings/NorvaneTemplateFiles.h"
#include "settings/TImportTemplateDialog.h"
#include "settings/TImportTemplateSettingsList.h"
#include "settings/templates/TTemplateFileData.h"
#include "support/TestDatabase.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;

// Builds a category outside any registry, the way a template holds it. The ID is the template's
// own and says nothing about rows in the database.
std::shared_ptr<INorvaneCategoryItem> Category(int32_t Id, const std::string& Name, const std::string& Description,
                                               int32_t SortOrder) {
  auto c = std::make_shared<TNorvaneCategoryItem>(Id);
  c->SetCategoryName(Name);
  c->SetDescription(Description);
  c->SetSortOrder(SortOrder);
  return c;
}

// The designation goes into the cost category, which is the name by which the import list finds
// the matching row.
std::shared_ptr<INorvaneHourCostItem> HourCost(int32_t Id, const std::string& Designation, double Cost) {
  auto h = std::make_shared<TNorvaneHourCostItem>(Id);
  h->SetCostCategory(Designation);
  h->SetHourCost(Cost);
  return h;
}

// Parent is the ID of another item in the same template, and 0 makes a root: WorkType(2, "Review",
// 1) lies under the item with ID 1.
std::shared_ptr<INorvaneWorkTypeItem> WorkType(int32_t Id, const std::string& Name, int32_t Parent,
                                               const std::string& Description = {}) {
  auto w = std::make_shared<TNorvaneWorkTypeItem>(Id);
  w->SetWorkTypeName(Name);
  w->SetParent(Parent);
  w->SetDescription(Description);
  return w;
}

// Runs each test once per database dialect, with a new database, an administrator logged in and
// scripted messages. Most tests build a template in memory, fill a list from it, and check the
// rows or what the import leaves in the database.
class TemplateSettingsListTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    // Comes before the database is created, so a run without PostgreSQL skips these tests instead
    // of failing on the connection.
    if (GetParam() == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
    db_ = std::make_unique<test::RegistryDatabase>(GetParam());
    station_ = std::make_unique<RegistryTestWorkstation>(db_->Params(), RegistryTestWorkstation::TSchema::Create);
    ASSERT_TRUE(Registry().UpdateFromStorage(false));
    admin_ = Registry().NewPersonsItem("AD");
    admin_->SetAdmin(true);
    SetCurrentUser(admin_);
    messages_ = std::make_shared<TScriptedMessageService>();
    TQuillonMessageService::Install(messages_);
  }
  // Also runs after a skipped or failed SetUp, when station_ may be empty; resetting an empty
  // pointer does nothing.
  void TearDown() override {
    NorvaneTemplateFiles_SetChooser({});
    TQuillonMessageService::Install(nullptr);
    ClearCurrentLogin();
    station_.reset();
  }
  TNorvaneDataRegistry& Registry() { return *station_->Registry; }

  // Reads the names from the labels in row order, so comparing the result checks the sorting too.
  static std::vector<std::string> Names(const TImportTemplateSettingsList& List) {
    std::vector<std::string> names;
    for (auto* row : List.Rows()) names.push_back(row->findChild<QLabel*>(QStringLiteral("lName"))->text().toStdString());
    return names;
  }
  // Returns the first row of that name, so it cannot tell apart two sub work types with equal
  // names under different parents. A name that is not there records a failure and gives null;
  // callers use the result directly and must ask for a name the list holds.
  static TImportSettingsListItem* Row(const TImportTemplateSettingsList& List, const QString& Name) {
    for (auto* row : List.Rows())
      if (row->findChild<QLabel*>(QStringLiteral("lName"))->text() == Name) return row;
    ADD_FAILURE() << "no row " << Name.toStdString();
    return nullptr;
  }

  // Declared before station_, so the database outlives the workstation using it.
  std::unique_ptr<test::RegistryDatabase> db_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::shared_ptr<TScriptedMessageService> messages_;
  std::shared_ptr<INorvanePersonsItem> admin_;
};

// Puts registry and template side by side so that each status occurs, then checks how the status
// sets a row's check box.
TEST_P(TemplateSettingsListTest, EachRowIsNewChangedOrUnchangedByExactNamesAndValues) {
  auto& r = Registry();
  r.NewCategoryItem("Alpha")->SetDescription("a");
  r.NewCategoryItem("Beta")->SetDescription("b");
  r.NewCategoryItem("Gamma")->SetDescription("g");
  // Created and deleted at once, so that the registry holds a deleted row with the name the
  // template brings.
  r.DeleteCategoryItem(r.NewCategoryItem("Gone"));
  auto senior = r.NewHourCostItem();
  senior->SetCostCategory("Senior");
  senior->SetHourCost(120);
  auto junior = r.NewHourCostItem();
  junior->SetCostCategory("Junior");
  junior->SetHourCost(60);
  auto dev = r.NewWorkTypeItem("Dev", nullptr);
  r.NewWorkTypeItem("Testing", dev)->SetDescription("t");
  auto ops = r.NewWorkTypeItem("Ops", nullptr);
  ops->SetDescription("o");

  TTemplateFileData file;
  file.Categories = std::make_unique<TTemplateCategories>();
  file.Categories->CategoryItems = {Category(1, "alpha", "a", 0), Category(2, "Beta", "changed", 1),
                                    Category(3, "Gamma", "g", 2), Category(4, "Gone", "", 3)};
  file.HourCosts = std::make_unique<TTemplateHourCosts>();
  file.HourCosts->HourCostItems = {HourCost(1, "Senior", 120), HourCost(2, "Junior", 65), HourCost(3, "Intern", 20)};
  file.WorkTypes = std::make_unique<TTemplateWorkTypes>();
  // Two items are called "Testing": ID 2 lies under "Dev" (1) and ID 4 under "Build" (3). Only
  // their parents tell them apart.
  file.WorkTypes->WorkTypeItems = {WorkType(1, "Dev", 0), WorkType(2, "Testing", 1, "t"), WorkType(3, "Build", 0),
                                   WorkType(4, "Testing", 3, "t"), WorkType(5, "Ops", 0, "other")};

  struct TCase {
    TNorvaneExportTemplateDialog_SettingType Kind;
    const char* Row;
    TImportTemplate_ItemImportStatus Status;
  };
  const TCase cases[] = {
      {NETD_Categories, "alpha", ITIIS_NEW},       // names compare case-sensitively
      {NETD_Categories, "Beta", ITIIS_UPDATE},     // same name, other description
      {NETD_Categories, "Gamma", ITIIS_EXISTS},    // same name and description
      {NETD_Categories, "Gone", ITIIS_NEW},        // a deleted row does not count
      {NETD_HourCosts, "Senior", ITIIS_EXISTS},    // same designation and cost
      {NETD_HourCosts, "Junior", ITIIS_UPDATE},    // other cost
      {NETD_HourCosts, "Intern", ITIIS_NEW},       //
      {NETD_WorkTypes, "Dev", ITIIS_EXISTS},       // a root matches a root
      {NETD_WorkTypes, "Ops", ITIIS_UPDATE},       //
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row);
    // Each case gets a new list of its kind, filled from the same template.
    TImportTemplateSettingsList list(c.Kind, r, nullptr);
    list.Fill(file);
    const QString name = QString::fromLatin1(c.Row);
    TImportSettingsListItem* row = nullptr;
    for (auto* candidate : list.Rows())
      for (auto* label : candidate->findChildren<QLabel*>())
        if (label->text() == name) row = candidate;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ItemImportStatus, c.Status);
    // Only new rows start checked. A changed row can be checked but waits for the user, since
    // importing it overwrites values, and an unchanged one is locked because there is nothing to
    // import.
    EXPECT_EQ(row->cbImport->isChecked(), c.Status == ITIIS_NEW);
    EXPECT_EQ(row->cbImport->isEnabled(), c.Status != ITIIS_EXISTS);
  }

  // A sub work type matches only under a parent of the same name: "Testing" under "Build" is new,
  // under "Dev" it exists.
  TImportTemplateSettingsList types(NETD_WorkTypes, r, nullptr);
  types.Fill(file);
  std::vector<TImportTemplate_ItemImportStatus> testing;
  for (auto* row : types.Rows()) {
    // The cast is unchecked and holds only because this list was made for work types. The item
    // behind the row is needed to look at both rows named "Testing".
    auto* w = static_cast<TImportWorkTypeListItem*>(row);
    if (w->TemplateItem->GetWorkTypeName() == "Testing") testing.push_back(w->ItemImportStatus);
  }
  EXPECT_EQ(testing, (std::vector<TImportTemplate_ItemImportStatus>{ITIIS_NEW, ITIIS_EXISTS}));  // Build's, then Dev's
  // Roots are in order of name, each followed by its own sub work types; the template lists "Dev"
  // before "Build".
  EXPECT_EQ(Names(types), (std::vector<std::string>{"Build", "Testing", "Dev", "Testing", "Ops"}));
  // The two are "Build" and the "Testing" below it. "Ops" has changed and so starts unchecked, and
  // the other two exist.
  EXPECT_EQ(types.SelectionInfo()->text(), QStringLiteral("2 Work types selected"));
}

// "Dev" is in the registry already, the other four items are new and start checked. The steps
// below build on each other, so their order matters for the counts.
TEST_P(TemplateSettingsListTest, CheckingASubWorkTypeChecksItsNewParentAndUncheckingANewRootUnchecksItsSubs) {
  auto& r = Registry();
  r.NewWorkTypeItem("Dev", nullptr);
  TTemplateFileData file;
  file.WorkTypes = std::make_unique<TTemplateWorkTypes>();
  file.WorkTypes->WorkTypeItems = {WorkType(1, "Dev", 0), WorkType(2, "Review", 1), WorkType(3, "Build", 0),
                                   WorkType(4, "Compile", 3), WorkType(5, "Link", 3)};
  TImportTemplateSettingsList list(NETD_WorkTypes, r, nullptr);
  list.Fill(file);
  ASSERT_EQ(Names(list), (std::vector<std::string>{"Build", "Compile", "Link", "Dev", "Review"}));
  auto* build = Row(list, QStringLiteral("Build"));
  auto* compile = Row(list, QStringLiteral("Compile"));
  auto* link = Row(list, QStringLiteral("Link"));
  auto* dev = Row(list, QStringLiteral("Dev"));
  auto* review = Row(list, QStringLiteral("Review"));
  EXPECT_EQ(dev->ItemImportStatus, ITIIS_EXISTS);

  build->cbImport->setChecked(false);  // a new root takes its sub work types along
  EXPECT_FALSE(compile->cbImport->isChecked());
  EXPECT_FALSE(link->cbImport->isChecked());
  // Of the four checked at first, "Build", "Compile" and "Link" are now off, which leaves
  // "Review".
  EXPECT_EQ(list.SelectionInfo()->text(), QStringLiteral("1 Work types selected"));
  link->cbImport->setChecked(true);  // a new sub work type brings its new parent
  EXPECT_TRUE(build->cbImport->isChecked());
  EXPECT_FALSE(compile->cbImport->isChecked());
  // "Review" starts checked, and setting a box to the state it has sends no signal; it is switched
  // off first so that checking it runs the rule.
  review->cbImport->setChecked(false);
  review->cbImport->setChecked(true);  // an existing parent is left as it is
  EXPECT_FALSE(dev->cbImport->isChecked());
  // "Review", "Link" and the "Build" that came with it. "Compile" stays off, because checking a
  // parent through one sub work type does not bring the others.
  EXPECT_EQ(list.SelectionInfo()->text(), QStringLiteral("3 Work types selected"));
  EXPECT_TRUE(list.ImportButton()->isEnabled());
}

// The sort orders given by an import can only be checked from zero if no category is there, so the
// test empties the table before it starts.
TEST_P(TemplateSettingsListTest, ImportedCategoriesAreNumberedFromZeroSavedAndShownAsExisting) {
  {
    // Deletes directly in the table, past the registry, and the block ends the query before the
    // next workstation loads.
    db::Query q(db_->Connect());
    q.ExecSQL(GetParam() == db::Dialect::PostgreSQL ? "DELETE FROM quillon.Category" : "DELETE FROM Category");
  }
  // The fixture's registry was loaded before the deletion, so a second workstation opens the same
  // database, with its existing schema, and reads the empty table.
  RegistryTestWorkstation empty(db_->Params(), RegistryTestWorkstation::TSchema::Existing, 3);
  ASSERT_TRUE(empty.Registry->UpdateFromStorage(false));
  ASSERT_TRUE(empty.Registry->GetCategoryList().empty());
  auto& r = *empty.Registry;
  TTemplateFileData file;
  file.Categories = std::make_unique<TTemplateCategories>();
  // Sorted by 40, -3 and 7 the rows come out as "Early", "Middle", "Late", which differs both from
  // the order here and from the order of names.
  file.Categories->CategoryItems = {Category(1, "Late", "l", 40), Category(2, "Early", "e", -3),
                                    Category(3, "Middle", "m", 7)};
  TImportTemplateSettingsList list(NETD_Categories, r, nullptr);
  list.Fill(file);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Early", "Middle", "Late"}));
  Row(list, QStringLiteral("Middle"))->cbImport->setChecked(false);
  EXPECT_EQ(list.SelectionInfo()->text(), QStringLiteral("2 Categories selected"));

  QString error;
  ASSERT_TRUE(list.ExecuteImport(error)) << error.toStdString();
  for (auto* row : list.Rows()) {
    // Rows have to keep their change handler through an import, or a later click on a check box
    // would no longer be followed up.
    EXPECT_TRUE(row->HasChangeHandler());
    // Row returns the very widget of the list, so comparing pointers singles out the one row that
    // was left unchecked.
    const bool imported = row != Row(list, QStringLiteral("Middle"));
    EXPECT_EQ(row->ItemImportStatus, imported ? ITIIS_EXISTS : ITIIS_NEW);
    EXPECT_EQ(row->cbImport->isEnabled(), !imported);
  }
  // Imported rows now exist and no longer count, and "Middle" was unchecked, so nothing is
  // selected and the button has to be off.
  EXPECT_EQ(list.SelectionInfo()->text(), QStringLiteral("0 Categories selected"));
  EXPECT_FALSE(list.ImportButton()->isEnabled());

  // A further workstation loads everything from the database, so it sees only what was really
  // saved and not what the importing registry holds in memory.
  RegistryTestWorkstation later(db_->Params(), RegistryTestWorkstation::TSchema::Existing, 2);
  ASSERT_TRUE(later.Registry->UpdateFromStorage(false));
  std::map<std::string, std::pair<int32_t, std::string>> saved;
  for (const auto& c : later.Registry->GetCategoryList())
    if (!c->GetIsDeleted()) saved[c->GetCategoryName()] = {c->GetSortOrder(), c->GetDescription()};
  // Numbers are given to the imported rows only, in list order: "Early" gets 0 and "Late" gets 1,
  // with no gap for "Middle" and without the template's -3 and 40.
  EXPECT_EQ(saved, (std::map<std::string, std::pair<int32_t, std::string>>{{"Early", {0, "e"}}, {"Late", {1, "l"}}}));
}

// Covers a sub work type that is imported together with its parent, and an hour cost that replaces
// the value of an existing row.
TEST_P(TemplateSettingsListTest, ImportedWorkTypesAndHourCostsAreSavedWithParentsAndValues) {
  auto& r = Registry();
  // With 100 here and 130 in the template, "Senior" is a changed row; "Intern" is new.
  auto senior = r.NewHourCostItem();
  senior->SetCostCategory("Senior");
  senior->SetHourCost(100);
  TTemplateFileData file;
  file.WorkTypes = std::make_unique<TTemplateWorkTypes>();
  // 7 and 8 are IDs of the template. "Compile" must end up under the ID that "Build" gets in the
  // registry, which is why the check below compares parents by name.
  file.WorkTypes->WorkTypeItems = {WorkType(7, "Build", 0, "b"), WorkType(8, "Compile", 7, "c")};
  file.HourCosts = std::make_unique<TTemplateHourCosts>();
  file.HourCosts->HourCostItems = {HourCost(1, "Senior", 130), HourCost(2, "Intern", 25.5)};
  TImportTemplateSettingsList types(NETD_WorkTypes, r, nullptr);
  types.Fill(file);
  TImportTemplateSettingsList costs(NETD_HourCosts, r, nullptr);
  costs.Fill(file);
  // Changed rows start unchecked, so "Senior" has to be ticked for its new cost to be taken over.
  for (auto* row : costs.Rows())
    if (row->ItemImportStatus == ITIIS_UPDATE) row->cbImport->setChecked(true);
  QString error;
  ASSERT_TRUE(types.ExecuteImport(error)) << error.toStdString();
  ASSERT_TRUE(costs.ExecuteImport(error)) << error.toStdString();

  RegistryTestWorkstation later(db_->Params(), RegistryTestWorkstation::TSchema::Existing, 2);
  ASSERT_TRUE(later.Registry->UpdateFromStorage(false));
  std::map<std::string, std::string> parents;
  for (const auto& w : later.Registry->GetWorkTypeList()) {
    // Only the two imported names are compared, so other work types in the database do not matter.
    if (w->GetIsDeleted() || (w->GetWorkTypeName() != "Build" && w->GetWorkTypeName() != "Compile")) continue;
    // A parent ID above 0 is looked up, anything else counts as a root and is written as "-".
    // "Compile" with the description "c" becomes "Build/c", and "Build" becomes "-/b".
    const auto parent = w->GetParent() > 0 ? later.Registry->GetWorkTypeItem(w->GetParent()) : nullptr;
    parents[w->GetWorkTypeName()] = (parent ? parent->GetWorkTypeName() : std::string("-")) + "/" + w->GetDescription();
  }
  EXPECT_EQ(parents, (std::map<std::string, std::string>{{"Build", "-/b"}, {"Compile", "Build/c"}}));
  std::map<std::string, double> hourCosts;
  for (const auto& h : later.Registry->GetHourCostList())
    if (!h->GetIsDeleted() && (h->GetCostCategory() == "Senior" || h->GetCostCategory() == "Intern"))
      hourCosts[h->GetCostCategory()] = h->GetHourCost();
  // 25.5 and 130 are exact in binary, so the doubles can be compared without a tolerance.
  EXPECT_EQ(hourCosts, (std::map<std::string, double>{{"Intern", 25.5}, {"Senior", 130}}));
}

// A refused import must be all or nothing: the parents are checked for the whole selection before
// the first row is made.
TEST_P(TemplateSettingsListTest, ASubWorkTypeWithoutAParentIsRefusedBeforeAnyRowIsCreated) {
  auto& r = Registry();
  // Counts every entry of the list, deleted ones included, so even a row created and then taken
  // back would show.
  const size_t before = r.GetWorkTypeList().size();
  TTemplateFileData file;
  file.WorkTypes = std::make_unique<TTemplateWorkTypes>();
  // "Alpha" would be fine by itself and comes first, so it would already exist if rows were
  // created while the check was still going on.
  file.WorkTypes->WorkTypeItems = {WorkType(1, "Alpha", 0), WorkType(2, "Build", 0), WorkType(3, "Compile", 2)};
  TImportTemplateSettingsList list(NETD_WorkTypes, r, nullptr);
  list.Fill(file);
  {
    // A state the check rules do not reach by hand: the sub work type checked, its new parent not.
    QSignalBlocker quiet(Row(list, QStringLiteral("Build"))->cbImport);
    Row(list, QStringLiteral("Build"))->cbImport->setChecked(false);
  }
  QString error;
  EXPECT_FALSE(list.ExecuteImport(error));
  EXPECT_EQ(error, QStringLiteral("Template error"));
  EXPECT_EQ(r.GetWorkTypeList().size(), before);  // not even "Alpha", which comes first
  // A refusal must leave the rows as usable as a successful import does.
  for (auto* row : list.Rows()) EXPECT_TRUE(row->HasChangeHandler());
}

// Runs the whole way from choosing the file to closing the dialog. The file holds only hour costs,
// so that tab has to be in front while the categories tab reports that it has none.
TEST_P(TemplateSettingsListTest, TheDialogOpensOnTheKindsTabAndAfterNoItsCloseEndsWithOk) {
  auto& r = Registry();
  QTemporaryDir folder;
  const QString name = folder.filePath(QStringLiteral("settings.qzkt"));
  TTemplateFileData file(TTemplateSource{});
  file.MetaData.TemplateName = "Settings";
  file.HourCosts = std::make_unique<TTemplateHourCosts>();
  file.HourCosts->HourCostItems = {HourCost(1, "Intern", 20)};
  file.SaveToFile(name.toStdString());

  NorvaneTemplateFiles_SetChooser([&](QWidget*, TTemplateFileQuestion, const QString&) { return name; });
  bool checked = false;
  // -1 is neither Accepted nor Rejected, so a dialog that never finished cannot pass for either.
  int closedWith = -1;
  // Once the dialog runs modally: the file is read before that, while the screens stay painted.
  test::WhenModalShows<TImportTemplateDialog>([&](TImportTemplateDialog& shown) {
    auto* dialog = &shown;
    auto* costs = dialog->SettingsList(NETD_HourCosts);
    EXPECT_EQ(dialog->findChild<QTabWidget*>()->currentWidget(), costs);
    EXPECT_EQ(dialog->SettingsList(NETD_Categories)->SelectionInfo()->text(), QStringLiteral("No categories in template"));
    EXPECT_EQ(costs->SelectionInfo()->text(), QStringLiteral("1 Hour costs selected"));
    // The question comes up within the click below, so its answer has to be ready before. No means
    // that the dialog stays open after the import.
    messages_->Answer(TQuillonMessageButton::No);
    costs->ImportButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    // Connected before the close button is pressed, as the signal is the only place where the test
    // sees the dialog's result.
    QObject::connect(dialog, &QDialog::finished, [&](int result) { closedWith = result; });
    dialog->findChild<QPushButton*>(QStringLiteral("bClose"))->click();
    // Set last, so it also proves that the handler ran to its end.
    checked = true;
  });
  // Opens the dialog and returns after the handler above has closed it, so the handler has to be
  // registered first. The answer is 0 although the dialog was accepted, as hour costs were
  // imported and no project.
  EXPECT_EQ(Quillon_ImportTemplate_ImportSettings(NETD_HourCosts, r, nullptr), 0);
  EXPECT_TRUE(checked);
  EXPECT_EQ(closedWith, QDialog::Accepted);
  bool intern = false;
  // Looks in the registry the dialog worked on: the import has to hold although the question after
  // it was answered with No.
  for (const auto& h : r.GetHourCostList()) intern |= !h->GetIsDeleted() && h->GetCostCategory() == "Intern";
  EXPECT_TRUE(intern);
}

// Each test runs for both dialects, and the dialect's name becomes part of the test name, so a
// failure shows which database it belongs to.
INSTANTIATE_TEST_SUITE_P(Dialects, TemplateSettingsListTest,
                         ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         [](const auto& info) { return test::DialectName(info.param); });

}  // namespace
}  // namespace quillon
