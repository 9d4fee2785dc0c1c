#pragma once

// One day header of the report-time page's week (DayNumber 0 to 6) or its total column (-1): the
// short day name over the day of the month in a box with rounded top corners, filled with the day's
// work-schedule colour; the selected (marked) day is framed by a 2-point pink line.
//
// Main thread only.

#include <QWidget>

#include <cstdint>

class QLabel;

namespace quillon {

class TWeekDayHeader : public QWidget {
  Q_OBJECT
 public:
  TWeekDayHeader(QWidget* Parent, int DayNumber);
  void SetSelected(bool Selected);
  void SetFill(uint32_t Fill);
  int DayNumber;
  bool Selected = false;
  uint32_t Fill = 0xFFFFFFFF;
  QLabel* Header = nullptr;
  QLabel* SubHeader = nullptr;
 signals:
  void clicked(TWeekDayHeader* Header);
 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
};

}  // namespace quillon
