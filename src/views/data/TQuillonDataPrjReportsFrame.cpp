#include "views/data/DataPageVisibility.h"
#include "views/data/TQuillonDataPrjReportsFrame.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

#include "core/Clock.h"
#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/usage/QuillonUIEventLog.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/INorvaneProjectReportItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "reports/NorvaneProjectReportFunctions.h"
#include "reports/TQuillon_DataPrjReportsHeader.h"
#include "reports/TQuillon_DataPrjReportsPopulation.h"
#include "views/data/reports/PrjReportsEditWindow.h"
#include "views/overlay/DescriptionOverlayEntry.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "views/tree/TQuillon_ProjectTreeFilterList.h"
#include "widgets/MessageService.h"
#include "widgets/TNorvaneIconStore.h"
#include "widgets/TQuillon_IconToolBar.h"
#include "widgets/TQuillon_SearchTool.h"

namespace quillon {

namespace {

const QString kPrjReportsButtonImages = QStringLiteral("DataButtons24");
constexpr const char* kPrjReportsFrameStroke = "#B8D3B3";
const QString kPrjReportsNotAllowedText = QStringLiteral("You may not edit the reports of this project.");
// The report lists sit on white, as the panels around them.
const QString kPrjReportsWhiteScrollArea = QStringLiteral("QScrollArea, #ReportListContent { background: white; }");
const QString kPrjReportsSaveFailedText = QStringLiteral("The changes could not be saved.");

const std::vector<TNorvanePTNodeType> kPrjReportsTreeExclusions{NPTNODE_ACTGROUP, NPTNODE_ACT, NPTNODE_MILESTONE, NPTNODE_EXTACT,
                                                      NPTNODE_DISCRISK};

QToolButton* NewPrjReportsGlyph(QWidget* Parent, const char* Name, const QIcon& Icon, QSize Size, const QString& Hint)
{
  auto* button = new QToolButton(Parent);
  button->setObjectName(QString::fromLatin1(Name));
  button->setIcon(Icon);
  button->setIconSize(Size);
  button->setAutoRaise(true);
  button->setToolTip(Hint);
  button->setAccessibleName(Hint);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// Enables or disables a glyph button, drawing it at DimmedOpacity while disabled.
void SetPrjReportsGlyphEnabled(QToolButton* Glyph, bool Enabled, qreal DimmedOpacity)
{
  Glyph->setEnabled(Enabled);
  auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(Glyph->graphicsEffect());
  if (opacity == nullptr) {
    opacity = new QGraphicsOpacityEffect(Glyph);
    Glyph->setGraphicsEffect(opacity);
  }
  opacity->setOpacity(Enabled ? 1.0 : DimmedOpacity);
}

// A white rounded panel with the page's green stroke and a header row (icon, title, Buttons).
QFrame* NewPrjReportsColumnPanel(QWidget* Parent, const char* Name, const QString& Title, int IconIndex, QWidget*& Buttons,
                       QVBoxLayout*& Body)
{
  auto* panel = new QFrame(Parent);
  panel->setObjectName(QString::fromLatin1(Name));
  panel->setStyleSheet(QStringLiteral("#%1 { background: white; border: 2px solid %2; border-radius: 5px; }")
                           .arg(QString::fromLatin1(Name), QString::fromLatin1(kPrjReportsFrameStroke)));
  Body = new QVBoxLayout(panel);
  Body->setContentsMargins(2, 2, 2, 2);
  Body->setSpacing(0);
  auto* header = new QWidget(panel);
  header->setFixedHeight(40);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(8, 0, 0, 0);
  auto* icon = new QLabel(header);
  icon->setPixmap(TNorvaneIconStore::Instance().Pixmap(kPrjReportsButtonImages, IconIndex, QSize(24, 24)));
  auto* title = new QLabel(Title, header);
  // The title gives way first when the window is narrow.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  title->setMinimumWidth(0);
  QFont font = title->font();
  font.setPointSize(14);
  title->setFont(font);
  row->addWidget(icon);
  row->addWidget(title, 1);
  Buttons = new QWidget(header);
  row->addWidget(Buttons);
  Body->addWidget(header);
  auto* line = new QFrame(panel);
  line->setFixedHeight(2);
  line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(QString::fromLatin1(kPrjReportsFrameStroke)));
  Body->addWidget(line);
  return panel;
}

}  // namespace

TQuillonDataPrjReportsFrame::TQuillonDataPrjReportsFrame(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("TQuillonDataPrjReportsFrame"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("PrjReportsContent"));
  outer->addWidget(content_);
  auto* row = new QHBoxLayout(content_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  leftLayout_ = new QWidget(content_);
  leftLayout_->setObjectName(QStringLiteral("LeftLayout"));
  // 250 wide, narrower only when the window is at its smallest.
  leftLayout_->setMinimumWidth(170);
  leftLayout_->setMaximumWidth(250);
  leftLayout_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  BuildLeft(leftLayout_);
  row->addWidget(leftLayout_);
  row->addWidget(BuildReportsColumn(content_), 1);
  row->addWidget(BuildEditColumn(content_), 1);
}

TQuillonDataPrjReportsFrame::~TQuillonDataPrjReportsFrame()
{
  // The edit window holds the editing area while it is open: it goes with the page.
  if (editHostForm_) {
    editHostForm_->OnClose = nullptr;
    delete editHostForm_.data();
  }
}

void TQuillonDataPrjReportsFrame::BuildLeft(QWidget* Left)
{
  auto* column = new QVBoxLayout(Left);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  treeHeaderLayout_ = new QWidget(Left);
  treeHeaderLayout_->setObjectName(QStringLiteral("TreeHeaderLayout"));
  treeHeaderLayout_->setFixedHeight(20);
  iFind_ = NewPrjReportsGlyph(treeHeaderLayout_, "iFind", TNorvaneIconStore::Instance().Icon(kPrjReportsButtonImages, 4), QSize(16, 16),
                    QStringLiteral("Search"));
  iFind_->setGeometry(3, 0, 20, 20);
  iFilter_ = NewPrjReportsGlyph(treeHeaderLayout_, "iFilter", TNorvaneIconStore::Instance().Icon(QStringLiteral("Explore12p"), 0),
                      QSize(16, 16),
                      QStringLiteral("Filter"));
  iFilter_->setGeometry(26, 0, 20, 20);
  connect(iFind_, &QToolButton::clicked, this, [this] { iFindClick(); });
  connect(iFilter_, &QToolButton::clicked, this, [this] { iFilterClick(); });
  column->addWidget(treeHeaderLayout_);

  rSelectAllActive_ = new QPushButton(TNorvaneIconStore::Instance().Icon(QStringLiteral("TreeViewIcons"), 1),
                                      QStringLiteral("All Active Projects"), Left);
  rSelectAllActive_->setObjectName(QStringLiteral("rSelectAllActive"));
  rSelectAllActive_->setFixedHeight(20);
  rSelectAllActive_->setCheckable(true);
  rSelectAllActive_->setStyleSheet(QStringLiteral(
      "#rSelectAllActive { text-align: left; padding-left: 4px; background: white; border: none;"
      " border-left: 1px solid #7A7A7A; border-right: 1px solid #7A7A7A; }"
      "#rSelectAllActive:checked { background: #E9D8EE; }"));
  connect(rSelectAllActive_, &QPushButton::clicked, this, [this] { rSelectAllActiveClick(); });
  column->addWidget(rSelectAllActive_);

  tvProjects_ = new QTreeView(Left);
  tvProjects_->setObjectName(QStringLiteral("tvProjects"));
  tvProjects_->setHeaderHidden(true);
  tvProjects_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tvProjects_->viewport()->installEventFilter(this);
  connect(tvProjects_, &QTreeView::clicked, this, [this] { tvProjectsClick(); });
  connect(tvProjects_, &QTreeView::doubleClicked, this, [this] { tvProjectsDblClick(); });
  column->addWidget(tvProjects_, 1);

  lbFilterSelection_ = new QListWidget(Left);
  lbFilterSelection_->setObjectName(QStringLiteral("lbFilterSelection"));
  lbFilterSelection_->setGeometry(28, 20, 129, 186);
  lbFilterSelection_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lbFilterSelection_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lbFilterSelection_->setStyleSheet(QStringLiteral("#lbFilterSelection { background: white; border: 1px solid #7A7A7A; }"));
  for (const char* text : {"Idea", "Planned", "Active", "Paused", "Done", "Ongoing", "Closed", "Show Hidden"}) {
    auto* item = new QListWidgetItem(QString::fromLatin1(text), lbFilterSelection_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  bFilterApply_ = new QPushButton(QStringLiteral("Apply"), lbFilterSelection_);
  bFilterApply_->setObjectName(QStringLiteral("bFilterApply"));
  bFilterApply_->setGeometry(63, 158, 64, 22);
  connect(bFilterApply_, &QPushButton::clicked, this, [this] { bFilterApplyClick(); });
  lbFilterSelection_->hide();
}

QWidget* TQuillonDataPrjReportsFrame::BuildReportsColumn(QWidget* Parent)
{
  auto* columnLayout = new QWidget(Parent);
  columnLayout->setObjectName(QStringLiteral("LeftColumnLayout"));
  auto* outer = new QVBoxLayout(columnLayout);
  outer->setContentsMargins(5, 5, 5, 5);
  QVBoxLayout* body = nullptr;
  QFrame* panel = NewPrjReportsColumnPanel(columnLayout, "rProjectReports", QStringLiteral("Project Reports"), 0,
                                 reportsButtonsLayout_, body);
  reportsButtonsLayout_->setObjectName(QStringLiteral("ReportsButtonsLayout"));
  auto* buttons = new QHBoxLayout(reportsButtonsLayout_);
  buttons->setContentsMargins(0, 0, 4, 0);
  buttons->setSpacing(4);
  auto& icons = TNorvaneIconStore::Instance();
  gFilter_ = NewPrjReportsGlyph(reportsButtonsLayout_, "gFilterLayout", icons.Icon(kPrjReportsButtonImages, 9), QSize(24, 24),
                      QStringLiteral("Select report elements to expand."));
  gSortProject_ = NewPrjReportsGlyph(reportsButtonsLayout_, "gSortProjectLayout", icons.Icon(kPrjReportsButtonImages, 26), QSize(24, 24),
                           QStringLiteral("Sort by project name."));
  gSortDate_ = NewPrjReportsGlyph(reportsButtonsLayout_, "gSortDateLayout", icons.Icon(kPrjReportsButtonImages, 17), QSize(24, 24),
                        QStringLiteral("Sort by report date."));
  // The sort marker: the checked glyph wears the marker's frame.
  const QString marker = QStringLiteral(
      "QToolButton:checked { background: transparent; border: 2px solid #B88AC6; border-radius: 2px; }");
  for (QToolButton* sort : {gSortProject_, gSortDate_}) {
    sort->setCheckable(true);
    sort->setStyleSheet(marker);
  }
  rCopyReportOverview_ = NewPrjReportsGlyph(reportsButtonsLayout_, "rCopyReportOverview",
                                  QIcon(QStringLiteral(":/widgets/tools/CopySheets.svg")), QSize(20, 20),
                                  QStringLiteral("Copy report overview to clipboard"));
  buttons->addWidget(gFilter_);
  buttons->addSpacing(20);
  buttons->addWidget(gSortProject_);
  buttons->addWidget(gSortDate_);
  buttons->addWidget(rCopyReportOverview_);
  connect(gFilter_, &QToolButton::clicked, this, [this] { gFilterLayoutClick(); });
  connect(gSortProject_, &QToolButton::clicked, this, [this] { gSortProjectLayoutClick(); });
  connect(gSortDate_, &QToolButton::clicked, this, [this] { gSortDateLayoutClick(); });
  connect(rCopyReportOverview_, &QToolButton::clicked, this, [this] { rCopyReportOverviewClick(); });

  reportsScrollBox_ = new QScrollArea(panel);
  reportsScrollBox_->setObjectName(QStringLiteral("ReportsScrollBox"));
  reportsScrollBox_->setFrameShape(QFrame::NoFrame);
  reportsScrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  reportsScrollBox_->setStyleSheet(kPrjReportsWhiteScrollArea);
  body->addWidget(reportsScrollBox_, 1);
  outer->addWidget(panel);
  return columnLayout;
}

QWidget* TQuillonDataPrjReportsFrame::BuildEditColumn(QWidget* Parent)
{
  rightColumnLayout_ = new QWidget(Parent);
  rightColumnLayout_->setObjectName(QStringLiteral("RightColumnLayout"));
  auto* outer = new QVBoxLayout(rightColumnLayout_);
  outer->setContentsMargins(0, 5, 5, 5);
  QVBoxLayout* body = nullptr;
  rEditReport_ = NewPrjReportsColumnPanel(rightColumnLayout_, "rEditReport", QStringLiteral("Edit"), 2, editButtonsLayout_, body);
  editButtonsLayout_->setObjectName(QStringLiteral("EditButtonsLayout"));
  auto* buttons = new QHBoxLayout(editButtonsLayout_);
  buttons->setContentsMargins(0, 0, 0, 0);

  bCreateNewReport_ = new QPushButton(QStringLiteral("New Report"), rEditReport_);
  bCreateNewReport_->setObjectName(QStringLiteral("bCreateNewReport"));
  bCreateNewReport_->setIcon(TNorvaneIconStore::Instance().Icon(kPrjReportsButtonImages, 3));
  bCreateNewReport_->setFixedHeight(22);
  bCreateNewReport_->hide();
  connect(bCreateNewReport_, &QPushButton::clicked, this, [this] { bCreateNewReportClick(); });
  auto* createRow = new QHBoxLayout();
  createRow->setContentsMargins(16, 16, 16, 0);
  createRow->addWidget(bCreateNewReport_);
  body->addLayout(createRow);

  editScrollBox_ = new QScrollArea(rEditReport_);
  editScrollBox_->setObjectName(QStringLiteral("EditScrollBox"));
  editScrollBox_->setFrameShape(QFrame::NoFrame);
  editScrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  editScrollBox_->setStyleSheet(kPrjReportsWhiteScrollArea);
  body->addWidget(editScrollBox_, 1);
  outer->addWidget(rEditReport_, 1);

  bRedockEditWindow_ = new QPushButton(QStringLiteral("Dock Edit Window"), rightColumnLayout_);
  bRedockEditWindow_->setObjectName(QStringLiteral("bRedockEditWindow"));
  bRedockEditWindow_->setToolTip(QStringLiteral("Close the edit window and bring back the Edit Report controls here."));
  bRedockEditWindow_->setFixedSize(249, 22);
  bRedockEditWindow_->hide();
  connect(bRedockEditWindow_, &QPushButton::clicked, this, [this] { bRedockEditWindowClick(); });
  outer->addWidget(bRedockEditWindow_, 0, Qt::AlignHCenter | Qt::AlignTop);
  return rightColumnLayout_;
}

bool TQuillonDataPrjReportsFrame::eventFilter(QObject* Watched, QEvent* Event)
{
  // The search field spans the tree's header, which narrows with a small window.
  if (Watched == treeHeaderLayout_ && Event->type() == QEvent::Resize && searchTool_ != nullptr)
    searchTool_->setGeometry(3, 3, std::max(0, treeHeaderLayout_->width() - 6), searchTool_->height());
  if (tvProjects_ != nullptr && Watched == tvProjects_->viewport() && Event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(Event);
    if (mouse->button() == Qt::RightButton) {
      const QPointer<TQuillonDataPrjReportsFrame> self(this);
      ShowDescriptionOverlayFromTreeView(tvProjects_, mouse->button(), mouse->modifiers(), mouse->position(), [self] {
        if (self && self->treeCtrl_) self->treeCtrl_->RefreshTree();
      });
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

void TQuillonDataPrjReportsFrame::Populate(TPageScheduler* SchedulerInstance, const TPageModelStore& DR,
                                           const TPageProjectTree& APTree)
{
  schedulerInstance_ = SchedulerInstance;
  const bool treeChanged = treeCtrl_ && apTree_ != APTree;
  if (dr_ != DR || !rowsReplaced_.IsActive()) {
    rowsReplaced_ = DR ? DR->SubscribeRowsReplaced([this] { RowsReplaced(); }) : TNorvaneRowsReplacedSubscription();
  }
  dr_ = DR;
  apTree_ = APTree;
  if (!dr_) return;
  if (!treeCtrl_) {
    treeCtrl_ = std::make_unique<TQuillon_ProjectTreeViewCtrl>(tvProjects_, apTree_, dr_);
    treeCtrl_->SplitterMoveCallback = [](float) {};
    treeCtrl_->OnClick = [this](TQuillon_ProjectTreeViewItem*) { tvProjectsClick(); };
    if (apTree_) NorvaneProjectTree_SortTree(apTree_.get());
    treeCtrl_->FilterCondition.reset();
    for (const size_t status : {1U, 2U, 3U, 4U, 5U}) treeCtrl_->FilterCondition.set(status);
    RebuildTree();
    const QPointer<TQuillonDataPrjReportsFrame> self(this);
    RegisterGlobalStateCallback(NorvaneGlobalState_PERSONCHANGED, [self](bool Value) {
      if (self) self->OnPersonChanged(Value);
    });
  } else if (treeChanged) {
    treeCtrl_->SetProjectTree(apTree_);
    RebuildTree();
  }
  treeCtrl_->RefreshTree();

  if (searchTool_ == nullptr) {
    searchTool_ = new TQuillon_SearchTool(treeHeaderLayout_);
    searchTool_->setObjectName(QStringLiteral("SearchTool"));
    searchTool_->setGeometry(3, 3, std::max(0, treeHeaderLayout_->width() - 6), 26);
    treeHeaderLayout_->installEventFilter(this);
    searchTool_->Init();
    searchTool_->hide();
    const QPointer<TQuillonDataPrjReportsFrame> self(this);
    searchTool_->OnSearch = [self](const QString& Text, bool Containing, bool Backwards, bool Next) {
      return self && self->treeCtrl_ && self->treeCtrl_->FindAndSelect(Text, Containing, Backwards, Next);
    };
    searchTool_->OnExitEmpty = [self] {
      if (self) self->iFindClick();
    };
  }

  if (reportsPopulation_ != nullptr) {
    // After a reload the registry holds new row objects: the report being edited is opened again
    // on its fresh row (or closed when it is gone), so later edits never go to a row nobody saves.
    if (const auto edited = EditedReport()) {
      const auto fresh = dr_->GetProjectReportItem(edited->GetPrjRepId());
      if (!fresh || fresh->GetIsDeleted()) {
        editReportPopulation_->ClearPopulation();
        editProject_ = nullptr;
        CloseEditWindow();
      } else if (fresh != edited) {
        StartEdit(fresh, nullptr);
      }
    }
    if (treeCtrl_->SelectedRow() != nullptr) {
      tvProjectsDblClick();
    } else {
      rSelectAllActiveClick();
    }
  } else {
    FirstPopulate();
  }
  UpdateEditHeader();
}

void TQuillonDataPrjReportsFrame::FirstPopulate()
{
  reportsPopulation_ = new TQuillon_DataPrjReportsPopulation(reportsScrollBox_, dr_);
  rSelectAllActiveClick();
  // The element selector floats over the list, below the header's buttons.
  QFrame* selector = reportsPopulation_->ShowElementSelector;
  selector->setParent(reportsScrollBox_->parentWidget());
  selector->hide();
  reportsPopulation_->OnShowAllElementChange = [this](bool Value) { SetCopyButtonState(Value); };
  SetCopyButtonState(false);

  editReportPopulation_ = new TQuillon_DataPrjReportsPopulation(editScrollBox_, dr_);
  editReportToolBar_ = new TQuillon_IconToolBar(editButtonsLayout_);
  editReportToolBar_->setObjectName(QStringLiteral("EditReportToolBar"));
  editButtonsLayout_->layout()->addWidget(editReportToolBar_);
  editReportToolBar_->SetImageList(kPrjReportsButtonImages);
  editReportToolBar_->SetRightPadding(16);
  editReportToolBar_->setFixedHeight(40);
  struct TTool {
    int Image;
    const char* Hint;
    int LeftMargin;
    int RightMargin;
  };
  const TTool tools[] = {{6, "Update report data", 0, 6},
                         {3, "Add report element", 0, 6},
                         {7, "Delete report", 10, 6},
                         {5, "Save and close report", 0, 0}};
  for (const TTool& tool : tools) {
    editReportToolBar_->AddTool(
        tool.Image, QString::fromLatin1(tool.Hint), Qt::AlignRight,
        [this](int Index) {
          switch (static_cast<TPrjReportsEditTool>(Index)) {
            case TPrjReportsEditTool::Update: UpdateReport(); break;
            case TPrjReportsEditTool::AddElement: AddReportElement(); break;
            case TPrjReportsEditTool::Delete: DeleteReport(); break;
            case TPrjReportsEditTool::SaveAndClose: SaveAndCloseReport(); break;
          }
        },
        tool.LeftMargin, tool.RightMargin, 8, 8, 24, 24);
  }
  editReportToolBar_->hide();

  reportsPopulation_->StartEditCallback = [this](TQuillon_DataPrjReportsHeader* Header) {
    if (Header == nullptr || !Header->ReportItem || !dr_) return;
    // The list may still show rows a reload has replaced: the registry's row of that id is edited.
    const auto report = dr_->GetProjectReportItem(Header->ReportItem->GetPrjRepId());
    if (report && !report->GetIsDeleted()) StartEdit(report, dr_->GetProjectsItem(report->GetPrjId()));
  };
  editReportPopulation_->EditOpenInWindow = [this] { EditOpenInWindow(); };
}

void TQuillonDataPrjReportsFrame::RebuildTree()
{
  treeCtrl_->ClearTree();
  if (apTree_) treeCtrl_->AddNodesToTreeView(apTree_.get(), nullptr, kPrjReportsTreeExclusions);
  treeCtrl_->RefreshTree();
}

// --- Choosing what the list shows ---

void TQuillonDataPrjReportsFrame::tvProjectsDblClick()
{
  if (!treeCtrl_ || reportsPopulation_ == nullptr) return;
  lbFilterSelection_->hide();
  rSelectAllActive_->setChecked(false);
  selectedProject_ = nullptr;
  if (TQuillon_ProjectTreeViewItem* row = treeCtrl_->SelectedRow()) {
    const auto& node = row->Node();
    if (node && node->GetNodeType() == NPTNODE_PROJECT) {
      selectedProject_ = std::dynamic_pointer_cast<INorvaneProjectsItem>(node->GetNodeItem());
      if (selectedProject_) reportsPopulation_->PopulateProject(selectedProject_);
    } else if (node && node->GetNodeType() == NPTNODE_CATEGORY) {
      if (auto category = std::dynamic_pointer_cast<INorvaneCategoryItem>(node->GetNodeItem())) {
        reportsPopulation_->ProjectVisible = DataVisibleProjects(apTree_);
        reportsPopulation_->PopulateCategory(category);
      }
    }
  }
  UpdateEditHeader();
}

void TQuillonDataPrjReportsFrame::tvProjectsClick()
{
  if (!treeCtrl_) return;
  if (treeCtrl_->SelectedRow() != nullptr) {
    tvProjectsDblClick();
  } else {
    rSelectAllActiveClick();
  }
}

void TQuillonDataPrjReportsFrame::rSelectAllActiveClick()
{
  if (reportsPopulation_ == nullptr) return;
  selectedProject_ = nullptr;
  tvProjects_->clearSelection();
  tvProjects_->setCurrentIndex(QModelIndex());
  rSelectAllActive_->setChecked(true);
  // Only the projects the user may see, as in the tree.
  reportsPopulation_->ProjectVisible = DataVisibleProjects(apTree_);
  reportsPopulation_->PopulateByStatus(PRJSTATUS_ACTIVE);
  UpdateEditHeader();
}

void TQuillonDataPrjReportsFrame::RefreshList()
{
  if (treeCtrl_ && treeCtrl_->SelectedRow() != nullptr) {
    tvProjectsClick();
  } else {
    rSelectAllActiveClick();
  }
}

void TQuillonDataPrjReportsFrame::OnPersonChanged(bool Value)
{
  if (Value && isVisible() && treeCtrl_) {
    TQuillon_ProjectTreeViewItem* row = treeCtrl_->SelectedRow();
    const std::shared_ptr<INorvanePTNode> remembered = row != nullptr ? row->Node() : nullptr;
    RebuildTree();
    if (remembered) treeCtrl_->FindAndSelectNode(remembered.get());
    tvProjectsClick();
  }
  if (Value) SetGlobalState(NorvaneGlobalState_PERSONCHANGED, false);
}

void TQuillonDataPrjReportsFrame::RowsReplaced()
{
  if (!dr_) return;
  if (selectedProject_) {
    selectedProject_ = dr_->GetProjectsItem(selectedProject_->GetPrjID());
    if (selectedProject_ && selectedProject_->GetIsDeleted()) selectedProject_ = nullptr;
  }
  const auto edited = EditedReport();
  if (!edited) {
    editProject_ = nullptr;
    return;
  }
  const auto report = dr_->GetProjectReportItem(edited->GetPrjRepId());
  if (report && !report->GetIsDeleted()) {
    StartEdit(report, dr_->GetProjectsItem(report->GetPrjId()));
    return;
  }
  editReportPopulation_->ClearPopulation();
  editReportToolBar_->hide();
  editProject_ = nullptr;
  CloseEditWindow();
  UpdateEditHeader();
  // Told on the next turn: the notice runs inside the reload's completion.
  QTimer::singleShot(0, this, [this] {
    ShowOkMessage(TQuillonMessageKind::Information,
                  QStringLiteral("The report you were editing no longer exists. It was deleted on another workstation."),
                  this);
  });
}

// --- Sorting ---

bool TQuillonDataPrjReportsFrame::SortByProjectEnabled() const { return !selectedProject_; }

void TQuillonDataPrjReportsFrame::SetSortMarker(bool ByName)
{
  gSortProject_->setChecked(ByName);
  gSortDate_->setChecked(!ByName);
}

void TQuillonDataPrjReportsFrame::gSortProjectLayoutClick()
{
  if (reportsPopulation_ == nullptr || selectedProject_) return;
  SetSortMarker(true);
  reportsPopulation_->SetSortByName(true);
}

void TQuillonDataPrjReportsFrame::gSortDateLayoutClick()
{
  if (reportsPopulation_ == nullptr) return;
  SetSortMarker(false);
  reportsPopulation_->SetSortByName(false);
}

// --- The create/edit button ---

void TQuillonDataPrjReportsFrame::UpdateEditHeader()
{
  const bool editing = editReportPopulation_ != nullptr && editReportPopulation_->GetElementCount() > 0;
  TPrjReportsEditButtonState state;
  if (selectedProject_ && dr_) {
    state = PrjReportsEditButtonFor(selectedProject_, dr_->GetProjectReportList(), Today(),
                                    NorvaneProjectReportFunctions_MayEditReports(GetCurrentUser(), selectedProject_),
                                    editing);
  }
  createTag_ = state.Tag;
  bCreateNewReport_->setText(state.Text.isEmpty() ? QStringLiteral("New Report") : state.Text);
  bCreateNewReport_->setIcon(TNorvaneIconStore::Instance().Icon(kPrjReportsButtonImages, state.ImageIndex));
  bCreateNewReport_->setToolTip(bCreateNewReport_->text());
  bCreateNewReport_->setVisible(state.Visible);
  // A single project's reports are shown by date: the project sort is dimmed and ignores clicks.
  SetPrjReportsGlyphEnabled(gSortProject_, !selectedProject_, 0.3);
  SetSortMarker(!selectedProject_ && reportsPopulation_ != nullptr && reportsPopulation_->OrderByName());
  if (editReportToolBar_ != nullptr) editReportToolBar_->setVisible(editing);
}

std::shared_ptr<INorvaneProjectReportItem> TQuillonDataPrjReportsFrame::EditedReport() const
{
  if (editReportPopulation_ == nullptr || editReportPopulation_->GetElementCount() == 0) return nullptr;
  try {
    return editReportPopulation_->GetFirstReport();
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

void TQuillonDataPrjReportsFrame::StartEdit(const std::shared_ptr<INorvaneProjectReportItem>& Report,
                                            std::shared_ptr<INorvaneProjectsItem> Project)
{
  if (!Report || editReportPopulation_ == nullptr) return;
  if (!Project && dr_) Project = dr_->GetProjectsItem(Report->GetPrjId());
  editProject_ = Project;
  bCreateNewReport_->hide();
  editReportPopulation_->EditReport(Report, Project);
  editReportToolBar_->setVisible(editReportPopulation_->GetElementCount() > 0);
}

void TQuillonDataPrjReportsFrame::bCreateNewReportClick()
{
  if (!selectedProject_ || !dr_ || editReportPopulation_ == nullptr) return;
  if (IsScenarioMode()) {
    ShowOkMessage(TQuillonMessageKind::Information,
                  QStringLiteral("You can not create new project reports in Scenario Mode. You need to exit Scenario Mode first."),
                  this);
    return;
  }
  if (!NorvaneProjectReportFunctions_MayEditReports(GetCurrentUser(), selectedProject_)) {
    ShowOkMessage(TQuillonMessageKind::Warning, kPrjReportsNotAllowedText, this);
    return;
  }
  // Today's report already exists: edit exactly the report whose id the button holds.
  const auto today = PrjReportsFindReportOfDay(dr_->GetProjectReportList(), selectedProject_->GetPrjID(), Today());
  if (createTag_ != 0 && today && today->GetPrjRepId() == createTag_) {
    StartEdit(today, selectedProject_);
    return;
  }
  if (today) {
    // The button was out of date (another workstation wrote today's report): offer the edit now.
    UpdateEditHeader();
    return;
  }
  std::shared_ptr<INorvaneProjectReportItem> report;
  try {
    report = NorvaneProjectReportFunctions_CreateNewReport(selectedProject_, GetCurrentUser(), *dr_, TNorvaneReportSave::No, 0);
  } catch (const std::exception& e) {
    LogPrint(std::string("Project report not created: ") + e.what(), TLogPrintLevel::LogPrintLevel_Error);
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The report could not be created.\n%1").arg(QString::fromUtf8(e.what())), this);
    return;
  }
  if (!report) return;
  SaveShowingFailure();
  reportsPopulation_->PopulateProject(selectedProject_);
  StartEdit(report, selectedProject_);
  LogUIEvent(TQuillonUIEvent::QVUIE_DataNewPrjReport);
  if (services_ != nullptr && services_->RegisterUIEvent)
    services_->RegisterUIEvent(static_cast<int>(TQuillonUIEvent::QVUIE_DataNewPrjReport));
}

// --- The editing tools ---

bool TQuillonDataPrjReportsFrame::MayEditEditedReport()
{
  const auto report = EditedReport();
  if (!report) return false;
  auto project = editProject_;
  if (!project || project->GetPrjID() != report->GetPrjId()) project = dr_->GetProjectsItem(report->GetPrjId());
  if (NorvaneProjectReportFunctions_MayEditReports(GetCurrentUser(), project)) return true;
  ShowOkMessage(TQuillonMessageKind::Warning, kPrjReportsNotAllowedText, this);
  return false;
}

bool TQuillonDataPrjReportsFrame::SaveShowingFailure()
{
  if (dr_ && dr_->SaveToStorage()) return true;
  LogPrint("Project reports: saving failed", TLogPrintLevel::LogPrintLevel_Error);
  ShowOkMessage(TQuillonMessageKind::Error, kPrjReportsSaveFailedText, this);
  return false;
}

bool TQuillonDataPrjReportsFrame::UpdateReport()
{
  if (!MayEditEditedReport()) return false;
  editReportPopulation_->UpdateData(GetCurrentUser());
  editReportPopulation_->UpdateVisual();
  const bool saved = SaveShowingFailure();
  reportsPopulation_->UpdateVisual();
  return saved;
}

bool TQuillonDataPrjReportsFrame::AddReportElement()
{
  if (!MayEditEditedReport()) return false;
  editReportPopulation_->ShowAddNewItemDialog();
  RefreshList();
  return true;
}

bool TQuillonDataPrjReportsFrame::DeleteReport()
{
  if (deferredStepPending_ || !MayEditEditedReport()) return false;
  deferredStepPending_ = true;
  QTimer::singleShot(0, this, [this] {
    const bool confirmed =
        ShowMessage(TQuillonMessageKind::Confirmation, QStringLiteral("Do you want to permanently delete this report?"),
                    {TQuillonMessageButton::Yes, TQuillonMessageButton::No}, TQuillonMessageButton::No,
                    this) == TQuillonMessageButton::Yes;
    FinishDelete(confirmed);
  });
  return true;
}

void TQuillonDataPrjReportsFrame::FinishDelete(bool Confirmed)
{
  deferredStepPending_ = false;
  const auto report = EditedReport();
  // The right is checked again: the user may have changed while the question was open.
  if (Confirmed && report) {
    if (!MayEditEditedReport()) return;
    dr_->DeleteProjectReportItem(report);
  }
  editReportPopulation_->ClearPopulation();
  editProject_ = nullptr;
  SaveShowingFailure();
  if (treeCtrl_) treeCtrl_->RefreshTree();
  RefreshList();
  CloseEditWindow();
  UpdateEditHeader();
}

bool TQuillonDataPrjReportsFrame::SaveAndCloseReport()
{
  if (deferredStepPending_ || !MayEditEditedReport()) return false;
  deferredStepPending_ = true;
  editReportToolBar_->hide();
  tvProjects_->setFocus();
  QTimer::singleShot(0, this, [this] { FinishSaveAndClose(); });
  return true;
}

void TQuillonDataPrjReportsFrame::FinishSaveAndClose()
{
  deferredStepPending_ = false;
  if (!SaveShowingFailure()) {
    // Nothing is lost: the report stays open with its tools, and its rows stay marked for the
    // next save.
    editReportToolBar_->setVisible(editReportPopulation_->GetElementCount() > 0);
    return;
  }
  editReportPopulation_->ClearPopulation();
  editProject_ = nullptr;
  reportsPopulation_->UpdateVisual();
  CloseEditWindow();
  // The create/edit button stays hidden until the next choice in the tree.
}

// --- The edit window ---

void TQuillonDataPrjReportsFrame::EditOpenInWindow()
{
  QWidget* mainForm = window();
  if (!editHostForm_) {
    editHostForm_ = new TPrjReportsEditWindow(mainForm);
    editHostForm_->OnClose = [this] { EditHostFormClose(); };
  }
  const auto placeWindow = [this, mainForm] {
    if (!editHostForm_) return;
    const int width = rightColumnLayout_->width() + 10;
    const int height = mainForm->height();
    editHostForm_->resize(width, height);
    const QPoint centre = mainForm->geometry().center();
    editHostForm_->move(centre.x() - width / 2, centre.y() - height / 2);
  };
  placeWindow();
  editHostForm_->Hold(rEditReport_);
  editHostForm_->show();
  bRedockEditWindow_->show();
  LogUIEvent(TQuillonUIEvent::QVUIE_DataPrjReportWindow);
  QTimer::singleShot(0, this, placeWindow);
}

void TQuillonDataPrjReportsFrame::EditHostFormClose()
{
  auto* column = static_cast<QVBoxLayout*>(rightColumnLayout_->layout());
  rEditReport_->setParent(rightColumnLayout_);
  column->insertWidget(0, rEditReport_, 1);
  rEditReport_->show();
  editHostForm_ = nullptr;
  bRedockEditWindow_->hide();
}

void TQuillonDataPrjReportsFrame::CloseEditWindow()
{
  if (editHostForm_) editHostForm_->close();
  bRedockEditWindow_->hide();
}

void TQuillonDataPrjReportsFrame::bRedockEditWindowClick() { CloseEditWindow(); }

// --- Search, filter, copy ---

void TQuillonDataPrjReportsFrame::iFindClick()
{
  lbFilterSelection_->hide();
  if (searchTool_ == nullptr) return;
  searchTool_->ToggleInHeader(*treeHeaderLayout_, *iFind_);
  iFilter_->setVisible(iFind_->isVisible());
}

void TQuillonDataPrjReportsFrame::iFilterClick()
{
  if (!treeCtrl_) return;
  ShowProjectTreeFilter(*lbFilterSelection_, treeCtrl_->FilterCondition);
  lbFilterSelection_->setVisible(!lbFilterSelection_->isVisible());
  lbFilterSelection_->raise();
}

void TQuillonDataPrjReportsFrame::bFilterApplyClick()
{
  if (!treeCtrl_) return;
  treeCtrl_->FilterCondition = ReadProjectTreeFilter(*lbFilterSelection_);
  // The chosen row stays chosen when the filter keeps it; otherwise the list goes back to every
  // active project, so it never shows a project the tree no longer offers.
  TQuillon_ProjectTreeViewItem* row = treeCtrl_->SelectedRow();
  const std::shared_ptr<INorvanePTNode> remembered = row != nullptr ? row->Node() : nullptr;
  RebuildTree();
  lbFilterSelection_->hide();
  if (remembered) {
    treeCtrl_->FindAndSelectNode(remembered.get());
    TQuillon_ProjectTreeViewItem* kept = treeCtrl_->SelectedRow();
    if (kept == nullptr || !kept->Visible) rSelectAllActiveClick();
  }
}

void TQuillonDataPrjReportsFrame::gFilterLayoutClick()
{
  if (reportsPopulation_ == nullptr) return;
  QFrame* selector = reportsPopulation_->ShowElementSelector;
  QWidget* panel = selector->parentWidget();
  selector->move(panel->width() - selector->width() - 8, 42);
  selector->setVisible(!selector->isVisible());
  selector->raise();
}

void TQuillonDataPrjReportsFrame::rCopyReportOverviewClick()
{
  if (reportsPopulation_ == nullptr) return;
  reportsPopulation_->CopyReportOverviewToClipBoard();
}

void TQuillonDataPrjReportsFrame::SetCopyButtonState(bool Enabled)
{
  // Copying the overview is offered while element kinds are chosen to show expanded (the list
  // then holds the texts worth copying); otherwise the button stays in its place, dimmed.
  SetPrjReportsGlyphEnabled(rCopyReportOverview_, Enabled, 0.2);
}

// --- Keys ---

bool TQuillonDataPrjReportsFrame::KeyDown(QKeyEvent* Event)
{
  if (Event == nullptr) return false;
  const bool treeItem = treeCtrl_ && treeCtrl_->SelectedRow() != nullptr;
  if (Event->key() == Qt::Key_Escape && lbFilterSelection_->isVisible()) {
    lbFilterSelection_->hide();
  } else if (Event->key() == Qt::Key_Escape && searchTool_ != nullptr && searchTool_->isVisible()) {
    iFindClick();
  } else if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && treeItem) {
    tvProjectsDblClick();
  } else if (Event->text() == QStringLiteral(" ") && treeItem) {
    tvProjectsClick();
  } else if (Event->key() == Qt::Key_F && (Event->modifiers() & Qt::ControlModifier)) {
    iFindClick();
  } else {
    return false;
  }
  return true;
}

}  // namespace quillon
