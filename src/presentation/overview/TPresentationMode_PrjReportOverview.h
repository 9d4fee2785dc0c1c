#pragma once

// The project-reports page of the presentation window: one scrolling column with the latest report
// of every project that passes the page's filter, each a header line (project, date, author, state)
// followed by the report elements of the kinds the viewer chose to see ("Info" at first). A click on
// a report's icon shows that report alone with every element and asks the controller to draw its
// project beside it; the back icon, Escape or Browser Back return to the overview. Two tool icons in
// the tool frame's top strip open the element selector and the filter panel.
//
// Data: read from the controller's registry on every rebuild (UpdateContents); nothing is kept
// across rebuilds but the filter, the hidden projects and the chosen kinds, which live as long as the
// page and are never stored. Deleted reports and elements are never shown. Each element's stored
// data is parsed on its own; data that does not parse gives that element an empty body (logged) and
// leaves the others alone. A rebuild detaches the old rows at once and deletes them later, since it
// often starts from a click handler of one of them.
//
// Owned by the window's controller (through the frame's LayoutLeft), which outlives it. Its tool
// icons and panels sit in the frame and are deleted with the page. The refresh
// queued 10 ms after a rebuild carries the page as its context and is dropped with it. Main thread.

#include <QPointer>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/overview/NorvanePrjReportOverviewList.h"
#include "presentation/overview/TPresentationMode_FilterSettingsPanel.h"

class QScrollArea;
class QVBoxLayout;

namespace quillon {

class TNorvanePresentationStyledRoundCheckBox;
class TVertScrollBoxBarIndicator;

class TPresentationMode_PrjReportOverview final : public TNorvanePresentationStyledFrameRectangle {
  Q_OBJECT

 public:
  // Builds the page, places it in the frame's LayoutLeft and its tools in LayoutTop, and fills it.
  TPresentationMode_PrjReportOverview(QWidget* Owner, IPresentationViewCtrlInterface& VC,
                                      TDescriptionOverlay_ShowNodeCallback ShowNodeDecriptionCallback);
  ~TPresentationMode_PrjReportOverview() override;

  // Rebuilds the overview from the registry.
  void UpdateContents();
  // Shows one report with all its elements.
  void ShowSingleReport(const std::shared_ptr<INorvaneProjectReportItem>& PrjRep);
  // Hides a shown project or shows a hidden one again; true when it is now hidden.
  bool ToggleExcludeProjects(std::int32_t PrjId);
  void ClearExcludeProjects();
  // Page Up/Down, W/S and Shift+Up/Down scroll; Escape and Browser Back leave a single report.
  void HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift);
  // Hiding the page also closes its panels; showing it never opens them.
  void setVisible(bool Visible) override;
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;

  // The element kinds the overview shows.
  const std::set<QString>& ShowAllElementTypeSet() const { return ShowAllElementTypeSet_; }
  void SetElementTypeShown(const QString& Name, bool Shown);
  const std::set<QString>& UsedElementTypeSet() const { return UsedElementTypeSet_; }
  TPrjReportOverviewFilter& Filter() { return Filter_; }
  // Call after changing Filter(): relists, rebuilds and refreshes the selector's choices.
  void FilterChanged();

  const std::vector<std::shared_ptr<INorvaneProjectReportItem>>& PrjReportList() const { return List_.Reports; }
  // The column's rows, top to bottom (headers and elements).
  QList<QWidget*> Rows() const;
  bool IsSingleReport() const { return Single_; }
  QScrollArea* ScrollBox() const { return ScrollBox_; }
  TNorvanePresentationStyledSvgIcon* SelectElementsIcon() const { return SelectElements_; }
  TNorvanePresentationStyledSvgIcon* FilterReportsIcon() const { return FilterReports_; }
  TNorvanePresentationStyledFrameRectangle* ElementSelector() const { return ShowElementSelector_; }
  TPresentationMode_FilterSettingsPanel* FilterSettingsPanel() const { return FilterPanel_; }
  const std::vector<TNorvanePresentationStyledRoundCheckBox*>& SelectorCheckboxes() const { return Checkboxes_; }

 private:
  void ClearColumn();
  void UpdatePrjReportList();
  void AddHeader(const std::shared_ptr<INorvaneProjectReportItem>& Report, bool SingleReport);
  void AddReportElement(const std::shared_ptr<INorvaneProjectReportElementItem>& Element,
                        const std::shared_ptr<INorvaneProjectReportItem>& Report,
                        const std::shared_ptr<INorvaneProjectsItem>& Project, bool SingleReport);
  void AddMilestonePanels(const INorvaneProjectReportElementItem& Element,
                          const std::shared_ptr<INorvaneProjectReportItem>& Report);
  void AddRow(QWidget* Row);
  void InitShowElementSelector();
  void QueueRefresh(bool RestoreScroll);

  IPresentationViewCtrlInterface& VC;
  TDescriptionOverlay_ShowNodeCallback ShowNodeDecriptionCallback_;
  QScrollArea* ScrollBox_ = nullptr;
  QWidget* Column_ = nullptr;
  QVBoxLayout* ColumnLayout_ = nullptr;
  TVertScrollBoxBarIndicator* ScrollBoxBarIndicator_ = nullptr;
  int StoredScrollVieportYPos_ = 0;
  TPrjReportOverviewList List_;
  TPrjReportOverviewFilter Filter_;
  std::set<QString> ShowAllElementTypeSet_{QStringLiteral("Info")};
  std::set<QString> UsedElementTypeSet_;
  bool Single_ = false;
  // Placed in the frame, not in the page: the page deletes them when it goes first (the filter
  // panel works on the page's filter), the frame when it does.
  QPointer<TNorvanePresentationStyledSvgIcon> SelectElements_;
  QPointer<TNorvanePresentationStyledSvgIcon> FilterReports_;
  QPointer<TNorvanePresentationStyledFrameRectangle> ShowElementSelector_;
  QPointer<TPresentationMode_FilterSettingsPanel> FilterPanel_;
  std::vector<TNorvanePresentationStyledRoundCheckBox*> Checkboxes_;
};

}  // namespace quillon
