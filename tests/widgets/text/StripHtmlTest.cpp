/*
 * Checks that StripHtmlTags turns markup into plain text, comparing the exact result including its
 * "\r\n" line breaks. A separate test pins the number of entities that can be decoded.
 */
#include "widgets/text/StripHtml.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

struct StripCase {
  const char* name;
  std::string html;
  std::string text;
};

class StripHtmlTagsTest : public testing::TestWithParam<StripCase> {};

TEST_P(StripHtmlTagsTest, LeavesPlainTextWithLineBreaks) {
  EXPECT_EQ(StripHtmlTags(GetParam().html), GetParam().text);
}

// Blanks depend on what follows: one before a tag disappears, except before a br. Line breaks of
// the source are dropped, so "\r\n" in a result comes from a tag or from "&NewLine;". A raw ">" is
// removed and leaves both its blanks, while "&gt;" survives as a character. Decoding can act on
// its own result: "&amp;lt;" becomes "&lt;" and then "<". References that are numeric or not in
// the table stay as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, StripHtmlTagsTest,
    testing::Values(
        StripCase{"Empty", "", ""},
        StripCase{"TwoParagraphs", "<p>One</p><p>Two</p>", "One\r\nTwo\r\n"},
        StripCase{"BlankRunCollapsesToLastBlank", "a   b", "a b"},
        StripCase{"BlankBeforeTagDisappears", "word <b>bold</b>", "wordbold"},
        StripCase{"BlankBeforeLineBreakTagStays", "a <br>b", "a \r\nb"},
        StripCase{"SourceLineBreaksDropped", "a\r\nb\n", "ab"},
        StripCase{"BlankBeforeSourceLineBreakDropped", "a \nb", "ab"},
        StripCase{"GreaterThanInTextDropped", "a > b", "a  b"},
        StripCase{"EscapedGreaterThanSurvives", "a &gt; b", "a > b"},
        StripCase{"UpperCaseBreak", "a<BR>b", "a\r\nb"},
        StripCase{"SelfClosingBreakIsNoBreak", "a<br/>b", "ab"},
        StripCase{"ClosingLinkIsBlank", "<a href=\"x\">link</a>next", "link next"},
        StripCase{"ClosingDivBreaks", "<div>x</DIV>y", "x\r\ny"},
        StripCase{"StyleTextStays", "<style>p{}</style>x", "p{}x"},
        StripCase{"AmpBeforeLtBecomesLessThan", "&amp;lt;", "<"},
        StripCase{"NumericReferenceStays", "&#65; &#x42;", "&#65; &#x42;"},
        StripCase{"UnknownReferenceStays", "&bogus;", "&bogus;"},
        StripCase{"QuotIsLeftDoubleQuote", "&quot;", "\u201c"},
        StripCase{"NbspIsBlank", "a&nbsp;b", "a b"},
        StripCase{"TabAndNewLineReferences", "a&Tab;b&NewLine;c", "a\tb\r\nc"},
        StripCase{"ReferencesCaseSensitive", "&AMP; &Eacute; &eacute;", "&AMP; \u00c9 \u00e9"},
        StripCase{"MiddleDotWrittenDot", "&dot; &middot;", "\u00b7 &middot;"},
        StripCase{"DotlessIBothNames", "&imath;&inodot;", "\u0131\u0131"},
        StripCase{"MadeUpBreveNames", "&Ebreve;&obreve;&gcedil;", "\u0114\u014f\u0123"},
        StripCase{"Html5NameBelow0179", "&Amacr;&Yuml;", "\u0100\u0178"},
        StripCase{"GreekAndSymbols", "&Alpha;&fnof;&diams;&euro;", "\u0391\u0192\u2666\u20ac"},
        StripCase{"LeftOutEntitiesStay", "&rArr;&lang;&weierp;", "&rArr;&lang;&weierp;"}),
    [](const testing::TestParamInfo<StripCase>& info) { return info.param.name; });

// The count changes with each entity added or removed, so an edit of the table has to be matched
// here.
TEST(StripHtmlTagsTest, TableHasItsRows) { EXPECT_EQ(HtmlEntityTableSize(), 360u); }

}  // namespace
}  // namespace quillon
