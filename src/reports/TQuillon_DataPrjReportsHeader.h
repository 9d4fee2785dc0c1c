#pragma once

// The header of one report in the report list: expand icon, title (report date in the short date
// format and the project name), the export button (an OpenDocument text file of the report) and
// the edit button. Parts lists the report's part elements (owned by the list's host).
//
// Rights: whether the logged-in user may edit the project's reports is decided once, when the
// header is made (NorvaneProjectReportFunctions_MayEditReports), and kept as a flag, MayEdit. The
// dimmed edit icon only shows it; the report list checks the flag before every editing operation.
//
// Export: NorvaneExportProjectReportExec asks for a file name (AskExportFileName; a save dialog in
// the program), proposing "<project>_<YYYY-MM-DD>", and writes the file with TNorvaneODT. Writing
// fails as a whole: the message service shows the reason and no file of the chosen name is left
// half-written. Main thread only.

#include <QPointer>

#include <functional>
#include <vector>

#include "reports/TQuillon_DataPrjReportsElement.h"

class QLabel;
class QToolButton;

namespace quillon {

class TQuillon_DataPrjReportsPart;
class TNorvanePathIcon;

class TQuillon_DataPrjReportsHeader final : public TQuillon_DataPrjReportsElement {
  Q_OBJECT

 public:
  TQuillon_DataPrjReportsHeader(QWidget* AOwner, std::shared_ptr<INorvaneProjectReportItem> ReportItem,
                                std::shared_ptr<INorvaneProjectsItem> PrjItem);

  bool IsHeader() const override { return true; }
  void SetEditMode(bool Value) override;
  // One heading: the title, level 1 (whatever Level), style "MainHeading".
  void AddContentToDocument(INorvaneBuildDocument& Document, int32_t Level) override;
  // The report's snapshot (report functions, no force).
  void UpdateData(const std::shared_ptr<INorvanePersonsItem>& Author, INorvaneDataStore& DR,
                  const TNorvaneProjectReportList& OldReports) override;
  void UpdateVisual() override;

  // Shows the expanded or collapsed look (icon picture and hint); the report list flips Expanded.
  void ShowExpanded(bool Value);
  bool MayEdit() const { return mayEdit_; }

  // Asks for the export file and writes it; false when cancelled, without DR, or when writing failed
  // (the reason was shown).
  bool NorvaneExportProjectReportExec();
  // Writes the report as an OpenDocument text file; false (and the reason shown) on failure.
  bool ExportToFile(const QString& FileName);
  // "<project name>_<YYYY-MM-DD>".
  QString ProposedExportName() const;

  // The parts in ascending sort order.
  void SortParts();

  std::vector<QPointer<TQuillon_DataPrjReportsPart>> Parts;
  std::shared_ptr<INorvaneDataStore> DR;
  QToolButton* Icon = nullptr;
  QLabel* Title = nullptr;
  QToolButton* rEdit = nullptr;
  QToolButton* rExport = nullptr;

  // False while the report is edited: clicks on the header and its icon no longer collapse it.
  bool ExpandClicks = true;
  // Installed by the report list: a click on the header or its icon, and on the edit button.
  std::function<void(TQuillon_DataPrjReportsHeader*)> OnClick;
  std::function<void(TQuillon_DataPrjReportsHeader*)> OnEditClick;
  // The file the user chose for Proposed, or empty when cancelled. A save dialog unless replaced.
  std::function<QString(const QString& Proposed)> AskExportFileName;

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  void UpdateEditLook();
  bool mayEdit_ = false;
};

}  // namespace quillon
