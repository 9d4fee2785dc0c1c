// The HTML writer of the document builder: body lines, escaping of every text, the counter, and
// the CF_HTML clipboard payload with its byte offsets.

#include "reports/export/NorvaneHTMLExport.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

#include <stdexcept>
#include <string>

#include "support/SessionLocale.h"

namespace quillon {
namespace {

// Returns the eight characters after the first occurrence of Label, which is one whole number
// because the header pads its offsets to eight digits. A missing label gives an empty string,
// which fails a comparison with digits and makes std::stoul throw.
std::string Field(const std::string& Payload, const std::string& Label) {
  const size_t at = Payload.find(Label);
  return at == std::string::npos ? std::string() : Payload.substr(at + Label.size(), 8);
}

TEST(HTMLExportTest, TheOneLetterDocumentHasTheOffsetsOfItsBodyInBytes) {
  TNorvaneHTMLExport html;
  ASSERT_TRUE(html.Open());
  html.AddParagraph("A", "");
  const std::string document = html.DocumentText();
  EXPECT_EQ(document, "<!DOCTYPE><HTML><style> </style><BODY> <p>A</p>\n</BODY></HTML>");
  // The offsets below build on this size. The header takes 145 bytes, so EndHTML is 145 + 62 =
  // 207. The body content starts after 38 bytes of the document, 145 + 38 = 183, and its ten bytes
  // end at 193.
  ASSERT_EQ(document.size(), 62u);
  const std::string payload = NorvaneHTMLExport_MakeClipboardHtml(document);
  EXPECT_EQ(payload.substr(0, 13), "Version:0.9\r\n");
  EXPECT_EQ(Field(payload, "StartHTML:"), "00000145");
  EXPECT_EQ(Field(payload, "EndHTML:"), "00000207");
  EXPECT_EQ(Field(payload, "StartFragment:"), "00000183");
  EXPECT_EQ(Field(payload, "StartSelection:"), "00000183");
  EXPECT_EQ(Field(payload, "EndFragment:"), "00000193");
  EXPECT_EQ(Field(payload, "EndSelection:"), "00000193");
  EXPECT_EQ(payload.substr(145), document);
  // The fragment is the body content: from the blank after <BODY> to </BODY>.
  EXPECT_EQ(payload.substr(183, 193 - 183), " <p>A</p>\n");
}

TEST(HTMLExportTest, NonAsciiTextMovesLaterOffsetsByItsUtf8Length) {
  TNorvaneHTMLExport html;
  html.Open();
  html.AddCSSDef(QString::fromUtf8("p.ä { }"));  // ä: two bytes
  html.AddParagraph(QString::fromUtf8("€"), "");  // €: three bytes
  // Offsets count UTF-8 bytes. Counted in characters, the two non-ASCII letters would put
  // StartFragment at 191 and EndFragment at 201, and a reader of the payload would cut out the
  // wrong piece.
  const std::string payload = NorvaneHTMLExport_MakeClipboardHtml(html.DocumentText());
  EXPECT_EQ(Field(payload, "StartFragment:"), "00000192");  // 183 + the CSS line (8 + 1 extra byte)
  EXPECT_EQ(Field(payload, "EndFragment:"), "00000204");    // 192 + " " + "<p>" + 3 bytes + "</p>" + LF
  const std::string fragment = payload.substr(192, 204 - 192);
  EXPECT_EQ(fragment, " <p>\xE2\x82\xAC</p>\n");
}

TEST(HTMLExportTest, AnEmptyBodyStillGivesAFragmentOfOneBlank) {
  TNorvaneHTMLExport html;
  html.Open();
  const std::string document = html.DocumentText();
  const std::string payload = NorvaneHTMLExport_MakeClipboardHtml(document);
  // The two offsets cut the fragment out of the payload as a reader of the clipboard would. The
  // writer puts the blank after the opening body tag even when no line was added.
  const size_t start = std::stoul(Field(payload, "StartFragment:"));
  const size_t end = std::stoul(Field(payload, "EndFragment:"));
  EXPECT_EQ(payload.substr(start, end - start), " ");
}

// A missing tag ends in an exception instead of wrong offsets. An opening body tag at position 0
// counts as missing too, so something has to stand before it.
TEST(HTMLExportTest, ADocumentWithoutItsBodyTagsIsRefused) {
  struct Case {
    const char* Name;
    const char* Document;
    const char* Message;
  };
  const Case cases[] = {
      {"no body", "<HTML></HTML>", "<BODY> tag not found"},
      {"body at the start", "<BODY> </BODY>", "<BODY> tag not found"},
      {"no closing tag", "<HTML><BODY> x", "</BODY> tag not found"},
  };
  for (const Case& c : cases) {
    try {
      NorvaneHTMLExport_MakeClipboardHtml(c.Document);
      // ADD_FAILURE records the failure and goes on, so one accepted document does not keep the
      // later cases from running.
      ADD_FAILURE() << c.Name << ": no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.Message) << c.Name;
    }
  }
}

TEST(HTMLExportTest, ADocumentTooLargeForTheEightDigitOffsetsIsRefused) {
  // The end offset is the 145-byte header plus the document; it must fit eight digits.
  std::string document = "<HTML><BODY> ";
  // 13 bytes stand before the filling and 14 follow it. Resized to 99999841, the document ends up
  // with 99999855 bytes, and with the header that is 100000000, one more than eight digits can
  // hold.
  document.resize(99999999 - 145 + 1 - 14, 'x');
  document += "</BODY></HTML>";
  ASSERT_EQ(145 + document.size(), 100000000u);
  try {
    NorvaneHTMLExport_MakeClipboardHtml(document);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "The document is too large for the clipboard.");
  }
}

// Levels 1 to 9 go into the tag as they are, and the others fall back to 1. The style name handed
// in does not show up in the expected lines.
TEST(HTMLExportTest, HeadingLevelsOutsideOneToNineBecomeH1) {
  const std::pair<int, const char*> cases[] = {{0, "<h1>T</h1>"}, {10, "<h1>T</h1>"}, {-1, "<h1>T</h1>"},
                                               {1, "<h1>T</h1>"}, {2, "<h2>T</h2>"}, {9, "<h9>T</h9>"}};
  for (const auto& [level, line] : cases) {
    TNorvaneHTMLExport html;
    html.Open();
    html.AddHeading("T", level, "ReportHeading");
    // Fatal on purpose: front() below needs a line to exist.
    ASSERT_EQ(html.BodyLines().size(), 1) << level;
    EXPECT_EQ(html.BodyLines().front().toStdString(), line) << level;
  }
}

TEST(HTMLExportTest, EveryTextAndStyleNameIsEscaped) {
  TNorvaneHTMLExport html;
  html.Open();
  html.AddParagraph(R"(<script>alert("x")</script> & more)", R"(a"b<c)");
  html.AddHeading("<b>Plan & do</b>", 1, "");
  EXPECT_EQ(html.BodyLines().at(0).toStdString(),
            R"(<p class = "a&quot;b&lt;c" >&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; more</p>)");
  EXPECT_EQ(html.BodyLines().at(1).toStdString(), "<h1>&lt;b&gt;Plan &amp; do&lt;/b&gt;</h1>");
}

TEST(HTMLExportTest, TheCounterCountsParagraphsAndStartsAgainOnOpen) {
  TNorvaneHTMLExport html;
  html.Open();
  QWidget picture;
  picture.resize(20, 10);
  for (int i = 0; i < 3; ++i) html.AddParagraph("p", "");
  html.AddImage("one", &picture, 0);
  html.AddImage("two\"<", &picture, 0);
  EXPECT_EQ(html.ImageCount(), 3);
  const std::string image = html.BodyLines().at(4).toStdString();
  // A PNG file's fixed signature begins with iVBOR in base64, so this holds whatever the widget
  // drew.
  EXPECT_EQ(image.rfind("<div>  <img src=\"data:image/png;base64, iVBOR", 0), 0u) << image.substr(0, 60);
  EXPECT_NE(image.find("\" alt=\"two&quot;&lt;\" /></div>"), std::string::npos);
  html.Close();
  html.Open();
  EXPECT_EQ(html.ImageCount(), 0);
  EXPECT_TRUE(html.BodyLines().isEmpty());
}

TEST(HTMLExportTest, TheClipboardGetsTheDocumentAsHtmlAndTheSamePayloadEachTime) {
  TNorvaneHTMLExport html;
  html.Open();
  html.AddCSSDef("h1 {   font-weight: bold;   font-size: 18px; }");
  html.AddHeading("Report & plan", 1, "");
  // The second round shows that copying leaves the writer's content as it was. The data is fetched
  // anew each round, because the clipboard owns it and a new copy may invalidate the earlier
  // pointer.
  for (int round = 0; round < 2; ++round) {
    html.CopyToClippboard();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasHtml());
    EXPECT_TRUE(data->html().contains("<h1>Report &amp; plan</h1>"));
    const QByteArray payload = data->data(kNorvaneHtmlFormatMime);
    EXPECT_EQ(payload.toStdString(), NorvaneHTMLExport_MakeClipboardHtml(html.DocumentText())) << round;
  }
}

}  // namespace
}  // namespace quillon
