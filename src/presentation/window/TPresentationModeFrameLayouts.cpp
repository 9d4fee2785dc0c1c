#include "presentation/window/TPresentationModeFrameLayouts.h"

#include <QBoxLayout>
#include <QGridLayout>

#include "presentation/elements/TNorvanePresentationStyledPathIcon.h"
#include "presentation/frame/TPresentationMode_Frame.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {
namespace {

// Puts Page into the area's layout: one grid cell every page fills, the grid made on first use. A
// page that placed itself first may have given the area another layout; the pages there exclude
// each other, so a hidden one takes no room in it either.
void Fill(QWidget* Area, QWidget* Page) {
  if (auto* Grid = qobject_cast<QGridLayout*>(Area->layout())) {
    Grid->addWidget(Page, 0, 0);
  } else if (Area->layout() != nullptr) {
    Area->layout()->addWidget(Page);
  } else {
    auto* Grid = new QGridLayout(Area);
    Grid->setContentsMargins(0, 0, 0, 0);
    Grid->setSpacing(0);
    Grid->addWidget(Page, 0, 0);
  }
}

}  // namespace

TPresentationModeFrameLayouts::TPresentationModeFrameLayouts(TPresentationMode_Frame& Frame) : frame_(&Frame) {}

QWidget* TPresentationModeFrameLayouts::LayoutTop() const { return frame_ ? frame_->LayoutTop : nullptr; }
QWidget* TPresentationModeFrameLayouts::LayoutLeft() const { return frame_ ? frame_->LayoutLeft : nullptr; }
QWidget* TPresentationModeFrameLayouts::LayoutRight() const { return frame_ ? frame_->LayoutRight : nullptr; }
QWidget* TPresentationModeFrameLayouts::LayoutRightTools() const {
  return frame_ ? frame_->LayoutRightTools : nullptr;
}

void TPresentationModeFrameLayouts::PlaceInLeft(QWidget* Page, int Width) {
  if (!frame_) return;
  Fill(frame_->LayoutLeft, Page);
  frame_->SetLeftPartWidth(Width);
  frame_->LayoutLeft->show();
}

void TPresentationModeFrameLayouts::SetLeftWidth(int Width) {
  if (frame_) frame_->SetLeftPartWidth(Width);
}

void TPresentationModeFrameLayouts::PlaceInRight(QWidget* Page) {
  if (frame_) Fill(frame_->LayoutRight, Page);
}

void TPresentationModeFrameLayouts::PlaceInTop(QWidget* Icon) {
  if (!frame_) return;
  // The frame's own icons sit at the strip's right end; page tools go in at its left.
  if (auto* Row = qobject_cast<QBoxLayout*>(frame_->LayoutTop->layout())) {
    Row->insertWidget(topPlaced_++, Icon);
  } else {
    Icon->setParent(frame_->LayoutTop);
  }
}

void TPresentationModeFrameLayouts::PlaceInRightTools(QWidget* Tools) {
  if (!frame_) return;
  auto* Column = qobject_cast<QBoxLayout*>(frame_->LayoutRightTools->layout());
  if (Column == nullptr) {
    Column = new QVBoxLayout(frame_->LayoutRightTools);
    Column->setContentsMargins(0, 0, 0, 0);
  }
  Column->addWidget(Tools);
}

void TPresentationModeFrameLayouts::MarkSelectPageIcon(int Index) {
  if (Index < 0 || Index > 2) return;
  selectedPage_ = Index;
  if (frame_) frame_->MarkSelectPageIcon(static_cast<TPresentationModeFrame_Pages>(Index));
}

bool TPresentationModeFrameLayouts::HandleKeyDown(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) {
  return frame_ && frame_->HandleKeyDown(Key, KeyChar, Shift);
}

void TPresentationModeFrameLayouts::SetFullscreenAltMode(bool FullScreen) {
  if (frame_) frame_->FullScreenIcon()->SetAltMode(FullScreen);
}

void TPresentationModeFrameLayouts::UpdatePausePlayIcon(bool Animated) {
  if (frame_) frame_->UpdatePausePlayIcon(Animated);
}

}  // namespace quillon
