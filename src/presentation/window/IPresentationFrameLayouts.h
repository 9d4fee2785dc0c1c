#pragma once

// What the pages and the window's controller need of the window's tool frame: the four areas the
// pages place themselves in, the page buttons' mark, the frame's own keys and its two tool looks.
// TPresentationModeFrameLayouts offers these over the presentation frame. Main thread only.

#include <QChar>
#include <QWidget>

namespace quillon {

class IPresentationFrameLayouts {
 public:
  virtual ~IPresentationFrameLayouts() = default;

  // The top bar (tool icons of the pages), the left column, the right column (pages that overlap
  // each other there) and the tool column beside the right column. Children added to an area with
  // the Place operations fill it; an area's own children may also be placed freely.
  virtual QWidget* LayoutTop() const = 0;
  virtual QWidget* LayoutLeft() const = 0;
  virtual QWidget* LayoutRight() const = 0;
  virtual QWidget* LayoutRightTools() const = 0;

  // Makes Page a child of the left column, filling it; the column becomes Width wide (SetLeftWidth).
  virtual void PlaceInLeft(QWidget* Page, int Width) = 0;
  // The width the left column's page wants. The column takes it as far as the window leaves the
  // right column its least width, and what is left otherwise: the window keeps its size.
  virtual void SetLeftWidth(int Width) = 0;
  // Makes Page a child of the right column, filling it.
  virtual void PlaceInRight(QWidget* Page) = 0;
  // Appends a tool icon to the top bar (after the frame's own).
  virtual void PlaceInTop(QWidget* Icon) = 0;
  // Appends a tool column to the right tools.
  virtual void PlaceInRightTools(QWidget* Tools) = 0;

  // Marks page button Index (0 priority list, 1 project reports, 2 team overview) as selected.
  virtual void MarkSelectPageIcon(int Index) = 0;
  // The frame's own keys (text size, style selector, help, full screen, play/pause); true when the
  // key was used. Key is a Qt::Key.
  virtual bool HandleKeyDown(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) = 0;
  // The full-screen tool's alternate look (shown while the window is in full-screen mode).
  virtual void SetFullscreenAltMode(bool FullScreen) = 0;
  // The play/pause tool's look: pause while the background moves, play while it stands.
  virtual void UpdatePausePlayIcon(bool Animated) = 0;
};

}  // namespace quillon
