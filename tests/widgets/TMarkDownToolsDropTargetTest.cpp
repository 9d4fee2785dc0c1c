// The markdown drop target with a real memo: mails become a block with escaped names and
// addresses, files become links after the caret's line, links get angle brackets, and bad mails
// give a message and change nothing.

#include "widgets/TMarkDownToolsDropTarget.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <memory>

#include "widgets/MessageService.h"
#include "widgets/TMarkDownToolsFrame.h"
#include "widgets/text/FlatMarkDown.h"
#include "widgets/QtTextConvert.h"

namespace quillon {
namespace {

// Member order matters: guard_ is built from messages_ and must follow it, and target_ comes after
// memo_ so that it is destroyed before the memo it is bound to.
class DropTargetTest : public ::testing::Test {
 protected:
  void SetUp() override { target_.BindMemo(&memo_); }
  // Returns the full path. The QFile closes on return, so the bytes are on disk before the path is
  // dropped.
  QString Write(const QString& Name, const QByteArray& Bytes) {
    QFile file(dir_.filePath(Name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
    return file.fileName();
  }
  // Builds the URL list that a file manager would send. The paths are not checked, so a test can
  // also drop a file that does not exist. Callers pass .get() of the temporary, which lives until
  // the end of that statement.
  static std::unique_ptr<QMimeData> Files(const QStringList& Paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : Paths) urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
  }

  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard_{messages_};
  QTemporaryDir dir_;
  QPlainTextEdit memo_;
  TMarkDownToolsDropTarget target_;
};

// Names and subject come from the sender, so their markdown characters have to be escaped, while
// the addresses become mailto links. The memo already holds text, so the block starts after an
// empty line.
TEST_F(DropTargetTest, AMailBecomesABlockWithEscapedNamesAndAddresses) {
  const QString mail = Write("status.eml",
                             "From: Eve [x](javascript:alert) <eve@example.com>\r\n"
                             "To: <a@example.com>, \"Bob **bold**\" <bob@example.com>\r\n"
                             "Subject: Weekly <status>\r\n"
                             "Date: Wed, 15 Jan 2025 00:00:00 +0000\r\n"
                             "\r\n"
                             "All fine.\r\n");
  memo_.setPlainText("Notes");
  // A mail's content is copied into the memo, so the cursor shows a copy; a plain file, tested
  // further down, gives LinkAction.
  EXPECT_EQ(target_.HandleDragOver(Files({mail}).get()), Qt::CopyAction);
  ASSERT_TRUE(target_.HandleDropped(Files({mail}).get()));
  const QString separator = QStringLiteral("## ") + QString(53, u'_');
  // Every recipient is followed by a blank and the entries are joined with ", ", which gives the "
  // , " in the middle of the To line and the blank at its end. An address without a name serves as
  // its own link text.
  const QStringList expected = {
      "Notes",
      "",
      QString::fromUtf8("# \xE2\x9C\x89 Weekly \\<status\\>"),
      "### Mail 2025-01-15 from Eve \\[x\\]\\(javascript:alert\\)",
      "From: Eve \\[x\\]\\(javascript:alert\\) [eve@example.com](mailto:eve@example.com)",
      "To: [a@example.com](mailto:a@example.com) , [Bob \\*\\*bold\\*\\*](mailto:bob@example.com) ",
      separator,
      "",
      "All fine.",
      "",
      separator};
  EXPECT_EQ(memo_.toPlainText().split(u'\n'), expected);
  // The injected name is no link: the only links are the two mail addresses of the From line.
  TFlatMarkDownElements elements;
  // Entry 4 is the From line. Without the backslashes, [x](javascript:alert) in the sender's name
  // would parse as a link of its own and raise the count.
  ParseFlatMarkDown(ToU16(expected[4]), elements);
  int links = 0;
  for (const auto& element : elements) {
    if (element.ElementType == MDE_NamedLink) {
      ++links;
      EXPECT_EQ(FromU16(element.Data), "mailto:eve@example.com");
    }
  }
  EXPECT_EQ(links, 1);
}

TEST_F(DropTargetTest, ABadMailGivesAMessageAndChangesNothing) {
  // The length is passed because the first byte is zero; a QByteArray made from the bare pointer
  // would be empty. 18 takes in the literal's closing zero as well.
  const QString mail = Write("broken.eml", QByteArray("\x00\x01 no header here", 18));
  memo_.setPlainText("kept");
  EXPECT_FALSE(target_.HandleDropped(Files({mail}).get()));
  EXPECT_EQ(memo_.toPlainText(), "kept");
  ASSERT_EQ(messages_->Shown().size(), 1u);
  // Only the beginning is compared, so the reason that follows may change its wording.
  EXPECT_TRUE(messages_->Shown().front().Text.startsWith("The mail message could not be read:"));
}

// Three kinds of path in one drop: an existing file, one whose upper-case MAIL.EML is linked and
// not read as a mail although it holds one, and a missing file, which gives its escaped path
// without a link.
TEST_F(DropTargetTest, FilesBecomeLinesAfterTheCaretsLineInDropOrder) {
  const QString first = Write("a (1).txt", "x");
  const QString capitals = Write("MAIL.EML", "From: a@x\n\nbody");
  memo_.setPlainText("one\ntwo");
  QTextCursor caret = memo_.textCursor();
  // Position 1 is inside "one". The new lines must come after the whole line, not split it at the
  // caret, so "one" stays intact and "two" moves to the end.
  caret.setPosition(1);
  memo_.setTextCursor(caret);
  EXPECT_EQ(target_.HandleDragOver(Files({first}).get()), Qt::LinkAction);
  ASSERT_TRUE(target_.HandleDropped(Files({first, capitals, dir_.filePath("gone.txt")}).get()));
  const QStringList lines = memo_.toPlainText().split(u'\n');
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], "one");
  EXPECT_EQ(lines[1], "[a \\(1\\).txt](file:" + NorvaneMarkDown_EscapeText(first) + ")");
  EXPECT_EQ(lines[2], "[MAIL.EML](file:" + NorvaneMarkDown_EscapeText(capitals) + ")");
  EXPECT_EQ(lines[3], NorvaneMarkDown_EscapeText(dir_.filePath("gone.txt")));
  EXPECT_EQ(lines[4], "two");
}

// A backslash at the end of a shown name or in a target would pair with the closing bracket or
// parenthesis before the backslash before it: each dropped link must still parse as one link whose
// target opens the dropped file.
struct LinkedFileCase {
  const char* name;
  const char* fileName;
  const char* target;  // after the folder, escapes resolved
};

// DropTargetTest brings the memo and the folder, and WithParamInterface adds GetParam() without a
// second test base class.
class DroppedFileLinkTest : public DropTargetTest, public ::testing::WithParamInterface<LinkedFileCase> {};

TEST_P(DroppedFileLinkTest, ParsesAsOneLinkToTheFile) {
  const LinkedFileCase& c = GetParam();
  const QString path = Write(QString::fromUtf8(c.fileName), "x");
  ASSERT_TRUE(target_.HandleDropped(Files({path}).get()));
  TFlatMarkDownElements elements;
  ParseFlatMarkDown(ToU16(memo_.toPlainText()), elements);
  ASSERT_EQ(elements.size(), 1u) << memo_.toPlainText().toStdString();
  EXPECT_EQ(elements[0].ElementType, MDE_NamedLink) << memo_.toPlainText().toStdString();
  // Zero-width spaces are removed before comparing, so the shown name may hold them, for instance
  // next to a bracket.
  EXPECT_EQ(FromU16(elements[0].Text).remove(QChar(0x200B)), QString::fromUtf8(c.fileName));
  EXPECT_EQ(FromU16(elements[0].Data), "file:" + QFileInfo(dir_.path()).absoluteFilePath() + "/" + c.target);
  // Decoding the URL must lead back to the file on disk; this is the check that a click on the
  // link depends on.
  EXPECT_EQ(QUrl(FromU16(elements[0].Data)).toLocalFile(), QFileInfo(path).absoluteFilePath());
}

// A percent sign has to be encoded too. The file "a%5C" becomes "a%255C", which decodes once to
// "a%5C"; left as it is, it would decode to a backslash and point to another file. The names with
// backslashes need a file system that allows them, as Linux ones do.
INSTANTIATE_TEST_SUITE_P(Names, DroppedFileLinkTest,
                         ::testing::Values(LinkedFileCase{"EndingInABackslash", "back\\", "back%5C"},
                                           LinkedFileCase{"OnlyABackslash", "\\", "%5C"},
                                           LinkedFileCase{"BackslashBeforeABracket", "a\\]", "a%5C]"},
                                           LinkedFileCase{"PercentSign", "100%", "100%25"},
                                           LinkedFileCase{"PercentEncodedLooking", "a%5C", "a%255C"},
                                           LinkedFileCase{"Parentheses", "a (1).txt", "a (1).txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropTargetTest, AMailAddressEndingInABackslashStaysALink) {
  const QString mail = Write("slash.eml",
                             "From: Eve <eve@example.com>\r\n"
                             "To: <a\\@example.com>\r\n"
                             "Subject: s\r\n"
                             "\r\n"
                             "x\r\n");
  ASSERT_TRUE(target_.HandleDropped(Files({mail}).get()));
  const QStringList lines = memo_.toPlainText().split(u'\n');
  // Looked up by its prefix, so the test does not depend on how many lines come before it in the
  // block.
  const auto to = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("To: "); });
  ASSERT_NE(to, lines.end());
  TFlatMarkDownElements elements;
  ParseFlatMarkDown(ToU16(*to), elements);
  int links = 0;
  for (const auto& element : elements) {
    if (element.ElementType != MDE_NamedLink) continue;
    ++links;
    EXPECT_EQ(FromU16(element.Data), "mailto:a%5C@example.com");
    EXPECT_EQ(FromU16(element.Text), "a\\@example.com");
  }
  EXPECT_EQ(links, 1) << to->toStdString();
}

TEST_F(DropTargetTest, TextsAndLinksBecomeALineAndLinksGetAngleBrackets) {
  const std::pair<const char*, const char*> cases[] = {{"https://example.com/a", "<https://example.com/a>"},
                                                       {"mailto:x@example.com", "<mailto:x@example.com>"},
                                                       {"www.example.com", "www.example.com"}};
  for (const auto& [text, line] : cases) {
    memo_.clear();
    QMimeData data;
    data.setText(text);
    EXPECT_EQ(target_.HandleDragOver(&data), Qt::CopyAction);
    ASSERT_TRUE(target_.HandleDropped(&data));
    EXPECT_EQ(memo_.toPlainText().toStdString(), line);
  }
  QMimeData nothing;
  // Mime data without text or URLs is refused while still being dragged. A target without a memo
  // refuses the drop itself, even when the text would be usable.
  EXPECT_EQ(target_.HandleDragOver(&nothing), Qt::IgnoreAction);
  TMarkDownToolsDropTarget unbound;
  QMimeData data;
  data.setText("x");
  EXPECT_FALSE(unbound.HandleDropped(&data));
}

// The memo and the frame live on the stack but have host as their parent, so host must be declared
// first. They are then destroyed before it and leave its child list; the other way round host
// would delete objects it does not own.
TEST(MarkDownToolsFrameDropTest, TheFrameTakesDropsOnItsMemoAndItsView) {
  QWidget host;
  QPlainTextEdit memo(&host);
  TMarkDownToolsFrame frame(&host);
  frame.BindMemo(&memo);
  ASSERT_NE(frame.DropTarget(), nullptr);
  EXPECT_EQ(frame.DropTarget()->TargetMemo(), &memo);
  // A QPlainTextEdit gets its drops through the viewport, so that is the widget that has to accept
  // them.
  EXPECT_TRUE(memo.viewport()->acceptDrops());
}

}  // namespace
}  // namespace quillon
