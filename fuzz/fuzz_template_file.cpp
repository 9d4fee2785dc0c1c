// The template reader on any file: it reads it or refuses it with one of its own messages, never
// throws, and a refused file leaves the object as it was.

#include <cstdlib>
#include <fstream>
#include <string>

#include "FuzzInput.h"
#include "TemplateFuzzFolder.h"
#include "settings/templates/TTemplateFileData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  const std::string file = fuzz::TemplateFuzzFile();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  TTemplateFileData read;
  read.MetaData.TemplateName = "before";
  std::string message;
  const bool ok = read.ReadFromFile(file, message);
  if (ok != message.empty()) std::abort();
  if (!ok && (read.MetaData.TemplateName != "before" || read.Project || read.Categories)) std::abort();
  return 0;
}
