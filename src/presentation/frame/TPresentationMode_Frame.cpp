/*
 * Builds the strips and the two-part main area, then routes clicks, wheel turns and keys into one
 * shared set of private actions. Text size, pause/play, full screen and help do nothing when the
 * object or handler they act on is missing. The width wanted for the left part is stored apart
 * from the width it gets, so each resize fits it again from the original wish. The pause/play
 * glyph follows the background's state, and the settings panel is made at its first opening and
 * reused after that.
 */
#include "presentation/frame/TPresentationMode_Frame.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

#include "core/usersettings/TNorvaneLocalConfig.h"
#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/elements/TNorvanePresentationStyledPathIcon.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/frame/TPresentationModeFrame_ExtendedRateLimitedSplitterLogic.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "widgets/NorvaneIcons.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

namespace quillon {
namespace {

// Both strips have 4-pixel margins on their long sides, which leaves 32 - 4 - 4 = 24 pixels for an
// icon.
constexpr int kStripSize = 32;
constexpr int kLeftPartWidth = 600;
constexpr int kSplitterWidth = 16;

// Turns "Gear" into ":/presentation/icons/Gear.svg"; a resource that cannot be opened gives an
// empty array, with no error reported.
QByteArray ReadFrameIcon(const char* Name) {
  QFile File(QStringLiteral(":/presentation/icons/%1.svg").arg(QLatin1String(Name)));
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

QWidget* MakeArea(QWidget* Owner, const char* Name) {
  auto* Area = new QWidget(Owner);
  Area->setObjectName(QLatin1String(Name));
  return Area;
}

}  // namespace

// The order of construction matters: the areas come first because the icons and the splitter take
// them as arguments, and the splitter exists before the event filter on LayoutMain, since
// FitLeftPart reads its MinWidth.
TPresentationMode_Frame::TPresentationMode_Frame(QWidget* Owner, TNorvanePresentationStyle* Engine,
                                                 TNorvanePresentationStyleRegistry& Registry,
                                                 TNorvaneShaderBackground* Background,
                                                 TPresentationModeFrame_PageSet PageSet, TNorvaneLocalConfig* Settings)
    : QWidget(Owner), Engine_(Engine), Registry_(Registry), Background_(Background), Settings_(Settings) {
  setObjectName(QStringLiteral("PresentationModeFrame"));
  setFocusPolicy(Qt::StrongFocus);
  // Qt holds back the resize event of a widget that is not yet visible until it is shown, so
  // resizeEvent first runs when the areas and the splitter exist.
  resize(1200, 800);

  LayoutLeftTools = MakeArea(this, "LayoutLeftTools");
  LayoutLeftTools->setFixedWidth(kStripSize);
  LayoutTop = MakeArea(this, "LayoutTop");
  LayoutTop->setFixedHeight(kStripSize);
  LayoutMain = MakeArea(this, "LayoutMain");
  LayoutLeft = MakeArea(LayoutMain, "LayoutLeft");
  LayoutLeft->setFixedWidth(kLeftPartWidth);
  SplitterLayout = MakeArea(LayoutMain, "SplitterLayout");
  SplitterLayout->setFixedWidth(kSplitterWidth);
  LayoutRight = MakeArea(LayoutMain, "LayoutRight");
  LayoutRightTools = MakeArea(LayoutMain, "LayoutRightTools");
  LayoutRightTools->setFixedWidth(kStripSize);

  auto* Outer = new QHBoxLayout(this);
  Outer->setContentsMargins(0, 0, 0, 0);
  Outer->setSpacing(0);
  Outer->addWidget(LayoutLeftTools);
  auto* Column = new QVBoxLayout;
  Column->setSpacing(0);
  Column->addWidget(LayoutTop);
  Column->addWidget(LayoutMain, 1);
  Outer->addLayout(Column, 1);
  auto* Main = new QHBoxLayout(LayoutMain);
  Main->setContentsMargins(0, 0, 0, 16);
  Main->setSpacing(0);
  Main->addWidget(LayoutLeft);
  Main->addWidget(SplitterLayout);
  // The one stretching item of the row: the other three have fixed widths, so the right part takes
  // up every change of the window's width.
  Main->addWidget(LayoutRight, 1);
  Main->addWidget(LayoutRightTools);

  // Top strip, read from right to left: full screen, pause/play, larger, reset, smaller, settings.
  FullScreen_ = new TNorvanePresentationStyledPathIcon(LayoutTop, SetFullScreenIcon, Engine);
  FullScreen_->SetAltPathIcon(SetExitFullScreenIcon);
  PausePlay_ = new TNorvanePresentationStyledPathIcon(LayoutTop, SetPauseIcon, Engine);
  // The alternative glyph stands for "not running"; UpdatePausePlayIcon relies on this pairing
  // when it passes !Running.
  PausePlay_->SetAltPathIcon(SetPlayIcon);
  TextLarger_ = new TNorvanePresentationStyledPathIcon(LayoutTop, SetPlusIcon, Engine);
  TextReset_ = new TNorvanePresentationStyledPathIcon(LayoutTop, SetTextIcon, Engine);
  TextSmaller_ = new TNorvanePresentationStyledPathIcon(LayoutTop, SetMinusIcon, Engine);
  SettingsIcon_ = new TNorvanePresentationStyledSvgIcon(LayoutTop, ReadFrameIcon("Gear"), Engine);
  const std::pair<QWidget*, const char*> TopIcons[] = {
      {FullScreen_, "Full screen"}, {PausePlay_, "Pause or play the background"}, {TextLarger_, "Larger text"},
      {TextReset_, "Reset text size"}, {TextSmaller_, "Smaller text"}, {SettingsIcon_, "Presentation View Settings"}};
  auto* Top = new QHBoxLayout(LayoutTop);
  Top->setContentsMargins(0, 4, 4, 4);
  Top->setSpacing(4);
  Top->addStretch(1);
  // The table is written from the right edge inwards, so it is walked backwards: the settings icon
  // is added first after the stretch and full screen last.
  for (auto It = std::rbegin(TopIcons); It != std::rend(TopIcons); ++It) {
    It->first->setAccessibleName(QLatin1String(It->second));
    Top->addWidget(It->first);
  }
  FullScreen_->setObjectName(QStringLiteral("FullScreenIcon"));
  PausePlay_->setObjectName(QStringLiteral("PausePlayIcon"));
  TextLarger_->setObjectName(QStringLiteral("TextLargerIcon"));
  TextReset_->setObjectName(QStringLiteral("TextResetIcon"));
  TextSmaller_->setObjectName(QStringLiteral("TextSmallerIcon"));
  SettingsIcon_->setObjectName(QStringLiteral("SettingsIcon"));
  for (auto* Icon : {FullScreen_, PausePlay_, TextLarger_, TextReset_, TextSmaller_}) {
    Icon->SetStyleClass(QStringLiteral("ToolIcon"));
  }
  // Set apart from the loop above because this icon is of another class, and the loop's braced
  // list needs one common pointer type.
  SettingsIcon_->SetStyleClass(QStringLiteral("ToolIcon"));

  connect(TextLarger_, &TNorvanePresentationStyledPathIcon::clicked, this, [this] { TextSizeStep(kTextLargerStep); });
  connect(TextReset_, &TNorvanePresentationStyledPathIcon::clicked, this, [this] { TextSizeStep(kTextResetStep); });
  connect(TextSmaller_, &TNorvanePresentationStyledPathIcon::clicked, this, [this] { TextSizeStep(kTextSmallerStep); });
  // Lets eventFilter see wheel turns over the reset icon, which change the text size in both
  // directions.
  TextReset_->installEventFilter(this);
  connect(PausePlay_, &TNorvanePresentationStyledPathIcon::clicked, this, &TPresentationMode_Frame::PausePlayClicked);
  connect(FullScreen_, &TNorvanePresentationStyledPathIcon::clicked, this, &TPresentationMode_Frame::FullScreenClicked);
  connect(SettingsIcon_, &TNorvanePresentationStyledSvgIcon::clicked, this, &TPresentationMode_Frame::SettingsClicked);

  // Left strip: the offered pages from the top, help at the bottom.
  auto* Left = new QVBoxLayout(LayoutLeftTools);
  Left->setContentsMargins(4, 42, 4, 22);
  Left->setSpacing(8);
  // The order must match TPresentationModeFrame_Pages, because the index is cast to a page for the
  // bit test and also picks the slot in PageIcons_. A new page needs an entry at the same position
  // here and a larger size in both arrays.
  const std::array<std::pair<const char*, const char*>, 3> Pages = {{
      {"PrioList", "Show Milestone Priority List"},
      {"ReportList", "Show Project Report List"},
      {"TeamOverview", "Show Team Availability Overview"},
  }};
  for (std::size_t I = 0; I < Pages.size(); ++I) {
    // With PageSet 5 (bits 1 and 4) the entries 0 and 2 get icons and PageIcons_[1] stays null,
    // which PageIcon returns as it is and MarkSelectPageIcon skips.
    if (!(PageSet & PageBit(static_cast<TPresentationModeFrame_Pages>(I)))) continue;
    auto* Icon = new TNorvanePresentationStyledSvgIcon(LayoutLeftTools, ReadFrameIcon(Pages[I].first), Engine);
    Icon->setObjectName(QStringLiteral("PageIcon") + QLatin1String(Pages[I].first));
    Icon->setToolTip(QLatin1String(Pages[I].second));
    Icon->setAccessibleName(QLatin1String(Pages[I].second));
    Icon->SetStyleClass(QStringLiteral("ToolIcon"));
    Left->addWidget(Icon);
    PageIcons_[I] = Icon;
  }
  Left->addStretch(1);
  Help_ = new TNorvanePresentationStyledSvgIcon(LayoutLeftTools, ReadFrameIcon("Help"), Engine);
  Help_->setObjectName(QStringLiteral("HelpIcon"));
  Help_->setToolTip(QStringLiteral("Open help page in browser"));
  Help_->setAccessibleName(QStringLiteral("Open help page in browser"));
  Help_->SetStyleClass(QStringLiteral("ToolIcon"));
  Left->addWidget(Help_);
  connect(Help_, &TNorvanePresentationStyledSvgIcon::clicked, this, &TPresentationMode_Frame::HelpIconClicked);

  Splitter_ = new TPresentationModeFrame_ExtendedRateLimitedSplitterLogic(this);
  // Also the lower bound FitLeftPart uses, so dragging and resizing share one least width.
  Splitter_->MinWidth = 200;
  Splitter_->MinRemaining = 310;
  Splitter_->SetRateLimit(12);
  Splitter_->SetShaderBackgroundToBlock(Background);
  Splitter_->AssignEngine(SplitterLayout, LayoutLeft, LayoutMain);
  LeftPartWanted_ = kLeftPartWidth;
  // LeftPartRoom measures LayoutMain, so its own resizes must lead to a new fit too, not just
  // those of the frame.
  LayoutMain->installEventFilter(this);
  // The dragged width becomes the new wish; otherwise the next resize would put the part back to
  // the width wanted before the drag.
  connect(Splitter_, &TRateLimitedSplitterLogic::DragEnded, this, [this](int Width) { LeftPartWanted_ = Width; });

  if (Background_) {
    // The background may already be stopped or showing an image when the frame is made, so glyph
    // and clickability are taken from it at once.
    UpdatePausePlayIcon(Background_->IsAnimationRunning());
    // A background that stopped itself shows the play glyph, inert over the still image.
    connect(Background_, &TNorvaneShaderBackground::StoppedBySlowFrame, this, [this] { UpdatePausePlayIcon(false); });
  }
}

TPresentationMode_Frame::~TPresentationMode_Frame() = default;

TNorvanePresentationStyledSvgIcon* TPresentationMode_Frame::PageIcon(TPresentationModeFrame_Pages Page) const {
  return PageIcons_[static_cast<std::size_t>(Page)];
}

// Marking a page that has no icon still deselects all the others.
void TPresentationMode_Frame::MarkSelectPageIcon(TPresentationModeFrame_Pages Page) {
  for (std::size_t I = 0; I < PageIcons_.size(); ++I) {
    if (PageIcons_[I]) PageIcons_[I]->MarkSelected(I == static_cast<std::size_t>(Page));
  }
}

// The Control combinations come first, and one that matches none of them goes on to the plain keys
// below. The result is true once a key is recognised, even if its action finds nothing to act on,
// such as F1 without a help handler.
bool TPresentationMode_Frame::HandleKeyDown(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) {
  if (Shift & Qt::ControlModifier) {
    const bool Keypad = Shift & Qt::KeypadModifier;
    // The character test takes "+" wherever the keyboard layout puts it; the keypad test goes by
    // key code and so needs no text in the event.
    if (KeyChar == u'+' || (Keypad && Key == Qt::Key_Plus)) {
      TextSizeStep(kTextLargerStep);
      return true;
    }
    if (KeyChar == u'-' || (Keypad && Key == Qt::Key_Minus)) {
      TextSizeStep(kTextSmallerStep);
      return true;
    }
    if (Key == Qt::Key_Home) {
      TextSizeStep(kTextResetStep);
      return true;
    }
  }
  // Modifiers are not looked at from here on, so Control+P opens the settings just as P does.
  if (Key == Qt::Key_P || KeyChar == u'p' || KeyChar == u'P') {
    SettingsClicked();
    return true;
  }
  switch (Key) {
    case Qt::Key_F1:
      HelpClicked();
      return true;
    case Qt::Key_F5:
    case Qt::Key_F11:
      FullScreenClicked();
      return true;
    // All three media keys toggle: the play key stops an animation that is running.
    case Qt::Key_MediaTogglePlayPause:
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
      PausePlayClicked();
      return true;
    default:
      return false;
  }
}

void TPresentationMode_Frame::keyPressEvent(QKeyEvent* Event) {
  const QString Text = Event->text();
  // Function keys and the like carry no text and are passed with a null character, which matches
  // none of the character tests.
  if (HandleKeyDown(Event->key(), Text.isEmpty() ? QChar() : Text.front(), Event->modifiers())) {
    Event->accept();
    return;
  }
  QWidget::keyPressEvent(Event);
}

bool TPresentationMode_Frame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == TextReset_ && Event->type() == QEvent::Wheel) {
    // One wheel notch of 120 enlarges the text and one of -120 reduces it. Returning true
    // afterwards keeps the event from the icon itself.
    TextSizeStep(static_cast<QWheelEvent*>(Event)->angleDelta().y() < 1 ? kTextSmallerStep : kTextLargerStep);
    return true;
  }
  // The resize is only observed; the event goes on to LayoutMain as usual.
  if (Watched == LayoutMain && Event->type() == QEvent::Resize) FitLeftPart();
  return QWidget::eventFilter(Watched, Event);
}

void TPresentationMode_Frame::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FrameResized();
  PlaceSettingsPanel();
}

void TPresentationMode_Frame::FrameResized() { FitLeftPart(); }

// Stores the wish unclipped, even if there is no room for it now, so the part grows back to it
// when the window widens.
void TPresentationMode_Frame::SetLeftPartWidth(int Width) {
  LeftPartWanted_ = Width;
  FitLeftPart();
}

// In a frame 1200 wide the main area has 1200 - 32 = 1168, which leaves 1168 - 16 - 32 - 200 = 920
// for the left part. The result can be negative in a very narrow main area; FitLeftPart raises it
// to the least width.
int TPresentationMode_Frame::LeftPartRoom() const {
  return LayoutMain->width() - SplitterLayout->width() - LayoutRightTools->width() - kRightPartLeast;
}

// With 600 wanted, a main area of 1168 gives 600, one of 700 gives its room of 452, and one of
// 400, with room for 152, gives the least width of 200.
void TPresentationMode_Frame::FitLeftPart() {
  // Before the first layout the main area has no width of its own: the part takes its least width
  // until the resize that follows.
  const int Width = std::max(Splitter_->MinWidth, std::min(LeftPartWanted_, LeftPartRoom()));
  // One window resize can call this twice, from resizeEvent and from the filter on LayoutMain; the
  // comparison keeps the second call from touching the layout again.
  if (LayoutLeft->minimumWidth() != Width || LayoutLeft->maximumWidth() != Width) LayoutLeft->setFixedWidth(Width);
}

void TPresentationMode_Frame::UpdatePausePlayIcon(bool Running) {
  PausePlay_->SetAltMode(!Running);
  // While an image is shown, mouse events pass through the icon, so it cannot be clicked. The
  // attribute is set anew on each call, so the icon becomes clickable again once the shader is
  // back.
  PausePlay_->setAttribute(Qt::WA_TransparentForMouseEvents, Background_ && Background_->IsShowingImage());
}

void TPresentationMode_Frame::SelectStyleClosedHandler() {
  // The slow-frame connection made with the frame stays; the panel changes only the animation.
  if (Background_) UpdatePausePlayIcon(Background_->IsAnimationRunning());
}

// Only the side of 1 on which Step lies counts, not its size: 1 / 0.9 (about 1.11) enlarges by one
// engine step, 0.9 reduces by one, and 0 or 1 resets.
void TPresentationMode_Frame::TextSizeStep(float Step) {
  if (!Engine_) return;
  // Holds back painting while the engine applies the new scale; switching updates on again makes
  // Qt repaint the frame once.
  setUpdatesEnabled(false);
  if (Step > 1) {
    Engine_->IncDecTextScale(TNorvaneTextScaleAction::IncAStep);
  } else if (Step == 1 || Step <= 0) {
    Engine_->IncDecTextScale(TNorvaneTextScaleAction::ResetScale);
  } else {
    Engine_->IncDecTextScale(TNorvaneTextScaleAction::DecAStep);
  }
  setUpdatesEnabled(true);
}

void TPresentationMode_Frame::PausePlayClicked() {
  // The image test is needed here as well, because the media keys arrive without passing through
  // the icon's mouse handling.
  if (!Background_ || Background_->IsShowingImage()) return;
  if (Background_->IsAnimationRunning()) {
    Background_->StopAnimation();
  } else {
    Background_->RestartAnimation();
  }
  // The state is asked for again instead of assumed, so the glyph and the stored setting show what
  // the background really did.
  UpdatePausePlayIcon(Background_->IsAnimationRunning());
  if (Settings_) {
    Settings_->PresentationViewAnimated = Background_->IsAnimationRunning();
    Settings_->PresentationViewProgress = Background_->AnimationProgress();
    Settings_->Save();
  }
}

void TPresentationMode_Frame::FullScreenClicked() {
  if (!HostForm_) return;
  const bool Full = !HostForm_->isFullScreen();
  HostForm_->setWindowState(Full ? Qt::WindowFullScreen : Qt::WindowNoState);
  ZephraSymbolHighlight().Clear();
  // Read back from the window, so the glyph follows the state it reports and not the one
  // requested.
  FullScreen_->SetAltMode(HostForm_->windowState().testFlag(Qt::WindowFullScreen));
}

// The panel is built once, on first use. A picture chooser must therefore be set before the first
// opening; one set later does not reach the existing panel.
void TPresentationMode_Frame::SettingsClicked() {
  if (!Selector_) {
    Selector_ = new TNorvanePresentationStyleSelector(this, Engine_, Registry_, Background_, Settings_);
    if (PictureChooser_) Selector_->SetPictureChooser(PictureChooser_);
    connect(Selector_, &TNorvanePresentationStyleSelector::OnClose, this,
            &TPresentationMode_Frame::SelectStyleClosedHandler, Qt::UniqueConnection);
  }
  // Placed before it is shown, so it does not appear at an old position first; raise() then puts
  // it above its sibling widgets.
  PlaceSettingsPanel();
  Selector_->show();
  Selector_->raise();
}

// Lines up the right edges of panel and icon: with the icon at x 1000 and 24 wide, a panel 400
// wide goes to x 624 and both end at 1024. resizeEvent calls this whether or not the panel exists,
// hence the null test.
void TPresentationMode_Frame::PlaceSettingsPanel() {
  if (!Selector_) return;
  const QPoint Icon = SettingsIcon_->mapTo(this, QPoint(0, 0));
  Selector_->move(Icon.x() + SettingsIcon_->width() - Selector_->width(), Icon.y());
}

void TPresentationMode_Frame::HelpClicked() {
  // Calling an empty std::function throws std::bad_function_call, so an unset handler has to be
  // tested for.
  if (HelpHandler_) HelpHandler_();
}

void TPresentationMode_Frame::HelpIconClicked() {
  if (HelpIconHandler_)
    HelpIconHandler_();
  else
    HelpClicked();
}

}  // namespace quillon
