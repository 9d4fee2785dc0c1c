// Times a project report of 60 elements (ten of each kind: info, text of 40 lines, milestones,
// progress chart, headline, scheduled developers) of a project of 500 activities, shown in the
// report list on the offscreen platform in a 900 x 1000 window:
//   - BuildReport: the report list makes the report's header and its 60 elements (EditReport);
//   - ExportOdt: the header writes the report as an OpenDocument text file (pictures of the info
//     tiles, milestone rows and charts included) to a temporary folder;
//   - ExportHtml: the list builds the HTML overview of everything shown and puts it on the clipboard.
// Goals: each export <= 300 ms.
//
//   report_export [Google Benchmark options]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>

#include <filesystem>
#include <memory>

#include "PortfolioWriter.h"
#include "core/MainThreadDispatcher.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "reports/NorvaneProjectReportFunctions.h"
#include "reports/TQuillon_DataPrjReportsHeader.h"
#include "reports/TQuillon_DataPrjReportsPopulation.h"

namespace {

using namespace quillon;

struct ReportBench {
  std::filesystem::path Folder;
  std::shared_ptr<TNorvaneDataModule> Module;
  std::shared_ptr<TNorvaneDataRegistry> Registry;
  std::shared_ptr<INorvaneProjectReportItem> Report;
  std::unique_ptr<QScrollArea> Host;
  TQuillon_DataPrjReportsPopulation* List = nullptr;

  ReportBench() {
    Folder = std::filesystem::temp_directory_path() / ("report_export_" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder);
    db::ConnectionParams params;
    params.dialect = db::Dialect::SQLite;
    params.file = (Folder / "portfolio.db").string();
    bench::WritePortfolio(params, {.Projects = 1, .Activities = 500, .Persons = 30, .Chains = 8, .Seed = 7});
    Module = TNorvaneDataModule::Create(params);
    if (!Module->Connect()) throw std::runtime_error("cannot open the portfolio");
    Registry = TNorvaneDataRegistry::Create(Module);
    if (!Registry->UpdateFromStorage(false)) throw std::runtime_error("cannot read the portfolio");
    std::shared_ptr<INorvaneProjectsItem> project;
    for (const auto& p : Registry->GetProjectsList()) {
      if (!p->GetIsDeleted()) project = p;
    }
    SetCurrentLogin("bench", "", true);
    Report = NorvaneProjectReportFunctions_CreateNewReport(project, nullptr, *Registry, TNorvaneReportSave::No, 0);
    for (const auto& e : Registry->GetProjectReportElementList()) Registry->DeleteProjectReportElementItem(e);
    std::string text;
    for (int line = 0; line < 40; ++line) text += "Line " + std::to_string(line) + " with »ReportedWork« h & <text>\n";
    int32_t order = 0;
    for (int round = 0; round < 10; ++round) {
      for (int32_t kind = 0; kind < 6; ++kind) {
        auto element = NorvaneProjectReportFunctions_NewReportElement(Report, kind, kind == 1 ? "Report" : "", *Registry, {});
        if (kind == 1 || kind == 4) NorvaneProjectReportFunctions_SetElementDataString(element, "PlainText", kind == 1 ? text : "Headline »EstimatedLeft«");
        element->SetSortOrder(order++);
      }
    }
    Registry->SaveToStorage();
    Host = std::make_unique<QScrollArea>();
    Host->resize(900, 1000);
    List = new TQuillon_DataPrjReportsPopulation(Host.get(), Registry);
    List->EditReport(Report, project);
    Host->show();
    QCoreApplication::processEvents();
  }
  ~ReportBench() {
    Host.reset();
    Registry.reset();
    Module.reset();
    std::filesystem::remove_all(Folder);
  }
  TQuillon_DataPrjReportsHeader* Header() const {
    return static_cast<TQuillon_DataPrjReportsHeader*>(List->Elements.front().data());
  }
};

// Made on first use and freed before the application object goes.
std::unique_ptr<ReportBench> fixture;
ReportBench& Fixture() {
  if (!fixture) fixture = std::make_unique<ReportBench>();
  return *fixture;
}

void BuildReport(benchmark::State& state) {
  auto& f = Fixture();
  for (auto _ : state) {
    f.List->EditReport(f.Report, nullptr);
    QCoreApplication::processEvents();
  }
  state.counters["elements"] = f.List->GetElementCount();
}
BENCHMARK(BuildReport)->Unit(benchmark::kMillisecond)->Iterations(5);

void ExportOdt(benchmark::State& state) {
  auto& f = Fixture();
  const QString file = QString::fromStdString((f.Folder / "report.odt").string());
  for (auto _ : state) {
    if (!f.Header()->ExportToFile(file)) state.SkipWithError("export failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(f.Folder / "report.odt"));
}
BENCHMARK(ExportOdt)->Unit(benchmark::kMillisecond)->Iterations(10);

void ExportHtml(benchmark::State& state) {
  auto& f = Fixture();
  size_t bytes = 0;
  for (auto _ : state) bytes = f.List->CopyReportOverviewToClipBoard().size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ExportHtml)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InitSystemConfigDefaults();
  MainThreadDispatcher::Install(std::make_shared<ManualDispatcher>());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fixture.reset();
  return 0;
}
