/*
 * Gives every settings page test its own database, a registry read from it, a scripted message
 * service and page services that note their calls in calls_. SetUp works from the bottom up:
 * configuration defaults and dispatcher, then database, workstation and first read, then messages
 * and services. LoginAs creates its persons through AddPerson, which saves them, so a later
 * ReadAgain finds them from a second workstation on the same database. The login, scenario level,
 * message service and dispatcher are shared by the whole process, which is why TearDown puts them
 * back and tests must not expect them to last.
 */
#include "settings/support/SettingsPageTestSupport.h"

#include <QThread>

#include "core/MainThreadDispatcher.h"
#include "core/ScenarioMode.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvaneHourCost.h"
#include "widgets/QtMainThreadDispatcher.h"

namespace quillon::test {

std::string LoginName(TSettingsLogin Login) {
  switch (Login) {
    case TSettingsLogin::Administrator: return "Administrator";
    case TSettingsLogin::Manager: return "Manager";
    case TSettingsLogin::User: return "User";
    case TSettingsLogin::Service: return "Service";
  }
  // Reached only by a value outside the four enumerators. The switch has no default, so that a
  // compiler can warn when a new kind lacks its name.
  return "";
}

void SettingsPageTest::SetUp() {
  // Tested before anything is built, so a skipped test has no database or workstation to take
  // down.
  if (GetParam() == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
  InitSystemConfigDefaults();
  InstallQtMainThreadDispatcher();
  db_ = std::make_unique<RegistryDatabase>(GetParam());
  station_ = std::make_unique<RegistryTestWorkstation>(db_->Params(), RegistryTestWorkstation::TSchema::Create);
  ASSERT_TRUE(Registry().UpdateFromStorage(false));
  messages_ = std::make_shared<TScriptedMessageService>();
  TQuillonMessageService::Install(messages_);
  // Starts from the real defaults and replaces single entries, so a service not named below keeps
  // its default behaviour. The lambdas hold this, so no page may call them after the fixture is
  // gone.
  services_ = SettingsDefaultServices();
  services_.ExportSettings = [this](INorvaneDataStore&, TNorvaneExportTemplateDialog_Settings S) {
    calls_.push_back("export " + std::to_string(S.Bits));
  };
  services_.ImportSettings = [this](INorvaneDataStore&, TNorvaneExportTemplateDialog_SettingType Kind) {
    calls_.push_back("import " + std::to_string(int(Kind)));
    return 0;
  };
  services_.DeleteCategory = [this](const auto&, const auto&) { calls_.push_back("delete category"); };
  services_.DeleteWorkType = [this](const auto&, const auto&) { calls_.push_back("delete work type"); };
  services_.DeleteHourCost = [this](const auto&, auto&) { calls_.push_back("delete hour cost"); };
  services_.AssignHourCost = [this](auto&, const auto&) {
    calls_.push_back("assign hour cost");
    return false;
  };
  services_.EditPerson = [this](const auto&, auto&, const auto&, const auto&) { calls_.push_back("edit person"); };
  services_.CreatePerson = [this](auto&, const auto&, const auto&) { calls_.push_back("create person"); };
  services_.ChangePassword = [this](const auto&, auto&, const auto&, const auto&) { calls_.push_back("password"); };
  services_.OpenUrl = [this](const QUrl& Url) { calls_.push_back("open " + Url.toString().toStdString()); };
  services_.StartDemo = [this] { calls_.push_back("demo"); };
  // An empty name is what Qt's file dialogs return on cancel. Unlike the entries above, this one
  // leaves nothing in calls_.
  services_.ChooseExportFile = [](QWidget*) { return QString(); };
}

// GoogleTest calls this after a skipped or failed SetUp too, so every step must cope with members
// that were never filled; resetting an empty pointer does nothing.
void SettingsPageTest::TearDown() {
  TQuillonMessageService::Install(nullptr);
  ClearCurrentLogin();
  SetScenarioLevel(0);
  // Both workstations go while the dispatcher is still installed. db_ is left to the member
  // destructors and so outlives them.
  second_.reset();
  station_.reset();
  MainThreadDispatcher::Install(nullptr);
}

std::shared_ptr<INorvanePersonsItem> SettingsPageTest::AddPerson(const std::string& Initials, const std::string& First,
                                                                 const std::string& Last, bool Developer) {
  auto p = Registry().NewPersonsItem(Initials);
  p->SetFirstName(First);
  p->SetLastName(Last);
  p->SetDeveloper(Developer);
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_TRUE(Registry().SaveToStorageBlocking());
  return p;
}

// Each person is kept in its member, so logging in twice as the same kind creates one row. The old
// login is cleared first, because a service login sets no current user of its own.
std::shared_ptr<INorvanePersonsItem> SettingsPageTest::LoginAs(TSettingsLogin Login) {
  ClearCurrentLogin();
  switch (Login) {
    case TSettingsLogin::Service:
      SetCurrentLogin("service", "db", true);
      return nullptr;
    case TSettingsLogin::Administrator:
      if (!admin_) {
        admin_ = AddPerson("AD", "Ada", "Admin");
        admin_->SetAdmin(true);
        // AddPerson saved the row before the flag was set, so the flag needs a save of its own.
        EXPECT_TRUE(Registry().SaveToStorageBlocking());
      }
      SetCurrentLogin("ada", "db", false);
      SetCurrentUser(admin_);
      return admin_;
    case TSettingsLogin::Manager:
      if (!manager_) {
        manager_ = AddPerson("MA", "Max", "Manager");
        manager_->SetManager(true);
        EXPECT_TRUE(Registry().SaveToStorageBlocking());
      }
      SetCurrentLogin("max", "db", false);
      SetCurrentUser(manager_);
      return manager_;
    case TSettingsLogin::User:
      if (!user_) user_ = AddPerson("US", "Uma", "User");
      SetCurrentLogin("uma", "db", false);
      SetCurrentUser(user_);
      return user_;
  }
  return nullptr;
}

void SettingsPageTest::RemoveSeedRows() {
  // Rows already marked deleted can still be in the list and are passed over. One save at the end
  // writes both kinds.
  for (const auto& c : Registry().GetCategoryList())
    if (!c->GetIsDeleted()) Registry().DeleteCategoryItem(c);
  for (const auto& h : Registry().GetHourCostList())
    if (!h->GetIsDeleted()) Registry().DeleteHourCostItem(h);
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
}

// Done is asked before the clock, so a condition that already holds succeeds without any event
// being run. The short sleep gives worker threads time to queue their results.
bool SettingsPageTest::SpinUntil(const std::function<bool()>& Done, int LimitMs) {
  QElapsedTimer timer;
  timer.start();
  while (!Done()) {
    if (timer.elapsed() > LimitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

void SettingsPageTest::Spin() {
  // Several rounds, since handling one event may post another.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

std::shared_ptr<TNorvaneDataRegistry> SettingsPageTest::ReadAgain() {
  // Opens the existing schema, so it sees just what the first workstation has saved. A second call
  // replaces the workstation of the first.
  second_ = std::make_unique<RegistryTestWorkstation>(db_->Params(), RegistryTestWorkstation::TSchema::Existing);
  EXPECT_TRUE(second_->Registry->UpdateFromStorage(false));
  return second_->Registry;
}

}  // namespace quillon::test
