// The template reader on sound archives whose "template.json" is the fuzzer's input: the JSON and
// section readers refuse or read every text with one of the reader's messages, never throw, keep
// within their item bounds, and what they read writes out again and reads back to the same text.

#include <zip.h>

#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "TemplateFuzzFolder.h"
#include "settings/templates/TTemplateFileData.h"

namespace {

// A sound archive with one deflated entry holding the input.
void WriteArchive(const std::string& file, std::string_view json) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) std::abort();
  zip_source_t* source = zip_source_buffer(archive, json.data(), json.size(), 0);
  if (!source) std::abort();
  const zip_int64_t index = zip_file_add(archive, "template.json", source, ZIP_FL_OVERWRITE);
  if (index < 0) std::abort();
  zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
  if (zip_close(archive) != 0) std::abort();
}

template <class List>
void WithinBound(const List& list, size_t bound) {
  if (list.size() > bound) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  const std::string file = fuzz::TemplateFuzzFile();
  WriteArchive(file, fuzz::AsText(data, size));
  TTemplateFileData read;
  std::string message;
  const bool ok = read.ReadFromFile(file, message);
  if (ok != message.empty()) std::abort();
  if (!ok) return 0;
  const size_t settings = TTemplateFileData::TemplateSettingsItemLimit;
  const size_t project = TTemplateFileData::TemplateProjectItemLimit;
  if (read.Categories) WithinBound(read.Categories->CategoryItems, settings);
  if (read.HourCosts) WithinBound(read.HourCosts->HourCostItems, settings);
  if (read.WorkTypes) WithinBound(read.WorkTypes->WorkTypeItems, settings);
  if (read.Project) {
    WithinBound(read.Project->ActGroupItems, project);
    WithinBound(read.Project->ActItems, project);
    WithinBound(read.Project->ExtActItems, project);
    WithinBound(read.Project->MilestoneItems, project);
    WithinBound(read.Project->DiscRiskItems, project);
    WithinBound(read.Project->DependencyItems, project);
  }
  // What was read is sound: written again and read back, it gives the same text.
  const std::string text = read.GetJSON();
  TTemplateFileData again;
  if (!again.GetDataFromJSON(text)) std::abort();
  if (again.GetJSON() != text) std::abort();
  return 0;
}
