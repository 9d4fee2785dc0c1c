#pragma once

// The small tool bar in the top-left corner of the planning board: a round plus button that slides
// open a translucent bar of tool icons when hovered and that a click pins open until the next click.
// The frame only reports which icon was chosen (IconClickCallback); the canvas carries it out.
//
// States: closed (bar width 0; only the plus button takes the mouse, the rest of the frame lets it
// through to the board), shown by hovering (closes when the mouse leaves the frame) and pinned
// (stays open until the plus button is clicked again; the plus sign then shows as a minus sign).
// The frame's mouse area is its mask: the plus button alone while closed, the whole frame while
// the bar is open, opening or pinned.
//
// Main thread only. Owned by the canvas (QObject parent); owns its icons and the width animation.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QVariantAnimation;

namespace quillon {

class TZephraIconButton;

enum class TNorvaneZephronMenuIcon : uint8_t {
  NZMI_None = 0,
  NZMI_DarkModeToggle = 1,
  NZMI_StyleToggle = 2,
  NZMI_Snap = 3,
  NZMI_Center = 4,
  NZMI_ZoomIn = 5,
  NZMI_ZoomOut = 6,
  NZMI_ZoomReset = 7,
};
using enum TNorvaneZephronMenuIcon;

// The round plus button: its picture with the plus (or, pinned, minus) lines drawn over it.
class TNorvaneZephraPlusButton;
// The bar behind the icons; its width is animated.
class TNorvaneZephraToolBar;

class TNorvaneZephraPlusMenuFrame final : public QWidget {
  Q_OBJECT

 public:
  // The bar's width when open, and the frame's width (the canvas sizes its host to it).
  static constexpr int kOpenWidth = 378;
  static constexpr int kFrameWidth = 430;
  static constexpr int kFrameHeight = 40;

  explicit TNorvaneZephraPlusMenuFrame(QWidget* Owner);

  // Called with the chosen icon; unset: clicks and wheel turns do nothing.
  std::function<void(TNorvaneZephronMenuIcon)> IconClickCallback;

  // --- Handlers (the widgets' events call them; tests may call them directly) ---
  void svgPlusButtonMouseEnter();
  void svgPlusButtonMouseUp();
  // Closes unless pinned or the mouse (global position) is still inside the frame.
  void FrameMouseLeave();
  void FrameMouseLeaveAt(QPoint GlobalPos);
  // Sender: one of the icons; anything else reports NZMI_None.
  void ToolIconClick(QObject* Sender);
  // The wheel over a zoom icon: above 0 zooms in, 0 or below out, whichever icon it is over.
  void svgZoomInMouseWheel(int Delta);
  void aniWidthFinish();

  // --- State ---
  bool StateExpanded() const { return stateExpanded_; }
  bool StateShown() const { return stateShown_; }
  // Whether the whole frame takes mouse hits (else only the plus button does).
  bool TakesMouseHits() const { return takesMouseHits_; }
  bool PlusLineVisible() const { return !stateExpanded_; }
  int ToolBarWidth() const;
  QVariantAnimation* AniWidth() const { return aniWidth_; }
  // The icon reporting Icon (the visible style toggle for NZMI_StyleToggle), or nullptr.
  TZephraIconButton* IconFor(TNorvaneZephronMenuIcon Icon) const;
  QWidget* PlusButton() const;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  void Open();
  void Close();
  void StartWidthAnimation();
  void SetTakesMouseHits(bool Value);
  TZephraIconButton* AddIcon(const QString& Name, int X, int Width, const QString& Hint, TNorvaneZephronMenuIcon Icon);

  TNorvaneZephraPlusButton* svgPlusButton_ = nullptr;
  TNorvaneZephraToolBar* rToolBarBG_ = nullptr;
  QVariantAnimation* aniWidth_ = nullptr;
  std::vector<std::pair<TZephraIconButton*, TNorvaneZephronMenuIcon>> icons_;
  bool stateExpanded_ = false;
  bool stateShown_ = false;
  bool takesMouseHits_ = true;
};

}  // namespace quillon
