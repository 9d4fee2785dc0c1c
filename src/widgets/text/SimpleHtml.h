#pragma once

// The small HTML subset of the information pages (instruction texts, about page, dialog
// information, the guide's speech): span, h1, h2, h3, p, b, i, img and br, parsed into a shallow
// element tree. The renderer (widgets/SimpleSkiaHtmlParser.h) turns the tree into labels, pictures
// and spacers. The parse is forgiving by design: it never fails, it stops reading.
//
// Placeholders "{name}" are filled before parsing; the values are escaped (< > " & { }) so that a
// name or text from the database can never add tags, attributes, sources or click commands.
// Pure functions; UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillon {

enum class TSimpleSkiaHtmlTagType : uint8_t { none, span, h1, h2, h3, p, b, i, img, br };

// The deepest nesting the tree keeps (levels of element lists, the top level included). Deeper
// elements are read as children of the deepest kept element, without children of their own, so
// that neither reading nor freeing the tree can exhaust the stack on a hostile page.
constexpr int kSimpleHtmlMaxDepth = 64;

struct TSimpleHtmlElement {
  TSimpleSkiaHtmlTagType TagType = TSimpleSkiaHtmlTagType::none;
  std::string Tag;    // the opening tag between "<" and ">": name and attributes
  std::string Inner;  // the text after the opening tag up to the next "<"
  std::vector<TSimpleHtmlElement> Children;
};

using THtmlReplacements = std::vector<std::pair<std::string, std::string>>;

// Every "{name}" of a row replaced by the row's value, escaped; rows in order, exact case.
std::string ApplyHtmlReplacements(std::string_view text, const THtmlReplacements& replacements);

// The element tree of a text (after replacements). Text outside any tag at the top level is not
// kept; only the direct children of a top-level element matter to the renderer.
std::vector<TSimpleHtmlElement> ParseSimpleHtml(std::string_view text);

// Text of an element shown to people: the entities that replacement values are escaped with
// (&lt; &gt; &quot; &amp; &#123; &#125;) read back as characters.
std::string DecodeHtmlText(std::string_view text);

// The value of attribute `name` in a tag: the first occurrence of the name, then only blanks, "=",
// blanks and a double quote; the value runs to the next double quote. Anything else (single
// quotes too) means absent. An empty value is present.
std::optional<std::string> HtmlAttribute(std::string_view tag, std::string_view name);

// A property of a "style" value: after the first occurrence of the name, the next ":"; the value
// runs to the next ";" or the end, trimmed. Empty means absent.
std::optional<std::string> HtmlStyleProperty(std::string_view style, std::string_view name);

// A size or position: cut after its last digit ("12px" gives 12) and read as a whole number.
std::optional<int32_t> HtmlWholeNumber(std::string_view value);

// "#AARRGGBB" as ARGB (six digits give alpha 0); "$" also accepted, decimal numbers too.
std::optional<uint32_t> HtmlColour(std::string_view value);

}  // namespace quillon
