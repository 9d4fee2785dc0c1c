#include "core/usersettings/TNorvaneLocalConfig.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "core/FormatSettings.h"
#include "core/LogPrint.h"

namespace quillon {

namespace {

constexpr std::string_view kFolderName = "TheQuillon";
constexpr std::string_view kFileName = "Quillon.ini";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string HomeFolderFromEnvironment() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
  if (bufferSize <= 0) bufferSize = 16384;
  std::string buffer(static_cast<std::size_t>(bufferSize), '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

std::string ErrnoText(int error) { return std::system_category().message(error); }

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Renames `from` to `to` unless `to` exists; false with errno set otherwise. renameat2 where the
// file system offers it, else a hard link and an unlink (which never replace a file either).
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// Moves the unreadable file `path` to the first free name "<path>.unreadable", "<path>.unreadable-2", ...
// Returns the new name, or empty (with `error` extended) when it stays.
std::string SetUnreadableFileAside(const std::string& path, std::string& error) {
  constexpr int kMaxTries = 100;
  for (int n = 1; n <= kMaxTries; ++n) {
    const std::string target = path + ".unreadable" + (n > 1 ? "-" + std::to_string(n) : std::string());
    if (MoveWithoutReplacing(path, target)) return target;
    if (errno != EEXIST) {
      error += " It could not be renamed to \"" + target + "\". " + ErrnoText(errno);
      return {};
    }
  }
  error += " No free name was found to keep it under.";
  return {};
}

// The whole file, or nullopt with `error` set. Refuses files larger than `limit` bytes.
std::optional<std::string> ReadWholeFile(const std::string& path, std::uintmax_t limit, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "Cannot open file \"" + path + "\". " + ErrnoText(errno);
    return std::nullopt;
  }
  std::string content;
  char chunk[8192];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = "Cannot read file \"" + path + "\". " + ErrnoText(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    if (content.size() + static_cast<std::size_t>(got) > limit) {
      error = "File \"" + path + "\" is too large.";
      ::close(fd);
      return std::nullopt;
    }
    content.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return content;
}

// Lines split at CR LF, CR or LF; a final line end adds no empty line. A UTF-8 byte-order mark at
// the start is dropped.
std::vector<std::string> SplitConfigLines(std::string_view text) {
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

char LowerAsciiChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The entries of the file by key (the text before a line's first "=", in lower case); the first
// line of a key wins. Built once per load, so reading every entry stays linear in the file's size.
class TEntryIndex {
 public:
  explicit TEntryIndex(const std::vector<std::string>& lines) {
    entries_.reserve(lines.size());
    for (const std::string& line : lines) {
      const std::size_t separator = line.find('=');
      if (separator == std::string::npos) continue;
      std::string key = line.substr(0, separator);
      std::transform(key.begin(), key.end(), key.begin(), LowerAsciiChar);
      entries_.emplace(std::move(key), std::string_view(line).substr(separator + 1));
    }
  }
  // The entry's value; nothing when no line holds the key.
  std::optional<std::string_view> Find(std::string key) const {
    std::transform(key.begin(), key.end(), key.begin(), LowerAsciiChar);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
  }
  // The entry's value; empty when no line holds the key.
  std::string_view ValueOf(std::string key) const { return Find(std::move(key)).value_or(std::string_view()); }

 private:
  std::unordered_map<std::string, std::string_view> entries_;
};

int32_t IntegerOr(std::string_view value, int32_t fallback) {
  return ParseLocalConfigInteger(value).value_or(fallback);
}

// A number written with the user's decimal separator; a "." is read as well, so a file survives a
// change of locale. 0 when missing, not a number or not finite.
double ReadProgress(std::string_view value, const std::string& decimalSeparator) {
  std::string text(value);
  if (!decimalSeparator.empty() && decimalSeparator != ".") {
    for (std::size_t at = text.find(decimalSeparator); at != std::string::npos;
         at = text.find(decimalSeparator, at + 1)) {
      text.replace(at, decimalSeparator.size(), ".");
    }
  }
  if (text.empty()) return 0;
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(number)) return 0;
  return number;
}

// Shortest general form with at most 15 significant digits and the user's decimal separator.
std::string WriteProgress(double value, const std::string& decimalSeparator) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text = error == std::errc{} ? std::string(buffer, end) : std::string("0");
  if (const std::size_t dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, decimalSeparator);
  return text;
}

// A value as one line: a line break inside it would start an entry of its own.
std::string OneLine(std::string_view value) {
  std::string text(value);
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return text;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

TNorvaneLocalConfig::TNorvaneLocalConfig() : TNorvaneLocalConfig(HomeFolderFromEnvironment()) {}

TNorvaneLocalConfig::TNorvaneLocalConfig(std::string homeFolder) : homeFolder_(std::move(homeFolder)) {
  FileName = homeFolder_ + "/" + std::string(kFolderName) + "/" + std::string(kFileName);
}

std::string TNorvaneLocalConfig::GetAppDataPath() const { return homeFolder_ + "/"; }

TNorvaneLocalConfigLoadResult TNorvaneLocalConfig::Load() {
  TNorvaneLocalConfigLoadResult result;
  const std::string folder = homeFolder_ + "/" + std::string(kFolderName);
  // One level, private to the user (it holds saved logins); a failure shows when saving.
  ::mkdir(folder.c_str(), 0700);

  std::string path;
  if (IsRegularFile(FileName)) {
    path = FileName;
  } else if (const std::string fallback = homeFolder_ + "/" + std::string(kFileName); IsRegularFile(fallback)) {
    path = fallback;
  }
  std::vector<std::string> lines;
  keepUnreadableFile_ = false;
  if (!path.empty()) {
    const std::optional<std::string> content = ReadWholeFile(path, kMaxFileBytes, result.Error);
    if (!content) {
      result.Ok = false;
      // The next Save would replace FileName: its remembered servers and passwords are kept aside.
      if (path == FileName) {
        result.SetAsideAs = SetUnreadableFileAside(path, result.Error);
        keepUnreadableFile_ = result.SetAsideAs.empty();
      }
      LogPrint("Quillon.ini: " + result.Error +
                   (result.SetAsideAs.empty() ? std::string() : " Kept as \"" + result.SetAsideAs + "\"."),
               LogPrintLevel_Error);
      return result;
    }
    lines = SplitConfigLines(*content);
  }
  StringList = std::move(lines);
  if (StringList.empty()) return result;

  const TEntryIndex entries(StringList);
  const auto valueOf = [&entries](std::string key) { return entries.ValueOf(std::move(key)); };
  ServerList.clear();
  // Entries run from 1 up to the first number without a server line; an empty server is an entry too.
  for (int n = 1;; ++n) {
    const std::string prefix = std::to_string(n);
    const std::optional<std::string_view> server = entries.Find(prefix + "_Server");
    if (!server) break;
    std::optional<TNorvaneLocalConfig_ServerRecord> record = TNorvaneLocalConfig_ServerRecord::Create(
        std::string(*server), valueOf(prefix + "_Port"), std::string(valueOf(prefix + "_DatabaseName")),
        std::string(valueOf(prefix + "_UserName")), valueOf(prefix + "_ServiceLogin") == "true",
        std::string(valueOf(prefix + "_Data")));
    if (!record) {
      result.SkippedServers.push_back(n);
      LogPrint("Quillon.ini: server entry " + prefix + " skipped, its port is not a whole number",
               LogPrintLevel_Error);
      continue;
    }
    ServerList.push_back(std::move(*record));
  }

  ZephraDarkMode = valueOf("ZephraDarkMode") == "true";
  ZephraSymbolStyleMind = valueOf("ZephraSymbolStyleMind") == "true";
  TimerDisablePulseAnimation = valueOf("TimerDisablePulseAnimation") == "true";
  UsedFirstDayOfWeek = IntegerOr(valueOf("UsedFirstDayOfWeek"), 1);
  DumpImageCounter = IntegerOr(valueOf("DumpImageCounter"), 1000);
  PresentationViewStyle = std::string(valueOf("PresentationViewStyle"));
  PresentationViewBackground = std::string(valueOf("PresentationViewBackground"));
  PresentationViewImageFile = std::string(valueOf("PresentationViewImageFile"));
  PresentationViewAnimated = EqualsIgnoringAsciiCase(valueOf("PresentationViewAnimated"), "true");
  PresentationViewProgress = ReadProgress(valueOf("PresentationViewProgress"), GetFormatSettings()->decimalSeparator);
  return result;
}

TNorvaneLocalConfigSaveResult TNorvaneLocalConfig::Save() {
  if (keepUnreadableFile_ && IsRegularFile(FileName)) {
    return {false, "The settings file \"" + FileName + "\" could not be read and is not replaced."};
  }
  StringList.clear();
  const int serverCount = std::min<int>(static_cast<int>(ServerList.size()), kMaxSavedServers);
  for (int i = 0; i < serverCount; ++i) {
    const TNorvaneLocalConfig_ServerRecord& record = ServerList[static_cast<std::size_t>(i)];
    const std::string prefix = std::to_string(i + 1);
    StringList.push_back(prefix + "_Server=" + OneLine(record.Server));
    StringList.push_back(prefix + "_Port=" + std::to_string(record.Port));
    StringList.push_back(prefix + "_DatabaseName=" + OneLine(record.DatabaseName));
    StringList.push_back(prefix + "_UserName=" + OneLine(record.UserName));
    if (record.Service) StringList.push_back(prefix + "_ServiceLogin=true");
    if (!record.PasswordHex.empty()) StringList.push_back(prefix + "_Data=" + OneLine(record.PasswordHex));
  }
  if (ZephraDarkMode) StringList.push_back("ZephraDarkMode=true");
  if (ZephraSymbolStyleMind) StringList.push_back("ZephraSymbolStyleMind=true");
  StringList.push_back("UsedFirstDayOfWeek=" + std::to_string(UsedFirstDayOfWeek));
  StringList.push_back("DumpImageCounter=" + std::to_string(DumpImageCounter));
  if (TimerDisablePulseAnimation) StringList.push_back("TimerDisablePulseAnimation=true");
  StringList.push_back("PresentationViewStyle=" + OneLine(PresentationViewStyle));
  StringList.push_back("PresentationViewBackground=" + OneLine(PresentationViewBackground));
  StringList.push_back(std::string("PresentationViewAnimated=") + (PresentationViewAnimated ? "True" : "False"));
  StringList.push_back("PresentationViewImageFile=" + OneLine(PresentationViewImageFile));
  StringList.push_back("PresentationViewProgress=" +
                       WriteProgress(PresentationViewProgress, GetFormatSettings()->decimalSeparator));

  std::string content(kUtf8Bom);
  for (const std::string& line : StringList) {
    content += line;
    content += '\n';
  }

  // Written beside the file and renamed over it, so a failed write leaves the old file whole.
  TNorvaneLocalConfigSaveResult result;
  std::string temporary = FileName + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    result.Ok = false;
    result.Error = "Cannot create file \"" + FileName + "\". " + ErrnoText(errno);
    return result;
  }
  const bool written = WriteAll(fd, content);
  const int writeError = errno;
  if (::close(fd) != 0 || !written) {
    const int error = written ? errno : writeError;
    ::unlink(temporary.c_str());
    result.Ok = false;
    result.Error = "Cannot write file \"" + FileName + "\". " + ErrnoText(error);
    return result;
  }
  if (::rename(temporary.c_str(), FileName.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    result.Ok = false;
    result.Error = "Cannot create file \"" + FileName + "\". " + ErrnoText(error);
  }
  return result;
}

void TNorvaneLocalConfig::AddServerRecord(const TNorvaneLocalConfig_ServerRecord& record) {
  if (std::find(ServerList.begin(), ServerList.end(), record) == ServerList.end()) ServerList.push_back(record);
}

void TNorvaneLocalConfig::RemoveServerRecord(const TNorvaneLocalConfig_ServerRecord& record) {
  const int index = IndexOfServerRecord(record, ServerList);
  if (index >= 0) ServerList.erase(ServerList.begin() + index);
}

void TNorvaneLocalConfig::SetActiveServerRecord(const TNorvaneLocalConfig_ServerRecord& record) {
  // Copied first: `record` may be an element of the list itself.
  TNorvaneLocalConfig_ServerRecord active = record;
  RemoveServerRecord(active);
  ServerList.insert(ServerList.begin(), std::move(active));
}

void TNorvaneLocalConfig::ClearServerRecord() { ServerList.clear(); }

int TNorvaneLocalConfig::IndexOfServerRecord(const TNorvaneLocalConfig_ServerRecord& record,
                                             const std::vector<TNorvaneLocalConfig_ServerRecord>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Equals(record)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace quillon
