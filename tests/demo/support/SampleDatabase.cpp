/*
 * Builds the sample database once per process, in a folder held by a static, and gives each
 * SampleCopy its own file with a connected data module and a filled registry over it. Both steps
 * replace the installed main thread dispatcher. The build puts the previous one back afterwards,
 * while a SampleCopy leaves none installed when it ends.
 */
#include "SampleDatabase.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "core/MainThreadDispatcher.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "demo/sampledb/SamplePortfolioBuilder.h"
#include "model/registry/TNorvaneDataRegistry.h"

namespace quillon::test {

TempFolder::TempFolder() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() / ("quillon-demo-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload reports a failed removal without throwing, which in a destructor would
  // end the program.
  std::filesystem::remove_all(path_, ignored);
}

const std::filesystem::path& SampleTemplate() {
  static TempFolder folder;
  static const std::filesystem::path file = [] {
    InitSystemConfigDefaults();
    const auto previous = MainThreadDispatcher::Current();
    MainThreadDispatcher::Install(std::make_shared<ManualDispatcher>());
    const std::filesystem::path path = folder.Path() / "TheQuillonDemo.db";
    sample::BuildSamplePortfolio(path.string());
    MainThreadDispatcher::Install(previous);
    return path;
  }();
  return file;
}

SampleCopy::SampleCopy() : file_(folder_.Path() / "copy.db"), dispatcher_(std::make_shared<ManualDispatcher>()) {
  std::filesystem::copy_file(SampleTemplate(), file_);
  MainThreadDispatcher::Install(dispatcher_);
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  params.file = file_.string();
  module_ = TNorvaneDataModule::Create(params);
  if (!module_->Connect()) throw std::runtime_error("cannot open the sample copy");
  registry_ = TNorvaneDataRegistry::Create(module_);
  Reload();
}

SampleCopy::~SampleCopy() {
  module_->GetConnectionPool()->WaitForBackgroundWork(30000);
  // The registry goes before the module it was created over. folder_ is declared first and so
  // destroyed last: the file is deleted only after both references are dropped.
  registry_.reset();
  module_.reset();
  MainThreadDispatcher::Install(nullptr);
}

void SampleCopy::Reload() {
  if (!registry_->UpdateFromStorage(false)) throw std::runtime_error("cannot read the sample copy");
}

}  // namespace quillon::test
