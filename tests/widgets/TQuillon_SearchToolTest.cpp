#include "widgets/TQuillon_SearchTool.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "widgets/support/MouseSteps.h"

namespace quillon {
namespace {

// Holds the arguments of one OnSearch call; the defaulted comparison lets whole calls and lists of
// calls be compared.
struct Call {
  QString text;
  bool contains;
  bool backwards;
  bool step;
  bool operator==(const Call&) const = default;
};

class SearchToolTest : public testing::Test {
 protected:
  SearchToolTest() {
    tool.resize(320, 40);
    tool.Init();
    tool.Init();  // a second call does nothing
    tool.show();
    edit = tool.findChild<QLineEdit*>(QStringLiteral("eSearchText"));
    // Plays an owner whose only entry is "apple": the text matches as a prefix, or anywhere inside
    // it in contains mode.
    tool.OnSearch = [this](const QString& text, bool contains, bool backwards, bool step) {
      calls.push_back({text, contains, backwards, step});
      return QStringLiteral("apple").startsWith(text) || (contains && QStringLiteral("apple").contains(text));
    };
  }
  void Type(const QString& text) { QTest::keyClicks(edit, text); }

  TQuillon_SearchTool tool;
  QLineEdit* edit;
  std::vector<Call> calls;
};

TEST_F(SearchToolTest, RedFrameWhileNothingMatches) {
  // "a" matches but "ax" does not, so the last recorded call is the second, backward try.
  Type(QStringLiteral("ax"));
  EXPECT_TRUE(tool.NotFoundShown());
  // Typing searches forward, then backward when nothing was found ahead.
  EXPECT_EQ(calls.back(), (Call{QStringLiteral("ax"), false, true, false}));
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_FALSE(tool.NotFoundShown());
  EXPECT_EQ(calls.back(), (Call{QStringLiteral("a"), false, false, false}));
}

TEST_F(SearchToolTest, ButtonsStepForwardAndBack) {
  Type(QStringLiteral("ap"));
  // Drops the searches made while typing, so only the two button steps remain.
  calls.clear();
  tool.iFindNextClick();
  tool.iFindPreviuosClick();
  EXPECT_EQ(calls, (std::vector<Call>{{QStringLiteral("ap"), false, false, true}, {QStringLiteral("ap"), false, true, true}}));
}

TEST_F(SearchToolTest, SwitchingToContainsSearchesAgain) {
  // "pl" is inside "apple" but does not start it, so it fails until contains mode is on.
  Type(QStringLiteral("pl"));
  EXPECT_TRUE(tool.NotFoundShown());
  QWidget* contains = tool.findChild<QWidget*>(QStringLiteral("iSearchAnywhere"));
  testing_support::ClickLeft(&tool, contains->geometry().center());
  EXPECT_TRUE(tool.ContainsMode());
  EXPECT_EQ(calls.back(), (Call{QStringLiteral("pl"), true, false, false}));
  EXPECT_FALSE(tool.NotFoundShown());
}

TEST_F(SearchToolTest, LeavingAnEmptyFieldTellsTheOwner) {
  int exits = 0;
  tool.OnExitEmpty = [&] { ++exits; };
  QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
  // Sent straight to the edit, so the test does not depend on the window really having the focus.
  QCoreApplication::sendEvent(edit, &focusOut);
  EXPECT_EQ(exits, 1);
  Type(QStringLiteral("a"));
  QCoreApplication::sendEvent(edit, &focusOut);
  EXPECT_EQ(exits, 1);
  tool.hide();
  edit->clear();
  QCoreApplication::sendEvent(edit, &focusOut);
  EXPECT_EQ(exits, 1);  // only while the tool is shown
}

TEST_F(SearchToolTest, WithoutOwnerNothingHappens) {
  // With no owner to ask there is no result, so the frame must stay off whatever is typed.
  tool.OnSearch = nullptr;
  Type(QStringLiteral("zz"));
  tool.iFindNextClick();
  EXPECT_FALSE(tool.NotFoundShown());
}

}  // namespace
}  // namespace quillon
