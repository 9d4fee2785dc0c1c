/*
 * Fills a scrolling column with report headers and report elements, either for all reports that
 * pass the filter or for a single one. SelectOverviewReports turns the model's lists and Filter_
 * into List_, from which UpdateContents builds rows through AddHeader and AddReportElement;
 * ShowSingleReport does the same for one report, and Single_ tells which view is up. The filter
 * panel and the element selector change Filter_ and ShowAllElementTypeSet_, and each change
 * rebuilds the whole column. Both views end in QueueRefresh, which finishes the job once the new
 * rows have had time to be laid out.
 */
#include "presentation/overview/TPresentationMode_PrjReportOverview.h"

#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/LogPrint.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/elements/TNorvanePresentationStyledPathIcon.h"
#include "presentation/elements/TNorvanePresentationStyledRoundCheckBox.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/frame/TPresentationMode_Frame.h"
#include "presentation/overview/PresentationReportPartLooks.h"
#include "presentation/overview/TPresentationMode_FilterSettingsPanel.h"
#include "presentation/overview/TPresentationMode_PrjReportOverviewHeaderElement.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "reports/NorvaneProjectReportFunctions.h"
#include "reports/TQuillon_DataPrjReportsCharts.h"
#include "reports/TQuillon_DataPrjReportsInfo.h"
#include "reports/TQuillon_DataPrjReportsMilestones.h"
#include "widgets/NorvaneIcons.h"
#include "widgets/TVertScrollBoxBarIndicator.h"

namespace quillon {
namespace {

constexpr int kScrollStep = 32;
constexpr int kRefreshDelayMs = 10;

// A missing resource gives an empty array, so an icon is still created, without a picture.
QByteArray ReadOverviewIcon(const char* Name) {
  QFile File(QStringLiteral(":/presentation/icons/%1.svg").arg(QLatin1String(Name)));
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// What a hidden panel's layout asks for now: the style may have changed its texts' fonts while it
// was hidden, and nested layouts keep their old answer until told.
QSize FreshSizeHint(QWidget& Panel) {
  // The search is recursive and also reaches layouts inside child widgets. The panel must have a
  // layout of its own, since it is used unchecked.
  for (QLayout* Nested : Panel.findChildren<QLayout*>()) Nested->invalidate();
  Panel.layout()->invalidate();
  return Panel.layout()->sizeHint();
}

}  // namespace

// The order of the steps matters. The filter panel and the column are made first, then
// UpdateContents fills List_ and the rows while the two tool icons are still null, which is why it
// tests them. InitShowElementSelector comes last, because it needs List_ as well as the selector
// with its layout and closing stretch.
TPresentationMode_PrjReportOverview::TPresentationMode_PrjReportOverview(
    QWidget* Owner, IPresentationViewCtrlInterface& Ctrl, TDescriptionOverlay_ShowNodeCallback ShowNodeDecriptionCallback)
    : TNorvanePresentationStyledFrameRectangle(Owner, Ctrl.GetPresentationStyle()),
      VC(Ctrl),
      ShowNodeDecriptionCallback_(std::move(ShowNodeDecriptionCallback)) {
  setObjectName(QStringLiteral("PrjReportOverview"));
  auto* Outer = new QVBoxLayout(this);
  Outer->setContentsMargins(6, 3, 6, 3);
  ScrollBox_ = new QScrollArea(this);
  ScrollBox_->setObjectName(QStringLiteral("PrjReportOverviewColumn"));
  ScrollBox_->setWidgetResizable(true);
  ScrollBox_->setFrameShape(QFrame::NoFrame);
  // Both bars stay out of sight, but the vertical one still holds range and position: the page
  // scrolls by setting its value, and the indicator made below shows where it stands.
  ScrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox_->setStyleSheet(QStringLiteral("background: transparent;"));
  Column_ = new QWidget;
  ColumnLayout_ = new QVBoxLayout(Column_);
  ColumnLayout_->setContentsMargins(0, 0, 0, 0);
  // Keeps the column at least as tall as its rows need, so the scroll area gets something to
  // scroll instead of squeezing them.
  ColumnLayout_->setSizeConstraint(QLayout::SetMinimumSize);
  // This stretch stays the last item of the column. It pushes a few short rows to the top, and
  // AddRow counts on it when it works out where to insert.
  ColumnLayout_->addStretch(1);
  ScrollBox_->setWidget(Column_);
  Outer->addWidget(ScrollBox_);
  ScrollBoxBarIndicator_ = new TVertScrollBoxBarIndicator(ScrollBox_, QColor::fromRgba(0x90FFFFFF), 1, 4);

  TPresentationMode_Frame* Frame = VC.GetPresentationModeFrame();
  // Without a frame the page itself is the parent of the icons and panels.
  QWidget* Top = Frame ? Frame->LayoutTop : this;
  // The panels open over the frame from the top strip down; a child of the strip would be cut to
  // the strip's height.
  QWidget* Panels = Frame ? static_cast<QWidget*>(Frame) : this;
  FilterPanel_ = new TPresentationMode_FilterSettingsPanel(Panels, VC.GetPresentationStyle(), Filter_);
  FilterPanel_->move(34, 0);
  connect(FilterPanel_, &TPresentationMode_FilterSettingsPanel::OnFilterChange, this,
          &TPresentationMode_PrjReportOverview::FilterChanged);

  SetStyleClass(QStringLiteral("FramePanel"));
  UpdateContents();
  if (Frame && Frame->LayoutLeft) {
    // The frame's left area may not have a layout yet; the first one is made without margins so
    // that the page fills the area.
    if (!Frame->LayoutLeft->layout()) {
      auto* Left = new QVBoxLayout(Frame->LayoutLeft);
      Left->setContentsMargins(0, 0, 0, 0);
    }
    Frame->LayoutLeft->layout()->addWidget(this);
  }

  SelectElements_ = new TNorvanePresentationStyledSvgIcon(Top, ReadOverviewIcon("Checklist"), VC.GetPresentationStyle());
  SelectElements_->setObjectName(QStringLiteral("SelectElementsIcon"));
  SelectElements_->setToolTip(QStringLiteral("Select report elements for overview"));
  SelectElements_->setAccessibleName(SelectElements_->toolTip());
  SelectElements_->SetStyleClass(QStringLiteral("ToolIcon"));
  FilterReports_ = new TNorvanePresentationStyledSvgIcon(Top, ReadOverviewIcon("Funnel"), VC.GetPresentationStyle());
  FilterReports_->setObjectName(QStringLiteral("FilterReportsIcon"));
  FilterReports_->setToolTip(QStringLiteral("Filter reports to show"));
  FilterReports_->setAccessibleName(FilterReports_->toolTip());
  FilterReports_->SetStyleClass(QStringLiteral("ToolIcon"));
  // Both icons go in at position 0, so the one inserted second, SelectElements_, ends up leftmost
  // with the funnel next to it.
  if (auto* Strip = qobject_cast<QHBoxLayout*>(Top->layout())) {
    Strip->insertWidget(0, FilterReports_);
    Strip->insertWidget(0, SelectElements_);
    // Changes the left margin only; the other three are passed back as they were.
    Strip->setContentsMargins(10, Strip->contentsMargins().top(), Strip->contentsMargins().right(),
                              Strip->contentsMargins().bottom());
  }

  ShowElementSelector_ = new TNorvanePresentationStyledFrameRectangle(Panels, VC.GetPresentationStyle());
  ShowElementSelector_->setObjectName(QStringLiteral("ShowElementSelector"));
  ShowElementSelector_->hide();
  auto* SelectorColumn = new QVBoxLayout(ShowElementSelector_);
  SelectorColumn->setContentsMargins(12, 4, 6, 6);
  auto* SelectorTop = new QHBoxLayout;
  auto* SelectorIcon = new TNorvanePresentationStyledSvgIcon(ShowElementSelector_, ReadOverviewIcon("Checklist"),
                                                             VC.GetPresentationStyle());
  SelectorIcon->setObjectName(QStringLiteral("ElementSelectorIcon"));
  SelectorIcon->SetStyleClass(QStringLiteral("Icon"));
  SelectorIcon->MarkSelected(true);
  connect(SelectorIcon, &TNorvanePresentationStyledSvgIcon::clicked, ShowElementSelector_, &QWidget::hide);
  // In the style's own text colour: white on the dark panels, black on the bright one.
  auto* SelectorTitle = new TNorvanePresentationStyledBaseText(ShowElementSelector_, VC.GetPresentationStyle());
  SelectorTitle->setObjectName(QStringLiteral("ElementSelectorTitle"));
  SelectorTitle->SetDoScale(false);
  SelectorTitle->setText(QStringLiteral("Select elements for overview"));
  SelectorTitle->SetStyleClass(QStringLiteral("ElementSelector"));
  SelectorTitle->setAlignment(Qt::AlignCenter);
  auto* SelectorClose = new TNorvanePresentationStyledPathIcon(ShowElementSelector_, SetCloseIcon, VC.GetPresentationStyle());
  SelectorClose->setObjectName(QStringLiteral("ElementSelectorCloseIcon"));
  SelectorClose->setAccessibleName(QStringLiteral("Close"));
  SelectorClose->SetStyleClass(QStringLiteral("Icon"));
  SelectorClose->EnableAnimation(false);
  SelectorTop->addWidget(SelectorIcon);
  SelectorTop->addWidget(SelectorTitle, 1);
  SelectorTop->addWidget(SelectorClose);
  SelectorColumn->addLayout(SelectorTop);
  // InitShowElementSelector inserts its boxes in front of this stretch, so it has to stay the last
  // item.
  SelectorColumn->addStretch(1);
  ShowElementSelector_->SetDefaultFillColor(QColor::fromRgba(0xC0000000));
  ShowElementSelector_->SetStyleClass(QStringLiteral("ElementSelector"));
  connect(SelectorClose, &TNorvanePresentationStyledPathIcon::clicked, ShowElementSelector_, &QWidget::hide);

  // Only one of the two panels is open at a time, so each icon first hides the other's panel.
  connect(SelectElements_, &TNorvanePresentationStyledSvgIcon::clicked, this, [this] {
    FilterPanel_->hide();
    // Only the width is measured afresh, with 300 as the least; the height is the one
    // InitShowElementSelector worked out from the boxes.
    ShowElementSelector_->resize(std::max(300, FreshSizeHint(*ShowElementSelector_).width()),
                                 ShowElementSelector_->height());
    // The panel lines up with its icon sideways and with the top of the strip in height. Both
    // points are mapped into the panel's parent, which must be an ancestor of the icon for mapTo
    // to work.
    ShowElementSelector_->move(SelectElements_->mapTo(ShowElementSelector_->parentWidget(), QPoint(0, 0)).x(),
                               SelectElements_->parentWidget()->mapTo(ShowElementSelector_->parentWidget(), QPoint(0, 0)).y());
    ShowElementSelector_->show();
    ShowElementSelector_->raise();
  });
  connect(FilterReports_, &TNorvanePresentationStyledSvgIcon::clicked, this, [this] {
    ShowElementSelector_->hide();
    const QSize Wanted = FreshSizeHint(*FilterPanel_);
    // The height can grow but not shrink here: a panel 400 high whose contents ask for 450 becomes
    // 450, and stays so if they later ask for 420.
    FilterPanel_->resize(std::max(300, Wanted.width()), std::max(FilterPanel_->height(), Wanted.height()));
    // Six pixels left of the icon, but never beyond the parent's left edge.
    FilterPanel_->move(std::max(0, FilterReports_->mapTo(FilterPanel_->parentWidget(), QPoint(0, 0)).x() - 6),
                       FilterReports_->parentWidget()->mapTo(FilterPanel_->parentWidget(), QPoint(0, 0)).y());
    FilterPanel_->show();
    FilterPanel_->raise();
  });
  InitShowElementSelector();
}

// With a frame present, the panels and icons are children of the frame or its strip and would
// outlive the page, so it deletes them itself. Handlers connected to them use the page and its
// filter. Deleting a null pointer does nothing.
TPresentationMode_PrjReportOverview::~TPresentationMode_PrjReportOverview() {
  delete FilterPanel_.data();
  delete ShowElementSelector_.data();
  delete SelectElements_.data();
  delete FilterReports_.data();
}

// Lists the rows from top to bottom and passes over items without a widget, such as the closing
// stretch. The list is a copy, so ClearColumn can take rows out of the layout while it walks
// through it.
QList<QWidget*> TPresentationMode_PrjReportOverview::Rows() const {
  QList<QWidget*> Result;
  for (int I = 0; I < ColumnLayout_->count(); ++I) {
    if (QWidget* Row = ColumnLayout_->itemAt(I)->widget()) Result << Row;
  }
  return Result;
}

void TPresentationMode_PrjReportOverview::ClearColumn() {
  // Detached now, deleted later: the click that started the rebuild may come from one of them.
  for (QWidget* Row : Rows()) {
    // Once removed, a row no longer shows up in Rows(), so new rows can be added straight away
    // although the old ones still exist. It is hidden before it loses its parent, because a widget
    // without one counts as a window.
    ColumnLayout_->removeWidget(Row);
    Row->hide();
    Row->setParent(nullptr);
    Row->deleteLater();
  }
}

void TPresentationMode_PrjReportOverview::AddRow(QWidget* Row) {
  // Rows never shrink below their natural height: the column scrolls instead. Sideways the column
  // keeps the page's width (it does not scroll that way): a row too wide for it at a large text
  // scale is cut at its own right edge instead of pushing every other row's end out of sight.
  Row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
  // Inserts in front of the closing stretch: with three rows the layout counts four items, so the
  // new row goes to index 3, right after the last one.
  ColumnLayout_->insertWidget(ColumnLayout_->count() - 1, Row);
}

void TPresentationMode_PrjReportOverview::UpdatePrjReportList() {
  const auto DR = VC.GetDR();
  if (!DR) {
    // Without a model the list is emptied, so no reports of an earlier one stay behind.
    List_ = {};
    return;
  }
  List_ = SelectOverviewReports(DR->GetProjectsList(), DR->GetProjectReportList(), Filter_);
}

// Rebuilds the overview of all listed reports and thereby also leaves the single-report view.
// Without a model the column is left empty.
void TPresentationMode_PrjReportOverview::UpdateContents() {
  Single_ = false;
  // Read before the rows go, since an emptied column can shorten the bar's range and pull its
  // value down with it.
  StoredScrollVieportYPos_ = ScrollBox_->verticalScrollBar()->value();
  Column_->setUpdatesEnabled(false);
  ClearColumn();
  UpdatePrjReportList();
  // Both icons are still null when the constructor makes its first call.
  if (SelectElements_) SelectElements_->setVisible(true);
  if (FilterReports_) FilterReports_->setVisible(true);
  const auto DR = VC.GetDR();
  if (DR) {
    // Fetched once and reused for every report; OverviewReportElements picks out those that belong
    // to the report's id.
    const auto Elements = DR->GetProjectReportElementList();
    for (const auto& Report : List_.Reports) {
      AddHeader(Report, false);
      const auto Project = DR->GetProjectsItem(Report->GetPrjId());
      for (const auto& Element : OverviewReportElements(Elements, Report->GetPrjRepId())) {
        AddReportElement(Element, Report, Project, false);
      }
    }
  }
  Column_->setUpdatesEnabled(true);
  QueueRefresh(true);
}

// Shows one report with all its element kinds, whatever the selector says; that is why both tool
// icons are hidden meanwhile. A null report returns before anything has changed, so the present
// view stays.
void TPresentationMode_PrjReportOverview::ShowSingleReport(const std::shared_ptr<INorvaneProjectReportItem>& Shown) {
  // The caller's pointer may be an entry of the list this call rebuilds: the report is held here.
  const std::shared_ptr<INorvaneProjectReportItem> PrjRep = Shown;
  if (!PrjRep) return;
  StoredScrollVieportYPos_ = ScrollBox_->verticalScrollBar()->value();
  Column_->setUpdatesEnabled(false);
  // A single report starts at its top, and QueueRefresh(false) leaves it there.
  ScrollBox_->verticalScrollBar()->setValue(0);
  ClearColumn();
  UpdatePrjReportList();
  Single_ = true;
  if (SelectElements_) SelectElements_->setVisible(false);
  if (FilterReports_) FilterReports_->setVisible(false);
  AddHeader(PrjRep, true);
  if (const auto DR = VC.GetDR()) {
    const auto Project = DR->GetProjectsItem(PrjRep->GetPrjId());
    for (const auto& Element : OverviewReportElements(DR->GetProjectReportElementList(), PrjRep->GetPrjRepId())) {
      AddReportElement(Element, PrjRep, Project, true);
    }
  }
  Column_->setUpdatesEnabled(true);
  QueueRefresh(false);
}

void TPresentationMode_PrjReportOverview::AddHeader(const std::shared_ptr<INorvaneProjectReportItem>& Report,
                                                    bool SingleReport) {
  const auto DR = VC.GetDR();
  auto* Header = new TPresentationMode_PrjReportOverviewHeaderElement(
      Column_, VC.GetPresentationStyle(), Report, DR ? DR->GetProjectsItem(Report->GetPrjId()) : nullptr, SingleReport);
  Header->SetStyleClass(QStringLiteral("PrjReportOverview"));
  // The header starts out in the state the filter holds for its project, so a rebuild after a
  // toggle shows the new state.
  Header->SetShown(!Filter_.ExcludedProjects.contains(Report->GetPrjId()));
  if (DR) Header->UpdateTexts(*DR);
  // Showing the single report clears the column, this header included. ClearColumn only schedules
  // the deletion, so the header, this callback and Clicked stay usable for the lines after the
  // call.
  Header->OnReportClick = [this](const std::shared_ptr<INorvaneProjectReportItem>& Clicked) {
    ShowSingleReport(Clicked);
    // The report's project drawn beside it.
    std::shared_ptr<INorvanePTNode> Node;
    // Without a tree, or with a project that is not in it, the report is still shown and the
    // project view is left alone.
    if (const auto Tree = VC.GetAPTree(); Tree && Clicked &&
        NorvaneProjectTree_Find(Clicked->GetPrjId(), NPTNODE_PROJECT, Tree.get(), Node) && Node) {
      VC.ShowProject(Node);
    }
  };
  // Hands the header the new state: true means the project is now hidden.
  Header->OnShowHide = [this](std::int32_t PrjId) { return ToggleExcludeProjects(PrjId); };
  Header->OnShowDescription = ShowNodeDecriptionCallback_;
  Header->ProjectTree = VC.GetAPTree();
  Header->OnBack = [this] {
    UpdateContents();
    // The project view is cleared only if a project is drawn there.
    if (VC.GetShownProjectNode()) VC.ShowProject(nullptr);
  };
  AddRow(Header);
}

// Turns one element into rows, chosen by its type number; one element can add several rows or
// none. The overview keeps only kinds in ShowAllElementTypeSet_, while the single view takes them
// all.
void TPresentationMode_PrjReportOverview::AddReportElement(const std::shared_ptr<INorvaneProjectReportElementItem>& Element,
                                                           const std::shared_ptr<INorvaneProjectReportItem>& Report,
                                                           const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                           bool SingleReport) {
  if (!Element || !Report) return;
  const QString Kind = OverviewElementTypeName(*Element);
  // The set holds the same names as the selector's boxes, since SetElementTypeShown stores a box's
  // text.
  if (!SingleReport && !ShowAllElementTypeSet_.contains(Kind)) return;
  TNorvanePresentationStyle* Engine = VC.GetPresentationStyle();
  // Adds the label to the column at once, so a heading must be requested before its body. The
  // label is returned for changes that the style class does not cover.
  auto Text = [&](const QString& Value, const char* StyleClass) {
    auto* Label = new TNorvanePresentationStyledBaseText(Column_, Engine);
    Label->setWordWrap(true);
    Label->setText(Value);
    Label->SetStyleClass(QLatin1String(StyleClass));
    AddRow(Label);
    return Label;
  };
  // Logs data that is present but cannot be read; empty data counts as an element without text and
  // is not logged. The caller gets a result in both cases.
  auto ParsedText = [&]() {
    TPrjReportElementText Parsed = ReadElementText(Element->GetData());
    if (!Parsed.Parsed && !Element->GetData().empty()) {
      LogPrint("Presentation report element " + std::to_string(Element->GetPrjRepElementId()) +
                   " has data that is no JSON object; shown empty",
               LogPrintLevel_Event);
    }
    return Parsed;
  };
  switch (Element->GetElementType()) {
    case 0: {
      auto* Info = new TQuillon_DataPrjReportsInfo(Column_, Element, Report, nullptr, Project);
      Info->setObjectName(QStringLiteral("PrjReportOverviewInfo"));
      // The figures stand under their project's header without the report editor's caption strip.
      if (Info->rTitle) Info->rTitle->hide();
      PresentationStyleReportInfo(*Info, Engine);
      AddRow(Info);
      break;
    }
    case 1: {
      // Leaves before the heading is added, so a text that is not meant for the presentation
      // leaves no lone heading behind.
      if (!ShownInPresentation(*Element)) return;
      Text(Kind, "TextHeading");
      const TPrjReportElementText Body = ParsedText();
      // Keywords in the text are replaced with the report's values while the row is built, so
      // changed values appear with the next rebuild.
      const QString Shown = QString::fromStdString(
          NorvaneProjectReportFunctions_ReplaceValueKeywords(Body.PlainText.toStdString(), *Report));
      auto* Label = Text(Shown, Body.Monospaced ? "TextBodyMonospace" : "TextBody");
      // Works on a copy of the label's font, so that only the family changes and the other font
      // settings stay. It follows SetStyleClass in Text, so the style does not overwrite it at
      // that point.
      if (Body.Monospaced) {
        QFont Font = Label->font();
        Font.setFamily(QStringLiteral("Courier New"));
        Label->setFont(Font);
      }
      break;
    }
    case 2:
      Text(QStringLiteral("Milestones"), "TextHeading");
      AddMilestonePanels(*Element, Report);
      break;
    case 3:
    case 5: {
      const bool Progress = Element->GetElementType() == 3;
      // The casts give both branches one common type, which the conditional operator needs; the
      // rest of the case treats the two charts alike.
      TQuillon_DataPrjReportsChartPart* Chart =
          Progress ? static_cast<TQuillon_DataPrjReportsChartPart*>(
                         new TQuillon_DataPrjReportsProgress(Column_, Element, Report, nullptr, Project))
                   : static_cast<TQuillon_DataPrjReportsChartPart*>(
                         new TQuillon_DataPrjReportsPieDeveloper(Column_, Element, Report, nullptr, Project));
      Chart->setObjectName(QStringLiteral("PrjReportOverviewChart"));
      PresentationStyleReportChart(
          *Chart, Progress ? TPresentationReportChartKind::Progress : TPresentationReportChartKind::PieDeveloper, Engine);
      AddRow(Chart);
      break;
    }
    case 4: {
      const TPrjReportElementText Headline = ParsedText();
      // An empty headline, or one whose data could not be read into text, adds no row instead of a
      // blank one.
      if (Headline.PlainText.isEmpty()) return;
      Text(QString::fromStdString(NorvaneProjectReportFunctions_ReplaceValueKeywords(Headline.PlainText.toStdString(), *Report)),
           "TextHeadline");
      break;
    }
    // A type number not handled above adds no rows and does not stop the report's other elements.
    default:
      break;
  }
}

// Reads the element's "Milestones" array, makes one panel per entry and adds the panels in sorted
// order. Empty data ends quietly, other data that is not an object is logged, and a missing array
// simply gives no rows.
void TPresentationMode_PrjReportOverview::AddMilestonePanels(const INorvaneProjectReportElementItem& Element,
                                                             const std::shared_ptr<INorvaneProjectReportItem>& Report) {
  const std::string Data = Element.GetData();
  if (Data.empty()) return;
  const QJsonDocument Document = QJsonDocument::fromJson(QByteArray::fromStdString(Data));
  if (!Document.isObject()) {
    LogPrint("Presentation milestones element " + std::to_string(Element.GetPrjRepElementId()) +
                 " has data that is no JSON object; no lines shown",
             LogPrintLevel_Event);
    return;
  }
  std::vector<TQuillon_DataPrjReportsMilestonePanel*> Panels;
  for (const QJsonValue& Item : Document.object().value(QStringLiteral("Milestones")).toArray()) {
    // An entry that is not an object is skipped; the others are still shown.
    if (!Item.isObject()) continue;
    auto* Panel = new TQuillon_DataPrjReportsMilestonePanel(Column_);
    Panel->setObjectName(QStringLiteral("PrjReportOverviewMilestone"));
    // The panel gets its entry as compact JSON text, and the sort below compares the panels by
    // their MilestoneData().
    Panel->SetMilestoneData(QJsonDocument(Item.toObject()).toJson(QJsonDocument::Compact).toStdString(), Report);
    PresentationStyleMilestoneRow(*Panel, VC.GetPresentationStyle());
    Panels.push_back(Panel);
  }
  // Sorted before any panel enters the layout, as AddRow can only append. The sort is stable, so
  // milestones that compare as equal keep their order from the data.
  std::stable_sort(Panels.begin(), Panels.end(), [](const auto* A, const auto* B) {
    return NorvaneProjectReports_CompareMilestones(A->MilestoneData(), B->MilestoneData()) < 0;
  });
  for (auto* Panel : Panels) AddRow(Panel);
}

// Puts off the last steps for a moment, so that the event loop can lay out the new rows first. A
// scroll bar limits its value to its range: restoring 900 while the range still ends at 200 would
// leave the page at 200. The text scale is set again before the position, because it can change
// the height of the rows.
void TPresentationMode_PrjReportOverview::QueueRefresh(bool RestoreScroll) {
  // Carries the page as context: dropped when the page goes first.
  QTimer::singleShot(kRefreshDelayMs, this, [this, RestoreScroll] {
    setUpdatesEnabled(false);
    if (TNorvanePresentationStyle* Engine = VC.GetPresentationStyle()) Engine->SetTextScale(Engine->TextScale());
    if (RestoreScroll) ScrollBox_->verticalScrollBar()->setValue(StoredScrollVieportYPos_);
    setUpdatesEnabled(true);
  });
}

// Flips one project between hidden and shown, rebuilds the overview and returns true if the
// project is hidden afterwards. From a single report this leads back to the full overview, as
// UpdateContents resets Single_.
bool TPresentationMode_PrjReportOverview::ToggleExcludeProjects(std::int32_t PrjId) {
  bool Hidden = false;
  if (Filter_.ExcludedProjects.contains(PrjId)) {
    Filter_.ExcludedProjects.erase(PrjId);
  } else {
    Filter_.ExcludedProjects.insert(PrjId);
    Hidden = true;
  }
  UpdateContents();
  return Hidden;
}

// Empties the set only; UseExcludedProjects keeps its value.
void TPresentationMode_PrjReportOverview::ClearExcludeProjects() {
  Filter_.ExcludedProjects.clear();
  UpdateContents();
}

// Runs inside the Changed signal of a selector box. It must therefore not call
// InitShowElementSelector, which deletes the boxes at once, including the one that is still
// sending.
void TPresentationMode_PrjReportOverview::SetElementTypeShown(const QString& Name, bool Shown) {
  if (Shown) {
    ShowAllElementTypeSet_.insert(Name);
  } else {
    ShowAllElementTypeSet_.erase(Name);
  }
  UpdateContents();
}

// The boxes come last because the kinds on offer depend on the projects in List_, which the filter
// has just changed.
void TPresentationMode_PrjReportOverview::FilterChanged() {
  UpdatePrjReportList();
  UpdateContents();
  InitShowElementSelector();
}

// Rebuilds the selector's boxes, one for each element kind used by the listed projects. Deleted
// elements do not count, so a kind that occurs only in them gets no box.
void TPresentationMode_PrjReportOverview::InitShowElementSelector() {
  const auto DR = VC.GetDR();
  std::vector<std::shared_ptr<INorvaneProjectReportElementItem>> Live;
  if (DR) {
    for (const auto& Element : DR->GetProjectReportElementList()) {
      if (Element && !Element->GetIsDeleted()) Live.push_back(Element);
    }
  }
  UsedElementTypeSet_ = UsedElementTypes(Live, List_.PrjIdList);
  // The set of used kinds is brought up to date even when there is no selector to fill.
  if (!ShowElementSelector_) return;
  auto* Column = static_cast<QVBoxLayout*>(ShowElementSelector_->layout());
  for (auto* Box : Checkboxes_) {
    Column->removeWidget(Box);
    // Deleted at once, unlike the rows in ClearColumn: the constructor and FilterChanged call
    // this, and neither runs inside a signal of these boxes.
    delete Box;
  }
  Checkboxes_.clear();
  // Room for the title row; each box then adds its own height and 6 pixels of spacing. Three boxes
  // of 24 would give 36 + 3 * 30 = 126.
  int Height = 36;
  for (const QString& Name : UsedElementTypeSet_) {
    auto* Box = new TNorvanePresentationStyledRoundCheckBox(ShowElementSelector_, Name, VC.GetPresentationStyle(),
                                                            TNorvaneCheckBoxScaling::Fixed);
    Box->setObjectName(QStringLiteral("ElementKind ") + Name);
    Box->SetStyleClass(QStringLiteral("ElementSelector"));
    // The choice lives in ShowAllElementTypeSet_, not in the box, so a kind that drops out through
    // the filter has its old state when it comes back.
    Box->SetChecked(ShowAllElementTypeSet_.contains(Name));
    Box->setMinimumWidth(270);
    Box->setCursor(Qt::PointingHandCursor);
    // In front of the closing stretch, so the boxes stand in the order of the set.
    Column->insertWidget(Column->count() - 1, Box);
    connect(Box, &TNorvanePresentationStyledRoundCheckBox::Changed, this,
            [this, Box] { SetElementTypeShown(Box->Text(), Box->Checked()); });
    Checkboxes_.push_back(Box);
    Height += Box->height() + 6;
  }
  // Wide enough for its title in the style's font.
  ShowElementSelector_->resize(std::max(300, Column->sizeHint().width()), Height);
  ShowElementSelector_->raise();
}

// Scrolls with the page keys, an upper-case W or S, or Shift with the arrow keys. Escape or Back
// returns to the overview while a project is drawn beside the page.
void TPresentationMode_PrjReportOverview::HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) {
  if (!ScrollBox_) return;
  QScrollBar* Bar = ScrollBox_->verticalScrollBar();
  int Y = Bar->value();
  // The page keys match here and again in the tests below, so they move two steps and the others
  // one: from 100, PageUp leads to 36 and W to 68.
  if (Key == Qt::Key_PageUp) Y -= kScrollStep;
  if (Key == Qt::Key_PageDown) Y += kScrollStep;
  const bool WithShift = Shift & Qt::ShiftModifier;
  if (Key == Qt::Key_PageUp || KeyChar == u'W' || (WithShift && (Key == Qt::Key_Up || KeyChar == u'w'))) {
    Y -= kScrollStep;
  } else if (Key == Qt::Key_PageDown || KeyChar == u'S' || (WithShift && (Key == Qt::Key_Down || KeyChar == u's'))) {
    Y += kScrollStep;
  }
  // The bar limits the value to its range, so Y may run past either end.
  Bar->setValue(Y);
  if ((Key == Qt::Key_Escape || Key == Qt::Key_Back) && VC.GetShownProjectNode()) {
    UpdateContents();
    VC.ShowProject(nullptr);
  }
}

// The icons and panels do not follow the page's visibility when they hang on the frame, so it is
// passed on by hand. A panel that is open closes with the page and stays closed when the page
// returns, because only a visible panel is touched. The icons come back, except in the
// single-report view.
void TPresentationMode_PrjReportOverview::setVisible(bool Visible) {
  TNorvanePresentationStyledFrameRectangle::setVisible(Visible);
  if (FilterPanel_ && FilterPanel_->isVisible()) FilterPanel_->setVisible(Visible);
  if (ShowElementSelector_ && ShowElementSelector_->isVisible()) ShowElementSelector_->setVisible(Visible);
  if (SelectElements_) SelectElements_->setVisible(Visible && !Single_);
  if (FilterReports_) FilterReports_->setVisible(Visible && !Single_);
}

void TPresentationMode_PrjReportOverview::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                                 const QJsonObject& GlobalDefines) {
  TNorvanePresentationStyledFrameRectangle::ApplyPresentationStyle(TypeEntry, GlobalDefines);
  if (!ScrollBoxBarIndicator_) return;
  // The indicator takes its colour and width when made: a new one in the style's.
  const std::uint32_t Border = ReadStyleColor(QStringLiteral("BorderColor"), TypeEntry, GlobalDefines, 0xFFCA68E8);
  QColor Color = QColor::fromRgba(ReadStyleColor(QStringLiteral("ScrollBarColor"), TypeEntry, GlobalDefines, Border));
  // The opacity multiplies the alpha the colour already has: 0.5 with an opacity of 0.5 gives
  // 0.25. The clamp keeps the product within the range setAlphaF accepts.
  Color.setAlphaF(Color.alphaF() * std::clamp(ReadStyleNumber(QStringLiteral("ScrollBarOpacity"), TypeEntry, 1), 0.0, 1.0));
  // Without its own entry the indicator is as wide as the border, whose thickness is read after
  // the base class has taken in the style. The constructor call below raises a width of 0 to 1, so
  // the indicator does not vanish.
  const int Width = StyleWholeNumber(ReadStyleNumber(QStringLiteral("ScrollBarWidth"), TypeEntry, BorderThickness()));
  delete ScrollBoxBarIndicator_;
  ScrollBoxBarIndicator_ = new TVertScrollBoxBarIndicator(ScrollBox_, Color, 1, std::max(1, Width));
  ScrollBoxBarIndicator_->Update();
}

}  // namespace quillon
