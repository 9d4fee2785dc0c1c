#include "widgets/text/FlatMarkDown.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quillon {
namespace {

constexpr std::array<char16_t, 11> kEscapable{u'#', u'*', u'"', u'`', u'<', u'>', u'(', u')', u'[', u']', u'\\'};
constexpr char16_t kFirstPrivate = 0xE000;
constexpr char16_t kLineFeed = u'\n';

// The text with every backslash escape replaced by its private-use character, escapable
// characters in table order, each over the whole text (so "\\" pairs last). When `sourceOf` is
// given it receives, for every character of the result, its position in the source.
std::u16string Escape(std::u16string_view source, std::vector<int32_t>* sourceOf = nullptr) {
  std::u16string text(source);
  if (sourceOf) {
    sourceOf->resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) (*sourceOf)[i] = static_cast<int32_t>(i);
  }
  if (text.find(u'\\') == std::u16string::npos) return text;
  std::vector<int32_t> positions;
  for (size_t i = 0; i < kEscapable.size(); ++i) {
    const char16_t pair[2] = {u'\\', kEscapable[i]};
    const std::u16string_view escape(pair, 2);
    size_t at = text.find(escape);
    if (at == std::u16string::npos) continue;
    std::u16string result;
    result.reserve(text.size());
    if (sourceOf) {
      positions.clear();
      positions.reserve(sourceOf->size());
    }
    size_t start = 0;
    for (; at != std::u16string::npos; at = text.find(escape, start)) {
      result.append(text, start, at - start);
      result += static_cast<char16_t>(kFirstPrivate + i);
      if (sourceOf) {
        positions.insert(positions.end(), sourceOf->begin() + start, sourceOf->begin() + at + 1);
      }
      start = at + 2;
    }
    result.append(text, start);
    if (sourceOf) {
      positions.insert(positions.end(), sourceOf->begin() + start, sourceOf->end());
      sourceOf->swap(positions);
    }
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

// The first occurrence of one token at or after a position, remembered. The parse asks for
// positions that grow (a closing marker's search may step back by less than a marker's length),
// so each token's occurrences are scanned about once over the whole parse: linear in the text,
// however long its lines.
class TTokenFinder {
 public:
  TTokenFinder(const std::u16string& text, std::u16string_view token) : text_(text), token_(token) {}

  // The position of the first occurrence at or after `from`, or npos.
  size_t Find(size_t from) {
    if (from < searchedFrom_ && searchedFrom_ != std::u16string::npos) {
      // Only the few positions before the last search are new.
      for (size_t at = from; at < searchedFrom_; ++at) {
        if (std::u16string_view(text_).substr(at, token_.size()) == token_) {
          found_ = at;
          break;
        }
      }
      searchedFrom_ = from;
    } else if (from > found_ || searchedFrom_ == std::u16string::npos) {
      searchedFrom_ = from;
      found_ = text_.find(token_, from);
    }
    return found_;
  }

 private:
  const std::u16string& text_;
  std::u16string_view token_;
  size_t searchedFrom_ = std::u16string::npos;  // npos: nothing searched yet
  size_t found_ = std::u16string::npos;         // first occurrence at or after searchedFrom_
};

// The escaped text and its token finders: one per row of the token table (in table order), and
// the closing characters of links and named links.
struct TMarkDownScanner {
  TMarkDownScanner(const TMarkDownScanner&) = delete;  // the finders refer to Text
  TMarkDownScanner& operator=(const TMarkDownScanner&) = delete;
  explicit TMarkDownScanner(std::u16string escaped)
      : Text(std::move(escaped)),
        Openers{TTokenFinder(Text, kTokenTable[0].StartToken), TTokenFinder(Text, kTokenTable[1].StartToken),
                TTokenFinder(Text, kTokenTable[2].StartToken), TTokenFinder(Text, kTokenTable[3].StartToken),
                TTokenFinder(Text, kTokenTable[4].StartToken), TTokenFinder(Text, kTokenTable[5].StartToken),
                TTokenFinder(Text, kTokenTable[6].StartToken), TTokenFinder(Text, kTokenTable[7].StartToken),
                TTokenFinder(Text, kTokenTable[8].StartToken)} {}

  // The next line feed at or after `from`, or the text length.
  int32_t LineEnd(int32_t from) {
    const size_t at = Openers[0].Find(from);
    return at == std::u16string::npos ? static_cast<int32_t>(Text.size()) : static_cast<int32_t>(at);
  }
  TTokenFinder& FinderOf(TFlatMarkDownElementType kind) {
    for (size_t row = 0; row < kTokenTable.size(); ++row) {
      if (kTokenTable[row].ElementType == kind) return Openers[row];
    }
    return Openers[0];
  }

  const std::u16string Text;
  std::array<TTokenFinder, 9> Openers;
  TTokenFinder LinkClose{Text, u">"};
  TTokenFinder NameClose{Text, u"]"};
  TTokenFinder TargetClose{Text, u")"};
};

// The token table with each row's first occurrence in the window from `start` to the next line
// feed (inclusive), sorted by position, rows not found first.
std::array<TTagIndexPair, 9> SearchTagIndexes(TMarkDownScanner& scanner, int32_t start) {
  const int32_t windowEnd = scanner.LineEnd(start);
  std::array<TTagIndexPair, 9> rows = kTokenTable;
  for (size_t row = 0; row < rows.size(); ++row) {
    const size_t at = scanner.Openers[row].Find(start);
    const bool inWindow =
        at != std::u16string::npos && static_cast<int64_t>(at + rows[row].StartToken.size()) <= windowEnd + 1;
    rows[row].Index = inWindow ? static_cast<int32_t>(at) : -1;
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
bool MakeInline(TMarkDownScanner& scanner, const TTagIndexPair& row, int32_t position, TFlatMarkDownElement& out) {
  const std::u16string& text = scanner.Text;
  const int32_t length = static_cast<int32_t>(text.size());
  const int32_t t = row.Index;
  const int32_t limit = scanner.LineEnd(position) - 1;
  const auto cut = [&](int32_t from, int32_t to) { return Unescape(std::u16string_view(text).substr(from, to - from)); };
  const auto within = [&](size_t at) { return at != std::u16string::npos && static_cast<int64_t>(at) <= limit; };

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
      const size_t close = scanner.FinderOf(row.ElementType).Find(t + tokenLength);
      if (close == std::u16string::npos) return false;
      const int32_t end = static_cast<int32_t>(close) + tokenLength - 1;
      if (end > limit) return false;
      out = Element(row.ElementType, cut(t + tokenLength, static_cast<int32_t>(close)), t, end);
      if (row.ElementType == MDE_Copyable || row.ElementType == MDE_Code) out.Data = out.Text;
      return true;
    }
    case MDE_Link: {
      const size_t close = scanner.LinkClose.Find(t + 2);
      if (!within(close)) return false;
      out = Element(MDE_Link, cut(t + 1, static_cast<int32_t>(close)), t, static_cast<int32_t>(close));
      out.Data = out.Text;
      return true;
    }
    case MDE_NamedLink: {
      const size_t bracket = scanner.NameClose.Find(t + 1);
      if (bracket == std::u16string::npos || static_cast<int32_t>(bracket) <= t + 1) return false;
      if (bracket + 1 >= text.size() || text[bracket + 1] != u'(') return false;
      const size_t close = scanner.TargetClose.Find(bracket + 2);
      if (!within(close)) return false;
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

namespace {

// At most how many elements the escaped text gives: each round of the parse consumes a line feed
// or a marker character and adds at most two elements, and every element but the last takes one
// character, or three for two.
size_t MostElements(std::u16string_view text) {
  size_t markers = 0;
  for (char16_t c : text) {
    markers += c == kLineFeed || c == u'*' || c == u'<' || c == u'[' || c == u'"' || c == u'`';
  }
  return std::min(2 * markers, 2 * text.size() / 3) + 2;
}

}  // namespace

void ParseFlatMarkDown(std::u16string_view source, TFlatMarkDownElements& list) {
  TMarkDownScanner scanner(Escape(source));
  const std::u16string& text = scanner.Text;
  const int32_t length = static_cast<int32_t>(text.size());
  // Reserved once: growing the list element by element would copy a long text's elements many
  // times over. Capacity never used is never touched.
  list.reserve(list.size() + MostElements(text));
  int32_t position = 0;
  bool lineStart = true;
  while (position < length) {
    const std::u16string_view rest = std::u16string_view(text).substr(position);
    if (lineStart) {
      bool heading = false;
      for (const auto& [marker, kind] : kHeadings) {
        if (!StartsWith(rest, marker)) continue;
        const int32_t end = scanner.LineEnd(position);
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
    for (const TTagIndexPair& row : SearchTagIndexes(scanner, position)) {
      if (row.Index < position) continue;
      if (MakeInline(scanner, row, position, element)) {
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
      list.push_back(Element(MDE_Text, Unescape(rest.substr(0, tokenAt - position)), position, tokenAt - 1));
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
  std::vector<int32_t> sourceOf;
  const std::u16string escaped = Escape(text, &sourceOf);
  const int32_t end = std::min(position, static_cast<int32_t>(escaped.size()));
  // Each escaped character that took two source characters is one escape.
  int32_t count = 0;
  for (int32_t i = 0; i < end; ++i) {
    const int32_t next = i + 1 < static_cast<int32_t>(sourceOf.size()) ? sourceOf[i + 1] : static_cast<int32_t>(text.size());
    count += next - sourceOf[i] - 1;
  }
  return count;
}

namespace {

// Whether to-do marker number `ordinal` of the text holds `symbol`.
bool HoldsToDo(std::u16string_view text, int32_t ordinal, std::u16string_view symbol) {
  TFlatMarkDownElements list;
  ParseFlatMarkDown(text, list);
  int32_t count = 0;
  for (const TFlatMarkDownElement& element : list) {
    if (element.ElementType == MDE_TodoItem && count++ == ordinal) return element.Data == symbol;
  }
  return false;
}

}  // namespace

bool ReplaceToDoSymbol(std::u16string& text, int32_t ordinal, std::u16string_view symbol) {
  // A box holds one character; a backslash cannot be written into one (it would escape the "]").
  if (symbol.size() != 1 || symbol.front() == u'\\') return false;
  std::vector<int32_t> sourceOf;
  Escape(text, &sourceOf);
  TFlatMarkDownElements list;
  ParseFlatMarkDown(text, list);
  int32_t count = 0;
  for (const TFlatMarkDownElement& element : list) {
    if (element.ElementType != MDE_TodoItem) continue;
    if (count++ != ordinal) continue;
    // The marker character, escaped or not, and its whole span in the source.
    const int32_t marker = element.StringIndex + 1;
    if (marker < 0 || marker >= static_cast<int32_t>(sourceOf.size())) return false;
    const int32_t first = sourceOf[marker];
    const int32_t next = marker + 1 < static_cast<int32_t>(sourceOf.size()) ? sourceOf[marker + 1]
                                                                              : static_cast<int32_t>(text.size());
    std::u16string changed = text;
    changed.replace(first, next - first, symbol);
    // A markup character that would close an earlier marker on the line (and so swallow the
    // box) is written escaped, which keeps it the box's character.
    const bool markup = std::find(kEscapable.begin(), kEscapable.end(), symbol.front()) != kEscapable.end();
    if (markup && !HoldsToDo(changed, ordinal, symbol)) {
      changed = text;
      changed.replace(first, next - first, std::u16string(u"\\") + symbol.front());
    }
    text = std::move(changed);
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
