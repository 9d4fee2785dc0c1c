#pragma once

// The program's one logging call. Logging is off until "-log" switches it on; then every line
// leaves as one UDP datagram (IPv4, broadcast permitted) to the configured target, by default the
// limited broadcast address on port 7516. The payload is exactly the line's UTF-8 bytes: no time
// stamp, no level, no line end. No file, no console, no buffering: a line logged while logging is off
// is gone. Log lines never carry passwords or password hashes.
//
// Thread-safe: called from the main thread and every worker alike; sends are serialised, one whole
// datagram per call. Never throws: a failing send (no network, refused broadcast, a line too long
// for one datagram) is dropped.

#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

enum class TLogPrintLevel : uint8_t { LogPrintLevel_Verbose, LogPrintLevel_Event, LogPrintLevel_Error };
using enum TLogPrintLevel;

inline constexpr uint16_t kLogPrintPort = 7516;
inline constexpr std::string_view kDefaultLogTarget = "255.255.255.255";
// The first line sent after the "-log" switch.
inline constexpr std::string_view kLogPrintEnabledLine = "LOG PRINT ENABLED";

// Switches logging on or off. The socket is opened the first time logging is switched on (never
// before) and kept until the program ends; switching off only clears the flag. The host is kept
// for compatibility and not used for sending.
void EnableLogPrint(bool enable, std::string_view host);

// What the "-log" switch does: switches logging on and sends "LOG PRINT ENABLED" as the first line.
void EnableLogPrintFromSwitch();

// Sends the line as one datagram when logging is on; the level is not looked at. Costs one
// atomic flag test when logging is off.
void LogPrint(std::string_view line, TLogPrintLevel level) noexcept;

// Where datagrams go: a dotted IPv4 address and a port. Defaults: kDefaultLogTarget, kLogPrintPort.
// Takes effect for the next datagram. False, and the target unchanged, when the address is not a
// dotted IPv4 address.
bool SetLogPrintTarget(std::string_view address, uint16_t port = kLogPrintPort);

bool IsLogPrintEnabled();

}  // namespace quillon
