// Reading stored mail messages: headers with encoded words, address lists, multipart bodies with
// transfer encodings and character sets, and the limits on input from outside.

#include "widgets/text/NorvaneMailMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

// The To header is folded: its second line starts with a blank and so continues the list. The
// comma inside the quoted name must not split it, which leaves three recipients rather than four.
TEST(NorvaneMailMessageTest, ASinglePartMessageGivesItsHeadersAndBody) {
  const std::string mail =
      "From: =?UTF-8?Q?J=C3=B6rg_M=C3=BCller?= <jorg@example.com>\r\n"
      "To: Ann <ann@example.com>, \"Bo, Bert\" <bo@example.com>,\r\n"
      " plain@example.com\r\n"
      "Subject: =?ISO-8859-1?B?U3RhdHVzIOQ=?= =?UTF-8?Q?_report?=\r\n"
      "Date: Wed, 15 Jan 2025 10:30:00 +0000\r\n"
      "Content-Type: text/plain; charset=\"iso-8859-1\"\r\n"
      "Content-Transfer-Encoding: quoted-printable\r\n"
      "\r\n"
      "Hej p=E5 dig,\r\nsoft=\r\nbreak\r\n";
  std::string error;
  const auto message = NorvaneMail_Parse(mail, error);
  ASSERT_TRUE(message) << error;
  // The blank between two neighbouring encoded words is dropped. The one before "report" comes
  // from the underscore, which stands for a blank in the Q encoding.
  EXPECT_EQ(message->Subject, "Status \xC3\xA4 report");
  EXPECT_EQ(message->From.Name, "J\xC3\xB6rg M\xC3\xBCller");
  EXPECT_EQ(message->From.Address, "jorg@example.com");
  ASSERT_EQ(message->Recipients.size(), 3u);
  EXPECT_EQ(message->Recipients[1].Name, "Bo, Bert");
  EXPECT_EQ(message->Recipients[2].Name, "");
  EXPECT_EQ(message->Recipients[2].Address, "plain@example.com");
  // The byte E5 is read as Latin-1 and becomes the two UTF-8 bytes C3 A5. An equals sign at the
  // end of a line joins it to the next, while the other line breaks stay CRLF.
  EXPECT_EQ(message->Body, "Hej p\xC3\xA5 dig,\r\nsoftbreak\r\n");
  // The text of a message without multipart structure is found in Body alone.
  EXPECT_TRUE(message->Parts.empty());
  EXPECT_EQ(FormatIsoDateTime(message->Date).substr(0, 16), "2025-01-15 10:30");  // TZ=UTC under CTest
}

// Raw bytes in a header follow the charset of the message's own Content-Type. If none is declared,
// valid UTF-8 is kept. Latin-1 is the fallback for an undeclared, unknown or contradicted charset;
// it gives every byte a character, so reading cannot fail.
TEST(NorvaneMailMessageTest, RawEightBitHeaderBytesReadAsTheDeclaredCharsetElseLatin1) {
  struct Case {
    const char* Name;
    std::string ContentType;  // the message's own Content-Type line, or none
    std::string Subject;      // raw bytes as sent
    std::string FromName;     // raw bytes as sent
    std::string ExpectedSubject;
    std::string ExpectedFromName;
  };
  // The split literals are needed: a hex escape takes in all hex digits that follow, so an "e"
  // right after \xDF would become part of the number. The byte 80 tells windows-1252 from Latin-1,
  // since only the former has the euro sign there.
  const Case cases[] = {
      {"declared Latin-1", "Content-Type: text/plain; charset=iso-8859-1\r\n", "Gr\xF6\xDF" "e", "J\xF6rg",
       "Gr\xC3\xB6\xC3\x9F" "e", "J\xC3\xB6rg"},
      {"declared windows-1252", "Content-Type: text/plain; charset=windows-1252\r\n", "\x80 5", "Ann",
       "\xE2\x82\xAC 5", "Ann"},
      {"declared KOI8-R", "Content-Type: text/plain; charset=koi8-r\r\n", "\xF0\xD2\xC9\xD7\xC5\xD4", "Bo",
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "Bo"},
      {"none declared: Latin-1", "", "caf\xE9", "\xC5sa", "caf\xC3\xA9", "\xC3\x85sa"},
      {"none declared: UTF-8 kept", "", "caf\xC3\xA9", "Ann", "caf\xC3\xA9", "Ann"},
      {"unknown charset: Latin-1", "Content-Type: text/plain; charset=x-no-such-set\r\n", "caf\xE9", "Ann",
       "caf\xC3\xA9", "Ann"},
      {"declared UTF-8 but not UTF-8: Latin-1", "Content-Type: text/plain; charset=utf-8\r\n", "caf\xE9", "Ann",
       "caf\xC3\xA9", "Ann"},
      {"raw bytes beside an encoded word", "Content-Type: text/plain; charset=iso-8859-1\r\n",
       "\xC4rger =?UTF-8?Q?=E2=82=AC?=", "Ann", "\xC3\x84rger \xE2\x82\xAC", "Ann"},
  };
  for (const Case& c : cases) {
    // The same name goes into From and To, so both address headers are tested. ContentType is
    // either empty or brings its own line end, so the CRLF after it always forms the blank line
    // that ends the headers.
    const std::string mail = "From: " + c.FromName + " <a@example.com>\r\nTo: " + c.FromName +
                             " <b@example.com>\r\nSubject: " + c.Subject + "\r\n" + c.ContentType + "\r\nbody\r\n";
    std::string error;
    const auto message = NorvaneMail_Parse(mail, error);
    ASSERT_TRUE(message) << c.Name << ": " << error;
    EXPECT_EQ(message->Subject, c.ExpectedSubject) << c.Name;
    EXPECT_EQ(message->From.Name, c.ExpectedFromName) << c.Name;
    // An assertion rather than an expectation, because the next line reads element 0. A failure
    // here ends the whole test, not just this case.
    ASSERT_EQ(message->Recipients.size(), 1u) << c.Name;
    EXPECT_EQ(message->Recipients[0].Name, c.ExpectedFromName) << c.Name;
  }
}

// The tree is mixed, holding alternative, holding HTML, followed by a PDF. Only the two leaves are
// listed; neither the inner multipart nor the preamble before the first boundary shows up. The
// lines end in a bare line feed here, which is accepted like CRLF.
TEST(NorvaneMailMessageTest, MultipartMessagesListTheirLeafPartsInOrder) {
  const std::string mail =
      "From: a@example.com\n"
      "Subject: parts\n"
      "Content-Type: multipart/mixed; boundary=\"outer\"\n"
      "\n"
      "preamble\n"
      "--outer\n"
      "Content-Type: multipart/alternative; boundary=inner\n"
      "\n"
      "--inner\n"
      "Content-Type: text/html; charset=utf-8\n"
      "Content-Transfer-Encoding: base64\n"
      "\n"
      "PHA+SGk8L3A+\n"
      "--inner--\n"
      "--outer\n"
      "Content-Type: application/pdf\n"
      "\n"
      "%PDF\n"
      "--outer--\n";
  std::string error;
  const auto message = NorvaneMail_Parse(mail, error);
  ASSERT_TRUE(message) << error;
  ASSERT_EQ(message->Parts.size(), 2u);
  EXPECT_EQ(message->Parts[0].ContentType, "text/html");
  EXPECT_EQ(message->Parts[0].Text, "<p>Hi</p>");
  EXPECT_EQ(message->Parts[1].ContentType, "application/pdf");
  // A PDF part is listed with its type, but its content is not handed over as text.
  EXPECT_EQ(message->Parts[1].Text, "");
}

TEST(NorvaneMailMessageTest, InputThatIsNoMailOrBreaksTheLimitsIsRefusedWithAReason) {
  struct Case {
    const char* Name;
    std::string Bytes;
  };
  std::string deep = "From: a@x\nContent-Type: multipart/mixed; boundary=b0\n\n";
  // Each round opens a part of boundary b(i) that is itself a multipart with boundary b(i + 1).
  // With the outermost one from the line above, 13 multiparts lie inside each other.
  for (int i = 0; i < 12; ++i)
    deep += "--b" + std::to_string(i) + "\nContent-Type: multipart/mixed; boundary=b" + std::to_string(i + 1) + "\n\n";
  // The binary case passes its length of 5 explicitly, since its first byte is zero and a string
  // built from the bare literal would be empty. The last case is a single byte over the limit.
  const Case cases[] = {
      {"empty", ""},
      {"no header", "just some text without any header line\n"},
      {"binary", std::string("\x00\x01\x02\xFF\xFE", 5)},
      {"multipart without boundary", "From: a@x\nContent-Type: multipart/mixed\n\nbody"},
      {"nested too deeply", deep},
      {"too large", std::string(kNorvaneMailMaxBytes + 1, 'a')},
  };
  for (const Case& c : cases) {
    // Declared anew for each case, so that a reason left by an earlier one cannot hide a missing
    // one.
    std::string error;
    EXPECT_FALSE(NorvaneMail_Parse(c.Bytes, error)) << c.Name;
    EXPECT_FALSE(error.empty()) << c.Name;
  }
}

}  // namespace
}  // namespace quillon
