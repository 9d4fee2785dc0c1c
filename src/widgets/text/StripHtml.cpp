/*
 * Turns HTML into plain text in a fixed order of passes. Line-breaking tags first become marks,
 * then one scan drops the remaining tags and the source's own line breaks, then entities are
 * resolved, and last the marks become CR LF. Resolving entities after the scan keeps a "<" that
 * came from "&lt;" from being read as a tag.
 */
#include "widgets/text/StripHtml.h"

#include <array>
#include <utility>

#include "widgets/text/TextReplace.h"

namespace quillon {
namespace {

struct EntityRow {
  std::string_view Reference;
  std::string_view Replacement;
};

constexpr EntityRow kEntities[] = {
#include "widgets/text/HtmlEntityTable.inc"
};

// Stands in for a line break during the scan, which drops real CR and LF; it holds no "<", ">" or
// blank, so it passes through untouched.
constexpr std::string_view kLineBreakMark = "&crlf;";

// Step 1: the line-breaking tags become marks, "</a>" a blank; tags matched without regard to case.
std::string MarkLineBreaks(std::string_view html) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kTags{{
      {"<br>", kLineBreakMark}, {"</div>", kLineBreakMark}, {"</p>", kLineBreakMark}, {"</a>", " "}}};
  std::string result;
  result.reserve(html.size());
  for (size_t i = 0; i < html.size();) {
    bool replaced = false;
    if (html[i] == '<') {
      for (const auto& [tag, replacement] : kTags) {
        if (StartsWithIgnoringCase(html.substr(i), tag)) {
          result.append(replacement);
          i += tag.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) result += html[i++];
  }
  return result;
}

bool IsSpaceOrTag(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '<'; }

}  // namespace

std::string StripHtmlTags(std::string_view html) {
  const std::string marked = MarkLineBreaks(html);
  std::string text;
  text.reserve(marked.size());
  bool insideTag = false;
  for (size_t i = 0; i < marked.size(); ++i) {
    const char c = marked[i];
    if (c == '\r' || c == '\n') continue;
    if (c == '<') {
      insideTag = true;
      continue;
    }
    if (c == '>') {
      insideTag = false;
      continue;
    }
    if (insideTag) continue;
    // Of a run of blanks the last one stays: "a  b" gives "a b".
    if ((c == '\t' || c == ' ') && i + 1 < marked.size() && IsSpaceOrTag(marked[i + 1])) continue;
    text += c;
  }
  for (const EntityRow& row : kEntities) {
    // The find spares rebuilding the text for references that don't occur in it.
    if (text.find(row.Reference) != std::string::npos) text = ReplaceAll(text, row.Reference, row.Replacement);
  }
  text = ReplaceAll(text, kLineBreakMark, "\r\n");
  return text;
}

size_t HtmlEntityTableSize() { return std::size(kEntities); }

}  // namespace quillon
