#pragma once

// The entries behind one cell of the Explore grid, in a window of its own: the reported work first,
// then the scheduled future. The user picks the columns (twelve kinds), sorts by a column with a
// header click, selects rows (click, Ctrl+click toggles, Shift+click extends), removes the selected
// or the unselected rows from the list, sees totals of all and of the selected entries, and copies
// the grid as tab-separated text. Nothing stored changes: removing rows only shortens this list.
//
// Reads the store (people, activities, work types) and the project tree for the texts. Main thread
// only. The page fills DataReferenceArray, PastReferenceCount, TimeDataComments and the titles, then
// calls OpenInNewWindow, which hands the frame to a window that deletes both when closed.

#include <QWidget>

#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/work/NorvaneTimelineInterface.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace quillon {

class INorvaneDataStore;
class TNorvaneProjectTree;
class TQuillonExploreReportedWorkModel;

enum class TQuillonExploreReportedWorkColumnTypes : uint8_t {
  ERWC_Date = 0,
  ERWC_Work,
  ERWC_Activity,
  ERWC_Developer,
  ERWC_Comment,
  ERWC_Cost,
  ERWC_AssignedTo,
  ERWC_DeveloperName,
  ERWC_Billable,
  ERWC_ActivityStatus,
  ERWC_WorkType,
  ERWC_Probability,
};
using enum TQuillonExploreReportedWorkColumnTypes;
inline constexpr int kExploreReportedWorkColumnCount = 12;
using TQuillonExploreReportedWorkColumnSet = std::bitset<kExploreReportedWorkColumnCount>;

class TQuillonExploreReportedWorkGridFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonExploreReportedWorkGridFrame(QWidget* Parent = nullptr);
  ~TQuillonExploreReportedWorkGridFrame() override;

  // Shows the frame in its window with these columns (empty: Date, Work, Activity, Developer,
  // Comment). Reference: the window to size and centre on (0.9 of its size). Answers the window.
  QWidget* OpenInNewWindow(TQuillonExploreReportedWorkColumnSet ColumnSet, QWidget* Reference = nullptr);

  // --- Filled by the opener ---
  std::vector<TNorvaneExtendedTimeEntryReference> DataReferenceArray;
  int32_t PastReferenceCount = 0;
  // One comment per reported entry, sorted by Id (the entry id).
  std::vector<TNorvaneModel_IdStringPair> TimeDataComments;
  std::shared_ptr<INorvaneDataStore> DR;
  std::shared_ptr<TNorvaneProjectTree> APTree;
  QLabel* lTitle = nullptr;
  QLabel* lSubtitle = nullptr;

  // --- Operations (the controls call these) ---
  void AddColumn(TQuillonExploreReportedWorkColumnTypes Type);
  void RemoveColumn(TQuillonExploreReportedWorkColumnTypes Type);
  TQuillonExploreReportedWorkColumnSet ActiveColumnSet() const { return activeColumnSet_; }
  // Sorts by the column kind (a header click).
  void SortBy(TQuillonExploreReportedWorkColumnTypes Type);
  // A click on a row with the keyboard modifiers held.
  void CellClick(int Row, Qt::KeyboardModifiers Modifiers);
  // Removes the selected entries (KeepSelected false) or the unselected ones.
  void RemoveEntries(bool KeepSelected);
  // The grid as tab-separated lines (header first), as copied.
  QString GridText() const;
  void CopyText();
  // Totals: hours, cost, count of all and of the selected entries.
  struct TTotals {
    double Work = 0;
    double Cost = 0;
    int Count = 0;
    double SelectedWork = 0;
    double SelectedCost = 0;
    int SelectedCount = 0;
  };
  TTotals Totals() const;
  QTableView* Grid() const { return grid_; }
  // The text or number a cell shows.
  QVariant CellValue(int Row, TQuillonExploreReportedWorkColumnTypes Type) const;

 private:
  void UpdateButtonText();
  void UpdateTotals();
  QString ActivityText(const TNorvaneExtendedTimeEntryReference& Entry) const;
  QString PersonName(int32_t PersonId) const;
  QString WorkTypeText(int32_t WorkTypeId) const;
  QString CommentOf(const TNorvaneExtendedTimeEntryReference& Entry) const;

  TQuillonExploreReportedWorkColumnSet activeColumnSet_;
  std::vector<TQuillonExploreReportedWorkColumnTypes> columns_;
  int lastClickedRow_ = -1;
  TQuillonExploreReportedWorkModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QComboBox* cbColumns_ = nullptr;
  QPushButton* bAddColumn_ = nullptr;
  QLabel* lTotals_ = nullptr;
  QLabel* lSelected_ = nullptr;
  friend class TQuillonExploreReportedWorkModel;
};

// The header text of a column kind.
QString ExploreReportedWorkHeader(TQuillonExploreReportedWorkColumnTypes Type);

}  // namespace quillon
