#include "core/config/NorvaneConfigParams.h"

#include <memory>
#include <mutex>

#include "core/config/EmbeddedResources.h"

namespace quillon {
namespace {

struct TConfigLine {
  std::string Text;
  // Length of the key (the text before the first "="), or npos for a line without "=".
  size_t KeyLength = std::string::npos;
};

struct TConfigParamsState {
  std::mutex Mutex;  // guards everything below
  bool Loaded = false;
  std::unique_ptr<std::vector<TConfigLine>> Lines;  // absent until the first load
  TConfigParamsSource Source;
};

TConfigParamsState& ParamsState() {
  static TConfigParamsState state;
  return state;
}

TConfigLine MakeLine(std::string text) {
  const size_t eq = text.find('=');
  return TConfigLine{std::move(text), eq};
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool KeyMatches(const TConfigLine& line, std::string_view key) {
  if (line.KeyLength == std::string::npos || line.KeyLength != key.size()) return false;
  for (size_t i = 0; i < key.size(); ++i)
    if (LowerAscii(line.Text[i]) != LowerAscii(key[i])) return false;
  return true;
}

// Splits on CR LF, LF or CR; a final line end does not make an extra empty line.
void SplitLines(std::string_view text, std::vector<TConfigLine>& lines) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(MakeLine(std::string(text.substr(start, end - start))));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
}

// Caller holds the mutex. Sets the loaded flag and creates the list before reading, so a missing
// resource leaves an empty table behind (and later getters return their defaults).
void EnsureLoaded(TConfigParamsState& state) {
  if (state.Loaded || state.Lines) return;
  state.Loaded = true;
  state.Lines = std::make_unique<std::vector<TConfigLine>>();
  std::optional<std::string> text;
  if (state.Source) {
    text = state.Source();
  } else if (const auto embedded = FindEmbeddedResource(kNorvaneConfigParamsResourceName)) {
    text = std::string(*embedded);
  }
  if (!text)
    throw ConfigResourceNotFoundError("Resource " + std::string(kNorvaneConfigParamsResourceName) + " not found");
  SplitLines(*text, *state.Lines);
}

// The value of the first line whose key matches; nothing when none does.
std::optional<std::string> LookUp(const std::vector<TConfigLine>& lines, std::string_view key) {
  for (const TConfigLine& line : lines)
    if (KeyMatches(line, key)) return line.Text.substr(line.KeyLength + 1);
  return std::nullopt;
}

// Returns the value text, or nullopt for a missing or empty value. A key with no line gets
// "key=defaultText" appended once; a key whose line is empty keeps that line and gets none, so
// repeated requests never grow the table.
template <typename DefaultText>
std::optional<std::string> ValueOrAppend(std::string_view key, DefaultText defaultText) {
  // A key holding "=" would be written as another key with a longer value.
  if (key.find('=') != std::string_view::npos)
    throw ConfigConvertError("'" + std::string(key) + "' is not a valid parameter key");
  TConfigParamsState& state = ParamsState();
  std::lock_guard lock(state.Mutex);
  EnsureLoaded(state);
  std::optional<std::string> value = LookUp(*state.Lines, key);
  if (value && !value->empty()) return value;
  if (!value) state.Lines->push_back(MakeLine(std::string(key) + "=" + defaultText()));
  return std::nullopt;
}

}  // namespace

double GetConfigParamFloat(std::string_view key, double defaultValue) {
  const auto value = ValueOrAppend(key, [&] { return ConfigFloatToText(defaultValue); });
  return value ? ConfigTextToFloat(*value) : defaultValue;
}

int64_t GetConfigParamInt(std::string_view key, int64_t defaultValue) {
  const auto value = ValueOrAppend(key, [&] { return std::to_string(defaultValue); });
  return value ? ConfigTextToInt64(*value) : defaultValue;
}

bool GetConfigParamBool(std::string_view key, bool defaultValue) {
  const auto value = ValueOrAppend(key, [&] { return std::string(defaultValue ? "True" : "False"); });
  return value ? ConfigTextToBool(*value) : defaultValue;
}

std::string GetConfigParamString(std::string_view key, std::string_view defaultValue) {
  auto value = ValueOrAppend(key, [&] { return std::string(defaultValue); });
  return value ? std::move(*value) : std::string(defaultValue);
}

void ResetConfigParams() {
  TConfigParamsState& state = ParamsState();
  std::lock_guard lock(state.Mutex);
  state.Loaded = false;
  state.Lines.reset();
}

std::vector<std::string> GetConfigParamsLines() {
  TConfigParamsState& state = ParamsState();
  std::lock_guard lock(state.Mutex);
  EnsureLoaded(state);
  std::vector<std::string> lines;
  lines.reserve(state.Lines->size());
  for (const TConfigLine& line : *state.Lines) lines.push_back(line.Text);
  return lines;
}

void SetConfigParamsSource(TConfigParamsSource source) {
  TConfigParamsState& state = ParamsState();
  std::lock_guard lock(state.Mutex);
  state.Source = std::move(source);
}

}  // namespace quillon
