#pragma once

// The built-in parameter table: named shapes (SVG path data), colours, sizes, durations and font
// settings that tune the program's look. The table is the embedded resource "NorvaneConfigParams_ini",
// read once on the first request into memory; nothing ever writes the resource.
//
// Text format: one entry per line "key=value" (the key is the text before the first "=", the value
// all text after it, nothing trimmed); lines without "=" are captions or blank. Keys compare without
// regard to ASCII letter case and the first matching line wins. An empty value counts as missing.
//
// A getter whose key is missing (or empty) returns the caller's default. A key with no line at all
// gets "key=default" appended to the in-memory table once, so the next request finds it; a key whose
// line is empty appends nothing. A value that does not convert, or a key holding "=", throws
// ConfigConvertError (see ConfigTextConvert.h); the getter does not fall back to the default then.
// Numbers are read and written with a decimal comma, never through the locale.
//
// Threads: meant for the main thread (views, dialogs and style readers); the table is guarded by a
// mutex all the same, so a stray call from another thread is safe. Calls block only on that mutex.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/ConfigTextConvert.h"

namespace quillon {

// The table resource is missing. what() is "Resource <name> not found".
class ConfigResourceNotFoundError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

double GetConfigParamFloat(std::string_view key, double defaultValue);
// Also used for colours: the caller keeps the low 32 bits as an ARGB value.
int64_t GetConfigParamInt(std::string_view key, int64_t defaultValue);
bool GetConfigParamBool(std::string_view key, bool defaultValue);
std::string GetConfigParamString(std::string_view key, std::string_view defaultValue);

// Drops the in-memory table (and every appended default); the next getter reads the resource again.
void ResetConfigParams();

// Every line of the in-memory table in order, appended defaults included. Loads the table first.
std::vector<std::string> GetConfigParamsLines();

// Where the table text comes from: a function that returns the whole text, or nullopt when the
// resource is missing. The default (also after installing an empty function) reads the embedded
// resource. Takes effect at the next load; call ResetConfigParams to force one. Lets a tool or a
// test run the program's style readers over another table.
using TConfigParamsSource = std::function<std::optional<std::string>()>;
void SetConfigParamsSource(TConfigParamsSource source);

}  // namespace quillon
