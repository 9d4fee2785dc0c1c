#include "views/data/TQuillonDataFollowUpFrame.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneReportedData.h"
#include "views/data/DataPageDates.h"
#include "views/data/TQuillonDataDiagramSubFrame.h"
#include "views/data/TQuillonDataTimelineSubFrame.h"
#include "views/tree/TQuillon_ProjectTreeModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "widgets/DisplayDate.h"

namespace quillon {

namespace {

QDate ToDate(TDateTime Value)
{
  const DateTimeFields fields = DecodeDateTime(Value);
  return QDate(fields.year, fields.month, fields.day);
}

constexpr std::array<const char*, 3> kTopics{"DataFollowUpUpdates", "DataFollowUpTimeLine", "DataFollowUpPlots"};
constexpr std::array<TQuillonUIEvent, 3> kTabEvents{TQuillonUIEvent::QVUIE_TabReportsFollowUpUpdates,
                                                   TQuillonUIEvent::QVUIE_TabReportsFollowUpTimeLine,
                                                   TQuillonUIEvent::QVUIE_TabReportsFollowUpPlots};

}  // namespace

TQuillonDataFollowUpFrame::TQuillonDataFollowUpFrame(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("TQuillonDataFollowUpFrame"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setHandleWidth(4);
  auto* left = new QWidget(splitter);
  left->setObjectName(QStringLiteral("LeftLayout"));
  left->setMinimumWidth(250);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(4, 4, 4, 4);
  auto* labels = new QHBoxLayout();
  labels->addWidget(new QLabel(QStringLiteral("Show work from "), left));
  labels->addStretch(1);
  labels->addWidget(new QLabel(QStringLiteral("by Developer"), left));
  leftLayout->addLayout(labels);
  auto* selectors = new QHBoxLayout();
  deFromDate_ = new QDateEdit(left);
  deFromDate_->setObjectName(QStringLiteral("deFromDate"));
  deFromDate_->setCalendarPopup(true);
  UseDisplayDateFormat(*deFromDate_);
  cbDeveloper_ = new QComboBox(left);
  cbDeveloper_->setObjectName(QStringLiteral("cbDeveloper"));
  selectors->addWidget(deFromDate_);
  selectors->addWidget(cbDeveloper_, 1);
  leftLayout->addLayout(selectors);
  allProjects_ = new QPushButton(QStringLiteral("All Projects"), left);
  allProjects_->setObjectName(QStringLiteral("rSelectAllActive"));
  allProjects_->setCheckable(true);
  leftLayout->addWidget(allProjects_);
  tvProjects_ = new QTreeView(left);
  tvProjects_->setObjectName(QStringLiteral("tvProjects"));
  leftLayout->addWidget(tvProjects_, 1);

  auto* right = new QWidget(splitter);
  right->setObjectName(QStringLiteral("RightLayout"));
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(4, 4, 4, 4);
  auto* tabRow = new QHBoxLayout();
  const std::array<QString, 3> captions{QStringLiteral("Reports and Updates"), QStringLiteral("Timeline"),
                                        QStringLiteral("Diagrams")};
  const std::array<QString, 3> names{QStringLiteral("rTabTimeRep"), QStringLiteral("rTabTimeline"), QStringLiteral("rTabDiagram")};
  for (size_t i = 0; i < tabs_.size(); ++i) {
    tabs_[i] = new QPushButton(captions[i], right);
    tabs_[i]->setObjectName(names[i]);
    tabs_[i]->setCheckable(true);
    tabs_[i]->setMinimumWidth(90);
    tabs_[i]->setMaximumWidth(200);
    tabs_[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tabRow->addWidget(tabs_[i]);
    connect(tabs_[i], &QPushButton::clicked, this, [this, i] { ShowTab(static_cast<int>(i)); });
  }
  tabRow->addStretch(1);
  rightLayout->addLayout(tabRow);
  pages_ = new QStackedWidget(right);
  pages_->setObjectName(QStringLiteral("rRight"));
  statusHost_ = new QWidget(pages_);
  statusHost_->setObjectName(QStringLiteral("StatusAndReportsSlot"));
  auto* statusLayout = new QVBoxLayout(statusHost_);
  statusEmpty_ = new QLabel(QStringLiteral("No reports and updates to show."), statusHost_);
  statusEmpty_->setObjectName(QStringLiteral("StatusAndReportsEmpty"));
  statusEmpty_->setAlignment(Qt::AlignCenter);
  statusLayout->addWidget(statusEmpty_);
  pages_->addWidget(statusHost_);
  timeline_ = new TQuillonDataTimelineSubFrame(pages_);
  pages_->addWidget(timeline_);
  diagrams_ = new TQuillonDataDiagramSubFrame(pages_);
  pages_->addWidget(diagrams_);
  rightLayout->addWidget(pages_, 1);
  splitter->addWidget(left);
  splitter->addWidget(right);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({300, 940});
  layout->addWidget(splitter);

  connect(deFromDate_, &QDateEdit::dateChanged, this, [this] {
    if (!populating_) FromDateChange(false);
  });
  connect(cbDeveloper_, &QComboBox::currentIndexChanged, this, [this] {
    if (!populating_) FromDateChange(false);
  });
  connect(allProjects_, &QPushButton::clicked, this, [this] {
    tvProjects_->clearSelection();
    tvProjects_->setCurrentIndex({});
    ShowSelection();
  });
}

TQuillonDataFollowUpFrame::~TQuillonDataFollowUpFrame() { treeCtrl_.reset(); }

QString TQuillonDataFollowUpFrame::GetTopic() const
{
  return activeTab_ >= 0 && activeTab_ < 3 ? QString::fromLatin1(kTopics[static_cast<size_t>(activeTab_)]) : QString();
}

TDateTime TQuillonDataFollowUpFrame::FromDate() const
{
  const QDate date = deFromDate_->date();
  return EncodeDate(date.year(), date.month(), date.day());
}

int32_t TQuillonDataFollowUpFrame::PersonId() const
{
  return cbDeveloper_->currentIndex() >= 0 ? cbDeveloper_->currentData().toInt() : 0;
}

void TQuillonDataFollowUpFrame::SetFromDate(TDateTime FromDate) { deFromDate_->setDate(ToDate(FromDate)); }

void TQuillonDataFollowUpFrame::FillPersons()
{
  const QString remembered = cbDeveloper_->currentIndex() >= 0 ? cbDeveloper_->currentData(Qt::UserRole + 1).toString() : QString();
  cbDeveloper_->clear();
  struct TPerson {
    QString Text;
    int32_t Id;
    QString Key;
  };
  std::vector<TPerson> persons;
  if (dr_) {
    for (const auto& person : dr_->GetPersonsList()) {
      if (!person || person->GetIsDeleted() || person->GetImaginary()) continue;
      persons.push_back({QString::fromStdString(person->GetFirstName() + " " + person->GetLastName()), person->GetPersonID(),
                         QString::fromStdString(person->GetLastName() + person->GetFirstName() + person->GetInitials())});
    }
  }
  std::stable_sort(persons.begin(), persons.end(),
                   [](const TPerson& A, const TPerson& B) { return QString::compare(A.Key, B.Key, Qt::CaseInsensitive) < 0; });
  cbDeveloper_->addItem(QStringLiteral("Everyone"), 0);
  cbDeveloper_->setItemData(0, QString(), Qt::UserRole + 1);
  int select = 0;
  for (const TPerson& person : persons) {
    cbDeveloper_->addItem(person.Text, person.Id);
    cbDeveloper_->setItemData(cbDeveloper_->count() - 1, person.Key, Qt::UserRole + 1);
    if (!remembered.isEmpty() && person.Key == remembered) select = cbDeveloper_->count() - 1;
  }
  cbDeveloper_->setCurrentIndex(select);
}

void TQuillonDataFollowUpFrame::RebuildTree()
{
  if (!treeCtrl_) return;
  treeCtrl_->ClearTree();
  if (apTree_) treeCtrl_->AddNodesToTreeView(apTree_.get(), nullptr);
  treeCtrl_->RefreshTree();
}

void TQuillonDataFollowUpFrame::Populate(TPageScheduler* SchedulerInstance, const TPageModelStore& DR,
                                         const TPageProjectTree& APTree)
{
  populating_ = true;
  scheduler_ = SchedulerInstance;
  const bool treeChanged = apTree_ != APTree;
  dr_ = DR;
  apTree_ = APTree;
  if (!treeCtrl_) deFromDate_->setDate(ToDate(FollowUpInitialFromDate(GetToday())));
  FillPersons();
  if (!treeCtrl_) {
    treeCtrl_ = std::make_unique<TQuillon_ProjectTreeViewCtrl>(tvProjects_, apTree_, dr_);
    treeCtrl_->GetCustomValueCallback = [this](int32_t Id) { return GetDoneSinceByValue(Id); };
    treeCtrl_->OnClick = [this](TQuillon_ProjectTreeViewItem*) { ShowSelection(); };
    if (apTree_) NorvaneProjectTree_SortTree(apTree_.get());
    treeCtrl_->FilterCondition.reset();
    for (const size_t status : {1U, 2U, 3U, 4U, 5U}) treeCtrl_->FilterCondition.set(status);
    treeCtrl_->SetColumnType(1, QZK_PTCT_CUSTOM, QStringLiteral("DoneByFrom"));
    treeCtrl_->SetColumnType(2, QZK_PTCT_DONE);
    treeCtrl_->SetColumnType(3, QZK_PTCT_LEFTEXP);
    treeCtrl_->SetColumnType(4, QZK_PTCT_LASTWORK);
    treeCtrl_->SetColumnType(5, QZK_PTCT_NEXTSCHEDULE);
    treeCtrl_->SetColumnType(6, QZK_PTCT_DATEEXP);
    RebuildTree();
    connect(tvProjects_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ShowSelection(); });
    QPointer<TQuillonDataFollowUpFrame> self(this);
    RegisterGlobalStateCallback(NorvaneGlobalState_PERSONCHANGED, [self](bool Value) {
      if (self) self->OnPersonChanged(Value);
    });
  } else if (treeChanged) {
    treeCtrl_->SetProjectTree(apTree_);
    RebuildTree();
  }
  populating_ = false;
  FromDateChange(true);
  ShowTab(activeTab_);
}

void TQuillonDataFollowUpFrame::FromDateChange(bool Forced)
{
  const TDateTime clamped = FollowUpClampFromDate(FromDate(), GetToday());
  if (clamped != FromDate()) {
    populating_ = true;
    deFromDate_->setDate(ToDate(clamped));
    populating_ = false;
  }
  doneBySince_.clear();
  if (auto* store = dynamic_cast<INorvaneDataStore*>(dr_.get()))
    if (const auto reported = store->GetReportedData()) reported->ReadWorkAfterBy(PersonId(), doneBySince_, clamped);
  std::sort(doneBySince_.begin(), doneBySince_.end(), [](const auto& A, const auto& B) { return A.Id < B.Id; });
  if (treeCtrl_) treeCtrl_->RefreshTree();
  timeline_->SetFromBy(clamped, PersonId(), Forced);
  if (diagrams_->isVisible()) diagrams_->SetFromBy(PersonId(), Forced, clamped);
  ShowSelection();
}

float TQuillonDataFollowUpFrame::GetDoneSinceByValue(int32_t ActId) const
{
  const auto found = std::lower_bound(doneBySince_.begin(), doneBySince_.end(), ActId,
                                      [](const TNorvaneModel_IdValuePair& Pair, int32_t Id) { return Pair.Id < Id; });
  return found != doneBySince_.end() && found->Id == ActId ? found->Value : 0.0F;
}

void TQuillonDataFollowUpFrame::ShowTab(int Tab)
{
  if (Tab < 0 || Tab > 2) return;
  if (activeTab_ == 2 && Tab != 2) {
    // Leaving the diagrams: back to one selected item.
    const QModelIndex current = tvProjects_->currentIndex();
    tvProjects_->setSelectionMode(QAbstractItemView::SingleSelection);
    tvProjects_->clearSelection();
    if (current.isValid()) tvProjects_->selectionModel()->select(current, QItemSelectionModel::Select);
  }
  activeTab_ = Tab;
  for (size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->setChecked(static_cast<int>(i) == Tab);
  switch (Tab) {
    case 0:
      if (statusFrame_ == nullptr && services_ != nullptr && services_->StatusAndReports.Create) {
        const auto user = GetCurrentUser();
        statusFrame_ = services_->StatusAndReports.Create(statusHost_, scheduler_, dr_, apTree_,
                                                          user ? user->GetPersonID() : 0);
        if (statusFrame_ != nullptr) {
          statusEmpty_->hide();
          statusHost_->layout()->addWidget(statusFrame_);
          statusFrame_->show();
        }
      }
      pages_->setCurrentWidget(statusHost_);
      ShowSelection();
      break;
    case 1:
      if (reloadRequired_) {
        OnPersonChanged(true);
        reloadRequired_ = false;
      }
      timeline_->Populate(dr_, apTree_, tvProjects_, treeCtrl_.get(), FromDate(), PersonId());
      if (services_ != nullptr) timeline_->SetHintHooks(services_->TimelineHint);
      pages_->setCurrentWidget(timeline_);
      break;
    case 2:
      tvProjects_->setSelectionMode(QAbstractItemView::ExtendedSelection);
      pages_->setCurrentWidget(diagrams_);
      diagrams_->Populate(dr_, apTree_, tvProjects_, treeCtrl_.get(), FromDate(), PersonId());
      break;
  }
  LogUIEvent(kTabEvents[static_cast<size_t>(Tab)]);
  if (services_ != nullptr && services_->RegisterUIEvent)
    services_->RegisterUIEvent(static_cast<int>(kTabEvents[static_cast<size_t>(Tab)]));
}

void TQuillonDataFollowUpFrame::ShowSelection()
{
  std::shared_ptr<INorvanePTNode> node;
  if (treeCtrl_) {
    if (TQuillon_ProjectTreeViewItem* row = treeCtrl_->SelectedRow()) node = row->Node();
  }
  allProjects_->setChecked(!node);
  if (activeTab_ == 0 && statusFrame_ != nullptr && services_ != nullptr && services_->StatusAndReports.Show)
    services_->StatusAndReports.Show(statusFrame_, node, PersonId(), FromDate(),
                                     treeCtrl_ ? treeCtrl_->FilterCondition : TQuillon_ProjectTreeViewFilterCondition{});
  if (activeTab_ == 2 && diagrams_->isVisible()) diagrams_->UptadeChartsFromTreeViewSelection();
  if (activeTab_ == 1) timeline_->update();
}

void TQuillonDataFollowUpFrame::OnPersonChanged(bool Value)
{
  reloadRequired_ = true;
  if (isVisible() && Value && treeCtrl_) {
    RebuildTree();
    reloadRequired_ = false;
  }
  if (Value) SetGlobalState(NorvaneGlobalState_PERSONCHANGED, false);
}

bool TQuillonDataFollowUpFrame::KeyDown(QKeyEvent* Event)
{
  if (Event->key() == Qt::Key_Return && treeCtrl_ && treeCtrl_->SelectedRow() != nullptr) {
    ShowSelection();
  } else if (Event->text() == QStringLiteral(">") && treeCtrl_) {
    bool dec = false;
    bool inc = false;
    treeCtrl_->ChangeTreeColumnWidth(TQuillon_ColumnWidthChange::Increase, dec, inc);
  } else if (Event->text() == QStringLiteral("<") && treeCtrl_) {
    bool dec = false;
    bool inc = false;
    treeCtrl_->ChangeTreeColumnWidth(TQuillon_ColumnWidthChange::Decrease, dec, inc);
  } else {
    return false;
  }
  return true;
}

}  // namespace quillon
