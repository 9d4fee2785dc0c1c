#pragma once

// The sample portfolio for the demo tests: written once per test program into a private temporary
// folder (it takes a few seconds) and copied for every test that changes it.

#include <filesystem>
#include <memory>

#include "core/DateTime.h"

namespace quillon {
class TNorvaneDataModule;
class TNorvaneDataRegistry;
class ManualDispatcher;
}  // namespace quillon

namespace quillon::test {

// The template database (built on first use; never change it).
const std::filesystem::path& SampleTemplate();

// A folder of its own, removed with everything in it on destruction.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A registry over a copy of the sample in a temporary folder, loaded, with a manual dispatcher
// installed for the main thread's queued calls.
class SampleCopy {
 public:
  SampleCopy();
  ~SampleCopy();
  const std::filesystem::path& File() const { return file_; }
  TNorvaneDataModule& Module() { return *module_; }
  TNorvaneDataRegistry& Registry() { return *registry_; }
  const std::shared_ptr<TNorvaneDataRegistry>& RegistryPtr() { return registry_; }
  ManualDispatcher& Dispatcher() { return *dispatcher_; }
  // Reads everything again into the registry.
  void Reload();

 private:
  TempFolder folder_;
  std::filesystem::path file_;
  std::shared_ptr<ManualDispatcher> dispatcher_;
  std::shared_ptr<TNorvaneDataModule> module_;
  std::shared_ptr<TNorvaneDataRegistry> registry_;
};

}  // namespace quillon::test
