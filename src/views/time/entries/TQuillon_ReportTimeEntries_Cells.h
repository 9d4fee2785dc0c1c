#pragma once

// The cells the time rows are made of: the weekday circle of a day-list row, the activity cell,
// the time edit (wider while it is focused), the work-type cell, the commit symbol and a day cell
// of a week row (time edit plus comment symbol). Each draws one thing; the rows place them and the
// time-entry population connects their signals to its commands.
//
// Main thread only.

#include <QFrame>
#include <QString>

#include <cstdint>
#include <memory>

#include "core/DateTime.h"
#include "views/time/entries/TNorvaneEditR.h"
#include "views/time/entries/TTimeEntryGlyph.h"

class QLabel;

namespace quillon {

class INorvanePTNode;

// The weekday colours, Monday first (ARGB).
uint32_t TimeReportWeekdayColor(int IsoWeekday);

// A 24-point circle with the short weekday name, filled in the weekday's colour.
class TQuillon_ReportTimeEntries_DayDate : public QWidget {
  Q_OBJECT
 public:
  explicit TQuillon_ReportTimeEntries_DayDate(QWidget* Parent = nullptr);
  void SetDate(TDateTime Date);
  QString DayText() const { return text_; }
  uint32_t FillColor() const { return fill_; }
 signals:
  void clicked();
 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
 private:
  QString text_;
  uint32_t fill_ = 0xFFFFFFFF;
};

// The activity of a row: its name in bold and its path; "Select an activity" without one.
class TQuillon_ReportTimeEntries_ActElement : public QFrame {
  Q_OBJECT
 public:
  explicit TQuillon_ReportTimeEntries_ActElement(QWidget* Parent = nullptr);
  void SetNode(const std::shared_ptr<INorvanePTNode>& Node);
  const std::shared_ptr<INorvanePTNode>& ActNode() const { return actNode_; }
  QString ActText() const;
  QString PathText() const;
  bool Clickable = true;
 signals:
  void clicked();
  void rightClicked(QPoint GlobalPoint);
  // An activity node dropped from the project tree.
  void activityDropped(const std::shared_ptr<INorvanePTNode>& Node);
 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
 private:
  // Painted, not labels: the lists hold many of these cells.
  QString actText_;
  QString pathText_;
  std::shared_ptr<INorvanePTNode> actNode_;
};

// The time edit: right-aligned at its normal width, left-aligned and wider while focused.
class TQuillon_ReportTimeEntries_TimeEdit : public TNorvaneEdit {
  Q_OBJECT
 public:
  TQuillon_ReportTimeEntries_TimeEdit(int NormalWidth, int SelectedWidth, QWidget* Parent = nullptr);
  int NormalWidth;
  int SelecteWidth;
 signals:
  // Restore: true for Escape and Ctrl+Z (show the stored value again), false when left.
  void OnEscape(TQuillon_ReportTimeEntries_TimeEdit* Sender, bool Restore);
  void OnArrrowStep(bool Down, bool ToTime, TQuillon_ReportTimeEntries_TimeEdit* Sender);
  void OnReturn(TQuillon_ReportTimeEntries_TimeEdit* Sender);
};

// The work-type cell.
class TQuillon_ReportTimeEntries_WorkType : public QFrame {
  Q_OBJECT
 public:
  explicit TQuillon_ReportTimeEntries_WorkType(QWidget* Parent = nullptr);
  void SetText(const QString& Text);
  void SetHintText(const QString& Text);
  QString Text() const;
  // The width that shows the whole text, margins included.
  int WholeTextWidth() const;
 signals:
  void clicked();
 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
 private:
  QLabel* typeLabel_ = nullptr;
};

// The commit symbol: 2 commit, 3 committed, 4 otherwise.
class TQuillon_ReportTimeEntries_Comitted : public TTimeEntryGlyph {
  Q_OBJECT
 public:
  explicit TQuillon_ReportTimeEntries_Comitted(QWidget* Parent = nullptr);
  void SetStatus(int32_t Status);
  int32_t Status() const { return status_; }
 private:
  int32_t status_ = 0;
};

// One day cell of a week row: a time edit and the day's comment symbol.
class TQuillon_ReportTimeEntries_WeekTimeEdit : public QFrame {
  Q_OBJECT
 public:
  TQuillon_ReportTimeEntries_WeekTimeEdit(int Index, QWidget* Parent = nullptr);
  int Index;
  TQuillon_ReportTimeEntries_TimeEdit* TimeEdit = nullptr;
  TTimeEntryGlyph* OpenDialogIcon = nullptr;
 protected:
  void paintEvent(QPaintEvent* Event) override;
};

}  // namespace quillon
