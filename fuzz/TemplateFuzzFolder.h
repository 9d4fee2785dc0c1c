#pragma once

// One private folder for a whole fuzzing run of the template reader, removed at exit, and the
// file the targets write each input to.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quillon::fuzz {

inline const std::string& TemplateFuzzFolder() {
  // Kept on the heap, so the exit handler never reads a destroyed string.
  static const std::string* const folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillon-fuzz-template-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    auto* kept = new std::string(pattern);
    std::atexit([] { std::filesystem::remove_all(TemplateFuzzFolder()); });
    return kept;
  }();
  return *folder;
}

inline std::string TemplateFuzzFile() { return TemplateFuzzFolder() + "/input.qzkt"; }

}  // namespace quillon::fuzz
