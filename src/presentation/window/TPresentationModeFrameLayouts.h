#pragma once

// The presentation frame as the pages and the window's controller place themselves in it: the
// frame's top strip, left and right parts and right tool column, each given a filling layout on
// first use, its page icons' mark, its keys and its two tool looks. Holds the frame weakly: once the
// frame is gone every call does nothing (placing returns with the page unplaced). Main thread only.

#include <QPointer>

#include "presentation/frame/TPresentationMode_Frame.h"
#include "presentation/window/IPresentationFrameLayouts.h"

namespace quillon {

class TPresentationModeFrameLayouts final : public IPresentationFrameLayouts {
 public:
  explicit TPresentationModeFrameLayouts(TPresentationMode_Frame& Frame);

  QWidget* LayoutTop() const override;
  QWidget* LayoutLeft() const override;
  QWidget* LayoutRight() const override;
  QWidget* LayoutRightTools() const override;
  void PlaceInLeft(QWidget* Page, int Width) override;
  void SetLeftWidth(int Width) override;
  void PlaceInRight(QWidget* Page) override;
  void PlaceInTop(QWidget* Icon) override;
  void PlaceInRightTools(QWidget* Tools) override;
  void MarkSelectPageIcon(int Index) override;
  bool HandleKeyDown(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) override;
  void SetFullscreenAltMode(bool FullScreen) override;
  void UpdatePausePlayIcon(bool Animated) override;

  TPresentationMode_Frame* Frame() const { return frame_; }
  // The page icon marked last (-1 before any).
  int SelectedPageIcon() const { return selectedPage_; }

 private:
  QPointer<TPresentationMode_Frame> frame_;
  int selectedPage_ = -1;
  int topPlaced_ = 0;
};

}  // namespace quillon
