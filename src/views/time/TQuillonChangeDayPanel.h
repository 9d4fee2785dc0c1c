#pragma once

// The day picker of a time entry: a small circle with the entry's weekday and a fan of seven
// coloured day bars, one per day of the entry's week, each turned 15 degrees further (Monday
// points up, Sunday to the right, whatever day the week starts on). Hovering a bar lengthens it
// and colours the circle; clicking a bar with another date than the entry's reports the new date
// and closes the fan; the entry's own day, the circle, Escape, Enter and the focus leaving close
// it without a report. Opened over the sender's top-left corner.
//
// Main thread only. Created once by the time-entry population and reused.

#include <QWidget>

#include <array>
#include <functional>

#include "core/DateTime.h"

class QLineEdit;
class QVariantAnimation;

namespace quillon {

using TQuillonChangeDayPanelCallBack = std::function<void(QObject* Sender, TDateTime NewDate)>;

class TQuillonChangeDayPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonChangeDayPanel(QWidget* Parent = nullptr);

  void SetDay(TDateTime ActiveDate, TDateTime FirstDateOfWeek);
  void ShowDialog(QWidget* Sender, TQuillonChangeDayPanelCallBack OnChangeDate);
  // A click on bar Index (0 to 6), as the mouse does it.
  void ChooseDay(int Index);
  void Close();

  TDateTime OriginalDate() const { return originalDate_; }
  TDateTime DayDate(int Index) const { return dates_[size_t(Index)]; }
  // The bar's turn in degrees: (ISO weekday - 1) * 15 - 90.
  double DayRotation(int Index) const;
  uint32_t DayColor(int Index) const;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  int BarAt(QPointF Point) const;
  QPointF Centre() const;

  std::array<TDateTime, 7> dates_{};
  TDateTime originalDate_ = 0;
  int hover_ = -1;
  double unfold_ = 0;
  QVariantAnimation* unfoldAni_ = nullptr;
  QLineEdit* dummyEdit_ = nullptr;
  QObject* activeSender_ = nullptr;
  TQuillonChangeDayPanelCallBack onChangeDate_;
};

}  // namespace quillon
