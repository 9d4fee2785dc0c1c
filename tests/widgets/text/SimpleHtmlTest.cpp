/*
 * Checks a small HTML reader from the filling of placeholders to the reading of single values.
 * ParseSimpleHtml turns text into a tree, which the tree tests compare as the compact text written
 * by Describe. The replacement tests chain ApplyHtmlReplacements, ParseSimpleHtml, HtmlAttribute
 * and DecodeHtmlText to show that a filled value remains plain text. The remaining tests cover
 * attribute lookup, very deep nesting, and the helpers for style properties, whole numbers and
 * colours.
 */
#include "widgets/text/SimpleHtml.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace quillon {
namespace {

// The tree written compactly: kind(tag|inner)[children...].
std::string Describe(const std::vector<TSimpleHtmlElement>& elements) {
  // Indexed by the numeric value of TagType, so the order must match the enumeration. A kind added
  // there needs a name here, or the lookup reads past the end of the array.
  static const char* const kNames[] = {"none", "span", "h1", "h2", "h3", "p", "b", "i", "img", "br"};
  std::ostringstream out;
  for (const TSimpleHtmlElement& e : elements) {
    out << kNames[static_cast<int>(e.TagType)] << "(" << e.Tag << "|" << e.Inner << ")";
    // Children are written by the same function, so brackets nest as the elements do. An element
    // without children gets no brackets.
    if (!e.Children.empty()) out << "[" << Describe(e.Children) << "]";
    // The blank follows each element, the last one included, which is why expected trees end in a
    // blank and have one before a closing bracket.
    out << " ";
  }
  return out.str();
}

struct TreeCase {
  const char* name;
  const char* html;
  const char* tree;
};

class ParseSimpleHtmlTest : public testing::TestWithParam<TreeCase> {};

TEST_P(ParseSimpleHtmlTest, BuildsTheShallowTree) {
  EXPECT_EQ(Describe(ParseSimpleHtml(GetParam().html)), GetParam().tree);
}

// An element's inner text ends at its first child; text after that child becomes a child of kind
// none with an empty tag. Text before the first tag makes the whole result empty, while text
// between top-level blocks is just lost. Kinds go by the start of the name, so "pre" counts as p,
// but "h4" matches nothing and is none. Opening names must be in lower case; closing names may be
// in either.
INSTANTIATE_TEST_SUITE_P(
    Trees, ParseSimpleHtmlTest,
    testing::Values(
        TreeCase{"NoTag", "just text", ""},
        TreeCase{"TextBeforeFirstTag", "intro <p>x</p>", ""},
        TreeCase{"Paragraph", "<p>Hello</p>", "p(p|Hello) "},
        TreeCase{"InlineRunsContinueTheBlock", "<p>a <b>bold</b> and <i>it</i> end</p>",
                 "p(p|a )[b(b|bold) none(| and ) i(i|it) none(| end) ] "},
        TreeCase{"TextAfterTopLevelBlockDropped", "<p>a</p>lost<h1>T</h1>", "p(p|a) h1(h1|T) "},
        TreeCase{"KindsByPrefix", "<br><img src=\"x\"><pre>q</pre><h4>n</h4>",
                 "br(br|) img(img src=\"x\"|) p(pre|q) none(h4|n) "},
        TreeCase{"ClosingTagsIgnoreCase", "<p>a</P><b>c</B>", "p(p|a) b(b|c) "},
        TreeCase{"TagNamesCaseSensitive", "<P>a</p>", "none(P|a) "},
        TreeCase{"UnclosedStops", "<p>a", "p(p|a) "},
        TreeCase{"NoneEndsAtAnyClosingTag", "<div>x</p><p>y</p>", "none(div|x) p(p|y) "},
        TreeCase{"Attributes", "<span style=\"color:#FF00FF00\" OnClick=\"go\">s</span>",
                 "span(span style=\"color:#FF00FF00\" OnClick=\"go\"|s) "}),
    [](const testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

TEST(HtmlReplacementsTest, FillsPlaceholdersWithEscapedValues) {
  // The second value holds markup, quotes and the placeholder of the first row, so it would show
  // both unescaped characters and a second round of filling.
  const THtmlReplacements rows{{"user", "Ann"}, {"evil", "<b OnClick=\"x\">\"{user}\"&"}};
  // A placeholder without a row stays in the text as it was written.
  EXPECT_EQ(ApplyHtmlReplacements("<p>Hi {user}, {unknown}</p>", rows), "<p>Hi Ann, {unknown}</p>");
  const std::string filled = ApplyHtmlReplacements("<p title=\"{evil}\">{evil}</p>", rows);
  // The search starts behind the opening "<" at position 0. The next "<" must already be that of
  // "</p>", which proves that neither copy of the value brought in a raw one.
  EXPECT_EQ(filled.find('<', 1), filled.find("</p>"));
  // HtmlAttribute returns the value still escaped. The braces are escaped as well, so "{user}"
  // inside a value is not taken for a placeholder and replaced by "Ann".
  EXPECT_EQ(HtmlAttribute(filled, "title"), "&lt;b OnClick=&quot;x&quot;&gt;&quot;&#123;user&#125;&quot;&amp;");
  EXPECT_FALSE(HtmlAttribute(filled, "OnClick").has_value());
  const auto tree = ParseSimpleHtml(filled);
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_TRUE(tree[0].Children.empty());
  // Decoding gives back exactly the value that went in, so escaping loses nothing.
  EXPECT_EQ(DecodeHtmlText(tree[0].Inner), "<b OnClick=\"x\">\"{user}\"&");
}

struct AttributeCase {
  const char* name;
  const char* tag;
  const char* attribute;
  // No value means that the attribute is absent, which differs from an empty one: src="" gives an
  // empty string, a bare "img" gives nothing.
  std::optional<std::string> value;
};

class HtmlAttributeTest : public testing::TestWithParam<AttributeCase> {};

TEST_P(HtmlAttributeTest, ReadsDoubleQuotedValues) {
  EXPECT_EQ(HtmlAttribute(GetParam().tag, GetParam().attribute), GetParam().value);
}

// Only double-quoted values are read; a single-quoted or unquoted one counts as absent, as does
// one whose closing quote is missing. Names are matched whole and outside values, so "color" is
// found neither in "data-color" nor inside a style value. With two attributes of one name the
// first wins.
INSTANTIATE_TEST_SUITE_P(
    Attributes, HtmlAttributeTest,
    testing::Values(AttributeCase{"Plain", "img src=\"a.png\"", "src", "a.png"},
                    AttributeCase{"BlanksAroundEquals", "img src =  \"a.png\"", "src", "a.png"},
                    AttributeCase{"Empty", "img src=\"\"", "src", ""},
                    AttributeCase{"SingleQuotesAbsent", "img src='a.png'", "src", std::nullopt},
                    AttributeCase{"Missing", "img", "src", std::nullopt},
                    AttributeCase{"NameInsideAnotherNameIgnored", "p data-color=x color=\"#FF000000\"", "color",
                                  "#FF000000"},
                    AttributeCase{"UnquotedValueAbsent", "p color=#FF000000", "color", std::nullopt},
                    AttributeCase{"ValueNeverSuppliesAnAttribute", "p hint=\"OnClick=\" OnClick=\"go\"", "OnClick",
                                  "go"},
                    AttributeCase{"NameOnlyInAValue", "p hint=\"say OnClick=\"", "OnClick", std::nullopt},
                    AttributeCase{"StylePropertyIsNoAttribute", "p style=\"color:#FF0000FF\" color=\"#FF00FF00\"",
                                  "color", "#FF00FF00"},
                    AttributeCase{"SingleQuotedValueSkippedWhole", "p hint='a OnClick=\"x\"' OnClick=\"go\"",
                                  "OnClick", "go"},
                    AttributeCase{"FirstOfTwoWins", "p src=\"a\" src=\"b\"", "src", "a"},
                    AttributeCase{"UnclosedValueAbsent", "img src=\"a.png", "src", std::nullopt}),
    [](const testing::TestParamInfo<AttributeCase>& info) { return info.param.name; });

// A hint filled from outside data must not change the click command.
TEST(HtmlReplacementsTest, AFilledValueNeverChangesAnotherAttribute) {
  // The filled value looks like the start of the attribute and stands before the real one, so a
  // plain search for the name would stop at the wrong place.
  const THtmlReplacements rows{{"name", "OnClick="}};
  const std::string filled = ApplyHtmlReplacements("<p hint=\"{name}\" OnClick=\"open\">x</p>", rows);
  const auto tree = ParseSimpleHtml(filled);
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(HtmlAttribute(tree[0].Tag, "OnClick"), "open");
  EXPECT_EQ(HtmlAttribute(tree[0].Tag, "hint"), "OnClick=");
}

struct NestingCase {
  const char* name;
  // How many b elements are opened inside one another; 3 builds "<b><b><b>deep</b></b></b>".
  int depth;
};

class DeepHtmlTest : public testing::TestWithParam<NestingCase> {};

// Nesting far beyond any page (up to the size cap of a page) is read without exhausting the
// stack; the text stays, flattened below the deepest level kept.
TEST_P(DeepHtmlTest, DeepNestingIsReadFlatBelowTheBound) {
  std::string html;
  for (int i = 0; i < GetParam().depth; ++i) html += "<b>";
  html += "deep";
  for (int i = 0; i < GetParam().depth; ++i) html += "</b>";
  const auto tree = ParseSimpleHtml(html);
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ(tree[0].TagType, TSimpleSkiaHtmlTagType::b);
  int levels = 0;
  bool textFound = false;
  // Steps down through the first element of each list and counts one level a step, without
  // recursion, so the check itself needs no deep stack. It ends at an element without children;
  // the tree was asserted to be non-empty before.
  for (const std::vector<TSimpleHtmlElement>* list = &tree; !list->empty(); list = &list->front().Children) {
    // The whole list is searched, because the text need not be in the first element once the
    // levels are flattened.
    for (const TSimpleHtmlElement& e : *list) textFound = textFound || e.Inner == "deep";
    ++levels;
  }
  EXPECT_LE(levels, kSimpleHtmlMaxDepth);
  EXPECT_TRUE(textFound);
}

// The rows lie well below, exactly at and one above the bound, then far beyond it. The last one is
// 4194304 / 7 = 599186 levels.
INSTANTIATE_TEST_SUITE_P(Depths, DeepHtmlTest,
                         testing::Values(NestingCase{"Shallow", 3}, NestingCase{"AtTheBound", kSimpleHtmlMaxDepth},
                                         NestingCase{"JustBeyond", kSimpleHtmlMaxDepth + 1},
                                         NestingCase{"FortyThousand", 40000},
                                         // Seven bytes a level ("<b>" and "</b>"): the 4 MiB page cap.
                                         NestingCase{"AtThePageCap", 4 * 1024 * 1024 / 7}),
                         [](const testing::TestParamInfo<NestingCase>& info) { return info.param.name; });

TEST(HtmlValuesTest, StylePropertiesNumbersAndColours) {
  EXPECT_EQ(HtmlStyleProperty("color: #FF112233; font-size:14px", "font-size"), "14px");
  EXPECT_EQ(HtmlStyleProperty("color: #FF112233; font-size:14px", "color"), "#FF112233");
  // A property whose value is only blanks counts as missing, not as an empty string.
  EXPECT_EQ(HtmlStyleProperty("color: ;", "color"), std::nullopt);
  EXPECT_EQ(HtmlStyleProperty("x", "color"), std::nullopt);

  // A unit after the digits is ignored, but a decimal fraction makes the whole value unreadable
  // instead of being cut to 1.
  EXPECT_EQ(HtmlWholeNumber("14px"), 14);
  EXPECT_EQ(HtmlWholeNumber("12"), 12);
  EXPECT_EQ(HtmlWholeNumber("1.5"), std::nullopt);
  EXPECT_EQ(HtmlWholeNumber("px"), std::nullopt);

  EXPECT_EQ(HtmlColour("#FF00FF00"), 0xFF00FF00u);
  EXPECT_EQ(HtmlColour("#00FF00"), 0x0000FF00u);  // six digits: alpha 0
  // A "$" is accepted in place of the "#".
  EXPECT_EQ(HtmlColour("$80FFFFFF"), 0x80FFFFFFu);
  EXPECT_EQ(HtmlColour("red"), std::nullopt);
  // Nine digits are refused rather than cut to eight.
  EXPECT_EQ(HtmlColour("#1FF00FF00"), std::nullopt);
}

}  // namespace
}  // namespace quillon
