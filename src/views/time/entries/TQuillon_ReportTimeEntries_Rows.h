#pragma once

// The two kinds of rows of the report-time page's lists, built by the time-entry population:
// - TQuillon_ReportTimeEntries_ListElement: one stored entry in the day list (weekday, activity,
//   stopwatch while the entry is today's, time, billable flag when the database uses it, comment,
//   work type, copy, delete, commit);
// - TQuillon_ReportTimeEntries_WeekElement: one activity (or one numbered group of entries without
//   activity, or the empty row that starts a new one) over the seven days of the week, with the
//   row total and the delete and commit buttons.
// Rows keep no data beyond what is listed; their child widgets are public so the population can
// wire them to its commands. A marked row shows the pink outline and the lilac fill.
//
// Main thread only. Owned by the population's host widget.

#include <QFrame>
#include <QLabel>

#include <array>
#include <cstdint>
#include <memory>

#include "model/work/TNorvaneTimeReportEntry.h"
#include "views/time/entries/TQuillon_ReportTimeEntries_Cells.h"

namespace quillon {

class INorvanePTNode;

class TQuillon_ReportTimeEntries_ListElement : public QFrame {
  Q_OBJECT
 public:
  struct TOptions {
    bool Today = false;        // the entry is today's: the stopwatch is shown
    bool UseBillable = false;  // the billable symbol is shown
    bool Developer = true;     // the person may report: the cells take clicks
    int WeekHeaderPosition = 300;
  };
  TQuillon_ReportTimeEntries_ListElement(QWidget* Parent, std::shared_ptr<INorvaneTimeReportEntry> Entry,
                                         std::shared_ptr<INorvanePTNode> ActNode, const TOptions& Options);

  // Comment, time, commit symbol, billable symbol and weekday from the entry.
  void UpdateInfo(std::shared_ptr<INorvaneTimeReportEntry> Entry);
  // 1 committed; 0 not committed with an activity; -1 without activity.
  int32_t GetCommitStatus() const;
  void MarkRow(bool Mark, bool ForceFocus);
  void SetWeekHeaderPosition(int XPos);
  void SetTopMargin(int Margin);

  std::shared_ptr<INorvaneTimeReportEntry> TimeReportEntry;
  std::shared_ptr<INorvanePTNode> ActNode;
  bool IsMarked = false;

  QWidget* LeftLayout = nullptr;
  TQuillon_ReportTimeEntries_DayDate* DayDateSymbol = nullptr;
  TQuillon_ReportTimeEntries_ActElement* ActElement = nullptr;
  TTimeEntryGlyph* TimerSymbol = nullptr;  // null unless the entry is today's
  TQuillon_ReportTimeEntries_TimeEdit* TimeEdit = nullptr;
  TTimeEntryGlyph* BillableSymbol = nullptr;  // null unless billable is used
  TNorvaneEdit* CommentEdit = nullptr;
  TQuillon_ReportTimeEntries_WorkType* WorkTypeSelector = nullptr;
  TTimeEntryGlyph* CopyButton = nullptr;
  TTimeEntryGlyph* DeleteButton = nullptr;
  TQuillon_ReportTimeEntries_Comitted* ComittedSymbol = nullptr;

 signals:
  void clicked(TQuillon_ReportTimeEntries_ListElement* Row);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
};

class TQuillon_ReportTimeEntries_WeekElement : public QWidget {
  Q_OBJECT
 public:
  struct TOptions {
    bool Developer = true;
    bool TodayInWeek = false;  // the stopwatch takes clicks
    bool IsFavourite = false;
    int WeekHeaderPosition = 300;
  };
  TQuillon_ReportTimeEntries_WeekElement(QWidget* Parent, std::shared_ptr<INorvanePTNode> ActNode, int32_t GuiRef,
                                         const TOptions& Options);

  bool IsEmptyRow() const { return !ActNode && GuiRef == 0; }
  int32_t ActId() const;
  void SetCommitStatus(int32_t Status, bool Force);
  void SetFavouriteStatus(bool Favourite);
  void SetWeekHeaderPosition(int XPos);
  void MarkRow(bool Mark, int XPos);
  void UpdateCommentSymbols();

  std::shared_ptr<INorvanePTNode> ActNode;
  int32_t GuiRef = 0;
  bool IsFavourite = false;
  bool IsPlanned = false;
  bool IsMarked = false;
  std::array<float, 8> RowTime{};
  std::array<TQuillon_ReportTimeEntries_ListElement*, 7> PrimaryAssociatedEntry{};
  int32_t CommitStatus = 1;
  int32_t EntryCount = 0;

  TTimeEntryGlyph* FavoriteSymbol = nullptr;
  TQuillon_ReportTimeEntries_ActElement* ActElement = nullptr;
  TTimeEntryGlyph* TimerSymbol = nullptr;
  std::array<TQuillon_ReportTimeEntries_WeekTimeEdit*, 7> TimeEdits{};
  QLabel* Total = nullptr;                                  // null for the empty row
  TTimeEntryGlyph* DeleteButton = nullptr;                  // null for the empty row
  TQuillon_ReportTimeEntries_Comitted* ComittedSymbol = nullptr;  // null for the empty row

 signals:
  void clicked(TQuillon_ReportTimeEntries_WeekElement* Row);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  int backgroundWidth_ = 0;
};

// The week list's single comment editor, moved into the week row whose day comment is edited.
class TWeekCommentEdit : public TNorvaneEdit {
  Q_OBJECT
 public:
  explicit TWeekCommentEdit(QWidget* Parent = nullptr);
  TQuillon_ReportTimeEntries_ListElement* ListElement = nullptr;
  TQuillon_ReportTimeEntries_WeekElement* WeekElement = nullptr;
  int DayIndex = -1;
};

}  // namespace quillon
