/*
 * Drives the markdown tool bar together with a real memo and its formatted view. Most tests set
 * text and caret in the memo, then call a tool, press a key or click in the view, and compare the
 * memo's text afterwards, because the memo holds the only copy of the markdown. A shared fixture
 * builds the window, binds the frame to the memo and answers its questions from a flag, so no
 * dialog appears. Links are followed through handlers registered with QDesktopServices, which
 * record the URL and open nothing.
 */
#include "widgets/TMarkDownToolsFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "widgets/FlatMarkDownView.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {
namespace {

// Receives the URLs that QDesktopServices would open.
class UrlCatcher final : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> Opened;
 public slots:
  // QDesktopServices calls this by the name "Open" through the meta-object system, so it must stay
  // a slot taking one QUrl. That is also why the class has Q_OBJECT and the moc file is included
  // at the end.
  void Open(const QUrl& url) { Opened << url; }
};

// The host window owns the frame and the memo, so the raw pointers below need no delete. BindMemo
// comes after both exist and the window is shown, which gives the widgets real geometry and
// visibility for the tests that ask for them.
class MarkDownToolsFrameTest : public testing::Test {
 protected:
  MarkDownToolsFrameTest() {
    auto* layout = new QVBoxLayout(&host);
    frame = new TMarkDownToolsFrame(&host);
    memo = new QPlainTextEdit(&host);
    layout->addWidget(frame);
    layout->addWidget(memo);
    host.resize(500, 300);
    host.show();
    frame->BindMemo(memo);
    // Takes the place of the question to the user: it notes the text and returns the answer member
    // at the time of the call, so a test can change its reply midway.
    frame->AskQuestion = [this](const QString& q) {
      questions << q;
      return answer;
    };
  }

  // Sets the text and puts the caret at `caret` (and selects `length` characters).
  void Edit(const QString& text, int caret, int length = 0) {
    // textCursor() returns a copy, so the change takes effect only with setTextCursor. The anchor
    // stays at `caret` and the position moves to the end of the selection; with length 0 both are
    // equal and nothing is selected.
    memo->setPlainText(text);
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(caret);
    cursor.setPosition(caret + length, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
  }
  // Calls the tool by its button's object name without a mouse event, so whether the button is
  // enabled plays no part.
  void Click(const char* button) { frame->ApplyTool(QLatin1String(button)); }
  // Returns null when no icon has that object name.
  TNorvanePathIcon* Button(const char* name) { return frame->findChild<TNorvanePathIcon*>(QLatin1String(name)); }
  int Caret() { return memo->textCursor().position(); }

  QWidget host;
  TMarkDownToolsFrame* frame;
  QPlainTextEdit* memo;
  QStringList questions;
  bool answer = true;
};

// Positions count characters of the plain text, with a line break as one. caretAfter is the start
// of the selection, which is the caret itself when selectionAfter is 0.
struct ToolCase {
  const char* name;
  const char* text;
  int caret;
  int selection;
  const char* button;
  const char* result;
  int caretAfter;
  int selectionAfter;
};

// Adds a parameter to the common fixture, so each row gets a fresh window and memo.
class MarkDownToolTest : public MarkDownToolsFrameTest, public testing::WithParamInterface<ToolCase> {};

TEST_P(MarkDownToolTest, EditsTheMarkers) {
  const ToolCase& c = GetParam();
  Edit(QString::fromUtf8(c.text), c.caret, c.selection);
  Click(c.button);
  EXPECT_EQ(memo->toPlainText(), QString::fromUtf8(c.result));
  EXPECT_EQ(memo->textCursor().selectionStart(), c.caretAfter);
  EXPECT_EQ(memo->textCursor().selectionEnd() - memo->textCursor().selectionStart(), c.selectionAfter);
}

// The caret moves with the text around it: "# " in front of "Title" takes it from 2 to 4, and
// replacing "## " by "# " from 5 to 4. BoldAroundSelection keeps "word" selected, now from 4.
// After NamedLinkAroundWord the caret is at 10, between the empty parentheses, ready for the
// address. A tool used inside its own marker removes it, and inside another one replaces it:
// `*it*` becomes `**it**`.
INSTANTIATE_TEST_SUITE_P(
    Tools, MarkDownToolTest,
    testing::Values(ToolCase{"H1AddsMarker", "Title", 2, 0, "svgH1", "# Title", 4, 0},
                    ToolCase{"H1OnH1Removes", "# Title", 4, 0, "svgH1", "Title", 2, 0},
                    ToolCase{"H1OnH2Replaces", "## Title", 5, 0, "svgH1", "# Title", 4, 0},
                    ToolCase{"H3OnSecondLine", "a\nb", 2, 0, "svgH3", "a\n### b", 6, 0},
                    ToolCase{"BoldWithoutSelection", "ab", 1, 0, "svgBold", "a****b", 3, 0},
                    ToolCase{"BoldAroundSelection", "a word b", 2, 4, "svgBold", "a **word** b", 4, 4},
                    ToolCase{"BoldStopsAtLineBreak", "ab\ncd", 0, 4, "svgBold", "**a**b\ncd", 2, 1},
                    ToolCase{"BoldInItalicReplaces", "x *it* y", 3, 0, "svgBold", "x **it** y", 4, 0},
                    ToolCase{"BoldInBoldRemoves", "x **b** y", 4, 0, "svgBold", "x b y", 2, 0},
                    ToolCase{"LinkMarkers", "see site", 4, 4, "svgLink", "see <site>", 5, 4},
                    ToolCase{"CodeInLinkReplaces", "<abc>", 2, 0, "svgCode", "`abc`", 2, 0},
                    ToolCase{"NamedLinkAroundWord", "go home now", 3, 4, "svgNamedLink", "go [home]() now", 10, 0},
                    ToolCase{"NamedLinkRemoved", "[Doc](x.org)", 2, 0, "svgNamedLink", "Doc x.org", 0, 0},
                    ToolCase{"ToDoInserted", "task", 0, 0, "svgToDo", "[ ] task", 4, 0},
                    ToolCase{"HeadingInEmptyMemo", "", 0, 0, "svgH2", "## ", 3, 0},
                    ToolCase{"ToDoRemoved", "[x] task", 1, 0, "svgToDo", "task", 0, 0}),
    [](const testing::TestParamInfo<ToolCase>& info) { return info.param.name; });

TEST_F(MarkDownToolsFrameTest, ButtonsFollowTheElementUnderTheCaret) {
  Edit(QStringLiteral("# Heading\ntext"), 3);
  // Edit only moves the caret; the key release is what a user's arrow key would send, and the
  // button states are read after it.
  QTest::keyRelease(memo, Qt::Key_Right);
  for (const char* name : {"svgBold", "svgItalic", "svgLink", "svgNamedLink", "svgToDo", "svgCode"})
    EXPECT_FALSE(Button(name)->isEnabled()) << name;
  for (const char* name : {"svgH1", "svgH2", "svgH3"}) EXPECT_TRUE(Button(name)->isEnabled()) << name;
  // The heading level under the caret is marked by its stroke colour, an opaque dark red.
  EXPECT_EQ(Button("svgH1")->StrokeColor(), QColor::fromRgba(0xFF800000));

  // The first line with its break takes 10 characters, so position 11 is just inside the brackets
  // of the to-do marker. There the to-do tool stays on, to remove the marker, and the heading tool
  // goes off.
  Edit(QStringLiteral("# Heading\n[ ] task"), 11);
  QTest::keyRelease(memo, Qt::Key_Right);
  EXPECT_TRUE(Button("svgToDo")->isEnabled());
  EXPECT_FALSE(Button("svgH1")->isEnabled());

  memo->setReadOnly(true);
  Edit(QStringLiteral("plain"), 1);
  QTest::keyRelease(memo, Qt::Key_Right);
  EXPECT_FALSE(Button("svgH1")->isEnabled());
}

TEST_F(MarkDownToolsFrameTest, ControlShortcuts) {
  Edit(QStringLiteral("word"), 0, 4);
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("**word**"));
  // Ctrl+H steps through the levels: none, 1, 2, 3 and back to none. Each press starts from the
  // result of the one before, so the order of these four is part of the test.
  Edit(QStringLiteral("Title"), 1);
  QTest::keyClick(memo, Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("# Title"));
  QTest::keyClick(memo, Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("## Title"));
  QTest::keyClick(memo, Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("### Title"));
  QTest::keyClick(memo, Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("Title"));
  QTest::keyClick(memo, Qt::Key_M, Qt::ControlModifier);
  EXPECT_TRUE(frame->IsViewing());
}

TEST_F(MarkDownToolsFrameTest, FocusShowsTheToolsAndTellsTheOwner) {
  int entered = 0, exited = 0, changes = 0;
  // Being declared after the counters, it is destroyed before them. The lambdas hold references to
  // the counters, and its end cuts the connections first.
  QObject listener;  // ends the connections with the counters
  QObject::connect(frame, &TMarkDownToolsFrame::entered, &listener, [&] { ++entered; });
  QObject::connect(frame, &TMarkDownToolsFrame::exited, &listener, [&] { ++exited; });
  QObject::connect(frame, &TMarkDownToolsFrame::changing, &listener, [&](QObject*) { ++changes; });
  auto* tools = frame->findChild<QWidget*>(QStringLiteral("EditIconsLayout"));
  // The tools are faded by an opacity effect and not hidden, so the test reads the effect. The
  // cast gives null if another effect or none is set, which the ASSERT catches.
  auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(tools->graphicsEffect());
  ASSERT_NE(opacity, nullptr);
  EXPECT_EQ(opacity->opacity(), 0);  // the memo has no focus yet

  // The focus events are sent by hand, so the test does not need the window system to make this
  // window active.
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(memo, &in);
  EXPECT_EQ(entered, 1);
  // The fade runs on the event loop, which qWaitFor keeps going. 30 seconds is only the upper
  // limit; the wait ends as soon as the opacity is exactly 1.
  ASSERT_TRUE(QTest::qWaitFor([&] { return opacity->opacity() == 1; }, 30000));
  memo->insertPlainText(QStringLiteral("x"));
  Click("svgBold");
  EXPECT_EQ(changes, 3);  // the typed text, and the tool's own edit and action
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(memo, &out);
  EXPECT_EQ(exited, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return opacity->opacity() == 0; }, 30000));

  // A second title must replace the text of the label made by the first one, not add another
  // label.
  frame->SetTitle(QStringLiteral("Notes"));
  frame->SetTitle(QStringLiteral("To-do"));
  ASSERT_EQ(frame->findChildren<QLabel*>(QStringLiteral("lTitle")).size(), 1);
  EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("lTitle"))->text(), QStringLiteral("To-do"));
}

TEST_F(MarkDownToolsFrameTest, ViewAndEditModes) {
  Edit(QStringLiteral("# Head\n**b**"), 0);
  frame->svgViewClick();
  EXPECT_TRUE(frame->IsViewing());
  // The view takes the memo's exact place, so switching modes does not move anything else in the
  // window.
  EXPECT_EQ(frame->View()->geometry(), memo->geometry());
  EXPECT_GT(frame->GetFormattedHeight(), 0);
  EXPECT_TRUE(Button("svgEdit")->isVisible());
  frame->svgEditClick();
  EXPECT_FALSE(frame->IsViewing());

  // The frame was back in edit mode just before. Forbidding edits must lead to the view, and
  // svgEditClick must not lead out of it again.
  frame->SetNoEdit(true);
  // A read-only view offers no pencil, and a call cannot edit either.
  EXPECT_FALSE(Button("svgEdit")->isVisible());
  frame->svgEditClick();
  EXPECT_TRUE(frame->IsViewing());
}

// ordinal numbers the to-do markers of the whole text from 0, not those of one line.
struct ToDoClickCase {
  const char* name;
  const char* text;
  int ordinal;
  Qt::KeyboardModifiers modifiers;
  const char* result;
};

class ToDoClickTest : public MarkDownToolsFrameTest, public testing::WithParamInterface<ToDoClickCase> {};

// Clicks the to-do word with the given ordinal in the formatted view, as the user would.
TEST_P(ToDoClickTest, CyclesTheMarkerInTheMemo) {
  const ToDoClickCase& c = GetParam();
  memo->setPlainText(QString::fromUtf8(c.text));
  frame->svgViewClick();
  FlatMarkDownView* view = frame->View();
  QTextCursor cursor(view->document());
  // The view gives each to-do word an anchor with its ordinal, which is how a click finds its
  // marker in the memo.
  QString anchor = QStringLiteral("md:todo:%1").arg(c.ordinal);
  bool found = false;
  while (!cursor.atEnd()) {
    // charFormat() describes the character before the cursor, so the loop has to step first and
    // test afterwards. It stops just behind the first character of the wanted word.
    cursor.movePosition(QTextCursor::NextCharacter);
    if (cursor.charFormat().anchorHref() == anchor) {
      found = true;
      break;
    }
  }
  ASSERT_TRUE(found);
  // The cursor's rectangle is at the right edge of the character found, so two pixels to the left
  // is on the character itself. cursorRect uses viewport coordinates, and the viewport is also the
  // widget that gets the click.
  const QPoint at = view->cursorRect(cursor).center() - QPoint(2, 0);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, c.modifiers, at);
  EXPECT_EQ(memo->toPlainText(), QString::fromUtf8(c.result));
}

// A plain click switches between blank and X. Control takes the next state and wraps from "/" to
// blank, while Shift takes the previous one and stops at blank. In ThirdAfterEscapes the escaped
// \[ and \* are not counted: the markers are "[ ]" with 0, "[p]" with 1 and the last "[ ]" with 2,
// so only the third line changes.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ToDoClickTest,
    testing::Values(ToDoClickCase{"BlankBecomesX", "[ ] a", 0, Qt::NoModifier, "[X] a"},
                    ToDoClickCase{"CheckedBecomesBlank", "[X] a", 0, Qt::NoModifier, "[ ] a"},
                    ToDoClickCase{"ControlWrapsToBlank", "[/] a", 0, Qt::ControlModifier, "[ ] a"},
                    ToDoClickCase{"ControlNext", "[ ] a", 0, Qt::ControlModifier, "[>] a"},
                    ToDoClickCase{"ShiftStaysOnBlank", "[ ] a", 0, Qt::ShiftModifier, "[ ] a"},
                    ToDoClickCase{"ShiftPrevious", "[x] a", 0, Qt::ShiftModifier, "[s] a"},
                    ToDoClickCase{"ThirdAfterEscapes", "\\[ \\* [ ]\n[p] \\#\n[ ] c", 2, Qt::NoModifier,
                                  "\\[ \\* [ ]\n[p] \\#\n[X] c"}),
    [](const testing::TestParamInfo<ToDoClickCase>& info) { return info.param.name; });

// The link keeps its anchor, so only editing is taken away, not following links. The direct OnToDo
// call makes sure that the memo stays unchanged even if a click on a marker got through.
TEST_F(MarkDownToolsFrameTest, ReadOnlyMarkersAreNotClickable) {
  memo->setReadOnly(true);
  memo->setPlainText(QStringLiteral("[ ] a <https://x.org>"));
  frame->UpdateMarkDown();
  const QString html = frame->View()->toHtml();
  EXPECT_FALSE(html.contains(QStringLiteral("md:todo:")));
  EXPECT_TRUE(html.contains(QStringLiteral("md:link:")));
  frame->GetHandler().OnToDo(u" ", 0);
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("[ ] a <https://x.org>"));
}

// Markers and texts alternate, so the even entries are the markers. "[ ]" and "[x]" turn into a
// symbol with a blank on each side, while "[?]" has no symbol and keeps its text.
TEST_F(MarkDownToolsFrameTest, ToDoMarkersShowAsGlyphs) {
  memo->setPlainText(QStringLiteral("[ ] a [x] b [?] c"));
  const QStringList words = frame->View()->Words();
  ASSERT_EQ(words.size(), 6);
  EXPECT_EQ(words[0], QString::fromUtf16(u" \U0001F532 "));
  EXPECT_EQ(words[2], QString::fromUtf16(u" \u2705 "));
  EXPECT_EQ(words[4], QStringLiteral(" [?]"));
  // The first part of the name, 1f532, is the code point of the symbol expected in words[0].
  EXPECT_TRUE(frame->View()->toHtml().contains(QStringLiteral("todo-glyph:1f532-ff8f6e9a")));
}

TEST_F(MarkDownToolsFrameTest, WordsTakeTheStyleOfTheirKind) {
  memo->setPlainText(QStringLiteral("plain **bold** *it* `code`"));
  QTextDocument* document = frame->View()->document();
  // find() returns a cursor with the word selected, or a null cursor if the word is missing, which
  // is checked because its format would say nothing. charFormat() then gives the format of the
  // word's last character.
  const auto formatOf = [&](const QString& word) {
    QTextCursor cursor = document->find(word);
    EXPECT_FALSE(cursor.isNull()) << word.toStdString();
    return cursor.charFormat();
  };
  EXPECT_EQ(formatOf(QStringLiteral("bold")).fontWeight(), 700);
  EXPECT_TRUE(formatOf(QStringLiteral("it")).fontItalic());
  EXPECT_FALSE(formatOf(QStringLiteral("plain")).fontItalic());
  const QFontMetrics code(formatOf(QStringLiteral("code")).font());
  // Equal widths for a narrow and a wide letter show a fixed-pitch font, whatever family the
  // system provides.
  EXPECT_EQ(code.horizontalAdvance(QLatin1Char('i')), code.horizontalAdvance(QLatin1Char('M')));
}

TEST_F(MarkDownToolsFrameTest, LinksAskBeforeOpeningAndOtherwiseCopy) {
  UrlCatcher catcher;
  // From here on openUrl for these schemes calls the catcher, and no browser or other program
  // starts.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
  const TFlatMarkDownHandler& handler = frame->GetHandler();

  handler.OnLink(u"https://example.org/a");
  EXPECT_EQ(questions, QStringList{QStringLiteral("Do you want to open \"https://example.org/a\" ?")});
  EXPECT_EQ(catcher.Opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/a"))});

  // Declining does not lose the link: it goes to the clipboard, and the count of opened URLs stays
  // at 1.
  answer = false;
  handler.OnLink(u"https://example.org/b");
  EXPECT_EQ(catcher.Opened.size(), 1);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://example.org/b"));

  questions.clear();
  answer = true;
  // Without a scheme there is nothing to open, so the text is copied at once and no question is
  // asked.
  handler.OnLink(u"www.example.org");
  EXPECT_TRUE(questions.isEmpty());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("www.example.org"));

  // Programs and desktop entries are never started from a link.
  QTemporaryDir dir;
  const QString program = dir.filePath(QStringLiteral("run.sh"));
  const QString entry = dir.filePath(QStringLiteral("app.desktop"));
  const QString document = dir.filePath(QStringLiteral("notes.txt"));
  for (const QString& path : {program, entry, document}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // The execute permission makes run.sh a program. app.desktop gets none and must be refused all
  // the same.
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The folder is refused as well. All three are copied to the clipboard although the answer is
  // yes.
  for (const QString& path : {program, entry, dir.path()}) {
    const QString url = QUrl::fromLocalFile(path).toString();
    handler.OnLink(url.toStdU16String());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), url);
  }
  // Still only the first https link. The text file then opens and makes it 2, which shows that
  // file links as such are allowed.
  EXPECT_EQ(catcher.Opened.size(), 1);
  handler.OnLink(QUrl::fromLocalFile(document).toString().toStdU16String());
  EXPECT_EQ(catcher.Opened.size(), 2);
  // The handlers apply to the whole process and the catcher is a local object, so they are removed
  // before it goes out of scope.
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

}  // namespace
}  // namespace quillon

#include "TMarkDownToolsFrameTest.moc"
