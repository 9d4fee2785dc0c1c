// The element kinds with real widgets: number parsing and limits, error frames, focus selection,
// drop-down checks and prefix selection, the track bar caption, sub-containers and information text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include <memory>

#include "core/FormatSettings.h"
#include "dialogs/framework/TNorvaneObjectDialogDropDownElement.h"
#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"
#include "dialogs/framework/TNorvaneObjectDialogStringEditElement.h"
#include "dialogs/framework/TNorvaneObjectDialogSubContainer.h"
#include "dialogs/framework/TNorvaneObjectDialogTrackBarElement.h"
#include "dialogs/support/DialogTestElements.h"

namespace quillon {
namespace {

using test::TFieldElement;
using test::TFieldRow;
using test::TJournal;

// One typed text under a given notation, with the verdict and the number expected from it.
struct TNumberCase {
  const char* Name;
  // Also decides about the limits: integer rows are checked against 1 to 10, rows for real numbers
  // have no limits.
  bool IntegerOnly;
  const char* DecimalSeparator;
  QString Text;
  bool Valid;
  // Compared in valid rows only; the 0 in the other rows is a filler.
  double Value;
};

class NumberEditTest : public ::testing::TestWithParam<TNumberCase> {
 protected:
  // The format settings are shared beyond one element, so a decimal comma left behind would change
  // how later tests read numbers.
  void TearDown() override { ResetFormatSettings(); }
};

TEST_P(NumberEditTest, AcceptsOnlyNumbersInTheUsersNotationWithinTheLimits) {
  // Starts from the defaults and changes the separator alone, so the rows differ in nothing else
  // of the notation.
  FormatSettings settings = DefaultFormatSettings();
  settings.decimalSeparator = GetParam().DecimalSeparator;
  SetFormatSettings(settings);
  TNorvaneObjectDialogNumberEditElement element(nullptr);
  element.IntegerOnly = GetParam().IntegerOnly;
  // Without limits for real numbers, -0.25 passes although MinValue is 1.
  element.UseLimits = GetParam().IntegerOnly;
  element.MinValue = 1;
  element.MaxValue = 10;
  element.Edit->setText(GetParam().Text);
  // Verify parses the text as well as judging it, so the value fields are read after this call.
  EXPECT_EQ(element.Verify(true), GetParam().Valid);
  EXPECT_EQ(element.ErrorFrame->IsErrorShown(), !GetParam().Valid);
  if (GetParam().Valid) {
    // The number lands in a field that depends on IntegerOnly, so the check has to pick the same
    // one.
    EXPECT_DOUBLE_EQ(GetParam().IntegerOnly ? element.IntValue : element.FloatValue, GetParam().Value);
  }
}

// Both limits belong to the range: 1 and 10 pass, 0 and 11 fail. "1.5" lies inside it but is no
// integer. The separator is strict both ways: under a decimal comma "2.5" is refused and not read
// as 2.5 or 25, and an empty text is no number in either mode.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberEditTest,
    ::testing::Values(TNumberCase{"IntegerLowerLimit", true, ".", "1", true, 1},
                      TNumberCase{"IntegerUpperLimit", true, ".", "10", true, 10},
                      TNumberCase{"IntegerBelowLimit", true, ".", "0", false, 0},
                      TNumberCase{"IntegerAboveLimit", true, ".", "11", false, 0},
                      TNumberCase{"IntegerWithFraction", true, ".", "1.5", false, 0},
                      TNumberCase{"IntegerEmpty", true, ".", "", false, 0},
                      TNumberCase{"RealDecimalComma", false, ",", "2,5", true, 2.5},
                      TNumberCase{"RealPointUnderDecimalComma", false, ",", "2.5", false, 0},
                      TNumberCase{"RealDecimalPoint", false, ".", "2.5", true, 2.5},
                      TNumberCase{"RealCommaUnderDecimalPoint", false, ".", "2,5", false, 0},
                      TNumberCase{"RealNegative", false, ".", "-0.25", true, -0.25},
                      TNumberCase{"RealEmpty", false, ".", "", false, 0},
                      TNumberCase{"RealWord", false, ".", "abc", false, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// The argument of Verify controls the display and not the verdict: the fresh element is empty, so
// both of the first calls return false.
TEST(StringEditTest, VerifyingWithoutIndicatingHidesAnEarlierErrorFrame) {
  TNorvaneObjectDialogStringEditElement element(nullptr);
  EXPECT_FALSE(element.Verify(true));
  EXPECT_TRUE(element.ErrorFrame->IsErrorShown());
  EXPECT_EQ(element.ErrorFrame->CurrentColor(), QColor(Qt::red));
  EXPECT_FALSE(element.Verify(false));
  // The call without indication does not just refrain from showing an error, it takes the earlier
  // one away.
  EXPECT_FALSE(element.ErrorFrame->IsErrorShown());
  element.Edit->setText(QStringLiteral("x"));
  EXPECT_TRUE(element.Verify(true));
  EXPECT_FALSE(element.ErrorFrame->IsErrorShown());
}

// The settings for one DoFocus call with the selection and focus they must lead to.
struct TFocusCase {
  const char* Name;
  bool FocusAndSelectAll;
  QString Text;
  // The generated part to look for in the text; an empty string means there is none.
  QString DefaultText;
  QString Selected;
  bool Focused;
};

class StringEditFocusTest : public ::testing::TestWithParam<TFocusCase> {};

TEST_P(StringEditFocusTest, DoFocusSelectsTheGeneratedSuffixOrEverything) {
  // The widgets below are children of this window, which deletes them when it leaves the scope.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* other = new QLineEdit(&window);
  auto* element = new TNorvaneObjectDialogStringEditElement(&window);
  layout->addWidget(other);
  layout->addWidget(element);
  window.show();
  // Qt gives a widget keyboard focus only inside the active window; without this line hasFocus
  // would stay false.
  QApplication::setActiveWindow(&window);
  // Parks the focus on another field, so that focus on the tested edit can come only from DoFocus.
  other->setFocus();
  element->Edit->setText(GetParam().Text);
  // Removes a selection that may be left from before; the case with FocusAndSelectAll off expects
  // none at the end.
  element->Edit->deselect();
  element->FocusAndSelectAll = GetParam().FocusAndSelectAll;
  element->SelectDefaultText = GetParam().DefaultText;
  element->DoFocus();
  EXPECT_EQ(element->Edit->hasFocus(), GetParam().Focused);
  EXPECT_EQ(element->Edit->selectedText(), GetParam().Selected);
}

// The selection runs from the first match to the end of the text. In "Design_NEW" that is index 6
// and gives "_NEW"; in "A_NEW_NEW" it is index 1 and gives "_NEW_NEW", longer than the searched
// text. With no match the whole text is selected.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringEditFocusTest,
    ::testing::Values(
        TFocusCase{"SuffixSelected", true, "Design_NEW", "_NEW", "_NEW", true},
        TFocusCase{"SuffixFromFirstOccurrence", true, "A_NEW_NEW", "_NEW", "_NEW_NEW", true},
        TFocusCase{"NoSuffixSelectsAll", true, "Design", "_NEW", "Design", true},
        TFocusCase{"NoDefaultSelectsAll", true, "Design", "", "Design", true},
        TFocusCase{"OffFocusesNothing", false, "Design_NEW", "_NEW", "", false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Walks one element through the states empty, unselected, disabled and selected; the frame carries
// over from one step to the next, so the order matters.
TEST(DropDownTest, OnlyAnEnabledListWithEntriesNeedsASelection) {
  TNorvaneObjectDialogDropDownElement element(nullptr);
  EXPECT_TRUE(element.Verify(true)) << "an empty list never blocks";
  element.ComboBox->addItems({QStringLiteral("Design"), QStringLiteral("Build")});
  // Adding entries to an empty combo box makes Qt select the first one, so the selection has to be
  // removed by hand.
  element.ComboBox->setCurrentIndex(-1);
  EXPECT_FALSE(element.Verify(true));
  EXPECT_TRUE(element.ErrorFrame->IsErrorShown());

  element.ComboBox->setEnabled(false);
  // The selection is still missing; disabling the list is enough to lift the demand for one.
  EXPECT_TRUE(element.Verify(true));
  EXPECT_TRUE(element.ErrorFrame->IsErrorShown()) << "a disabled list leaves the frame as it was";

  element.ComboBox->setEnabled(true);
  element.ComboBox->setCurrentIndex(1);
  EXPECT_TRUE(element.Verify(true));
  // A successful check of an enabled list clears the frame that the disabled state had left
  // standing.
  EXPECT_FALSE(element.ErrorFrame->IsErrorShown());
}

// A typed prefix with the result and the row that must be current afterwards.
struct TPrefixCase {
  const char* Name;
  QString Prefix;
  bool Found;
  int Selected;
};

class SelectStartsWidthTest : public ::testing::TestWithParam<TPrefixCase> {};

TEST_P(SelectStartsWidthTest, SelectsTheFirstEntryStartingWithThePrefixInAnyCase) {
  TNorvaneObjectDialogDropDownElement element(nullptr);
  // The order and the spelling matter: row 1 begins with blanks, row 3 is lower case, and rows 1
  // to 3 share the start "de".
  element.ComboBox->addItems({QStringLiteral("Testing"), QStringLiteral("  Design"), QStringLiteral("Development"),
                              QStringLiteral("design review")});
  // Starts on row 0, which no successful case expects, so a search that finds nothing can be seen
  // to keep it.
  element.ComboBox->setCurrentIndex(0);
  EXPECT_EQ(element.SelectStartsWidth(GetParam().Prefix), GetParam().Found);
  EXPECT_EQ(element.ComboBox->currentIndex(), GetParam().Selected);
}

// "des" finds row 1 despite its blanks and capital letter. "de" fits rows 1, 2 and 3 and takes the
// first. "design r" is longer than the "Design" of row 1 and so goes on to row 3.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, SelectStartsWidthTest,
    ::testing::Values(TPrefixCase{"LowerCaseAfterLeadingBlanks", "des", true, 1},
                      TPrefixCase{"LongerPrefixSkipsEarlierEntry", "design r", true, 3},
                      TPrefixCase{"SharedStartTakesFirst", "de", true, 1},
                      TPrefixCase{"NoMatchKeepsSelection", "ops", false, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// A value halfway between two integers goes to the even one: 50.5 becomes 50, where ordinary
// rounding would give 51, and 51.5 becomes 52.
TEST(TrackBarTest, CaptionShowsTheRoundedValueWithHalvesToEven) {
  struct TCase {
    double Value;
    const char* Caption;
  };
  for (const TCase& c : {TCase{50.4, "Risk 50 %"}, TCase{50.5, "Risk 50 %"}, TCase{50.6, "Risk 51 %"},
                         TCase{51.5, "Risk 52 %"}}) {
    EXPECT_EQ(TNorvaneObjectDialogTrackBarElement::CaptionFor(QStringLiteral("Risk "), c.Value, QStringLiteral(" %")),
              QString::fromLatin1(c.Caption))
        << c.Value;
  }
  TNorvaneObjectDialogTrackBarElement element(nullptr);
  // Setting the caption parts does not refresh the label; it keeps its creation text until the
  // slider moves.
  element.LabelText = QStringLiteral("Probability ");
  element.UnitString = QStringLiteral("%");
  EXPECT_EQ(element.TrackBar->value(), 50);
  EXPECT_EQ(element.TextLabel->text(), QStringLiteral("Dialog Label Element")) << "no caption update at creation";
  // Must differ from the current 50, because a slider sends valueChanged only for a new value, and
  // the caption follows that change.
  element.TrackBar->setValue(70);
  // The parts are joined as they stand: the blank comes from LabelText, and none appears before
  // the "%" because UnitString has none.
  EXPECT_EQ(element.TextLabel->text(), QStringLiteral("Probability 70%"));
}

// The two children write to one shared journal, which shows what the container called and in which
// order.
TEST(SubContainerTest, AnInvalidChildStopsVerificationAndNoChildIsApplied) {
  auto row = std::make_shared<TFieldRow>(TFieldRow{{"Min", ""}, {"Max", "5h"}});
  auto journal = std::make_shared<TJournal>();
  TNorvaneObjectDialogSubContainer group(nullptr);
  auto* first = new TFieldElement(nullptr, "Min", row, journal);
  auto* second = new TFieldElement(nullptr, "Max", row, journal);
  group.AddElement(first);
  group.AddElement(second);
  // Loads the row into the edits: "Min" is empty from the start, and clearing "Max" next makes
  // both children invalid.
  group.Restore();
  second->Edit->clear();

  EXPECT_FALSE(group.Verify(false));
  EXPECT_TRUE(first->ErrorFrame->IsErrorShown()) << "children always mark their own errors";
  // The second child is just as invalid, but verification stopped at the first and did not reach
  // it.
  EXPECT_FALSE(second->ErrorFrame->IsErrorShown());
  // Drops the lines of Restore and Verify, so the next check sees what Apply alone causes.
  journal->Lines.clear();
  group.Apply();
  // Apply verifies before it writes. "Min" fails, so "Max" is not even verified and no apply line
  // appears.
  EXPECT_EQ(journal->Lines, (std::vector<std::string>{"verify Min"}));

  // A command is offered to the children and succeeds when one of them takes it, even while its
  // content is invalid.
  EXPECT_TRUE(group.HandleCommand(QStringLiteral("Max")));
  EXPECT_FALSE(group.HandleCommand(QStringLiteral("Other")));
  TNorvaneObjectDialogSubContainer empty(nullptr);
  EXPECT_FALSE(empty.HandleCommand(QStringLiteral("Max")));
}

TEST(InfoTextTest, RestoreFitsTheHeightToATextChangedAfterCreation) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* info = new TNorvaneObjectDialogInfoTextElement(&window, QStringLiteral("One line."));
  // Created with one line, so a height fitted at this point would be too small for the text set
  // below.
  layout->addWidget(info);
  window.show();
  // 38 characters repeated 8 times give 304, enough to wrap over several lines.
  info->TextLabel->setText(QString(QStringLiteral("A much longer explanation that wraps. ")).repeated(8));
  info->Restore();
  // The new sizes take effect through pending layout events; measuring before they ran could still
  // see the old height.
  QApplication::processEvents();
  EXPECT_EQ(info->layout()->contentsMargins().top(), 10);
  // More than three line heights shows that the text really wrapped.
  EXPECT_GT(info->TextLabel->height(), 3 * info->TextLabel->fontMetrics().height());
  // Equal to the height that the text needs at its present width, so no line is cut off and no
  // space is left over.
  EXPECT_EQ(info->TextLabel->height(), info->TextLabel->heightForWidth(info->TextLabel->width()));
}

}  // namespace
}  // namespace quillon

#include <QPlainTextEdit>
#include <QSignalSpy>

#include "dialogs/framework/TNorvaneObjectDialogColorComboBox.h"
#include "dialogs/framework/TNorvaneObjectDialogColorElement.h"
#include "dialogs/framework/TNorvaneObjectDialogColorSelectElement.h"
#include "dialogs/framework/TNorvaneObjectDialogFlowElement.h"
#include "dialogs/framework/TNorvaneObjectDialogMDMemoElement.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"
#include "dialogs/framework/TNorvaneObjectImageElement.h"
#include "widgets/TMarkDownToolsFrame.h"

namespace quillon {
namespace {

// This element has a visible frame in its normal state as well, so an error changes the colour and
// clearing it must bring black back.
TEST(FlowElementTest, TheFrameIsBlackAndTurnsRedOnlyWhileAnErrorIsShown) {
  TNorvaneObjectDialogFlowElement flow(nullptr);
  EXPECT_EQ(flow.ErrorFrame->CurrentColor(), QColor(Qt::black));
  flow.SetShowError(true);
  EXPECT_EQ(flow.ErrorFrame->CurrentColor(), QColor(Qt::red));
  flow.SetShowError(false);
  EXPECT_EQ(flow.ErrorFrame->CurrentColor(), QColor(Qt::black));
  // Passes without content, and no setup is needed for it.
  EXPECT_TRUE(flow.Verify(true));
}

TEST(ColorSelectTest, TheSwatchTakesTheChosenColour) {
  TNorvaneObjectDialogColorSelectElement element(nullptr);
  // The colours are written as alpha, red, green and blue: 0xFF2E7D32 is opaque with 2E, 7D and
  // 32, the parts compared below.
  element.AddColor(0xFF2E7D32u, QStringLiteral("Green"));
  element.AddColor(0xFFC62828u, QStringLiteral("Red"));
  // The second entry goes first, so both checks follow a real change of the selection.
  element.ComboBox->setCurrentIndex(1);
  EXPECT_EQ(element.SelectedColor(), QColor(0xC6, 0x28, 0x28));
  element.ComboBox->setCurrentIndex(0);
  EXPECT_EQ(element.SelectedColor(), QColor(0x2E, 0x7D, 0x32));
}

TEST(ColorElementTest, ShowsAnyColourAndReadsItBackUnchanged) {
  TNorvaneObjectDialogColorElement element(nullptr);
  EXPECT_EQ(element.TextLabel->text(), QStringLiteral("Color Edit"));
  EXPECT_EQ(element.ColorBox->width(), NorvaneObjectDialogStyle().DialogEditWidth);
  EXPECT_FALSE(element.ColorBox->Color().isValid());
  EXPECT_TRUE(element.Verify(true)) << "always valid, even with nothing chosen";
  // Counts the signals from here on, so changes made during construction stay out of the total.
  QSignalSpy changed(element.ColorBox, &TNorvaneObjectDialogColorComboBox::ColorChanged);
  // The length of the built-in list is taken as the base; the table below counts additions against
  // it.
  const int named = element.ColorBox->count();
  ASSERT_GT(named, 100);

  struct TCase {
    const char* Name;
    QRgb Color;
    const char* Entry;
    // The total of entries added since the start, not those added by this step.
    int Added;
  };
  // The rows depend on their order: the third repeats the second and must add nothing. The last
  // has the red, green and blue of the first but alpha 0, so it may not select "red" and needs an
  // entry of its own.
  for (const TCase& c : {TCase{"a named colour selects its entry", 0xFFFF0000u, "red", 0},
                         TCase{"an unnamed colour gets an entry", 0x80123456u, "#80123456", 1},
                         TCase{"setting it again reuses that entry", 0x80123456u, "#80123456", 1},
                         TCase{"transparency is part of the colour", 0x00FF0000u, "#00FF0000", 2}}) {
    SCOPED_TRACE(c.Name);
    // fromRgba keeps the alpha part; constructing a QColor directly from the number would make it
    // opaque.
    element.ColorBox->SetColor(QColor::fromRgba(c.Color));
    EXPECT_EQ(element.ColorBox->Color().rgba(), c.Color);
    EXPECT_EQ(element.ColorBox->currentText(), QString::fromLatin1(c.Entry));
    EXPECT_EQ(element.ColorBox->count(), named + c.Added);
  }
  // Four calls, of which the third repeats the second, leave three signals.
  EXPECT_EQ(changed.count(), 3) << "setting the same colour again is no change";
  // An invalid colour takes the choice away again, back to the state after creation.
  element.ColorBox->SetColor(QColor());
  EXPECT_FALSE(element.ColorBox->Color().isValid());
  EXPECT_TRUE(element.Verify(true));
}

TEST(DropDownTest, AnEntryTooLongForTheListEndsInAnEllipsisAndIsTheTooltip) {
  TNorvaneObjectDialogDropDownElement element(nullptr);
  // Showing the element gives the list its real width, against which the text is shortened.
  element.show();
  element.ComboBox->addItem(QStringLiteral("Short"));
  element.ComboBox->addItem(QStringLiteral("An entry far too long for a drop-down of this width"));
  EXPECT_EQ(element.ComboBox->ElideMode(), Qt::ElideRight);
  element.ComboBox->setCurrentIndex(1);
  const QString shown = element.ComboBox->DisplayedText();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("An entry"))) << shown.toStdString();
  // The ellipsis is the single character U+2026, not three dots.
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  // The full text stays available: currentText is not shortened, only what is displayed.
  EXPECT_EQ(element.ComboBox->toolTip(), element.ComboBox->currentText());
  element.ComboBox->setCurrentIndex(0);
  EXPECT_EQ(element.ComboBox->DisplayedText(), QStringLiteral("Short"));
  // A text that fits needs no tooltip, so the one from the longer entry has to be removed.
  EXPECT_TRUE(element.ComboBox->toolTip().isEmpty());
}

// The constructor itself throws, so a wrong resource path shows up when the dialog is built and
// not as an empty picture later.
TEST(ImageElementTest, AMissingPictureIsReportedToTheCreator) {
  EXPECT_THROW(TNorvaneObjectImageElement(nullptr, QStringLiteral(":/dialogs/NoSuchPicture.png")),
               std::runtime_error);
}

TEST(MemoKindsTest, WarningsAreReadOnlyAndMarkdownFollowsTheLoadedText) {
  TNorvaneObjectDialogWarningsElement warnings(nullptr);
  EXPECT_TRUE(warnings.Memo->isReadOnly());
  // Without wrapping, one warning stays on one line however long it is.
  EXPECT_EQ(warnings.Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(warnings.TextLabel->text(), QStringLiteral("Warnings:"));

  TNorvaneObjectDialogMDMemoElement description(nullptr);
  description.TextLabel->setText(QStringLiteral("Description"));
  description.show();
  // The text is in place before Restore, since the view is built from what the memo holds.
  description.Memo->setPlainText(QStringLiteral("# Plan\n- [ ] order paint"));
  description.Restore();
  // Restore alone does not switch to the rendered view, even for a text with markdown in it.
  EXPECT_FALSE(description.markDownTools->IsViewing());
  description.ShowMarkdownFirst(false);
  EXPECT_FALSE(description.markDownTools->IsViewing());
  // The switch needs an explicit true; the call with false just before leaves the editor showing.
  description.ShowMarkdownFirst(true);
  EXPECT_TRUE(description.markDownTools->IsViewing());
}

}  // namespace
}  // namespace quillon

#include <QScrollArea>

#include "dialogs/framework/TNorvaneObjectDialogHtmlInfoElement.h"

namespace quillon {
namespace {

TEST(HtmlInfoTest, RendersTheTextIntoAFixedHeightBox) {
  TNorvaneObjectDialogHtmlInfoElement info(nullptr, QStringLiteral("<h1>Moving a project</h1><p>All dates shift.</p>"),
                                           150);
  // The height is the constructor's last argument and does not depend on the length of the text.
  EXPECT_EQ(info.InfoText->height(), 150);
  QStringList texts;
  // The rendered text may be spread over several labels, so they are joined before the search and
  // the test does not depend on how it is divided.
  for (QLabel* label : info.Contents()->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("All dates shift."))) << texts.join('|').toStdString();
}

}  // namespace
}  // namespace quillon
