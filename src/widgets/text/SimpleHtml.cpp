/*
 * Fills placeholders in a small HTML text, parses it into an element tree and reads single values
 * out of tags. Text goes through ApplyHtmlReplacements first, then ParseSimpleHtml, whose Reader
 * cuts it at each "<" and builds the tree recursively. The tree keeps tags and texts as written:
 * entities stay escaped until DecodeHtmlText is called, attributes unparsed until HtmlAttribute
 * is. The style, number and colour readers take such a value further and give nullopt for what
 * they can't read.
 */
#include "widgets/text/SimpleHtml.h"

#include <array>
#include <charconv>

#include "widgets/text/TextReplace.h"

namespace quillon {
namespace {

using Kind = TSimpleSkiaHtmlTagType;

// Order matters to KindOf, where the last match wins: a name that begins with another name stands
// after it, as br after b and img after i.
constexpr std::array<std::pair<Kind, std::string_view>, 9> kCanonical{{
    {Kind::span, "span"},
    {Kind::h1, "h1"},
    {Kind::h2, "h2"},
    {Kind::h3, "h3"},
    {Kind::p, "p"},
    {Kind::b, "b"},
    {Kind::i, "i"},
    {Kind::img, "img"},
    {Kind::br, "br"},
}};

std::string_view CanonicalName(Kind kind) {
  for (const auto& [k, name] : kCanonical) {
    if (k == kind) return name;
  }
  // Kind::none has no row. Its empty name makes ReadElement wait for a bare "/", which matches
  // whichever closing tag comes next at that level.
  return {};
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// One pass over the value, so the "&" of an entity just written is not escaped again. Braces are
// escaped so that a value such as "{b}" is not taken for the placeholder of a later row.
std::string EscapeValue(std::string_view value) {
  std::string escaped;
  escaped.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '&': escaped += "&amp;"; break;
      case '{': escaped += "&#123;"; break;
      case '}': escaped += "&#125;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// Compares by prefix, case-sensitively, and lets later rows override: "br" matches b and then br,
// giving br; "pre" gives p.
Kind KindOf(std::string_view tagName) {
  Kind kind = Kind::none;
  for (const auto& [k, name] : kCanonical) {
    if (tagName.substr(0, name.size()) == name) kind = k;
  }
  return kind;
}

// Holds views into the text it was built from, so that text must outlive it; the elements own
// copies. "<b>x</b>" is cut into "", "b>x" and "/b>", and Index is the next part to read.
class Reader {
 public:
  explicit Reader(std::string_view text) {
    size_t start = 0;
    while (true) {
      const size_t at = text.find('<', start);
      Parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
      if (at == std::string_view::npos) break;
      start = at + 1;
    }
  }

  // Reads one element at the current part into `list`, which is at nesting `level` (1 for the
  // top level); false when reading must stop. Recurses once per level, at most
  // kSimpleHtmlMaxDepth deep: an element at the deepest level gets no children, so what follows
  // its tag is read into the same list.
  bool ReadElement(std::vector<TSimpleHtmlElement>& list, bool nested, int level) {
    while (Index + 1 < Parts.size() && Parts[Index].empty()) ++Index;
    if (Index >= Parts.size()) return false;
    const std::string_view part = Parts[Index];
    const size_t nameEnd = part.find_first_of(" >");
    if (nameEnd == std::string_view::npos) return false;
    // A part without ">" holds no complete tag, as with plain text in front of the first tag;
    // reading stops there.
    const size_t close = part.find('>');
    if (close == std::string_view::npos) return false;

    TSimpleHtmlElement element;
    element.TagType = KindOf(part.substr(0, nameEnd));
    element.Tag = std::string(part.substr(0, close));
    element.Inner = std::string(part.substr(close + 1));
    list.push_back(std::move(element));
    const size_t self = list.size() - 1;
    const Kind kind = list[self].TagType;
    ++Index;
    if (kind == Kind::img || kind == Kind::br || level >= kSimpleHtmlMaxDepth) return true;
    if (Index >= Parts.size()) return false;

    const std::string closing = "/" + std::string(CanonicalName(kind));
    std::vector<TSimpleHtmlElement> children;
    while (!StartsWithIgnoringCase(Parts[Index], closing)) {
      // A br or img child can use up the last part and still return true, so Index is checked
      // before the loop condition reads Parts[Index]. Children read so far are kept when reading
      // stops.
      if (!ReadElement(children, true, level + 1) || Index >= Parts.size()) {
        list[self].Children = std::move(children);
        return false;
      }
    }
    list[self].Children = std::move(children);
    if (nested) {
      // One more than the closing tag's length skips its ">": from "/b> and" three characters go
      // and " and" becomes an untagged sibling. The min keeps substr in range when ">" is absent.
      const std::string_view after = Parts[Index].substr(std::min(Parts[Index].size(), closing.size() + 1));
      if (!after.empty()) {
        TSimpleHtmlElement text;
        text.Inner = std::string(after);
        list.push_back(std::move(text));
      }
    }
    ++Index;
    return true;
  }

  bool AtEnd() const { return Index >= Parts.size(); }

 private:
  std::vector<std::string_view> Parts;
  size_t Index = 0;
};

}  // namespace

std::string ApplyHtmlReplacements(std::string_view text, const THtmlReplacements& replacements) {
  std::string result(text);
  for (const auto& [name, value] : replacements) result = ReplaceAll(result, "{" + name + "}", EscapeValue(value));
  return result;
}

std::vector<TSimpleHtmlElement> ParseSimpleHtml(std::string_view text) {
  std::vector<TSimpleHtmlElement> elements;
  Reader reader(Trim(text));
  while (!reader.AtEnd() && reader.ReadElement(elements, false, 1)) {
  }
  return elements;
}

// A single pass, so decoded characters are not decoded again: "&amp;lt;" gives "&lt;", not "<". An
// "&" that starts none of the entities is copied unchanged.
std::string DecodeHtmlText(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  constexpr std::array<std::pair<std::string_view, char>, 6> kEntities{
      {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#123;", '{'}, {"&#125;", '}'}, {"&amp;", '&'}}};
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    bool decoded = false;
    if (text[i] == '&') {
      for (const auto& [entity, c] : kEntities) {
        if (text.substr(i, entity.size()) == entity) {
          result += c;
          i += entity.size();
          decoded = true;
          break;
        }
      }
    }
    if (!decoded) result += text[i++];
  }
  return result;
}

std::optional<std::string> HtmlAttribute(std::string_view tag, std::string_view name) {
  // After the tag name, the tag is read as a sequence of name[=value] pairs, so that a value (which
  // may come from a placeholder) is never searched for names.
  const size_t size = tag.size();
  size_t i = 0;
  while (i < size && !IsBlank(tag[i])) ++i;
  while (i < size) {
    if (IsBlank(tag[i]) || tag[i] == '=') {
      ++i;
      continue;
    }
    if (tag[i] == '"' || tag[i] == '\'') {  // a value without a name
      const size_t close = tag.find(tag[i], i + 1);
      i = close == std::string_view::npos ? size : close + 1;
      continue;
    }
    const size_t nameStart = i;
    while (i < size && !IsBlank(tag[i]) && tag[i] != '=' && tag[i] != '"' && tag[i] != '\'') ++i;
    const std::string_view attribute = tag.substr(nameStart, i - nameStart);
    std::optional<std::string> value;
    // Looks ahead without moving i: a name with no "=" after it leaves the scan right behind that
    // name, its value absent.
    size_t at = i;
    while (at < size && IsBlank(tag[at])) ++at;
    if (at < size && tag[at] == '=') {
      ++at;
      while (at < size && IsBlank(tag[at])) ++at;
      if (at < size && (tag[at] == '"' || tag[at] == '\'')) {
        // Only a double-quoted value counts; a single-quoted one is skipped whole.
        const size_t close = tag.find(tag[at], at + 1);
        if (tag[at] == '"' && close != std::string_view::npos) value = std::string(tag.substr(at + 1, close - at - 1));
        at = close == std::string_view::npos ? size : close + 1;
      } else {
        while (at < size && !IsBlank(tag[at])) ++at;  // unquoted: not a value here
      }
      i = at;
    }
    // The first pair with this name decides, even when it has no usable value.
    if (attribute == name) return value;
  }
  return std::nullopt;
}

std::optional<std::string> HtmlStyleProperty(std::string_view style, std::string_view name) {
  const size_t at = style.find(name);
  if (at == std::string_view::npos) return std::nullopt;
  const size_t colon = style.find(':', at + name.size());
  if (colon == std::string_view::npos) return std::nullopt;
  const size_t end = style.find(';', colon + 1);
  // In "width: 12px; x:1" the colon is at 5 and the semicolon at 11, so the five characters "
  // 12px" are trimmed to "12px".
  const std::string_view value = Trim(style.substr(colon + 1, end == std::string_view::npos ? std::string_view::npos : end - colon - 1));
  if (value.empty()) return std::nullopt;
  return std::string(value);
}

std::optional<int32_t> HtmlWholeNumber(std::string_view value) {
  const size_t lastDigit = value.find_last_of("0123456789");
  if (lastDigit == std::string_view::npos) return std::nullopt;
  const std::string_view number = Trim(value.substr(0, lastDigit + 1));
  int32_t result = 0;
  const char* begin = number.data();
  if (!number.empty() && number.front() == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, number.data() + number.size(), result);
  // The whole cut text must be the number: "12.5px" is cut to "12.5", reading ends at the point
  // and the result is absent, as it is on overflow.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return result;
}

std::optional<uint32_t> HtmlColour(std::string_view value) {
  value = Trim(value);
  if (value.empty()) return std::nullopt;
  uint64_t result = 0;
  const bool hex = value.front() == '#' || value.front() == '$';
  const std::string_view digits = hex ? value.substr(1) : value;
  // Ten decimal digits can exceed 32 bits, so the value is read into 64 bits and checked against
  // 0xFFFFFFFF below.
  if (digits.empty() || digits.size() > (hex ? 8u : 10u)) return std::nullopt;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result, hex ? 16 : 10);
  if (error != std::errc() || end != digits.data() + digits.size() || result > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<uint32_t>(result);
}

}  // namespace quillon
