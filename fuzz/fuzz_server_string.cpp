// Server strings from the clipboard and the command line: any text is read without harm, and a
// setting made of any four fields, written and read back, comes back unchanged.

#include <cstdlib>

#include <QString>

#include "FuzzInput.h"
#include "widgets/QuillonServerString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  const std::string_view whole = fuzz::AsText(data, size);
  const QString asText = QString::fromUtf8(whole.data(), static_cast<qsizetype>(whole.size()));

  // Any text: a setting or nothing; a setting read from it is written and read back unchanged.
  if (const std::optional<TQuillonServerSetting> read = ParseQuillonServerString(asText)) {
    if (ParseQuillonServerString(MakeQuillonServerString(*read)) != read) std::abort();
  }

  // Four fields (one a line) and the kind of login from the first byte.
  std::string_view text = whole;
  TQuillonServerSetting setting;
  setting.Service = !text.empty() && (static_cast<unsigned char>(text.front()) & 1) != 0;
  if (!text.empty()) text.remove_prefix(1);
  for (QString* field : {&setting.Server, &setting.Port, &setting.DatabaseName, &setting.UserName}) {
    const std::string_view part = fuzz::TakeField(text);
    *field = QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
  }
  const QString written = MakeQuillonServerString(setting);
  const std::optional<TQuillonServerSetting> back = ParseQuillonServerString(written);
  if (!back || *back != setting) std::abort();
  return 0;
}
