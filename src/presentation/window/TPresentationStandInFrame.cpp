/*
 * Builds the tool frame as nested Qt layouts over the background, then takes in the widgets that
 * pages hand to it. The constructor makes every area up front, so the placing calls only add to
 * ready layouts; the left column and the tool column stay hidden until something is placed in
 * them. Full screen acts on the host window, which has to be set first, and text scaling on the
 * style; both are held weakly and skipped when null.
 */
#include "presentation/window/TPresentationStandInFrame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {
namespace {

QToolButton* ToolButton(QWidget* Parent, const QString& Name, const QString& Text, const QString& Hint) {
  auto* Button = new QToolButton(Parent);
  Button->setObjectName(Name);
  Button->setText(Text);
  Button->setToolTip(Hint);
  Button->setAccessibleName(Hint);
  Button->setCheckable(true);
  Button->setAutoRaise(true);
  // Without a focus policy a click leaves the keyboard focus where it was, on the page.
  Button->setFocusPolicy(Qt::NoFocus);
  Button->setFixedSize(32, 32);
  return Button;
}

QGridLayout* FillingGrid(QWidget* Area) {
  auto* Grid = new QGridLayout(Area);
  Grid->setContentsMargins(0, 0, 0, 0);
  Grid->setSpacing(0);
  return Grid;
}

}  // namespace

TPresentationStandInFrame::TPresentationStandInFrame(TNorvaneShaderBackground* Background,
                                                     TNorvanePresentationStyle* Style, int PageButtons)
    : QWidget(Background), style_(Style) {
  setObjectName(QStringLiteral("PresentationMode_Frame"));
  setAttribute(Qt::WA_TranslucentBackground);
  auto* Column = new QVBoxLayout(this);
  Column->setContentsMargins(8, 4, 8, 8);
  Column->setSpacing(4);

  top_ = new QWidget(this);
  top_->setObjectName(QStringLiteral("LayoutTop"));
  top_->setFixedHeight(32);
  auto* TopRow = new QHBoxLayout(top_);
  TopRow->setContentsMargins(0, 0, 0, 0);
  TopRow->setSpacing(4);
  const std::array<std::pair<const char*, const char*>, 3> Pages{{
      {"PageSelectIconPrioList", "Show Milestone Priority List"},
      {"PageSelectIconPrjReport", "Show Project Report List"},
      {"PageSelectIconTeamOverview", "Show Team Availability Overview"},
  }};
  for (int i = 0; i < 3; ++i) {
    // PageButtons is a bit mask: 5 (binary 101) makes the first and third buttons and leaves the
    // middle entry null.
    if ((PageButtons & (1 << i)) == 0) continue;
    pageButtons_[static_cast<size_t>(i)] = ToolButton(top_, QString::fromLatin1(Pages[static_cast<size_t>(i)].first),
                                                      QString::number(i + 1),
                                                      QString::fromLatin1(Pages[static_cast<size_t>(i)].second));
    TopRow->addWidget(pageButtons_[static_cast<size_t>(i)]);
  }
  // Page tools get a row of their own before the stretch, so they follow the page buttons in the
  // order placed while the full-screen tool stays at the right end.
  topTools_ = new QHBoxLayout();
  topTools_->setSpacing(4);
  TopRow->addLayout(topTools_);
  TopRow->addStretch(1);
  fullscreen_ = ToolButton(top_, QStringLiteral("FullscreenToolIcon"), QStringLiteral("[ ]"),
                           QStringLiteral("Toggle full screen [F11]"));
  connect(fullscreen_, &QToolButton::clicked, this, [this] { ToggleFullScreen(); });
  TopRow->addWidget(fullscreen_);
  Column->addWidget(top_);

  auto* Body = new QHBoxLayout();
  Body->setSpacing(8);
  left_ = new QWidget(this);
  left_->setObjectName(QStringLiteral("LayoutLeft"));
  leftGrid_ = FillingGrid(left_);
  left_->hide();
  right_ = new QWidget(this);
  right_->setObjectName(QStringLiteral("LayoutRight"));
  rightGrid_ = FillingGrid(right_);
  rightTools_ = new QWidget(this);
  rightTools_->setObjectName(QStringLiteral("LayoutRightTools"));
  rightToolsColumn_ = new QVBoxLayout(rightTools_);
  rightToolsColumn_->setContentsMargins(0, 0, 0, 0);
  rightTools_->setFixedWidth(32);
  rightTools_->hide();
  Body->addWidget(left_);
  // Only the right area has a stretch factor, so it takes the width that the fixed-width columns
  // beside it leave over.
  Body->addWidget(right_, 1);
  Body->addWidget(rightTools_);
  Column->addLayout(Body, 1);

  // The background must not have a layout yet: Qt does not install a second one on the same
  // widget, and the frame would then not fill it.
  auto* Fill = new QVBoxLayout(Background);
  Fill->setContentsMargins(0, 0, 0, 0);
  Fill->addWidget(this);
}

// Pages placed here share one grid cell and overlap, and the column keeps the width given by the
// latest call.
void TPresentationStandInFrame::PlaceInLeft(QWidget* Page, int Width) {
  leftGrid_->addWidget(Page, 0, 0);
  left_->setFixedWidth(Width);
  left_->show();
}

void TPresentationStandInFrame::PlaceInRight(QWidget* Page) { rightGrid_->addWidget(Page, 0, 0); }

void TPresentationStandInFrame::PlaceInTop(QWidget* Icon) { topTools_->addWidget(Icon); }

void TPresentationStandInFrame::PlaceInRightTools(QWidget* Tools) {
  rightToolsColumn_->addWidget(Tools);
  rightTools_->show();
}

// An index outside 0 to 2 unchecks every button but is still stored; buttons left out of the set
// are null and skipped.
void TPresentationStandInFrame::MarkSelectPageIcon(int Index) {
  selectedPage_ = Index;
  for (int i = 0; i < 3; ++i)
    if (auto* Button = pageButtons_[static_cast<size_t>(i)]) Button->setChecked(i == Index);
}

bool TPresentationStandInFrame::HandleKeyDown(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) {
  // Character and key code are both tested, because with Ctrl held the event's text may not be a
  // plain plus or minus. Without a style these keys fall through and are reported as not handled.
  if (Shift.testFlag(Qt::ControlModifier) && style_) {
    if (KeyChar == QLatin1Char('+') || Key == Qt::Key_Plus) {
      style_->IncDecTextScale(TNorvaneTextScaleAction::IncAStep);
      return true;
    }
    if (KeyChar == QLatin1Char('-') || Key == Qt::Key_Minus) {
      style_->IncDecTextScale(TNorvaneTextScaleAction::DecAStep);
      return true;
    }
    if (Key == Qt::Key_Home) {
      style_->IncDecTextScale(TNorvaneTextScaleAction::ResetScale);
      return true;
    }
  }
  if (Key == Qt::Key_F5 || Key == Qt::Key_F11) {
    ToggleFullScreen();
    return true;
  }
  return false;
}

void TPresentationStandInFrame::SetFullscreenAltMode(bool FullScreen) { fullscreen_->setChecked(FullScreen); }

void TPresentationStandInFrame::UpdatePausePlayIcon(bool) {}

void TPresentationStandInFrame::ToggleFullScreen() {
  if (!host_) return;
  if (host_->isFullScreen())
    host_->showNormal();
  else
    host_->showFullScreen();
  // The state is read back from the host: a click has already flipped the checkable button and a
  // key press has not, and this brings both to the window's real mode.
  SetFullscreenAltMode(host_->isFullScreen());
}

}  // namespace quillon
