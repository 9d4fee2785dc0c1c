#pragma once

// The home calendar overlay: a click on a calendar row's date circle grows a "flower" over the
// whole main window. The day circle moves to a display point, five petals open around it (reserved
// time, other leave, vacation, short day, working from home) and a white day card opens to its left
// with the month, the day, the weekday and week, a holiday name, the working-from-home note and the
// person's leave and reserved entries for that day. A petal adds or edits an entry of its kind in
// the limited work-schedule dialog, or toggles working from home; a note on the card edits its
// entry; a click elsewhere or Escape closes the overlay.
//
// One overlay for the whole program, made by InitHomeCalendarOverlay over the main window's overlay
// layer (so its coordinates are window coordinates) and never freed before its host.
//
// Rights: the overlay decides itself whether the user may edit the person's schedule (a service
// login, the person, an administrator); without that right the petals carry no labels and every
// action does nothing, whoever called it.
//
// The card shows at most ten notes; more entries end in a "+ n more" marker instead of being lost
// off the card.
//
// Reloads (the reload rule, TNorvaneDataRegistry.h): the overlay holds the day's entries while it
// shows; when the registry replaces its rows it lets go of them and closes, without writing a note
// being typed (which it says, as the edit dialogs do).
//
// Threads: main thread only. The refresh after a change is queued and runs only while the overlay
// lives.

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "model/registry/TNorvaneRowsReplacedNotice.h"

class QLabel;
class QLineEdit;
class QSvgRenderer;
class QVariantAnimation;

namespace quillon {

class INorvaneModelStore;
class INorvanePTNode;
class INorvaneScheduleRuleItem;

using THomeCalendarPetalProcedure = std::function<void(int32_t RuleType)>;

// The point the flower moves to: at least 150 from the top and bottom and, leaving room for the
// card at its left, at least 650 from the left and 150 from the right edge. Moved tells whether the
// point changed.
QPointF HomeCalendarOverlay_Clamp(QPointF Point, QSizeF Size, bool& Moved);
// The day card's height for Items notes and a working-from-home note (or none).
double HomeCalendarOverlay_CardHeight(size_t Items, bool WorkFromHomeNote);
// The rule type of petal 1 to 5 (15, 14, 12, 16, 20); 0 outside.
int32_t HomeCalendarOverlay_PetalType(int Petal);

class THomeCalendarOverlay final : public QWidget {
 public:
  static constexpr int kNotePool = 10;

  THomeCalendarOverlay(QWidget* Host, std::shared_ptr<INorvaneModelStore> DR);

  void Show(int32_t PersonId, uint32_t DayColour, bool WorkFromHome, THomeCalendarPetalProcedure UpdateOnChange,
            TDateTime Date, QPointF WindowPoint);
  void ApplyRuleType(int32_t RuleType, int32_t PersonId, TDateTime Date);
  void HideOverlay();
  void SetAfterChangeCallback(std::function<void()> Callback) { afterChangeCallback_ = std::move(Callback); }
  void AfterChangeUpdate();
  // Ends the opening animation at once (tests, and a second click).
  void FinishAnimation();

  // --- What tests read ---
  bool UserHasAccess() const { return userHasAccess_; }
  QPointF Centre() const { return centre_; }
  const std::vector<std::shared_ptr<INorvaneScheduleRuleItem>>& CalendarItems() const { return items_; }
  QString DateSpecial() const { return dateSpecial_; }
  QString WorkFromHomeNote() const { return workFromHome_; }
  QLabel* NoteLabel(int Index) const { return labels_[size_t(Index)]; }
  QLabel* OverflowMarker() const { return overflow_; }
  QLineEdit* NoteEdit() const { return edit_; }
  QRectF CardRect() const;
  // The petal (1 to 5) at Point, 0 for none.
  int PetalAt(QPointF Point) const;
  // The 54 by 54 box of the pictogram of petal 1 to 4, centred on its symbol point; its ring has
  // radius 26 around the same point.
  QRectF SymbolBox(int Petal) const;
  // Whether the pictogram of petal 1 to 4 loaded.
  bool HasSymbol(int Petal) const;
  double Progress() const { return progress_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void PlaceNotes();
  void RowsReplaced();
  void NoteClick(int Index);
  void EditChange();
  QPainterPath PetalPath(int Index, double Weight) const;

  std::shared_ptr<INorvaneModelStore> dr_;
  THomeCalendarPetalProcedure updateOnChange_;
  std::function<void()> afterChangeCallback_;
  TDateTime clickedDate_ = 0;
  int32_t personId_ = 0;
  uint32_t dayColour_ = 0;
  bool workFromHomeActive_ = false;
  bool userHasAccess_ = false;
  QPointF start_;
  QPointF centre_;
  double progress_ = 0;
  QVariantAnimation* animation_;
  std::array<QPainterPath, 5> petalOpen_;
  std::array<QPainterPath, 5> petalClosed_;
  // The pictograms of petals 1 to 4, in the style's colours; owned by the overlay.
  std::array<QSvgRenderer*, 4> symbols_{};
  QString month_;
  QString dateNumber_;
  QString weekday_;
  QString dateSpecial_;
  QString workFromHome_;
  std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> items_;
  std::shared_ptr<INorvaneScheduleRuleItem> workFromHomeItem_;
  std::vector<int32_t> typesForDay_;
  std::array<QLabel*, kNotePool> labels_{};
  std::array<QLabel*, kNotePool> icons_{};
  std::array<std::shared_ptr<INorvaneScheduleRuleItem>, kNotePool> noteRules_{};
  QLabel* overflow_;
  QLineEdit* edit_;
  // The control that had the keys before the overlay opened; they go back there when it closes.
  QPointer<QWidget> focusBefore_;
  TNorvaneRowsReplacedSubscription rowsReplaced_;
};

// --- The program's one overlay ---

// Creates the overlay on the first call (over Host, with DR); every call stores AfterChange.
void InitHomeCalendarOverlay(QWidget* Host, std::shared_ptr<INorvaneModelStore> DR,
                             const std::shared_ptr<INorvanePTNode>& RootNode, std::function<void()> AfterChange);
// The overlay, or null before InitHomeCalendarOverlay.
THomeCalendarOverlay* HomeCalendarOverlay();
void HomeCalendarOverlay_Show(int32_t PersonId, uint32_t DayColour, bool WorkFromHome,
                              THomeCalendarPetalProcedure UpdateOnChange, TDateTime Date, QPointF WindowPoint);
void HomeCalendarOverlay_ApplyRuleType(int32_t RuleType, int32_t PersonId, TDateTime Date);
// Queues the owner's refresh (nothing when there is no overlay or no callback).
void HomeCalendarOverlay_AfterChangeUpdate();

}  // namespace quillon
