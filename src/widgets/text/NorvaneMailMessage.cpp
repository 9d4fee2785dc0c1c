/*
 * Turns the raw bytes of a stored mail into decoded UTF-8 text. NorvaneMail_Parse drives it:
 * MailSplitEntity cuts the header from the body, and the content type found there sends the body
 * to MailDecodeBody or to MailCollectParts, which splits each nested part the same way. The header
 * must come first because it names the transfer encoding and character set. Bodies travel as views
 * into the caller's bytes, which must stay alive during the call. Failures go upward as false with
 * Error already filled.
 */
#include "widgets/text/NorvaneMailMessage.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>

namespace quillon {
namespace {

// Depth counts from 0 for the outermost multipart and the test is Depth > 8, so nine levels pass
// and the tenth is refused. This bounds the recursion of MailCollectParts.
constexpr int kMailMaxDepth = 8;
// Counts leaf parts over the whole message, since every level of nesting appends to the same
// vector.
constexpr size_t kMailMaxParts = 500;

// The cast to unsigned char is needed because tolower is undefined for negative char values. The
// length stays the same, which MailParameter relies on.
std::string MailLower(std::string_view Text) {
  std::string out(Text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view MailTrim(std::string_view Text) {
  while (!Text.empty() && std::isspace(static_cast<unsigned char>(Text.front()))) Text.remove_prefix(1);
  while (!Text.empty() && std::isspace(static_cast<unsigned char>(Text.back()))) Text.remove_suffix(1);
  return Text;
}

// A charset Qt cannot decode falls back to Latin-1, which gives every byte a character, so a body
// with an unknown charset still yields text.
std::string MailToUtf8(const QByteArray& Bytes, const std::string& Charset) {
  const std::string charset = MailLower(Charset);
  if (charset.empty() || charset == "utf-8" || charset == "us-ascii" || charset == "utf8") {
    return QString::fromUtf8(Bytes).toStdString();  // invalid sequences become U+FFFD
  }
  QStringDecoder decoder(charset.c_str());
  if (!decoder.isValid()) return QString::fromLatin1(Bytes).toStdString();
  const QString text = decoder.decode(Bytes);
  return text.toStdString();
}

// Raw 8-bit bytes in a header, outside encoded words (not allowed, but sent): as the message's
// declared charset when that decodes them cleanly, else as UTF-8 when they are that, else as
// Latin-1, which reads every byte.
std::string MailRawHeaderText(std::string_view Raw, const std::string& Charset) {
  const bool ascii = std::all_of(Raw.begin(), Raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return std::string(Raw);
  const QByteArray bytes(Raw.data(), static_cast<qsizetype>(Raw.size()));
  const std::string charset = MailLower(Charset);
  if (!charset.empty()) {
    QStringDecoder declared(charset.c_str(), QStringConverter::Flag::Stateless);  // a cut character is an error
    if (declared.isValid()) {
      // The conversion runs when the result is assigned to a QString, and hasError() has an answer
      // only after that, so the type and the order matter.
      const QString text = declared.decode(bytes);
      if (!declared.hasError()) return text.toStdString();
    }
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text.toStdString();
  return QString::fromLatin1(bytes).toStdString();
}

// Undoes quoted-printable in one pass: "a=3Db" gives "a=b", and "=" before a line break removes
// both. An "=" that fits neither form is copied as it stands. Header selects the Q variant of
// encoded words, where "_" means a space.
QByteArray MailQuotedPrintable(std::string_view Text, bool Header) {
  QByteArray out;
  out.reserve(static_cast<qsizetype>(Text.size()));
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '=' && i + 1 < Text.size()) {
      if (Text[i + 1] == '\n') {
        ++i;
        continue;
      }
      if (Text[i + 1] == '\r' && i + 2 < Text.size() && Text[i + 2] == '\n') {
        i += 2;
        continue;
      }
      if (i + 2 < Text.size() && std::isxdigit(static_cast<unsigned char>(Text[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(Text[i + 2]))) {
        out.append(static_cast<char>(std::stoi(std::string(Text.substr(i + 1, 2)), nullptr, 16)));
        i += 2;
        continue;
      }
    }
    out.append(Header && c == '_' ? ' ' : c);
  }
  return out;
}

// RFC 2047 encoded words in a header value; raw bytes around them as MailRawHeaderText reads them
// with the message's declared charset.
std::string MailDecodeWords(std::string_view Value, const std::string& DeclaredCharset) {
  std::string out;
  size_t at = 0;
  bool lastWasWord = false;
  while (at < Value.size()) {
    const size_t start = Value.find("=?", at);
    if (start == std::string_view::npos) {
      out += MailRawHeaderText(Value.substr(at), DeclaredCharset);
      break;
    }
    const size_t q1 = Value.find('?', start + 2);
    const size_t q2 = q1 == std::string_view::npos ? q1 : Value.find('?', q1 + 1);
    // The search starts behind q2 so that the separator and a leading "=41" are not taken for the
    // closing "?=". In "=?utf-8?Q?=41?=" q1 is 7, q2 is 9 and end is 13, leaving "=41", which
    // decodes to "A".
    const size_t end = q2 == std::string_view::npos ? q2 : Value.find("?=", q2 + 1);
    if (end == std::string_view::npos) {
      out += MailRawHeaderText(Value.substr(at), DeclaredCharset);
      break;
    }
    const std::string_view between = Value.substr(at, start - at);
    // White space between two encoded words is dropped.
    if (!(lastWasWord && MailTrim(between).empty())) out += MailRawHeaderText(between, DeclaredCharset);
    const std::string charset(Value.substr(start + 2, q1 - start - 2));
    const char encoding = static_cast<char>(std::toupper(static_cast<unsigned char>(Value[q1 + 1])));
    const std::string_view text = Value.substr(q2 + 1, end - q2 - 1);
    QByteArray bytes = encoding == 'B' ? QByteArray::fromBase64(QByteArray(text.data(), static_cast<qsizetype>(text.size())))
                                       : MailQuotedPrintable(text, true);
    // RFC 2231 allows a language after the charset: "utf-8*en" is cut to "utf-8".
    out += MailToUtf8(bytes, charset.substr(0, charset.find('*')));
    at = end + 2;
    lastWasWord = true;
  }
  return out;
}

// Fields keep their order and repeats. Get returns the first match, or an empty string when there
// is none, so a missing field and an empty one look alike. Name must be given in lower case.
struct TMailHeaders {
  std::vector<std::pair<std::string, std::string>> Fields;  // lower-case name, raw value
  std::string Get(const std::string& Name) const {
    for (const auto& [name, value] : Fields) {
      if (name == Name) return value;
    }
    return {};
  }
};

// Splits an entity into its unfolded header fields and its body.
bool MailSplitEntity(std::string_view Entity, TMailHeaders& Headers, std::string_view& Body) {
  size_t at = 0;
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    const size_t colon = current.find(':');
    if (colon != std::string::npos)
      Headers.Fields.emplace_back(MailLower(MailTrim(std::string_view(current).substr(0, colon))),
                                  std::string(MailTrim(std::string_view(current).substr(colon + 1))));
    current.clear();
  };
  while (at < Entity.size()) {
    size_t end = Entity.find('\n', at);
    if (end == std::string_view::npos) end = Entity.size();
    std::string_view line = Entity.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Without a final line feed end + 1 would lie beyond the data, and the substr for Body would
    // throw.
    at = std::min(end + 1, Entity.size());
    // The first empty line ends the header. When it comes at once the result is true with no
    // fields, which is how a part without a header is read.
    if (line.empty()) {
      flush();
      Body = Entity.substr(at);
      return true;
    }
    // A folded line joins the field before it with a single space. A line holding only blanks
    // counts as folded too and does not end the header.
    if (line.front() == ' ' || line.front() == '\t') {
      current += ' ';
      current.append(MailTrim(line));
    } else {
      flush();
      current.assign(line);
    }
  }
  flush();
  Body = {};
  return !Headers.Fields.empty();
}

// The value of a parameter of a structured header ("boundary", "charset").
std::string MailParameter(const std::string& Value, const std::string& Name) {
  // The name is looked up in a lower-case copy but the value is cut from the original, because a
  // boundary is case-sensitive. Name must be lower case and not empty, or the search would not
  // advance.
  const std::string lower = MailLower(Value);
  size_t at = 0;
  while ((at = lower.find(Name, at)) != std::string::npos) {
    const bool startsWord = at == 0 || lower[at - 1] == ';' || std::isspace(static_cast<unsigned char>(lower[at - 1]));
    size_t eq = at + Name.size();
    while (eq < lower.size() && lower[eq] == ' ') ++eq;
    if (startsWord && eq < lower.size() && lower[eq] == '=') {
      size_t v = eq + 1;
      while (v < Value.size() && Value[v] == ' ') ++v;
      if (v < Value.size() && Value[v] == '"') {
        const size_t close = Value.find('"', v + 1);
        return Value.substr(v + 1, close == std::string::npos ? std::string::npos : close - v - 1);
      }
      size_t end = v;
      while (end < Value.size() && Value[end] != ';' && !std::isspace(static_cast<unsigned char>(Value[end]))) ++end;
      return Value.substr(v, end - v);
    }
    at += Name.size();
  }
  return {};
}

std::string MailDecodeBody(std::string_view Body, const TMailHeaders& Headers) {
  const std::string encoding = MailLower(MailTrim(Headers.Get("content-transfer-encoding")));
  QByteArray bytes;
  if (encoding == "base64") {
    // fromBase64 skips characters outside its alphabet by default, so the line breaks of the body
    // need no removal.
    bytes = QByteArray::fromBase64(QByteArray(Body.data(), static_cast<qsizetype>(Body.size())));
  } else if (encoding == "quoted-printable") {
    bytes = MailQuotedPrintable(Body, false);
  } else {
    bytes = QByteArray(Body.data(), static_cast<qsizetype>(Body.size()));
  }
  return MailToUtf8(bytes, MailParameter(Headers.Get("content-type"), "charset"));
}

std::string MailContentType(const TMailHeaders& Headers) {
  const std::string value = Headers.Get("content-type");
  const std::string type = MailLower(MailTrim(std::string_view(value).substr(0, value.find(';'))));
  return type.empty() ? "text/plain" : type;
}

// Appends the leaves of Body to Parts, finishing a nested multipart before its next sibling, which
// keeps document order. On false, Parts may already hold leaves; NorvaneMail_Parse then discards
// the message. Text before the first delimiter and after the closing one is skipped.
bool MailCollectParts(std::string_view Body, const TMailHeaders& Headers, int Depth, std::vector<TNorvaneMailPart>& Parts,
                      std::string& Error) {
  if (Depth > kMailMaxDepth) {
    Error = "the message nests its parts too deeply";
    return false;
  }
  const std::string boundary = MailParameter(Headers.Get("content-type"), "boundary");
  if (boundary.empty()) {
    Error = "a multipart message part has no boundary";
    return false;
  }
  const std::string delimiter = "--" + boundary;
  size_t at = Body.find(delimiter);
  while (at != std::string_view::npos) {
    size_t start = at + delimiter.size();
    if (Body.substr(start, 2) == "--") break;  // the closing delimiter
    start = Body.find('\n', start);
    if (start == std::string_view::npos) break;
    ++start;
    size_t next = Body.find(delimiter, start);
    const size_t end = next == std::string_view::npos ? Body.size() : next;
    std::string_view entity = Body.substr(start, end - start);
    // The line break before a delimiter belongs to the delimiter, not to the part. The line feed
    // must go first, as the carriage return is last only after that.
    if (entity.size() >= 1 && entity.back() == '\n') entity.remove_suffix(1);
    if (entity.size() >= 1 && entity.back() == '\r') entity.remove_suffix(1);
    TMailHeaders partHeaders;
    std::string_view partBody;
    // The result is not needed: an entity with neither fields nor a blank line leaves both outputs
    // empty and becomes an empty text/plain part.
    MailSplitEntity(entity, partHeaders, partBody);
    const std::string type = MailContentType(partHeaders);
    if (type.rfind("multipart/", 0) == 0) {
      if (!MailCollectParts(partBody, partHeaders, Depth + 1, Parts, Error)) return false;
    } else {
      if (Parts.size() >= kMailMaxParts) {
        Error = "the message has too many parts";
        return false;
      }
      const bool text = type.rfind("text/", 0) == 0;
      // Other parts, such as attachments, are listed by type with no text, and their data is not
      // decoded.
      Parts.push_back({type, text ? MailDecodeBody(partBody, partHeaders) : std::string()});
    }
    at = next;
  }
  return true;
}

}  // namespace

// Cuts the list into items first, then reads each as "Name <address>", "address (Name)" or a bare
// address. Quotes stay in the items during the cut and are removed from around the name later.
std::vector<TNorvaneMailAddress> NorvaneMail_ParseAddresses(std::string_view Text) {
  std::vector<TNorvaneMailAddress> out;
  std::vector<std::string> items;
  std::string current;
  bool quoted = false;
  int angle = 0;
  for (const char c : Text) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '<') ++angle;
    // A stray ">" must not take angle below 0, or the separator test below could fail for the rest
    // of the list.
    if (!quoted && c == '>' && angle > 0) --angle;
    if (!quoted && angle == 0 && (c == ',' || c == ';')) {
      items.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  items.push_back(current);
  for (const std::string& raw : items) {
    std::string_view item = MailTrim(raw);
    if (item.empty()) continue;
    TNorvaneMailAddress address;
    const size_t open = item.rfind('<');
    const size_t close = item.rfind('>');
    if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
      address.Address = std::string(MailTrim(item.substr(open + 1, close - open - 1)));
      std::string name(MailTrim(item.substr(0, open)));
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
      address.Name = name;
    } else {
      const size_t paren = item.find('(');
      if (paren != std::string_view::npos && item.back() == ')') {
        address.Address = std::string(MailTrim(item.substr(0, paren)));
        address.Name = std::string(MailTrim(item.substr(paren + 1, item.size() - paren - 2)));
      } else {
        address.Address = std::string(item);
      }
    }
    out.push_back(std::move(address));
  }
  return out;
}

// Error is written only on failure and not cleared on success, so callers must test the optional.
std::optional<TNorvaneMailMessage> NorvaneMail_Parse(std::string_view Bytes, std::string& Error) {
  if (Bytes.size() > kNorvaneMailMaxBytes) {
    Error = "the file is too large for a mail message";
    return std::nullopt;
  }
  TMailHeaders headers;
  std::string_view body;
  const bool parsed = MailSplitEntity(Bytes, headers, body);
  // One line with a colon is enough to make a field, so a value in one of these four is required
  // before the bytes count as a mail.
  if (!parsed || (headers.Get("from").empty() && headers.Get("subject").empty() && headers.Get("date").empty() &&
                  headers.Get("to").empty())) {
    Error = "the file holds no mail header";
    return std::nullopt;
  }
  TNorvaneMailMessage message;
  const std::string declaredCharset = MailParameter(headers.Get("content-type"), "charset");
  message.Subject = MailDecodeWords(headers.Get("subject"), declaredCharset);
  const std::string date = headers.Get("date");
  if (!date.empty()) {
    const QDateTime parsed = QDateTime::fromString(QString::fromStdString(date).simplified(), Qt::RFC2822Date);
    if (parsed.isValid()) {
      const QDateTime local = parsed.toLocalTime();
      // The time is added as a fraction of a day: 18:00 is 64800000 ms, and 64800000 / 86400000 =
      // 0.75.
      message.Date = EncodeDate(local.date().year(), local.date().month(), local.date().day()) +
                     local.time().msecsSinceStartOfDay() / 86400000.0;
    }
  }
  const auto from = NorvaneMail_ParseAddresses(MailDecodeWords(headers.Get("from"), declaredCharset));
  if (!from.empty()) message.From = from.front();
  message.Recipients = NorvaneMail_ParseAddresses(MailDecodeWords(headers.Get("to"), declaredCharset));
  if (MailContentType(headers).rfind("multipart/", 0) == 0) {
    if (!MailCollectParts(body, headers, 0, message.Parts, Error)) return std::nullopt;
  } else {
    // A single-part body is decoded whatever its type, unlike the non-text parts of a multipart.
    message.Body = MailDecodeBody(body, headers);
  }
  return message;
}

}  // namespace quillon
