#pragma once

// What belongs to one user on one computer and not in the shared database: the database servers the
// user has logged in to (most recent first), a few view preferences and the screenshot counter.
// Kept in "Quillon.ini" in the folder "TheQuillon" under the home folder: UTF-8 with a byte-order
// mark, one key=value entry per line, keys matched without regard to letter case.
//
// One instance exists; the login form creates it and loads it before the first login. Nothing saves
// by itself: the code that changes a field calls Save. Main thread only; no lock.

#include <cstdint>
#include <string>
#include <vector>

#include "core/usersettings/TNorvaneLocalConfig_ServerRecord.h"

namespace quillon {

// How Load went.
struct TNorvaneLocalConfigLoadResult {
  // False when a settings file exists but could not be read or is too large; the fields are then
  // unchanged.
  bool Ok = true;
  std::string Error;
  // Where the unreadable file was moved so that no later save overwrites it (the remembered servers
  // and sealed passwords in it stay on disk); empty when nothing was moved. When an unreadable
  // FileName could not be moved, Save refuses to replace it.
  std::string SetAsideAs;
  // Numbers n of the server entries that were skipped because "n_Port" is not a whole number.
  std::vector<int> SkippedServers;
};

// How Save went.
struct TNorvaneLocalConfigSaveResult {
  // False when the file could not be written; the file on disk is then unchanged.
  bool Ok = true;
  std::string Error;
};

class TNorvaneLocalConfig final {
 public:
  // At most this many remembered servers are written.
  static constexpr int kMaxSavedServers = 9;
  // Settings files larger than this, in bytes, are refused by Load.
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

  // Home folder from the environment: HOME, or the current user's home directory from the user
  // database when HOME is empty. Read once, here. Reads no file.
  TNorvaneLocalConfig();
  // With the given home folder (no trailing "/"); tests pass a temporary folder. Reads no file.
  explicit TNorvaneLocalConfig(std::string homeFolder);

  // The file's lines as last loaded or saved (without the byte-order mark and line ends).
  std::vector<std::string> StringList;
  // <home>/TheQuillon/Quillon.ini
  std::string FileName;
  // Most recently used first.
  std::vector<TNorvaneLocalConfig_ServerRecord> ServerList;
  bool ZephraDarkMode = false;
  // The planning board draws the "Mind" symbol style (inscribed text) instead of "Wide".
  bool ZephraSymbolStyleMind = false;
  // 1 Monday ... 7 Sunday; 0 before a file was loaded, which the settings page shows as Monday.
  int32_t UsedFirstDayOfWeek = 0;
  // Number of the next screenshot file.
  int32_t DumpImageCounter = 0;
  bool TimerDisablePulseAnimation = false;
  std::string PresentationViewStyle;
  std::string PresentationViewBackground;
  bool PresentationViewAnimated = false;
  double PresentationViewProgress = 0;
  std::string PresentationViewImageFile;

  const std::string& GetFileName() const { return FileName; }
  // The home folder followed by "/".
  std::string GetAppDataPath() const;

  // Creates the folder "TheQuillon" when missing (failure is not reported here: Save reports it),
  // then reads FileName, or "Quillon.ini" directly in the home folder when FileName is missing.
  // No file, or an empty one, leaves every field as it is. Otherwise the server list is replaced by
  // the file's servers and each preference takes its value, or its default when its key is missing
  // or unreadable. A server entry whose port is not a whole number is skipped (and logged without
  // its values); the entries and preferences after it are still read. A FileName that exists but
  // cannot be read (a read error, more than kMaxFileBytes) is renamed to the first free name of
  // "Quillon.ini.unreadable", "Quillon.ini.unreadable-2", ... beside it, never replacing a file.
  // Blocking file I/O.
  TNorvaneLocalConfigLoadResult Load();

  // Writes the first nine servers and the preferences to FileName (UTF-8 with a byte-order mark),
  // replacing the file only once the new one is completely written. Line breaks inside values are
  // written as blanks, so a value can never add an entry of its own. StringList becomes the lines
  // written. Refused (nothing written) while FileName is a file that Load could neither read nor
  // move aside. Blocking file I/O.
  TNorvaneLocalConfigSaveResult Save();

  // Appends the record unless an exact copy (every field the same) is already in the list.
  void AddServerRecord(const TNorvaneLocalConfig_ServerRecord& record);
  // Removes the first record that Equals it, if any.
  void RemoveServerRecord(const TNorvaneLocalConfig_ServerRecord& record);
  // Moves the login to the front: removes the first record that Equals it, if any, and inserts the
  // given one (with its Service and PasswordHex) first.
  void SetActiveServerRecord(const TNorvaneLocalConfig_ServerRecord& record);
  void ClearServerRecord();
  // Position of the first record in `list` that Equals `record`, or -1.
  static int IndexOfServerRecord(const TNorvaneLocalConfig_ServerRecord& record,
                                 const std::vector<TNorvaneLocalConfig_ServerRecord>& list);

 private:
  std::string homeFolder_;
  // Set by Load when FileName could not be read and stayed where it was: Save must not replace it.
  bool keepUnreadableFile_ = false;
};

}  // namespace quillon
