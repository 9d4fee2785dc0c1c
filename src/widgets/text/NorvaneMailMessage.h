#pragma once

// A stored mail message (an ".eml" file, RFC 5322 with MIME) read for the markdown drop target:
// subject, date, sender, recipients ("To"), the message parts with their content types and texts,
// and the body. Encoded header words (RFC 2047, B and Q), the transfer encodings base64 and
// quoted-printable, and the character sets Qt knows (UTF-8, ISO-8859-x, windows-125x ...) are
// decoded; every text comes out as UTF-8. Raw 8-bit bytes in a header (outside encoded words) read
// as the message's declared charset, else as UTF-8 when they are valid UTF-8, else as Latin-1.
//
// Input from outside: the size is checked before anything is decoded (kNorvaneMailMaxBytes), nested
// multiparts are followed to a fixed depth and a fixed number of parts; a message that breaks
// those limits or has no header gives an error text, never a crash. Pure; any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"

namespace quillon {

inline constexpr size_t kNorvaneMailMaxBytes = 32u * 1024u * 1024u;

struct TNorvaneMailAddress {
  std::string Name;
  std::string Address;
};

struct TNorvaneMailPart {
  // Lower case, without parameters: "text/plain".
  std::string ContentType;
  std::string Text;
};

struct TNorvaneMailMessage {
  std::string Subject;
  // Local date and time of the "Date" header; 0 without one.
  TDateTime Date = 0;
  TNorvaneMailAddress From;
  std::vector<TNorvaneMailAddress> Recipients;
  // The leaf parts of a multipart message, in order; empty for a single-part message.
  std::vector<TNorvaneMailPart> Parts;
  // The decoded body of a single-part message.
  std::string Body;
};

// The message, or nullopt with Error set.
std::optional<TNorvaneMailMessage> NorvaneMail_Parse(std::string_view Bytes, std::string& Error);

// An address list ("A <a@x>, \"B, C\" <b@x>, c@x"), header words already decoded.
std::vector<TNorvaneMailAddress> NorvaneMail_ParseAddresses(std::string_view Text);

}  // namespace quillon
