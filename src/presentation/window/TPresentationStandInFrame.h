#pragma once

// The presentation window's tool frame as the pages need it, standing in until the frame with its
// style selector, help and text-size tools is joined to the window: a top bar with the page buttons
// and the full-screen tool, a left column, a right column and a tool column beside it. It lies on
// the background and fills it. Main thread only.

#include <QPointer>
#include <QWidget>

#include <array>

#include "presentation/window/IPresentationFrameLayouts.h"

class QGridLayout;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace quillon {

class TNorvanePresentationStyle;
class TNorvaneShaderBackground;

class TPresentationStandInFrame final : public QWidget, public IPresentationFrameLayouts {
  Q_OBJECT

 public:
  // Page buttons by bit: 1 priority list, 2 project reports, 4 team overview (7: all three).
  TPresentationStandInFrame(TNorvaneShaderBackground* Background, TNorvanePresentationStyle* Style, int PageButtons);

  // The window whose full-screen mode the frame toggles.
  void SetHostForm(QWidget* Host) { host_ = Host; }

  QWidget* LayoutTop() const override { return top_; }
  QWidget* LayoutLeft() const override { return left_; }
  QWidget* LayoutRight() const override { return right_; }
  QWidget* LayoutRightTools() const override { return rightTools_; }
  void PlaceInLeft(QWidget* Page, int Width) override;
  void PlaceInRight(QWidget* Page) override;
  void PlaceInTop(QWidget* Icon) override;
  void PlaceInRightTools(QWidget* Tools) override;
  void MarkSelectPageIcon(int Index) override;
  bool HandleKeyDown(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) override;
  void SetFullscreenAltMode(bool FullScreen) override;
  void UpdatePausePlayIcon(bool Animated) override;

  // The page buttons (null when not in the set) and the full-screen tool.
  QToolButton* PageSelectIconPrioList() const { return pageButtons_[0]; }
  QToolButton* PageSelectIconPrjReport() const { return pageButtons_[1]; }
  QToolButton* PageSelectIconTeamOverview() const { return pageButtons_[2]; }
  QToolButton* FullscreenToolIcon() const { return fullscreen_; }
  int SelectedPageIcon() const { return selectedPage_; }

 private:
  void ToggleFullScreen();

  QPointer<QWidget> host_;
  QPointer<TNorvanePresentationStyle> style_;
  QWidget* top_ = nullptr;
  QHBoxLayout* topTools_ = nullptr;
  QWidget* left_ = nullptr;
  QGridLayout* leftGrid_ = nullptr;
  QWidget* right_ = nullptr;
  QGridLayout* rightGrid_ = nullptr;
  QWidget* rightTools_ = nullptr;
  QVBoxLayout* rightToolsColumn_ = nullptr;
  std::array<QToolButton*, 3> pageButtons_{};
  QToolButton* fullscreen_ = nullptr;
  int selectedPage_ = -1;
};

}  // namespace quillon
