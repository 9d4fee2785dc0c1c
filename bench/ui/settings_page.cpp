// Times the settings page and its data-management tools over two years of reported work of 30
// people on PostgreSQL (run it under pg_virtualenv; the database of the PG* variables is used and
// must be empty), on the offscreen platform at 1600 x 1000:
//   - preview counts: the operation dialog prepared for a user's deletion (reported work and
//     status-report counts, the registry's responsibilities) and for all users' old reports;
//     aim <= 200 ms each;
//   - merge into weeks: every person's reports merged into one entry per activity and week, from the
//     first use to tomorrow, until the completion arrives; aim <= 5 s;
//   - a user's CSV export until its completion; aim <= 2 s;
//   - the settings page's first showing: made, populated and painted; aim <= 150 ms.
// A small timing tool rather than Google Benchmark: each figure is one user action end to end.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <memory>

#include "PortfolioWriter.h"
#include "UiBenchTools.h"
#include "core/MainThreadDispatcher.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/plan/INorvaneActItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneReportedData.h"
#include "settings/managedata/TManageDataDialogForm.h"
#include "settings/page/TQuillonSettingsFrame.h"
#include "widgets/QtMainThreadDispatcher.h"

namespace {

using namespace quillon;
using quillon::bench::Ms;

// Runs the event loop until the operation reported its end; false on failure.
bool WaitForEnd(const std::atomic<float>& Progress) {
  while (Progress.load() >= 0 && Progress.load() < 1) QApplication::processEvents(QEventLoop::AllEvents, 5);
  return Progress.load() >= 1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallQtMainThreadDispatcher();
  InitSystemConfigDefaults();

  db::ConnectionParams params;
  params.dialect = db::Dialect::PostgreSQL;  // the database of the PG* variables
  params.applicationName = "settings_page";
  try {
    bench::WritePortfolio(params, {.Projects = 10, .Activities = 60, .Persons = 30, .Chains = 4, .Seed = 11});
  } catch (const std::exception& e) {
    std::printf("settings_page: no PostgreSQL database to write (%s); nothing measured\n", e.what());
    return 0;
  }
  auto module = TNorvaneDataModule::Create(params);
  module->GetConnectionPool()->SetSetPath([](db::Query& q) { NorvaneTableVersions_SetSearchPath(q); });
  if (!module->Connect()) return 1;
  NorvaneTableVersions_SetSearchPath(module->GetQuery());
  auto registry = TNorvaneDataRegistry::Create(module);
  if (!registry->UpdateFromStorage(false)) return 1;

  // Two years of weekday reports: each developer two entries a day on activities of their own.
  std::vector<std::shared_ptr<INorvaneActItem>> acts;
  for (const auto& act : registry->GetActList()) acts.push_back(act);
  std::vector<std::shared_ptr<INorvanePersonsItem>> developers;
  for (const auto& p : registry->GetPersonsList())
    if (p->GetDeveloper() && !p->GetImaginary()) developers.push_back(p);
  const TDateTime start = EncodeDate(2024, 1, 1);
  TNorvaneReportedData& reported = *registry->GetReportedData();
  auto list = reported.GetNewEntryList();
  for (int day = 0; day < 730; ++day) {
    const TDateTime date = start + day;
    if (IsoWeekday(date) > 5) continue;
    for (size_t d = 0; d < developers.size(); ++d) {
      for (int k = 0; k < 2; ++k) {
        const auto& act = acts[(d * 7 + size_t(k) * 3 + size_t(day / 30)) % acts.size()];
        auto entry = reported.GetNewEntry(developers[d]->GetPersonID(), act->GetActId(), 0, date);
        entry->SetPrjId(act->GetPrjId());
        entry->SetTime(4);
        entry->SetComitted(true);
        list->push_back(entry);
      }
    }
  }
  QElapsedTimer timer;
  timer.start();
  if (!reported.SaveEntries(list, nullptr)) return 1;
  std::printf("settings_page: %zu reports written in %.0f ms\n", list->size(), Ms(timer));
  registry->AddActReportToBeStored(start, acts[0]->GetActId(), developers[0]->GetPersonID(),
                                   developers[0]->GetPersonID(), acts[0]->GetPrjId(), 0, 0, 1, 1, 1, "");
  if (!registry->SaveToStorageBlocking()) return 1;
  module->GetQuery().ExecSQL("UPDATE quillon.actreport SET creationtimestamp = '2024-01-01 08:00:00';");

  SetCurrentLogin("bench", params.database, true);
  auto store = std::static_pointer_cast<INorvaneDataStore>(registry);

  {
    TQuillonManageDataDefinition user;
    user.Target = MDT_DELETEUSER;
    user.UserCond = developers[3]->GetPersonID();
    user.OpResponsibilities = developers[4]->GetPersonID();
    timer.restart();
    TManageDataDialogForm dialog;
    dialog.Prepare(user, store, {});
    std::printf("preview counts, user deletion:     %8.1f ms  (aim <= 200)  %s\n", Ms(timer),
                dialog.AffectLines().value(0).toUtf8().constData());
    TQuillonManageDataDefinition old;
    old.Target = MDT_TIMEREPORTS;
    old.DateCond = EncodeDate(2025, 1, 1);
    old.OpDelete = true;
    timer.restart();
    TManageDataDialogForm all;
    all.Prepare(old, store, {});
    std::printf("preview counts, all old reports:   %8.1f ms  (aim <= 200)  %s\n", Ms(timer),
                all.AffectLines().value(0).toUtf8().constData());
  }

  QTemporaryDir folder;
  {
    std::atomic<float> progress{0};
    timer.restart();
    registry->ExportUserData(developers[5]->GetPersonID(), folder.filePath(QStringLiteral("user")).toStdString(),
                             [&progress](float Value) { progress = Value; });
    const bool ok = WaitForEnd(progress);
    std::printf("user CSV export:                   %8.1f ms  (aim <= 2000)%s\n", Ms(timer), ok ? "" : "  FAILED");
  }
  {
    std::atomic<float> progress{0};
    timer.restart();
    registry->MergeWorkEntriesAsync(ManageDataMergeFromDate(registry->GetFirstUseDate(), MDM_WEEK),
                                    ManageDataMergeToDate(0, Today()), 0, 0, true,
                                    [&progress](float Value) { progress = Value; });
    const bool ok = WaitForEnd(progress);
    std::printf("merge into weeks (all people):     %8.1f ms  (aim <= 5000)%s\n", Ms(timer), ok ? "" : "  FAILED");
  }
  {
    auto tree = TNorvaneProjectTree::Create(registry);
    tree->BuildFullTree();
    timer.restart();
    TQuillonSettingsFrame page(nullptr, SettingsDefaultServices());
    page.resize(1600, 1000);
    page.Populate(module, store, tree);
    page.show();
    QApplication::processEvents();
    page.repaint();
    std::printf("settings page first shown:         %8.1f ms  (aim <= 150)\n", Ms(timer));
    timer.restart();
    page.SelectTab(TQuillonSettingsFrame::TTab::ManageData);
    page.repaint();
    std::printf("manage data tab shown:             %8.1f ms\n", Ms(timer));
  }
  module->GetConnectionPool()->WaitForBackgroundWork(30000);
  return 0;
}
