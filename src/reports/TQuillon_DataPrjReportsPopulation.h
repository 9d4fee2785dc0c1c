#pragma once

// The report list: fills a vertical scroll area (Host) with project reports, one header and its
// parts per report, made from the report and element rows of the data registry. The data page's
// Project Reports tab uses two lists: one browsing the reports of a project, a category or every
// active project, and one in which a single report is edited.
//
// Browsing: reports start collapsed and show only the parts whose display name is checked in the
// element selector (ShowElementSelector, a panel the page places and shows); a click on a header
// or its icon expands or collapses it. Sorting by date (newest report first) or by project name.
// Editing (EditReport): one report, expanded, in edit mode; its parts can be moved, deleted
// (after a question) and added (the add-element dialog); each such change is saved at once.
//
// Rights and privacy, checked by the operations themselves, not only by the look of a button:
// every editing operation (edit click, move, delete, add) needs the header's MayEdit flag (an
// administrator or the project's responsible person); a "Notes" part (Visibility 1) is shown only
// to the project's responsible person and to a service login, also when "Notes" is checked, and
// never goes into the HTML overview.
//
// Reports of one project with the same date stay apart: the report id orders them after date and
// name, so parts never mix between reports.
//
// Failures: a save that fails shows "The changes could not be saved." through the message service
// and keeps the rows marked changed for the next save; a deletion the database refuses shows the
// reason and keeps the part. Nothing here throws into the event loop.
//
// Hooks for the page: StartEditCallback (a browsing header's edit button), EditOpenInWindow (the
// edit button of the edited header), OnShowAllElementChange (the selector changed; true when any
// name is checked), AddElementDialog (the add-element dialog; when none is set, the program's one
// dialog shared by every list, NorvaneProjectReports_SharedAddElementDialog). Main thread only; the list never opens a database connection of its own.

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/plan/TNorvaneProjectsTypes.h"
#include "model/reference/NorvaneCategory.h"
#include "reports/TQuillon_DataPrjReportsElement.h"

class QCheckBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quillon {

class TQuillon_DataPrjReportsHeader;
class TQuillon_DataPrjReportsPart;
class TQuillon_DataPrjReportsKeywordSelectionTool;
class TQuillonProjectReportAddElement;

// The element of a row's kind (0 info, 1 text, 2 milestones, 3 progress, 4 headline, 5 scheduled
// developers) owned by AOwner; null for any other kind.
TQuillon_DataPrjReportsPart* NorvaneProjectReports_CreateElement(
    QWidget* AOwner, const std::shared_ptr<INorvaneProjectReportElementItem>& Element,
    const std::shared_ptr<INorvaneProjectReportItem>& Report, TQuillon_DataPrjReportsHeader* Header);

class TQuillon_DataPrjReportsPopulation final : public QObject {
  Q_OBJECT

 public:
  TQuillon_DataPrjReportsPopulation(QScrollArea* Host, std::shared_ptr<INorvaneDataStore> DR);
  ~TQuillon_DataPrjReportsPopulation() override;

  int32_t GetElementCount() const { return static_cast<int32_t>(Elements.size()); }
  // The report of the first listed element; throws std::out_of_range when nothing is listed.
  std::shared_ptr<INorvaneProjectReportItem> GetFirstReport() const;

  void PopulateProject(const std::shared_ptr<INorvaneProjectsItem>& Prj);
  // The latest report of every project of the category.
  void PopulateCategory(const std::shared_ptr<INorvaneCategoryItem>& Cat);
  // The latest report of every project in that status.
  void PopulateByStatus(TNorvaneProjectStatus Status);
  // That one report, expanded and, when the user may edit it, in edit mode (false otherwise).
  bool EditReport(const std::shared_ptr<INorvaneProjectReportItem>& ReportItem, std::shared_ptr<INorvaneProjectsItem> Prj);
  // Adds an element to the edited report through the add-element dialog.
  void ShowAddNewItemDialog();
  // The HTML overview of everything shown, put on the clipboard; returns the document (UTF-8). A
  // document the clipboard cannot take is reported to the user and leaves the clipboard unchanged.
  std::string CopyReportOverviewToClipBoard();
  void ClearPopulation();
  // Regenerates the figures of every listed report and its elements' content (nothing saved).
  void UpdateData(const std::shared_ptr<INorvanePersonsItem>& Author);
  void UpdateVisual();
  void SetSortByName(bool Value);
  bool OrderByName() const { return SortByNameSelected; }

  // Handlers the elements call (public for the page's keyboard paths and for tests).
  void HeaderClickHandler(TQuillon_DataPrjReportsHeader* Header);
  void EditClickHandler(TQuillon_DataPrjReportsHeader* Header);
  void ChangeSortOrderRequestHandler(TQuillon_DataPrjReportsPart* Sender, int32_t NewSortOrder);
  void DeleteRequestHandler(TQuillon_DataPrjReportsPart* Sender);
  void SpecialRequestHandler(TQuillon_DataPrjReportsPart* Sender);

  // Every element (headers and parts) in display order.
  std::vector<QPointer<TQuillon_DataPrjReportsElement>> Elements;
  QPointer<TQuillon_DataPrjReportsHeader> SelectedElement;
  QScrollArea* Host = nullptr;
  std::shared_ptr<INorvaneDataStore> DR;
  std::set<QString> ShowAllElementTypeSet;
  std::set<QString> UsedElementTypeSet;
  std::vector<QCheckBox*> Checkboxes;
  QFrame* ShowElementSelector = nullptr;
  QPushButton* bCloseShowElementSelector = nullptr;
  // Which projects the category and status lists may show (empty: every project); the page hands
  // in the projects the user may see, as the tree shows them.
  std::function<bool(int32_t PrjId)> ProjectVisible;
  std::function<void(TQuillon_DataPrjReportsHeader*)> StartEditCallback;
  std::function<void()> EditOpenInWindow;
  std::function<void(bool)> OnShowAllElementChange;
  QPointer<TQuillonProjectReportAddElement> AddElementDialog;
  QPointer<TQuillon_DataPrjReportsKeywordSelectionTool> KeywordSelectionTool;

 private:
  bool MayShow(const INorvaneProjectsItem& Project) const;
  void AddReport(const std::shared_ptr<INorvaneProjectReportItem>& R, const std::shared_ptr<INorvaneProjectsItem>& P);
  void AddProjectReports(const std::shared_ptr<INorvaneProjectsItem>& P, bool OnlyLatest);
  void InstallPartHandlers(TQuillon_DataPrjReportsPart* Part);
  void SortElements();
  void Relayout();
  void ReSort();
  void UpdateMargins();
  void UpdateHeader(TQuillon_DataPrjReportsHeader* H, bool KeepLayout);
  void UpdateElementSelector();
  void ElementTypeCheckChange(QCheckBox* Sender);
  void ApplyElementFilter();
  void RenumberSortOrders();
  bool PartShown(const TQuillon_DataPrjReportsPart& Part, const TQuillon_DataPrjReportsHeader& Header) const;
  void Save();
  void DetachKeywordTool();
  TQuillonProjectReportAddElement& AddDialog();

  QPointer<QFrame> selectorGuard_;
  QWidget* content_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  bool SortByNameSelected = false;
};

}  // namespace quillon
