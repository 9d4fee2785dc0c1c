// The per-user settings file: any file loads (or is refused) and what was loaded survives a save
// and a second load unchanged.

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzInput.h"
#include "core/usersettings/TNorvaneLocalConfig.h"

namespace {

// One private home folder for the whole run, removed at exit (kept on the heap, so the exit
// handler never reads a destroyed string).
const std::string& Home() {
  static const std::string* const home = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillon-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    auto* kept = new std::string(pattern);
    std::atexit([] { std::filesystem::remove_all(Home()); });
    return kept;
  }();
  return *home;
}

bool SameSettings(const quillon::TNorvaneLocalConfig& a, const quillon::TNorvaneLocalConfig& b) {
  return a.ServerList == b.ServerList && a.ZephraDarkMode == b.ZephraDarkMode &&
         a.ZephraSymbolStyleMind == b.ZephraSymbolStyleMind &&
         a.TimerDisablePulseAnimation == b.TimerDisablePulseAnimation &&
         a.UsedFirstDayOfWeek == b.UsedFirstDayOfWeek && a.DumpImageCounter == b.DumpImageCounter &&
         a.PresentationViewStyle == b.PresentationViewStyle &&
         a.PresentationViewBackground == b.PresentationViewBackground &&
         a.PresentationViewImageFile == b.PresentationViewImageFile &&
         a.PresentationViewAnimated == b.PresentationViewAnimated &&
         // Written with 15 significant digits.
         std::fabs(a.PresentationViewProgress - b.PresentationViewProgress) <=
             1e-14 * std::fabs(a.PresentationViewProgress);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  const std::string& home = Home();
  std::filesystem::create_directories(home + "/TheQuillon");
  std::ofstream(home + "/TheQuillon/Quillon.ini", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  TNorvaneLocalConfig first(home);
  if (!first.Load().Ok) return 0;
  constexpr auto kKept = static_cast<size_t>(TNorvaneLocalConfig::kMaxSavedServers);
  if (first.ServerList.size() > kKept) first.ServerList.resize(kKept);
  if (!first.Save().Ok) std::abort();
  TNorvaneLocalConfig second(home);
  if (!second.Load().Ok || !SameSettings(first, second)) std::abort();
  return 0;
}
