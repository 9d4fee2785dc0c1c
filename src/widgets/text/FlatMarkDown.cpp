#include "widgets/text/FlatMarkDown.h"

#include <algorithm>
#include <array>

namespace quillon {
namespace {

constexpr std::array<char16_t, 11> kEscapable{u'#', u'*', u'"', u'`', u'<', u'>', u'(', u')', u'[', u']', u'\\'};
constexpr char16_t kFirstPrivate = 0xE000;
constexpr char16_t kLineFeed = u'\n';

std::u16string Escape(std::u16string_view source) {
  std::u16string text(source);
  for (size_t i = 0; i < kEscapable.size(); ++i) {
    const char16_t pair[2] = {u'\\', kEscapable[i]};
    const std::u16string_view escape(pair, 2);
    std::u16string result;
    result.reserve(text.size());
    size_t start = 0;
    for (size_t at = text.find(escape); at != std::u16string::npos; at = text.find(escape, start)) {
      result.append(text, start, at - start);
      result += static_cast<char16_t>(kFirstPrivate + i);
      start = at + 2;
    }
    result.append(text, start);
    text = std::move(result);
  }
  return text;
}

std::u16string Unescape(std::u16string_view text) {
  std::u16string result(text);
  for (char16_t& c : result) {
    if (c >= kFirstPrivate && c < kFirstPrivate + kEscapable.size()) c = kEscapable[c - kFirstPrivate];
  }
  return result;
}

struct TTagIndexPair {
  TFlatMarkDownElementType ElementType;
  std::u16string_view StartToken;
  int32_t Index;
};

constexpr std::array<TTagIndexPair, 9> kTokenTable{{
    {MDE_None, u"\n", -1},
    {MDE_BoldItalic, u"***", -1},
    {MDE_Bold, u"**", -1},
    {MDE_Italic, u"*", -1},
    {MDE_Link, u"<", -1},
    {MDE_NamedLink, u"[", -1},
    {MDE_TodoItem, u"[", -1},
    {MDE_Copyable, u"\"", -1},
    {MDE_Code, u"`", -1},
}};

constexpr std::array<std::pair<std::u16string_view, TFlatMarkDownElementType>, 3> kHeadings{{
    {u"# ", MDE_H1},
    {u"## ", MDE_H2},
    {u"### ", MDE_H3},
}};

std::array<TTagIndexPair, 9> SearchTagIndexes(const std::u16string& text, int32_t start) {
  const size_t lineFeed = text.find(kLineFeed, start);
  const size_t windowEnd = lineFeed == std::u16string::npos ? text.size() : lineFeed;  // inclusive
  const std::u16string_view window = std::u16string_view(text).substr(start, windowEnd - start + 1);
  std::array<TTagIndexPair, 9> rows = kTokenTable;
  for (TTagIndexPair& row : rows) {
    const size_t at = window.find(row.StartToken);
    row.Index = at == std::u16string_view::npos ? -1 : static_cast<int32_t>(start + at);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const TTagIndexPair& a, const TTagIndexPair& b) {
    return a.Index != b.Index ? a.Index < b.Index : a.ElementType < b.ElementType;
  });
  return rows;
}

TFlatMarkDownElement Element(TFlatMarkDownElementType kind, std::u16string text, int32_t start, int32_t end) {
  TFlatMarkDownElement element;
  element.ElementType = kind;
  element.Text = std::move(text);
  element.StringIndex = start;
  element.StringIndexEnd = end;
  return element;
}

// The element that `row` makes at its position, when its rule allows one.
bool MakeInline(const std::u16string& text, const TTagIndexPair& row, int32_t position, TFlatMarkDownElement& out) {
  const int32_t length = static_cast<int32_t>(text.size());
  const int32_t t = row.Index;
  const size_t lineFeed = text.find(kLineFeed, position);
  const int32_t limit = lineFeed == std::u16string::npos ? length - 1 : static_cast<int32_t>(lineFeed) - 1;
  const auto cut = [&](int32_t from, int32_t to) { return Unescape(std::u16string_view(text).substr(from, to - from)); };

  switch (row.ElementType) {
    case MDE_None:
      out = Element(MDE_Text, cut(position, t + 1), position, t - 1);
      return true;
    case MDE_BoldItalic:
    case MDE_Bold:
    case MDE_Italic:
    case MDE_Copyable:
    case MDE_Code: {
      const int32_t tokenLength = static_cast<int32_t>(row.StartToken.size());
      const size_t close = text.find(row.StartToken, t + tokenLength);
      if (close == std::u16string::npos) return false;
      const int32_t end = static_cast<int32_t>(close) + tokenLength - 1;
      if (end > limit) return false;
      out = Element(row.ElementType, cut(t + tokenLength, static_cast<int32_t>(close)), t, end);
      if (row.ElementType == MDE_Copyable || row.ElementType == MDE_Code) out.Data = out.Text;
      return true;
    }
    case MDE_Link: {
      const size_t close = text.find(u'>', t + 2);
      if (close == std::u16string::npos || static_cast<int32_t>(close) > limit) return false;
      out = Element(MDE_Link, cut(t + 1, static_cast<int32_t>(close)), t, static_cast<int32_t>(close));
      out.Data = out.Text;
      return true;
    }
    case MDE_NamedLink: {
      const size_t bracket = text.find(u']', t + 1);
      if (bracket == std::u16string::npos || static_cast<int32_t>(bracket) <= t + 1) return false;
      if (bracket + 1 >= text.size() || text[bracket + 1] != u'(') return false;
      const size_t close = text.find(u')', bracket + 2);
      if (close == std::u16string::npos || static_cast<int32_t>(close) > limit) return false;
      out = Element(MDE_NamedLink, cut(t + 1, static_cast<int32_t>(bracket)), t, static_cast<int32_t>(close));
      out.Data = cut(static_cast<int32_t>(bracket) + 2, static_cast<int32_t>(close));
      return true;
    }
    case MDE_TodoItem:
      if (t + 2 >= length || text[t + 2] != u']') return false;
      out = Element(MDE_TodoItem, cut(t + 1, t + 2), t, t + 2);
      out.Data = out.Text;
      return true;
    default:
      return false;
  }
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

void ParseFlatMarkDown(std::u16string_view source, TFlatMarkDownElements& list) {
  const std::u16string text = Escape(source);
  const int32_t length = static_cast<int32_t>(text.size());
  int32_t position = 0;
  bool lineStart = true;
  while (position < length) {
    const std::u16string_view rest = std::u16string_view(text).substr(position);
    if (lineStart) {
      bool heading = false;
      for (const auto& [marker, kind] : kHeadings) {
        if (!StartsWith(rest, marker)) continue;
        const size_t lineFeed = text.find(kLineFeed, position);
        const int32_t end = lineFeed == std::u16string::npos ? length : static_cast<int32_t>(lineFeed);
        const int32_t textStart = position + static_cast<int32_t>(marker.size());
        list.push_back(Element(kind, Unescape(std::u16string_view(text).substr(textStart, std::max(0, end + 1 - textStart))),
                               position, end));
        position = end + 1;
        heading = true;
        break;
      }
      if (heading) continue;
    }

    TFlatMarkDownElement element;
    bool found = false;
    int32_t tokenAt = 0;
    for (const TTagIndexPair& row : SearchTagIndexes(text, position)) {
      if (row.Index < position) continue;
      if (MakeInline(text, row, position, element)) {
        found = true;
        tokenAt = row.Index;
        break;
      }
    }
    if (!found) {
      list.push_back(Element(MDE_Text, Unescape(rest), position, length));
      break;
    }
    if (element.ElementType != MDE_Text && tokenAt > position) {
      list.push_back(Element(MDE_Text, Unescape(text.substr(position, tokenAt - position)), position, tokenAt - 1));
    }
    const bool plain = element.ElementType == MDE_Text;
    // A line feed element ends one before its line feed so that no position lies inside it, but
    // the parse goes on after the line feed.
    const int32_t last = plain ? element.StringIndexEnd + 1 : element.StringIndexEnd;
    lineStart = plain || (last > 0 && text[last - 1] == kLineFeed);
    list.push_back(std::move(element));
    position = last + 1;
  }
}

bool IsMarkDownLinkScheme(std::u16string_view text) {
  return StartsWith(text, u"https:") || StartsWith(text, u"http:") || StartsWith(text, u"mailto:") ||
         StartsWith(text, u"file:");
}

const TFlatMarkDownElement* FindMarkDownElementAt(int32_t position, const TFlatMarkDownElements& list) {
  for (const TFlatMarkDownElement& element : list) {
    if (element.StringIndex <= position && position <= element.StringIndexEnd) return &element;
  }
  return nullptr;
}

int32_t CountEscapesBefore(std::u16string_view text, int32_t position) {
  int32_t total = 0;
  for (char16_t escapable : kEscapable) {
    const char16_t pair[2] = {u'\\', escapable};
    const std::u16string_view escape(pair, 2);
    bool first = true;
    for (size_t at = text.find(escape); at != std::u16string_view::npos; at = text.find(escape, at + 2)) {
      const int32_t limit = first ? position : position + total;
      if (static_cast<int32_t>(at) >= limit) break;
      ++total;
      first = false;
    }
  }
  return total;
}

bool ReplaceToDoSymbol(std::u16string& text, int32_t ordinal, std::u16string_view symbol) {
  TFlatMarkDownElements list;
  ParseFlatMarkDown(text, list);
  int32_t count = 0;
  for (const TFlatMarkDownElement& element : list) {
    if (element.ElementType != MDE_TodoItem) continue;
    if (count++ != ordinal) continue;
    const int32_t source = element.StringIndex + CountEscapesBefore(text, element.StringIndex + 1) + 1;
    if (source < 0 || source >= static_cast<int32_t>(text.size())) return false;
    text.replace(source, 1, symbol);
    return true;
  }
  return false;
}

int32_t GetMarkerLength(TFlatMarkDownElementType kind) {
  switch (kind) {
    case MDE_BoldItalic:
      return 3;
    case MDE_Bold:
      return 2;
    case MDE_Italic:
    case MDE_Link:
    case MDE_Copyable:
    case MDE_Code:
      return 1;
    default:
      return 0;
  }
}

int32_t TFlatMarkDownHandler::IndexOfSymbol(std::u16string_view name) const {
  for (size_t i = 0; i < ToDoSymbols.size(); ++i) {
    if (SameIgnoringCase(ToDoSymbols[i].Name, name)) return static_cast<int32_t>(i);
  }
  return -1;
}

std::u16string TFlatMarkDownHandler::ValueOf(std::u16string_view name) const {
  const int32_t row = IndexOfSymbol(name);
  return row < 0 ? std::u16string() : ToDoSymbols[row].Value;
}

std::u16string TFlatMarkDownHandler::GetNextSymbol(std::u16string_view symbol, bool backwards) const {
  if (ToDoSymbols.empty()) return std::u16string(symbol);
  const int32_t row = IndexOfSymbol(symbol);
  if (row < 0) return ToDoSymbols.front().Name;
  int32_t next = backwards ? row - 1 : row + 1;
  if (next >= static_cast<int32_t>(ToDoSymbols.size())) next = 0;
  if (next < 0) next = 0;
  return ToDoSymbols[next].Name;
}

}  // namespace quillon
