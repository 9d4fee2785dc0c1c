// The resource timeline's rows and their builds (TQuillon_LumioElementPopulation.h).

#include "views/resources/TQuillon_LumioElementPopulation.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <chrono>
#include <thread>

#include "core/GlobalStates.h"
#include "core/MainThreadDispatcher.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "model/work/TNorvaneFutureData.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/resources/TQuillon_LumioElementDependencyInfo.h"
#include "views/resources/TQuillon_LumioRowBuilder.h"
#include "widgets/symbols/QuillonShapePixmap.h"
#include "widgets/timeline/TimeLineCanvas.h"
#include "widgets/timeline/TimeLinePaintCache.h"

namespace quillon {

namespace {

// Depth first: a row before its children.
template <class Visit>
bool WalkLumioRows(const TQuillon_LumioElementList& rows, const Visit& visit) {
  for (const auto& row : rows) {
    if (!visit(*row)) return false;
    if (!WalkLumioRows(row->ChildElements, visit)) return false;
  }
  return true;
}

// Rows that are shown, depth first, skipping the descendants of collapsed rows.
template <class Visit>
void WalkShownLumioRows(const TQuillon_LumioElementList& rows, const Visit& visit) {
  for (const auto& row : rows) {
    if (!row->IsShown()) continue;
    visit(*row);
    if (!row->Collapsed()) WalkShownLumioRows(row->ChildElements, visit);
  }
}

// A style shape filled in one colour, fitted into 20 by 20 pixels (drawn at twice that for sharp
// screens).
TimeLineSymbol LumioShapeSymbol(const std::string& pathData, uint32_t colour) {
  constexpr qreal kSize = 20;
  constexpr qreal kScale = 2;
  return TimeLineSymbol{QuillonShapePixmap(pathData, colour, static_cast<int>(kSize * kScale)), QSizeF(kSize, kSize)};
}

std::string LumioLowerCase(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

}  // namespace

TQuillon_LumioElementPopulation::TQuillon_LumioElementPopulation(std::shared_ptr<INorvaneModelStore> DR,
                                                                 std::shared_ptr<INorvanePTNode> NPTreeRoot,
                                                                 TDateTime StartDate, int32_t SimDayCount,
                                                                 QObject* parent)
    : QObject(parent),
      dr_(std::move(DR)),
      npTreeRoot_(std::move(NPTreeRoot)),
      viewSettings_(std::make_shared<TQuillon_LumioElementViewSettings>()) {
  viewSettings_->DR = dr_;
  viewSettings_->StartDate = StartDate;
  viewSettings_->SimDayCount = SimDayCount;
  if (dr_) viewSettings_->PrepareProjectColor(*dr_);
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  discRiskFailSymbol_ = LumioShapeSymbol(style.DiscRiskFailShape, style.DeadlineColor);
  discRiskResolveSymbol_ = LumioShapeSymbol(style.DiscRiskOkShape, style.ColorQZK_Green);
  startpointSymbol_ = LumioShapeSymbol(style.StartpointShape, style.StartpointColor);
  viewSettings_->DiscRiskFailShape = &discRiskFailSymbol_;
  viewSettings_->DiscRiskResolveShape = &discRiskResolveSymbol_;
  viewSettings_->StartpointShape = &startpointSymbol_;
  deadlineSymbol_ = LumioShapeSymbol(style.MilestoneShape, style.DeadlineColor);
  viewSettings_->DeadlineShape = &deadlineSymbol_;
}

TQuillon_LumioElementPopulation::TQuillon_LumioElementPopulation(
    std::shared_ptr<INorvaneModelStore> DR, std::shared_ptr<INorvanePTNode> NPTreeRoot,
    const TNorvaneScheduler_SchedulerInstance* Scheduler, QObject* parent)
    : TQuillon_LumioElementPopulation(
          std::move(DR), std::move(NPTreeRoot), Scheduler ? Scheduler->GetStartDate() : 0,
          Scheduler && Scheduler->DevSched ? Scheduler->DevSched->GetScheduleLength() : 0, parent) {
  scheduler_ = Scheduler;
}

void TQuillon_LumioElementPopulation::SetScheduler(const TNorvaneScheduler_SchedulerInstance* Scheduler) {
  scheduler_ = Scheduler;
  PrepareMilestoneProbabilities();
  LayoutRows();
  ++dataGeneration_;
  emit RedrawRequest();
}

bool TQuillon_LumioElementPopulation::SchedulerResultsReadable() const {
  return scheduler_ && scheduler_->HasBeenRun() && !scheduler_->GetBGJobActive();
}

void TQuillon_LumioElementPopulation::PrepareMilestoneProbabilities() {
  const bool readable = SchedulerResultsReadable();
  const TDateTime first = std::floor(viewSettings_->StartDate);
  const auto days = static_cast<size_t>(std::max(0, viewSettings_->SimDayCount));
  // A run started since (or an abort) makes the kept curves another run's.
  const int32_t job = scheduler_ ? scheduler_->GetActiveBGJobId() : -1;
  if (job != runCurvesJob_ || first != runCurvesFirstDay_) {
    runCurves_.clear();
    runCurvesJob_ = job;
    runCurvesFirstDay_ = first;
  }
  // The run is still the last one but its per-pass days are gone (a random schedule rebuilt the
  // scheduler's tree): the curves kept from it stand in.
  const bool daysDropped = readable && scheduler_->GetMergedPassCount() == 0;
  WalkLumioRows(lumioElements_, [&](TQuillon_LumioElement& row) {
    if (row.Kind() != LET_MILESTONE) return true;
    row.PreparedDayDataArray.clear();
    const auto* milestone = dynamic_cast<const INorvaneMilestonesItem*>(row.Item().get());
    if (!viewSettings_->ShowProbabilityPlot || row.HiddenByCollapse || row.HiddenByIsDone || !milestone ||
        milestone->GetStartpoint())
      return true;
    if (milestone->GetMilestoneReached()) {
      // Reached before the view's first day: done on every day, whatever a run left in its dates
      // (a run leaves reached milestones out).
      row.PreparedDayDataArray.assign(days, 1.0f);
      return true;
    }
    if (!readable) return true;
    if (daysDropped) {
      const auto kept = runCurves_.find(milestone->GetMilestoneId());
      if (kept != runCurves_.end() && kept->second.size() == days) row.PreparedDayDataArray = kept->second;
      return true;
    }
    row.PreparedDayDataArray.assign(days, 1.0f);
    for (size_t day = 0; day < days; ++day) {
      const float p = scheduler_->GetDonePropabilityForItem(milestone, first + static_cast<double>(day));
      if (p < 0) {
        // Not in the run (or a run of one pass): no curve rather than a curve below zero.
        row.PreparedDayDataArray.clear();
        break;
      }
      row.PreparedDayDataArray[day] = p;
      // Done in every pass from here on: the rest of the array stays 1.
      if (p >= 1.0f) break;
    }
    if (!row.PreparedDayDataArray.empty()) runCurves_[milestone->GetMilestoneId()] = row.PreparedDayDataArray;
    return true;
  });
}

TQuillon_LumioElementPopulation::~TQuillon_LumioElementPopulation() {
  // A build still running hands over to nobody: the program is no longer loading.
  if (loading_) SetGlobalState(NorvaneGlobalState_LOADING, false);
}

void TQuillon_LumioElementPopulation::SetIsRandomSim(bool Value) {
  isRandomSim_ = Value;
  viewSettings_->IsRandomSim = Value;
  ++dataGeneration_;
}

void TQuillon_LumioElementPopulation::WaitForRunningBuilds() const {
  while (runningBuilds_->load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void TQuillon_LumioElementPopulation::ClearPopulation(bool ClearFuture) {
  // A build still running places nothing after this.
  ++buildGeneration_;
  if (loading_) {
    loading_ = false;
    SetGlobalState(NorvaneGlobalState_LOADING, false);
  }
  nameReference_.clear();
  cashedReferencePosition_ = -1;
  lumioElements_.clear();
  contentHeight_ = 0;
  if (ClearFuture) futureArray_.clear();
  ++dataGeneration_;
}

void TQuillon_LumioElementPopulation::ReadFutureData() {
  futureArray_.clear();
  if (!dr_) return;
  // Only the registry keeps planned work; a plain model store has none.
  const auto* store = dynamic_cast<const INorvaneDataStore*>(dr_.get());
  if (!store) return;
  if (const auto future = store->GetFutureData()) future->GetReferenceArray(dr_->GetScenarioLevel(), futureArray_);
}

void TQuillon_LumioElementPopulation::MakePopulation(TQuillon_LumioPopulationType Type) { Build(Type, true); }

void TQuillon_LumioElementPopulation::Build(TQuillon_LumioPopulationType Type, bool ClearFuture) {
  ClearPopulation(ClearFuture);
  populationType_ = Type;
  if (futureArray_.empty()) ReadFutureData();
  isRandomSim_ = false;
  viewSettings_->IsRandomSim = false;
  if (Type == POPTYPE_PROJECT && npTreeRoot_) NorvaneProjectTree_SortTree(npTreeRoot_.get());
  const TQuillon_LumioBuildInput input{Type, dr_.get(), npTreeRoot_.get(), &futureArray_, viewSettings_.get(), false};
  PlaceRows(BuildLumioRows(input));
}

void TQuillon_LumioElementPopulation::MakePopulationAsync(TQuillon_LumioPopulationType Type,
                                                          std::function<void()> OnPlaced) {
  // The expected schedule already held is kept: reading it from the store again would hold the main
  // thread for tens of milliseconds per regrouping. A random schedule is not kept.
  ClearPopulation(isRandomSim_);
  populationType_ = Type;
  // The view settings too: the placed rows take them over and would sum as for a random run.
  isRandomSim_ = false;
  viewSettings_->IsRandomSim = false;
  if (futureArray_.empty()) ReadFutureData();
  // The tree is sorted here, on the main thread: the build body only reads. An earlier build whose
  // result is dropped may still be walking it, so it is let finish first.
  if (Type == POPTYPE_PROJECT && npTreeRoot_) {
    WaitForRunningBuilds();
    NorvaneProjectTree_SortTree(npTreeRoot_.get());
  }
  loading_ = true;
  SetGlobalState(NorvaneGlobalState_LOADING, true);
  const uint64_t generation = buildGeneration_;

  // Everything the body reads, kept alive by the body itself.
  struct Context {
    std::shared_ptr<INorvaneModelStore> DR;
    std::shared_ptr<INorvanePTNode> Root;
    std::shared_ptr<TQuillon_LumioElementViewSettings> Settings;
    TNorvaneTimeDataReferenceArray Future;
    TQuillon_LumioPopulationType Type;
  };
  auto context = std::make_shared<Context>();
  context->DR = dr_;
  context->Root = npTreeRoot_;
  context->Settings = std::make_shared<TQuillon_LumioElementViewSettings>(*viewSettings_);
  context->Settings->IsRandomSim = false;
  context->Future = futureArray_;
  context->Type = Type;

  // Made here so the worker only copies the guard, never reads it.
  QPointer<TQuillon_LumioElementPopulation> guard(this);
  auto deliver = [guard, generation, OnPlaced = std::move(OnPlaced)](std::shared_ptr<Context> done,
                                                                     std::shared_ptr<TQuillon_LumioElementList> rows) {
    TQuillon_LumioElementPopulation* population = guard.data();
    // Gone, or another build, clear or refresh came since: the rows are dropped here, on the main
    // thread, with the settings they point at.
    if (!population || population->buildGeneration_ != generation) return;
    // The rows point at the build's copy of the settings. Colours or information switched while the
    // build ran went to the population's own: the copy takes them over before it replaces them, and
    // the rows apply them, so they show what the buttons show.
    *done->Settings = *population->viewSettings_;
    population->viewSettings_ = done->Settings;
    population->loading_ = false;
    SetGlobalState(NorvaneGlobalState_LOADING, false);
    for (const auto& row : *rows) row->UpdateItemDisplay();
    population->PlaceRows(std::move(*rows));
    if (OnPlaced) OnPlaced();
  };

  runningBuilds_->fetch_add(1);
  std::thread([context, deliver = std::move(deliver), running = runningBuilds_]() mutable {
    auto rows = std::make_shared<TQuillon_LumioElementList>();
    const TQuillon_LumioBuildInput input{context->Type,    context->DR.get(),       context->Root.get(),
                                         &context->Future, context->Settings.get(), false};
    try {
      *rows = BuildLumioRows(input);
    } catch (...) {
      rows->clear();  // an empty grouping rather than an exception out of the thread
    }
    // The rows go with the call, so they are freed on the main thread whether placed or dropped.
    PostToMainThread([context, rows = std::move(rows), deliver = std::move(deliver)]() { deliver(context, rows); });
    running->fetch_sub(1);
  }).detach();
}

void TQuillon_LumioElementPopulation::PlaceRows(TQuillon_LumioElementList Rows) {
  lumioElements_ = std::move(Rows);
  WalkLumioRows(lumioElements_, [this](TQuillon_LumioElement& row) {
    row.Serial = nextSerial_++;
    return true;
  });
  for (const auto& row : lumioElements_) row->ApplyAnalysisColouring();
  PrepareMilestoneProbabilities();
  LayoutRows();
  MakeNameReference();
  ++dataGeneration_;
  emit RowsReplaced();
  emit RedrawRequest();
}

void TQuillon_LumioElementPopulation::UpdateFutureArray(const TNorvaneTimeDataReferenceArray& Array) {
  futureArray_ = Array;
  RefreshRowsAfterNewFuture();
}

void TQuillon_LumioElementPopulation::RefreshRowsAfterNewFuture() {
  const TQuillon_LumioBuildInput input{populationType_, dr_.get(),           npTreeRoot_.get(),
                                       &futureArray_,   viewSettings_.get(), isRandomSim_};
  PrepareLumioRowsFuture(lumioElements_, input);
  for (const auto& row : lumioElements_) {
    row->UpdateDependencyInfo(futureArray_, isRandomSim_);
    row->UpdateItemDisplay();
    row->ApplyAnalysisColouring();
  }
  PrepareMilestoneProbabilities();
  LayoutRows();
  ++dataGeneration_;
  emit RedrawRequest();
}

void TQuillon_LumioElementPopulation::UpdateDisplay() {
  // The row 16 pixels below the top of the view stays where it is while rows above it hide or show.
  double distance = 0;
  const TQuillon_LumioElement* top = FindElementAt(distance, viewportTop_ + 16);
  const float topBefore = top ? top->Top : 0;
  // A build in the background reads the flags: they are left to the next refresh then (there are no
  // rows to refresh while it runs anyway).
  if (!loading_ && dr_ && npTreeRoot_) UpdateConnectedToPrioPoint(npTreeRoot_.get(), *dr_);
  for (const auto& row : lumioElements_) {
    row->UpdateItemDisplay();
    row->ApplyAnalysisColouring();
  }
  LayoutRows();
  ++dataGeneration_;
  // Moved by rows above it that hid or showed: the view follows it.
  if (top && top->Top != topBefore) ScrollElementTo(top, topBefore - viewportTop_);
}

float TQuillon_LumioElementPopulation::LayoutRows() {
  float y = 0;
  WalkLumioRows(lumioElements_, [&y](TQuillon_LumioElement& row) {
    y += row.TopMargin;
    row.Top = y;
    y += row.Height + row.BottomMargin;
    return true;
  });
  contentHeight_ = y + 1;  // the closing line below the last row
  return contentHeight_;
}

TQuillon_LumioElement* TQuillon_LumioElementPopulation::FindElementAt(double& Distance, double Y) const {
  Distance = std::numeric_limits<double>::infinity();
  for (const auto& row : lumioElements_) {
    if (Y > row->Top && Y < row->Top + row->Height + row->TopMargin + row->BottomMargin) {
      Distance = std::abs(row->Top + (row->Height + row->TopMargin) / 2 - Y);
      return row.get();
    }
    if (!row->Collapsed()) {
      if (TQuillon_LumioElement* hit = row->FindElementAt(Distance, Y)) return hit;
    }
  }
  return nullptr;
}

TQuillon_LumioElement* TQuillon_LumioElementPopulation::FindElementForNode(const INorvanePTNode* Node) const {
  TQuillon_LumioElement* found = nullptr;
  if (!Node) return nullptr;
  WalkLumioRows(lumioElements_, [&](TQuillon_LumioElement& row) {
    if (row.PTNode.get() == Node) found = &row;
    return found == nullptr;
  });
  return found;
}

TQuillon_LumioElement* TQuillon_LumioElementPopulation::FindElementForItem(const INorvaneDataItem* Item) const {
  TQuillon_LumioElement* found = nullptr;
  if (!Item) return nullptr;
  WalkLumioRows(lumioElements_, [&](TQuillon_LumioElement& row) {
    if (row.Item().get() == Item) found = &row;
    return found == nullptr;
  });
  return found;
}

int32_t TQuillon_LumioElementPopulation::CountElements() const {
  int32_t count = 0;
  for (const auto& row : lumioElements_) count += 1 + row->CountChildren();
  return count;
}

std::shared_ptr<INorvanePTNode> TQuillon_LumioElementPopulation::GetSelectedNode() const {
  std::shared_ptr<INorvanePTNode> node;
  WalkLumioRows(lumioElements_, [&](TQuillon_LumioElement& row) {
    if (row.Selected()) {
      node = row.PTNode;
      return false;
    }
    return true;
  });
  return node;
}

void TQuillon_LumioElementPopulation::MakeNameReference() {
  nameReference_.clear();
  nameReference_.reserve(static_cast<size_t>(CountElements()));
  WalkLumioRows(lumioElements_, [this](TQuillon_LumioElement& row) {
    nameReference_.push_back({LumioLowerCase(row.GetName()), &row});
    return true;
  });
  cashedReferencePosition_ = -1;
}

void TQuillon_LumioElementPopulation::ClearSelectionAndDependencies() {
  WalkLumioRows(lumioElements_, [](TQuillon_LumioElement& row) {
    row.SetSelected(false);
    row.ClearDependencyInfo();
    return true;
  });
}

void TQuillon_LumioElementPopulation::CollapseAll(bool Collapse) {
  WalkLumioRows(lumioElements_, [Collapse](TQuillon_LumioElement& row) {
    row.StoreCollapsed(Collapse);
    row.HiddenByCollapse = row.Level > 0 && Collapse;
    return true;
  });
  ClearSelectionAndDependencies();
  UpdateDisplay();
  emit RedrawRequest();
}

void TQuillon_LumioElementPopulation::SymbolClick(TQuillon_LumioElement* Row) {
  if (!Row) return;
  Row->SetCollapsed(!Row->Collapsed());
  // The bands keep their pictures: only where they lie changes.
  LayoutRows();
  emit RedrawRequest();
}

void TQuillon_LumioElementPopulation::BuildDependencyInfo(TQuillon_LumioElement& Row) {
  Row.ClearDependencyInfo();
  const INorvanePTDependentNode* dependent = Row.PTNode ? Row.PTNode->AsDependentNode() : nullptr;
  if (!dependent) return;
  auto addLine = [&](const std::shared_ptr<INorvanePTDependencyNode>& dependency, bool rowIsTarget) {
    if (!dependency || !dependency->GetDependecyItem() || dependency->GetDependecyItem()->GetIsDeleted()) return;
    const std::shared_ptr<INorvanePTNode> other = rowIsTarget ? dependency->GetSource() : dependency->GetTarget();
    TQuillon_LumioElement* otherRow = FindElementForNode(other.get());
    if (!otherRow) return;
    auto line = std::make_unique<TQuillon_LumioElementDependencyInfo>();
    line->DepNode = dependency;
    line->Source = rowIsTarget ? otherRow : &Row;
    line->Target = rowIsTarget ? &Row : otherRow;
    line->UpdateDates(futureArray_, isRandomSim_);
    Row.DependencyInfo.push_back(std::move(line));
  };
  for (const auto& dependency : dependent->TargetDependenciesList()) addLine(dependency, true);
  for (const auto& dependency : dependent->SourceDependenciesList()) addLine(dependency, false);
}

void TQuillon_LumioElementPopulation::RowClick(TQuillon_LumioElement* Row, bool Shift, bool Control) {
  if (!Row) return;
  if (!Shift && !Control) {
    WalkLumioRows(lumioElements_, [Row](TQuillon_LumioElement& row) {
      if (&row != Row) {
        row.SetSelected(false);
        row.ClearDependencyInfo();
      }
      return true;
    });
  }
  Row->SetSelected(!Row->Selected());
  if (Row->Selected()) {
    BuildDependencyInfo(*Row);
  } else {
    Row->ClearDependencyInfo();
  }
  emit RedrawRequest();
}

void TQuillon_LumioElementPopulation::ExpandAncestors(TQuillon_LumioElement& Row) {
  std::vector<TQuillon_LumioElement*> chain;
  for (TQuillon_LumioElement* parent = Row.ParentElement; parent; parent = parent->ParentElement)
    chain.push_back(parent);
  // From the top down, so each expansion shows the next level.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if ((*it)->Collapsed()) (*it)->SetCollapsed(false);
  LayoutRows();
}

void TQuillon_LumioElementPopulation::ScrollElementTo(const TQuillon_LumioElement* Row, double Y) {
  if (!Row) return;
  const double contentY = Row->Top - Y;
  // Queued, so the host has laid out the rows first; dropped with the population.
  QMetaObject::invokeMethod(
      this,
      [this, contentY] {
        emit ScrollRequest(contentY);
        emit RedrawRequest();
      },
      Qt::QueuedConnection);
}

void TQuillon_LumioElementPopulation::TryToShowItemAt(const INorvaneDataItem* Item, bool Select, double Y) {
  TQuillon_LumioElement* row = FindElementForItem(Item);
  if (!row) return;
  ExpandAncestors(*row);
  if (Select) row->SetSelected(true);
  ScrollElementTo(row, Y);
}

bool TQuillon_LumioElementPopulation::FindAndSelectNode(const INorvanePTNode* Node) {
  TQuillon_LumioElement* hit = nullptr;
  for (size_t i = 0; i < nameReference_.size(); ++i) {
    TQuillon_LumioElement* row = nameReference_[i].Element;
    row->SetSelected(false);
    if (Node && row->Kind() != LET_PERSON && row->PTNode.get() == Node) {
      hit = row;
      cashedReferencePosition_ = static_cast<int32_t>(i);
    }
  }
  if (!hit) return false;
  hit->SetSelected(true);
  emit RedrawRequest();
  ExpandAncestors(*hit);
  ScrollElementTo(hit, 2);
  return true;
}

bool TQuillon_LumioElementPopulation::FindAndSelect(const std::string& Text, bool MatchAnywhere, bool Backwards,
                                                    bool Next) {
  if (Text.empty()) {
    if (cashedReferencePosition_ >= 0 && static_cast<size_t>(cashedReferencePosition_) < nameReference_.size())
      nameReference_[static_cast<size_t>(cashedReferencePosition_)].Element->SetSelected(false);
    emit RedrawRequest();
    cashedReferencePosition_ = 0;
    return true;
  }
  // No rows: nothing to walk (the walk would step through an empty array).
  if (nameReference_.empty()) return false;
  const auto count = static_cast<int32_t>(nameReference_.size());
  const auto step = [count, Backwards](int32_t position) {
    return Backwards ? (position + count - 1) % count : (position + 1) % count;
  };
  if (cashedReferencePosition_ < 0 || cashedReferencePosition_ >= count ||
      !nameReference_[static_cast<size_t>(cashedReferencePosition_)].Element->Selected()) {
    cashedReferencePosition_ = 0;
    for (int32_t i = 0; i < count; ++i) {
      if (nameReference_[static_cast<size_t>(i)].Element->Selected()) {
        cashedReferencePosition_ = i;
        break;
      }
    }
  } else if (Next) {
    nameReference_[static_cast<size_t>(cashedReferencePosition_)].Element->SetSelected(false);
    cashedReferencePosition_ = step(cashedReferencePosition_);
  }
  const std::string needle = LumioLowerCase(Text);
  const int32_t start = cashedReferencePosition_;
  int32_t position = start;
  do {
    TQuillon_LumoNameReference& entry = nameReference_[static_cast<size_t>(position)];
    const size_t found = entry.NameString.find(needle);
    const bool matches = MatchAnywhere ? found != std::string::npos : found == 0;
    if (matches && !entry.Element->HiddenByIsDone) {
      cashedReferencePosition_ = position;
      ExpandAncestors(*entry.Element);
      entry.Element->SetSelected(true);
      ScrollElementTo(entry.Element, 2);
      emit RedrawRequest();
      return true;
    }
    entry.Element->SetSelected(false);
    position = step(position);
  } while (position != start);
  emit RedrawRequest();
  return false;
}

const TDevSchedInstance* TQuillon_LumioElementPopulation::BusyScheduleFor(const TQuillon_LumioElement& Row) const {
  TDateTime firstSimDate = 0;
  return Row.Level == 0 && viewSettings_->ShowAvailability ? BusyCounts(firstSimDate) : nullptr;
}

const TDevSchedInstance* TQuillon_LumioElementPopulation::BusyCounts(TDateTime& FirstSimDate) const {
  if (busySchedule_) {
    FirstSimDate = busyFirstSimDate_;
    return busySchedule_;
  }
  // A running run merges its passes into these counts: they are read only once it has ended.
  if (!SchedulerResultsReadable() || !scheduler_->DevSched) return nullptr;
  FirstSimDate = scheduler_->GetStartDate();
  return scheduler_->DevSched.get();
}

void TQuillon_LumioElementPopulation::SetBusySchedule(const TDevSchedInstance* Schedule, TDateTime FirstSimDate) {
  busySchedule_ = Schedule;
  busyFirstSimDate_ = FirstSimDate;
  ++dataGeneration_;
  emit RedrawRequest();
}

void TQuillon_LumioElementPopulation::DrawOnCanvas(ITimeLineCanvas& Canvas, QPointF Scroll, TDateTime StartDate,
                                                   float PixelsPerDay, TimeLineRules Rules) const {
  Canvas.BeginScene();
  TDateTime firstSimDate = 0;
  BusyCounts(firstSimDate);
  WalkShownLumioRows(lumioElements_, [&](const TQuillon_LumioElement& row) {
    row.DrawFuture(Canvas, Scroll, futureArray_, isRandomSim_, dr_.get(), Rules, StartDate, PixelsPerDay,
                   BusyScheduleFor(row), firstSimDate);
  });
  DrawDependencyLines(Canvas, Scroll, StartDate, PixelsPerDay);
  Canvas.EndScene();
}

void TQuillon_LumioElementPopulation::DrawBands(TimeLinePaintCache& Cache, QPointF Scroll, TDateTime StartDate,
                                                float PixelsPerDay, TimeLineRules Rules) const {
  const double bottom = Scroll.y() + Cache.AreaHeight();
  TDateTime firstSimDate = 0;
  BusyCounts(firstSimDate);
  WalkShownLumioRows(lumioElements_, [&](const TQuillon_LumioElement& row) {
    // Rows lie top to bottom in walk order: those below the area are skipped cheaply.
    if (row.BandTop() > bottom || row.BandTop() + row.BandHeight() < Scroll.y()) return;
    const uint64_t generation = (dataGeneration_ << 24) ^ row.LookGeneration;
    Cache.DrawBand(static_cast<int64_t>(row.Serial), generation, row.BandTop() - static_cast<float>(Scroll.y()),
                   row.BandHeight(), [&](ITimeLineCanvas& canvas) {
                     row.DrawFuture(canvas, Scroll, futureArray_, isRandomSim_, dr_.get(), Rules, StartDate,
                                    PixelsPerDay, BusyScheduleFor(row), firstSimDate);
                   });
  });
}

void TQuillon_LumioElementPopulation::DrawDependencyLines(ITimeLineCanvas& Canvas, QPointF Scroll, TDateTime StartDate,
                                                          float PixelsPerDay) const {
  WalkShownLumioRows(lumioElements_, [&](const TQuillon_LumioElement& row) {
    row.DrawDependencies(Canvas, Scroll, StartDate, PixelsPerDay);
  });
}

}  // namespace quillon
