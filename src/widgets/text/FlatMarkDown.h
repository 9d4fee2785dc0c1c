#pragma once

// Flat markdown: the line-based rich-text dialect of descriptions and to-do notes. A text parses
// into one ordered list of elements without nesting: a heading line, a run of plain text, one
// emphasised span, one link, one to-do marker ("[x]"), one copyable ("...") or code (`...`) span.
// A backslash before one of # * " ` < > ( ) [ ] \ shows that character literally.
//
// Texts are UTF-16 so that positions are those of the editor's text (QString). Element positions
// are positions in the escaped text (each backslash escape one character shorter);
// CountEscapesBefore converts. Pure functions; no state.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

enum TFlatMarkDownElementType : uint8_t {
  MDE_None,  // the line-break row of the token search only; never an element
  MDE_Text,
  MDE_H1,
  MDE_H2,
  MDE_H3,
  MDE_BoldItalic,
  MDE_Bold,
  MDE_Italic,
  MDE_Link,
  MDE_NamedLink,
  MDE_TodoItem,
  MDE_Copyable,
  MDE_Code,
};

struct TFlatMarkDownElement {
  TFlatMarkDownElementType ElementType = MDE_Text;
  // Display text, escapes resolved; headings and text runs that end a line include the line feed.
  std::u16string Text;
  // Link, copyable and code: the text; named link: its target; to-do: the marker character.
  std::u16string Data;
  int32_t StringIndex = 0;     // first character (its opening marker) in the escaped text
  int32_t StringIndexEnd = 0;  // last character (closing marker) in the escaped text
};

using TFlatMarkDownElements = std::vector<TFlatMarkDownElement>;

// Appends the elements of `text` (lines separated by line feeds) to `list`.
void ParseFlatMarkDown(std::u16string_view text, TFlatMarkDownElements& list);

// True when the link target may be opened: it starts with "https:", "http:", "mailto:" or "file:".
bool IsMarkDownLinkScheme(std::u16string_view text);

// The first element with StringIndex <= position <= StringIndexEnd, or nullptr.
const TFlatMarkDownElement* FindMarkDownElementAt(int32_t position, const TFlatMarkDownElements& list);

// The number of backslash escapes of the source text whose escaped character lies before
// escaped-text position `position`, counted as the escaping pairs them (in two backslashes and a
// "]" only the second backslash escapes: brackets pair before backslashes). An element index plus
// the count for the index is the source position of its first character; its end index plus the
// count for the end index + 1 is the source position of its last character. A source position
// minus the count for position + 1 is its escaped-text position when no escape lies between the
// two.
int32_t CountEscapesBefore(std::u16string_view text, int32_t position);

// Puts `symbol` in place of the marker character of to-do marker number `ordinal` (counted from 0
// over the text's markers), replacing an escaped marker character whole; nothing else changes. A
// markup character that would make the box part of other markup is written escaped. False, and
// `text` unchanged, when there is no such marker or the symbol is not one character or is a
// backslash (which would escape the closing bracket).
bool ReplaceToDoSymbol(std::u16string& text, int32_t ordinal, std::u16string_view symbol);

// Length of the opening (and closing) marker of a delimited kind; 0 for the others.
int32_t GetMarkerLength(TFlatMarkDownElementType kind);

// The to-do symbols a markdown view shows and the click events it raises. Rows are name=value
// pairs: name the marker character, value the text shown for it. Names compare without regard to
// case, so "X" shows like "x".
struct TFlatMarkDownHandler {
  struct Symbol {
    std::u16string Name;
    std::u16string Value;
  };
  std::vector<Symbol> ToDoSymbols;
  std::vector<std::u16string> ToDoFontName;  // font family per row
  std::vector<uint32_t> ToDoSymbolColors;    // ARGB per row
  bool ReadOnlyMode = false;                 // to-do markers are not clickable-looking

  std::function<void(const std::u16string& data)> OnLink;
  std::function<void(const std::u16string& data)> OnCopy;
  std::function<void(const std::u16string& data, int32_t ordinal)> OnToDo;

  // The row named `name` (any case), or -1.
  int32_t IndexOfSymbol(std::u16string_view name) const;
  // The value shown for `name`, or empty.
  std::u16string ValueOf(std::u16string_view name) const;
  // The next row's name after `symbol` (wrapping to the first), or the previous one when
  // `backwards` (staying at the first). An unknown symbol gives the first row's name.
  std::u16string GetNextSymbol(std::u16string_view symbol, bool backwards) const;
};

}  // namespace quillon
