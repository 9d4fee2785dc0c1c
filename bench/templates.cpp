// Project templates at size: the costliest file the reader still reads (as many JSON values as it
// takes, the rest of the 32 MiB in one string; time and peak memory of the read), a zip bomb whose
// "template.json" claims 1 GB is refused (time and peak memory of the refusal), then a project of 2000 activities (the make_portfolio shape: chains of
// finish-to-start dependencies and a milestone) is exported to a template file, read back and
// imported into a fresh SQLite file and, when the PG* variables name a server, into a fresh
// PostgreSQL database. Prints the file size and the time of each step once.
//
// Aims: the costliest file read within 100 MB above the process's size before, export and read at
// most 200 ms each, import into PostgreSQL on localhost at most 2 s, the
// bomb refused in at most 50 ms within 40 MB.
//
// Usage: templates [--activities N]

#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "BenchMeasure.h"
#include "PortfolioWriter.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "core/schema/NorvaneTableVersions.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "settings/templates/TTemplateElementMapping.h"
#include "settings/templates/TTemplateFileData.h"

namespace {

using namespace quillon;
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// --- the bomb: one entry of blanks, produced while libzip compresses it, never held in memory ---

struct TBlanks {
  zip_uint64_t Size;
  zip_uint64_t Given = 0;
};

zip_int64_t BlankSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* blanks = static_cast<TBlanks*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN: blanks->Given = 0; return 0;
    case ZIP_SOURCE_READ: {
      const zip_uint64_t n = std::min(length, blanks->Size - blanks->Given);
      std::memset(data, ' ', n);
      blanks->Given += n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->size = blanks->Size;
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
  }
}

void WriteBomb(const std::string& file, zip_uint64_t size) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot create the bomb file");
  static TBlanks blanks{0, 0};
  blanks = TBlanks{size, 0};
  zip_source_t* source = zip_source_function(archive, &BlankSource, &blanks);
  if (!source || zip_file_add(archive, "template.json", source, ZIP_FL_OVERWRITE) < 0) {
    if (source) zip_source_free(source);
    zip_discard(archive);
    throw std::runtime_error("cannot add the bomb entry");
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot write the bomb file");
  }
}

// The most a "template.json" under the limits can ask of the reader: the metadata, nearly the value
// limit of empty objects, and strings of the longest length allowed that fill the rest of the size
// limit.
std::string CostliestJson() {
  std::string text =
      R"({"MetaData":{"FormatVersion":1,"ApplicationName":"A","ApplicationVersion":"1","SourceDBName":"",)"
      R"("SourceDBID":"","SourceOrg":"","CreatedBy":"","CreationDate":"2026-03-04T05:06:07.089Z",)"
      R"("TemplateName":"","TemplateNote":""},"Filler":[)";
  const size_t objects = TTemplateFileData::TemplateJsonValueLimit - 100;
  text.reserve(TTemplateFileData::TemplateJsonLimit);
  for (size_t i = 0; i < objects; ++i) text += i == 0 ? "{}" : ",{}";
  text += R"(],"Texts":[)";
  const size_t string = TTemplateFileData::TemplateJsonStringLimit;
  for (bool first = true; text.size() + string + 8 < TTemplateFileData::TemplateJsonLimit; first = false) {
    if (!first) text += ',';
    text += '"';
    text.append(string, 'x');
    text += '"';
  }
  text += "]}";
  return text;
}

void WriteEntry(const std::string& file, const std::string& json) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot create the file");
  zip_source_t* source = zip_source_buffer(archive, json.data(), json.size(), 0);
  if (!source || zip_file_add(archive, "template.json", source, ZIP_FL_OVERWRITE) < 0) {
    if (source) zip_source_free(source);
    zip_discard(archive);
    throw std::runtime_error("cannot add the entry");
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot write the file");
  }
}

// --- databases ---

struct TOpenDatabase {
  std::shared_ptr<TNorvaneDataModule> Module;
  std::shared_ptr<TNorvaneDataRegistry> Registry;
};

TOpenDatabase Open(const db::ConnectionParams& params) {
  const bool full = params.dialect == db::Dialect::PostgreSQL;
  TOpenDatabase open;
  open.Module = TNorvaneDataModule::Create(params);
  if (full) open.Module->GetConnectionPool()->SetSetPath([](db::Query& q) { NorvaneTableVersions_SetSearchPath(q); });
  if (!open.Module->Connect()) throw std::runtime_error("cannot open the database: " + open.Module->ConnectionErrorMsg());
  if (full) NorvaneTableVersions_SetSearchPath(open.Module->GetQuery());
  open.Registry = TNorvaneDataRegistry::Create(open.Module);
  if (!open.Registry->UpdateFromStorage(false)) throw std::runtime_error("cannot read the database");
  return open;
}

db::ConnectionParams ServerParams() {
  db::ConnectionParams params;
  params.dialect = db::Dialect::PostgreSQL;  // host, database, user ... from the PG* variables
  params.applicationName = "templates_bench";
  return params;
}

// A database of its own on the server, dropped when done.
class TScratchPg {
 public:
  TScratchPg() {
    params_ = ServerParams();
    params_.database = "quillon_bench_templates_" + std::to_string(::getpid());
    auto server = db::Connection::Create(ServerParams());
    server->Open();
    server->ExecuteScript("CREATE DATABASE " + server->QuoteIdentifier(params_.database) + ";");
  }
  ~TScratchPg() {
    try {
      auto server = db::Connection::Create(ServerParams());
      server->Open();
      server->ExecuteScript("DROP DATABASE IF EXISTS " + server->QuoteIdentifier(params_.database) + " WITH (FORCE);");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "templates: %s was not dropped: %s\n", params_.database.c_str(), e.what());
    }
  }
  const db::ConnectionParams& Params() const { return params_; }

 private:
  db::ConnectionParams params_;
};

void Import(const char* label, const db::ConnectionParams& params, const std::string& file) {
  bench::WritePortfolio(params, bench::PortfolioShape{0, 1, 2, 1, 1});  // tables, two people, no project
  TOpenDatabase target = Open(params);
  TTemplateFileData data;
  std::string error;
  if (!data.ReadFromFile(file, error)) throw std::runtime_error("reading for the import: " + error);
  std::shared_ptr<INorvanePersonsItem> manager;
  for (const auto& p : target.Registry->GetPersonsList())
    if (!p->GetImaginary()) manager = p;
  const auto category = target.Registry->NewCategoryItem("Imported");
  const auto start = Clock::now();
  if (!data.Project || !data.WorkTypes) throw std::runtime_error("the export holds no project");
  TTemplateElementMapping mapping;
  MapWorkTypes(mapping, data.WorkTypes->WorkTypeItems, *target.Registry);
  int32_t created = 0;
  if (!data.Project->CreateProjectFromTemplate(mapping, manager, category, *target.Registry, created))
    throw std::runtime_error("the import was not saved");
  std::printf("import into %-10s %8.1f ms  (aim: 2000 ms into PostgreSQL)\n", label, MillisecondsSince(start));
  target.Module->GetConnectionPool()->WaitForBackgroundWork(30000);
}

int Run(int32_t activities) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quillon_bench_templates_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  struct TRemove {
    std::filesystem::path Folder;
    ~TRemove() { std::filesystem::remove_all(Folder); }
  } remove{folder};

  // The costliest readable file first, so that its peak is its own.
  {
    const std::string costly = (folder / "costly.qzkt").string();
    WriteEntry(costly, CostliestJson());
    const double peakBefore = bench::PeakMegabytes();
    TTemplateFileData data;
    std::string error;
    const auto start = Clock::now();
    const bool read = data.ReadFromFile(costly, error);
    const double ms = MillisecondsSince(start);
    std::printf("costliest file (%.1f MB on disk, 32 MiB of JSON): %s \"%s\" in %.1f ms, peak %.1f MB (%.1f MB before)"
                "  (aim: 100 MB above before)\n",
                static_cast<double>(std::filesystem::file_size(costly)) / 1e6, read ? "read" : "refused", error.c_str(),
                ms, bench::PeakMegabytes(), peakBefore);
  }

  // The bomb next, so the peak it reports is not the portfolio's.
  const std::string bomb = (folder / "bomb.qzkt").string();
  WriteBomb(bomb, 1ull << 30);
  const double peakBefore = bench::PeakMegabytes();
  {
    TTemplateFileData data;
    std::string error;
    const auto start = Clock::now();
    const bool read = data.ReadFromFile(bomb, error);
    const double ms = MillisecondsSince(start);
    std::printf("bomb (%.1f MB on disk, claims 1024 MB): %s \"%s\" in %.2f ms, peak %.1f MB (%.1f MB before)"
                "  (aim: 50 ms, 40 MB)\n",
                static_cast<double>(std::filesystem::file_size(bomb)) / 1e6, read ? "READ" : "refused", error.c_str(),
                ms, bench::PeakMegabytes(), peakBefore);
  }

  db::ConnectionParams source;
  source.dialect = db::Dialect::SQLite;
  source.file = (folder / "source.sqlite").string();
  bench::WritePortfolio(source, bench::PortfolioShape{1, activities, 10, 8, 1});
  TOpenDatabase db = Open(source);
  std::shared_ptr<INorvaneProjectsItem> project;
  for (const auto& p : db.Registry->GetProjectsList())
    if (!p->GetIsDeleted()) project = p;
  if (!project) throw std::runtime_error("no project written");

  const std::string file = (folder / "project.qzkt").string();
  {
    const auto start = Clock::now();
    TTemplateFileData data(TTemplateSource{});
    data.MetaData.TemplateName = "Benchmark";
    data.AddProjectToExport(project, *db.Registry);
    data.SaveToFile(file);
    std::printf("export of %d activities %8.1f ms, %.1f kB  (aim: 200 ms)\n", activities, MillisecondsSince(start),
                static_cast<double>(std::filesystem::file_size(file)) / 1024.0);
  }
  {
    TTemplateFileData data;
    std::string error;
    const auto start = Clock::now();
    if (!data.ReadFromFile(file, error)) throw std::runtime_error("reading the export: " + error);
    std::printf("read                   %8.1f ms, %zu activities  (aim: 200 ms)\n", MillisecondsSince(start),
                data.Project ? data.Project->ActItems.size() : 0);
  }
  db.Module->GetConnectionPool()->WaitForBackgroundWork(30000);

  db::ConnectionParams target;
  target.dialect = db::Dialect::SQLite;
  target.file = (folder / "target.sqlite").string();
  Import("SQLite", target, file);
  if (std::getenv("PGHOST") || std::getenv("PGDATABASE") || std::getenv("PGPORT")) {
    TScratchPg pg;
    Import("PostgreSQL", pg.Params(), file);
  } else {
    std::printf("import into PostgreSQL: skipped (no PG* variables)\n");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    int32_t activities = 2000;
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--activities" && i + 1 < argc) {
        activities = std::atoi(argv[++i]);
      } else {
        throw std::invalid_argument("unknown argument " + arg);
      }
    }
    if (activities < 1) throw std::invalid_argument("--activities must be at least 1");
    return Run(activities);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "templates: %s\n", e.what());
    return 1;
  }
}
