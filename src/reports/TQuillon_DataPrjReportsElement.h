#pragma once

// The visual elements of a project report, shown as a vertical stack in the report list
// (TQuillon_DataPrjReportsPopulation): one header per report (TQuillon_DataPrjReportsHeader)
// followed by its parts (TQuillon_DataPrjReportsPart and the kinds derived from it: info, text,
// milestones, progress, headline, scheduled developers). This is their common base.
//
// What every element offers (the report list and the data page call these):
// - SetEditMode: the report is being edited (kinds fill their tool bars); no caller leaves edit
//   mode again, the list discards the elements instead.
// - AddContentToDocument: writes the element into a document builder (OpenDocument export, HTML
//   overview for the clipboard) at a heading level.
// - UpdateData: regenerates the stored content of the element from the plan (report functions).
// - UpdateVisual: rebuilds the view from the stored content; an element whose row is marked
//   deleted hides itself.
//
// Ownership: elements are widgets owned by the report list's host; the rows are shared with the
// registry. The element never opens a database connection; it reads and writes its rows, which the
// page saves. Main thread only.

#include <QFrame>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/INorvaneProjectReportElementItem.h"
#include "model/reports/INorvaneProjectReportItem.h"
#include "reports/export/NorvaneBuildDocumentInterface.h"
#include "reports/NorvaneProjectReportFunctions.h"

namespace quillon {

class TQuillon_DataPrjReportsHeader;

class TQuillon_DataPrjReportsElement : public QFrame {
  Q_OBJECT

 public:
  // ElementItem is null for a header; HeaderElement is the report's header for a part.
  TQuillon_DataPrjReportsElement(QWidget* AOwner, std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
                                 std::shared_ptr<INorvaneProjectReportItem> ReportItem,
                                 TQuillon_DataPrjReportsHeader* HeaderElement,
                                 std::shared_ptr<INorvaneProjectsItem> PrjItem);

  bool EditMode() const { return FEditMode; }
  virtual void SetEditMode(bool Value);
  // Writes the element into Document at heading level Level; the base writes nothing.
  virtual void AddContentToDocument(INorvaneBuildDocument& Document, int32_t Level);
  // Regenerates stored content from the plan; the base does nothing.
  virtual void UpdateData(const std::shared_ptr<INorvanePersonsItem>& Author, INorvaneDataStore& DR,
                          const TNorvaneProjectReportList& OldReports);
  // Hides the element when its row is marked deleted; kinds then rebuild their view.
  virtual void UpdateVisual();
  virtual bool IsHeader() const { return false; }

  // The display name of the element row (empty for a header).
  QString GetTypeName() const;
  // The whole element's height in pixels.
  int ElementHeight() const { return height_; }
  void SetElementHeight(int Height);
  // The space above the element in the report list (set by the list).
  int TopMargin = 3;

  std::shared_ptr<INorvaneProjectReportItem> ReportItem;
  std::shared_ptr<INorvaneProjectsItem> PrjItem;
  std::shared_ptr<INorvaneProjectReportElementItem> ElementItem;
  QPointer<TQuillon_DataPrjReportsHeader> HeaderElement;
  bool Expanded = false;

 protected:
  bool FEditMode = false;

 private:
  int height_ = 30;
};

// Whether the logged-in user may see a part whose row has Visibility 1 (a "Notes" text): a service
// login and the project's responsible person may; everybody may see other parts.
bool NorvaneProjectReports_MaySeeElement(const INorvaneProjectReportElementItem& Element,
                                         const INorvaneProjectsItem* Project);

// Lays the element out before it draws itself into a document: an element that has never been shown
// (a part of a collapsed report, a list whose page is hidden) gets Width (at least 600 pixels) and
// its own height first.
void NorvaneProjectReports_PrepareForDocument(TQuillon_DataPrjReportsElement& Element, int Width);

// ARGB as a colour.
QColor NorvaneProjectReports_Color(uint32_t Argb);

}  // namespace quillon
