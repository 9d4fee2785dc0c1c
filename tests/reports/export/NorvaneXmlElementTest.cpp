// Escaping of exported text: markup characters as entities, and every character XML 1.0 cannot
// hold kept out of the file, so a word processor never refuses the document for one stray character.

#include "reports/export/NorvaneXmlElement.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace quillon {
namespace {

struct EscapeCase {
  const char* Name;
  std::string Text;
  std::string Content;    // escaped for element content
  std::string Attribute;  // escaped for an attribute value
};

class XmlEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(XmlEscapeTest, KeepsOnlyWhatXmlAllows) {
  const EscapeCase& c = GetParam();
  EXPECT_EQ(NorvaneXml_Escape(c.Text, false), c.Content);
  EXPECT_EQ(NorvaneXml_Escape(c.Text, true), c.Attribute);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, XmlEscapeTest,
    ::testing::Values(
        EscapeCase{"markup", "a<b>&\"c\"", "a&lt;b&gt;&amp;\"c\"", "a&lt;b&gt;&amp;&quot;c&quot;"},
        EscapeCase{"white space", "a\tb\nc\rd", "a\tb\nc&#13;d", "a&#9;b&#10;c&#13;d"},
        EscapeCase{"control characters dropped", std::string("a\x01\x0b\x1f" "b", 5), "ab", "ab"},
        EscapeCase{"NUL dropped", std::string("a\0b", 3), "ab", "ab"},
        // U+FFFE and U+FFFF are noncharacters XML 1.0 excludes; U+FFFD next to them is allowed.
        EscapeCase{"U+FFFE and U+FFFF dropped", "x\xEF\xBF\xBEy\xEF\xBF\xBFz\xEF\xBF\xBD", "xyz\xEF\xBF\xBD",
                   "xyz\xEF\xBF\xBD"},
        EscapeCase{"characters at the allowed edges kept", "\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                   "\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                   "\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        // Bytes that are not UTF-8 become U+FFFD, one for each longest piece that could have begun
        // a character (so an encoded surrogate, three bytes, gives three).
        EscapeCase{"encoded surrogate replaced", "a\xED\xA0\x80z", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz",
                   "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz"},
        EscapeCase{"cut character replaced once", "a\xE2\x82z", "a\xEF\xBF\xBDz", "a\xEF\xBF\xBDz"},
        EscapeCase{"stray and truncated bytes replaced", "a\x80" "b\xC3", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD",
                   "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
        EscapeCase{"overlong form replaced", "a\xC0\xBC" "b", "a\xEF\xBF\xBD\xEF\xBF\xBD" "b",
                   "a\xEF\xBF\xBD\xEF\xBF\xBD" "b"},
        EscapeCase{"beyond U+10FFFF replaced", "a\xF4\x90\x80\x80", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
                   "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        EscapeCase{"umlaut and euro kept", "\xC3\xA4\xE2\x82\xAC", "\xC3\xA4\xE2\x82\xAC", "\xC3\xA4\xE2\x82\xAC"}),
    [](const ::testing::TestParamInfo<EscapeCase>& Info) {
      std::string name;
      for (const char* p = Info.param.Name; *p != 0; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace
}  // namespace quillon
