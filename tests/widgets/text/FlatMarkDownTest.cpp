/*
 * Runs the flat markdown parser and the helpers around it: finding the element at a position,
 * counting escapes, replacing to-do symbols, marker lengths, link schemes and symbol cycling. The
 * parser yields a plain list without nesting, in which each element has a kind, a text, data and a
 * start and end index. Most tests are tables, and elements are compared as printable strings so
 * that a failure shows the differing element. Indices refer to the text after each escape pair has
 * shrunk to one character.
 */
#include "widgets/text/FlatMarkDown.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quillon {
namespace {

// Makes any text printable on one line: ASCII stays, a line feed becomes a backslash and an n, and
// the rest becomes its code in hex, so that the unit 0xE001 reads <U+e001>. Only for messages and
// comparisons, as the result is not real UTF-8 for characters beyond ASCII.
std::string Utf8(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c == u'\n') {
      out += "\\n";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      std::ostringstream hex;
      hex << "<U+" << std::hex << static_cast<int>(c) << ">";
      out += hex.str();
    }
  }
  return out;
}

// One element written as kind, text, data, start, end.
struct Expected {
  TFlatMarkDownElementType kind;
  std::u16string text;
  std::u16string data;
  int32_t start;
  int32_t end;
};

// Gives the kind as a number, then text and data in quotes, then the range. A bold "now" from 5 to
// 11 ends in 'now' '' 5..11.
std::string Describe(const TFlatMarkDownElement& e) {
  std::ostringstream out;
  out << int(e.ElementType) << " '" << Utf8(e.Text) << "' '" << Utf8(e.Data) << "' " << e.StringIndex << ".."
      << e.StringIndexEnd;
  return out.str();
}

// Goes through a real element so that both sides of a comparison share one formatter. The braces
// rely on the element's members being in the order kind, text, data, start, end.
std::string Describe(const Expected& e) {
  TFlatMarkDownElement element{e.kind, e.text, e.data, e.start, e.end};
  return Describe(element);
}

struct ParseCase {
  const char* name;
  std::u16string text;
  // Ranges cover the markers too: "**now**" after "Plan " runs from 5 to 11, both included. A text
  // element leaves out its line feed, so "#tag" with a line feed ends at 3, while a heading
  // includes it, so "# One" with one ends at 5. A text or heading that ends the input without a
  // line feed ends at the input's length, as "abc" does with 0..3.
  std::vector<Expected> elements;
};

class ParseFlatMarkDownTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseFlatMarkDownTest, GivesTheElementList) {
  const ParseCase& c = GetParam();
  TFlatMarkDownElements list;
  ParseFlatMarkDown(c.text, list);
  // Whole lists are compared, so a missing, extra or misplaced element fails as well as a wrong
  // one.
  std::vector<std::string> actual, expected;
  for (const auto& e : list) actual.push_back(Describe(e));
  for (const auto& e : c.elements) expected.push_back(Describe(e));
  EXPECT_EQ(actual, expected);
}

// A closing marker counts only on the line of its opener: in "a *b", line feed, "c*" both stars
// stay text. The to-do marker is the exception, as its single character may itself be a line feed.
// Longer markers are tried first, or "***a***" would be read as bold with stray stars. The text is
// cut after each line feed, so plain text over two lines gives two elements. An escaped marker
// character loses its backslash and opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Elements, ParseFlatMarkDownTest,
    testing::Values(
        ParseCase{"Empty", u"", {}},
        ParseCase{"BoldWordInALine",
                  u"Plan **now**\n",
                  {{MDE_Text, u"Plan ", u"", 0, 4}, {MDE_Bold, u"now", u"", 5, 11}, {MDE_Text, u"\n", u"", 12, 11}}},
        ParseCase{"LastLineWithoutLineFeed", u"abc", {{MDE_Text, u"abc", u"", 0, 3}}},
        ParseCase{"Headings",
                  u"# One\n## Two\n### Three",
                  {{MDE_H1, u"One\n", u"", 0, 5}, {MDE_H2, u"Two\n", u"", 6, 12}, {MDE_H3, u"Three", u"", 13, 22}}},
        ParseCase{"HashWithoutBlankIsText", u"#tag\n", {{MDE_Text, u"#tag\n", u"", 0, 3}}},
        ParseCase{"FourHashesAreText", u"#### x\n", {{MDE_Text, u"#### x\n", u"", 0, 5}}},
        ParseCase{"HeadingOnlyAtLineStart",
                  u"a # b\n# *c*",
                  {{MDE_Text, u"a # b\n", u"", 0, 4}, {MDE_H1, u"*c*", u"", 6, 11}}},
        ParseCase{"LongestMarkerFirst",
                  u"***a*** **b** *c*",
                  {{MDE_BoldItalic, u"a", u"", 0, 6},
                   {MDE_Text, u" ", u"", 7, 7},
                   {MDE_Bold, u"b", u"", 8, 12},
                   {MDE_Text, u" ", u"", 13, 13},
                   {MDE_Italic, u"c", u"", 14, 16}}},
        ParseCase{"CloseOnLaterLineIsNoMarkup",
                  u"a *b\nc* `d`",
                  {{MDE_Text, u"a *b\n", u"", 0, 3}, {MDE_Text, u"c* ", u"", 5, 7}, {MDE_Code, u"d", u"d", 8, 10}}},
        ParseCase{"Links",
                  u"<https://x> [Doc](file:/a) <>",
                  {{MDE_Link, u"https://x", u"https://x", 0, 10},
                   {MDE_Text, u" ", u"", 11, 11},
                   {MDE_NamedLink, u"Doc", u"file:/a", 12, 25},
                   {MDE_Text, u" <>", u"", 26, 29}}},
        ParseCase{"EmptyNameIsNoNamedLink", u"[](x)", {{MDE_Text, u"[](x)", u"", 0, 5}}},
        ParseCase{"ToDoMarkers",
                  u"[ ] a\n[x] b",
                  {{MDE_TodoItem, u" ", u" ", 0, 2},
                   {MDE_Text, u" a\n", u"", 3, 4},
                   {MDE_TodoItem, u"x", u"x", 6, 8},
                   {MDE_Text, u" b", u"", 9, 11}}},
        ParseCase{"ToDoAcrossLineBreak",
                  u"a [\n]b",
                  {{MDE_Text, u"a ", u"", 0, 1}, {MDE_TodoItem, u"\n", u"\n", 2, 4}, {MDE_Text, u"b", u"", 5, 6}}},
        ParseCase{"CopyableAndCode",
                  u"say \"hi\" `x`",
                  {{MDE_Text, u"say ", u"", 0, 3}, {MDE_Copyable, u"hi", u"hi", 4, 7}, {MDE_Text, u" ", u"", 8, 8},
                   {MDE_Code, u"x", u"x", 9, 11}}},
        ParseCase{"EscapedMarkerIsPlain", u"\\*a\\* \\\\", {{MDE_Text, u"*a* \\", u"", 0, 5}}},
        ParseCase{"BackslashThenEscapedHash", u"\\\\#", {{MDE_Text, u"\\#", u"", 0, 2}}},
        ParseCase{"PrivateUseShownAsMarker", u"\uE001x", {{MDE_Text, u"*x", u"", 0, 2}}},
        // Openers without a partner on their line, found again after every element.
        ParseCase{"UnclosedOpenersBetweenElements",
                  u"<a [b](c) <d `e` *f\n*g*",
                  {{MDE_Text, u"<a ", u"", 0, 2},
                   {MDE_NamedLink, u"b", u"c", 3, 8},
                   {MDE_Text, u" <d ", u"", 9, 12},
                   {MDE_Code, u"e", u"e", 13, 15},
                   {MDE_Text, u" *f\n", u"", 16, 18},
                   {MDE_Italic, u"g", u"", 20, 22}}},
        ParseCase{"ClosersOnALaterLineOnly",
                  u"a <b\nc> \"d\ne\" f",
                  {{MDE_Text, u"a <b\n", u"", 0, 3},
                   {MDE_Text, u"c> \"d\n", u"", 5, 9},
                   {MDE_Text, u"e\" f", u"", 11, 15}}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// In this text the blank is at 4, the first star at 5, the last star at 11 and the line feed at
// 12. The line feed's element runs from 12 to 11, an empty range, so no position can fall into it.
TEST(FlatMarkDownPositionTest, FindsTheElementUnderAPosition) {
  TFlatMarkDownElements list;
  ParseFlatMarkDown(u"Plan **now**\n", list);
  EXPECT_EQ(FindMarkDownElementAt(4, list)->ElementType, MDE_Text);
  EXPECT_EQ(FindMarkDownElementAt(5, list)->ElementType, MDE_Bold);
  EXPECT_EQ(FindMarkDownElementAt(11, list)->ElementType, MDE_Bold);
  EXPECT_EQ(FindMarkDownElementAt(12, list), nullptr);  // the line feed element holds no position
}

struct CountCase {
  const char* name;
  std::u16string text;
  // An index into the text without escapes, not into the text as written above.
  int32_t position;
  // Adding this to the position gives the index in the written text. With the text \*a, position 1
  // is the "a"; one escape lies before it, and 1 + 1 = 2 is where the "a" stands.
  int32_t count;
};

class CountEscapesBeforeTest : public testing::TestWithParam<CountCase> {};

// A pair that begins exactly at the position is not counted, so the sum of position and count then
// points at its backslash. For a\* and position 1 the count is 0, and index 1 holds the backslash.
TEST_P(CountEscapesBeforeTest, CountsEscapesBeforeThePosition) {
  EXPECT_EQ(CountEscapesBefore(GetParam().text, GetParam().position), GetParam().count);
}

// The last case walks over two kinds of escape: \*\*\#[x] reads **#[x], where the "x" is at 4.
// Three pairs come before it, so it stands at 4 + 3 = 7 in the written text. A backslash before a
// character that needs no escape, such as "n", is an ordinary character and adds nothing.
INSTANTIATE_TEST_SUITE_P(Positions, CountEscapesBeforeTest,
                         testing::Values(CountCase{"None", u"abc", 3, 0},
                                         CountCase{"BeforePosition", u"\\*a", 1, 1},
                                         CountCase{"AtPositionNotCounted", u"a\\*", 1, 0},
                                         CountCase{"FurtherPairsShiftedByCount", u"\\*\\*x", 2, 2},
                                         CountCase{"SecondPairBeyond", u"\\*ab\\*", 2, 1},
                                         CountCase{"DifferentCharacters", u"\\#\\[x\\]", 3, 2},
                                         CountCase{"OtherBackslashIgnored", u"\\n\\*", 4, 1},
                                         // The backslash pair is escaped last: here the second
                                         // backslash escapes the bracket, and nothing escapes the first.
                                         CountCase{"BackslashTakenByALaterPair", u"\\\\][b]", 3, 1},
                                         CountCase{"EarlierTableRowLaterInText", u"\\*\\*\\#[x]", 4, 3}),
                         [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

struct ReplaceCase {
  const char* name;
  std::u16string text;
  // Counts to-do markers from zero over the whole text, across lines. Escaped brackets are not
  // markers and are skipped.
  int32_t ordinal;
  // Must be exactly one character and not a backslash, otherwise the call is refused.
  std::u16string symbol;
  bool replaced;
  // Equals the input text wherever the call returns false, so a refused call must leave the text
  // as it was.
  std::u16string result;
};

class ReplaceToDoSymbolTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceToDoSymbolTest, ChangesTheRightMarker) {
  const ReplaceCase& c = GetParam();
  std::u16string text = c.text;
  EXPECT_EQ(ReplaceToDoSymbol(text, c.ordinal, c.symbol), c.replaced);
  EXPECT_EQ(Utf8(text), Utf8(c.result));
}

// In the case with ordinal 2, the markers are the box on line one, the [x] on line two after the
// escaped \[x\], and the [>] on line three, which is the one that changes. An old symbol written
// as an escape is replaced together with its backslash. A new symbol that is a markup character
// gets a backslash only where it would complete a span: ">" stays plain in "[>] a", but after an
// open "<a" it would close a link and swallow the box.
INSTANTIATE_TEST_SUITE_P(
    Markers, ReplaceToDoSymbolTest,
    testing::Values(ReplaceCase{"First", u"[ ] a\n[ ] b", 0, u"x", true, u"[x] a\n[ ] b"},
                    ReplaceCase{"Second", u"[ ] a\n[ ] b", 1, u"/", true, u"[ ] a\n[/] b"},
                    ReplaceCase{"Missing", u"[ ] a", 1, u"x", false, u"[ ] a"},
                    ReplaceCase{"ThirdAfterEscapes", u"\\* [ ] \\#\n\\[x\\] [x]\n[>] [ ]", 2, u" ", true,
                                u"\\* [ ] \\#\n\\[x\\] [x]\n[ ] [ ]"},
                    ReplaceCase{"AfterEscapedBackslashAndBracket", u"\\\\][b]", 0, u"@", true, u"\\\\][@]"},
                    ReplaceCase{"AfterEscapesOfSeveralKinds", u"\\*\\*\\#[x]", 0, u" ", true, u"\\*\\*\\#[ ]"},
                    ReplaceCase{"EscapedMarkerCharacterReplacedWhole", u"a [\\*] b", 0, u"x", true, u"a [x] b"},
                    // Written plainly, the star would open an italic span with the first star and
                    // the box would be gone.
                    ReplaceCase{"MarkupSymbolWrittenEscaped", u"*a [ ] b", 0, u"*", true, u"*a [\\*] b"},
                    ReplaceCase{"MarkupSymbolWrittenPlainWhereHarmless", u"[ ] a", 0, u">", true, u"[>] a"},
                    ReplaceCase{"ClosingAngleAfterAnOpenLinkEscaped", u"<a [ ] b", 0, u">", true, u"<a [\\>] b"},
                    ReplaceCase{"BackslashSymbolRefused", u"[ ] a", 0, u"\\", false, u"[ ] a"},
                    ReplaceCase{"SymbolOfTwoCharactersRefused", u"[ ] a", 0, u"ab", false, u"[ ] a"}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return info.param.name; });

// The length counts the marker characters on one side, so bold gives 2 for the two stars before
// the word and the same two after it. Named links, to-do items and first-level headings give 0
// although they have markup around their text, so the length cannot be used to find where their
// text begins.
TEST(FlatMarkDownTest, MarkerLengths) {
  const std::vector<std::pair<TFlatMarkDownElementType, int32_t>> table{
      {MDE_BoldItalic, 3}, {MDE_Bold, 2},     {MDE_Italic, 1}, {MDE_Link, 1},     {MDE_Copyable, 1},
      {MDE_Code, 1},       {MDE_NamedLink, 0}, {MDE_TodoItem, 0}, {MDE_H1, 0},     {MDE_Text, 0}};
  for (const auto& [kind, length] : table) EXPECT_EQ(GetMarkerLength(kind), length) << int(kind);
}

// The comparison is case-sensitive, so "HTTPS:" is refused although it names the same scheme as
// "https:". An address without a scheme is refused as well.
TEST(FlatMarkDownTest, LinkSchemesThatMayBeOpened) {
  EXPECT_TRUE(IsMarkDownLinkScheme(u"https://a"));
  EXPECT_TRUE(IsMarkDownLinkScheme(u"http://a"));
  EXPECT_TRUE(IsMarkDownLinkScheme(u"mailto:a@b"));
  EXPECT_TRUE(IsMarkDownLinkScheme(u"file:/tmp/a"));
  EXPECT_FALSE(IsMarkDownLinkScheme(u"HTTPS://a"));
  EXPECT_FALSE(IsMarkDownLinkScheme(u"javascript:x"));
  EXPECT_FALSE(IsMarkDownLinkScheme(u"www.example.org"));
}

struct CycleCase {
  const char* name;
  std::u16string symbol;
  bool backwards;
  std::u16string next;
};

class GetNextSymbolTest : public testing::TestWithParam<CycleCase> {};

TEST_P(GetNextSymbolTest, CyclesThroughTheRows) {
  TFlatMarkDownHandler handler;
  // The order of these rows is the order of the cycle. The second value of each row plays no part
  // in the results checked here.
  for (const char16_t* name : {u" ", u">", u"p", u"s", u"x", u"/"}) handler.ToDoSymbols.push_back({name, u"v"});
  EXPECT_EQ(Utf8(handler.GetNextSymbol(GetParam().symbol, GetParam().backwards)), Utf8(GetParam().next));
}

// The two directions differ at the ends: forward from the last row wraps to the first, while
// backward from the first row stays there. Letter case is ignored in the lookup, so "X" finds the
// row "x" and gives "/". A symbol without a row gives the first one, which lets a text with a
// foreign symbol enter the cycle.
INSTANTIATE_TEST_SUITE_P(Cycling, GetNextSymbolTest,
                         testing::Values(CycleCase{"Forward", u" ", false, u">"},
                                         CycleCase{"WrapsAfterLast", u"/", false, u" "},
                                         CycleCase{"Backward", u"x", true, u"s"},
                                         CycleCase{"StaysAtFirstBackward", u" ", true, u" "},
                                         CycleCase{"CaseInsensitive", u"X", false, u"/"},
                                         CycleCase{"UnknownGivesFirst", u"?", false, u" "}),
                         [](const testing::TestParamInfo<CycleCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillon
