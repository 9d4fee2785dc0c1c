#pragma once

// A plan in memory, its project tree and a scheduler instance over them, for the scheduler's tests.
// Day 0 is Monday 2024-01-08; without schedule rules every day of every person has 8 hours.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DateTime.h"
#include "core/MainThreadDispatcher.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneSchedulerV2.h"

namespace quillon::test {

inline TDateTime SchedulerTestStart() { return EncodeDate(2024, 1, 8); }

class SchedulerHarness {
 public:
  SchedulerHarness() : Plan(TPlanFixture::Create()) {
    Dispatcher = std::make_shared<ManualDispatcher>();
    MainThreadDispatcher::Install(Dispatcher);
    Category = Plan->AddCategory({.Name = "Portfolio"})->GetCategoryId();
  }
  ~SchedulerHarness() {
    Scheduler.reset();
    MainThreadDispatcher::Install(nullptr);
  }

  int32_t AddProject(const std::string& Name, TNorvaneProjectStatus Status = PRJSTATUS_ACTIVE) {
    return Plan->AddProject({.Name = Name, .Category = Category, .Status = Status})->GetPrjID();
  }
  int32_t AddPerson(const std::string& Initials) { return Plan->AddPerson({.Initials = Initials})->GetPersonID(); }
  // An activity of exactly Hours hours (minimum and 70 % value alike).
  std::shared_ptr<TNorvaneActItem> AddAct(int32_t Project, const std::string& Name, double Hours, int32_t Person,
                                          int32_t Group = 0) {
    return Plan->AddAct({.Project = Project, .Group = Group, .Name = Name, .P1 = Hours, .P70 = Hours, .Developer = Person});
  }
  std::shared_ptr<TNorvaneMilestonesItem> AddPrioPoint(int32_t Project, const std::string& Name, int32_t Priority) {
    return Plan->AddMilestone({.Project = Project, .Name = Name, .Priopoint = true, .Priority = Priority});
  }

  // Builds the tree and the scheduler (after the plan is complete).
  TNorvaneScheduler_SchedulerInstance& Create() {
    Tree = TNorvaneProjectTree::Create(Plan);
    Tree->BuildFullTree();
    Scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(Plan, Tree, SchedulerTestStart());
    return *Scheduler;
  }

  // Creates the scheduler and prepares a run the way callers do, then builds the tree.
  TNorvaneScheduler_SchedulerInstance& Prepare(double LostHours = 0) {
    auto& scheduler = Create();
    scheduler.AddAllActivePrioPoints();
    scheduler.SortPrioPoints();
    scheduler.RenumberPriorities();
    scheduler.AllocateScheduleTreeSpace();
    scheduler.SetStartDate(SchedulerTestStart(), LostHours);
    scheduler.AllocateScheduleTreeSpace();
    scheduler.BuildScheduleTree();
    return scheduler;
  }

  // The expected pass, recording placed work and simulated dates; its results on the rows.
  bool RunExpectedPass() {
    auto& scheduler = *Scheduler;
    scheduler.DevSched->Future.clear();
    scheduler.DevSched->StoreFuture = true;
    scheduler.SetAllTimeToScheduleToExpected();
    scheduler.DevSched->ResetDevSchedules();
    const bool ok = scheduler.ScheduleAll(-1);
    scheduler.GetExpectedSimResults();
    return ok;
  }

  int32_t IndexOf(const std::shared_ptr<INorvaneDataItem>& Item) const {
    const auto& items = Scheduler->ScheduleTree.Schedulable_Item;
    for (int32_t i = 0; i < Scheduler->ScheduleTree.UsedSchedulables; ++i) {
      if (items[static_cast<size_t>(i)] == Item) return i;
    }
    return -1;
  }
  // The entry of an item; fails the test when the item is not in the tree.
  const TNorvaneScheduler_Schedulable& Entry(const std::shared_ptr<INorvaneDataItem>& Item) const {
    const int32_t index = IndexOf(Item);
    EXPECT_GE(index, 0) << "item not in the schedule tree";
    return Scheduler->ScheduleTree.Schedulable[static_cast<size_t>(std::max(index, 0))];
  }
  int32_t Day(const std::shared_ptr<INorvaneDataItem>& Item) const { return Entry(Item).DayCompleted; }
  int32_t Error(const std::shared_ptr<INorvaneDataItem>& Item) const {
    return Scheduler->ScheduleTree.Schedulable_Errors[static_cast<size_t>(std::max(IndexOf(Item), 0))];
  }
  // Hours of an activity placed on a day in the expected pass.
  float PlacedOn(int32_t ActId, int32_t Day) const {
    float hours = 0;
    for (const auto& piece : Scheduler->DevSched->Future) {
      if (piece.ActId == ActId && piece.Date == SchedulerTestStart() + Day) hours += piece.Time;
    }
    return hours;
  }

  std::shared_ptr<TPlanFixture> Plan;
  std::shared_ptr<ManualDispatcher> Dispatcher;
  int32_t Category = 0;
  std::shared_ptr<TNorvaneProjectTree> Tree;
  std::unique_ptr<TNorvaneScheduler_SchedulerInstance> Scheduler;
};

// A scheduler instance that a test walks through a pass as ScheduleAll makes it, one arbitration step
// at a time: Step is called before each step, once the free entries that are not activities are
// placed, and returns the activity it chose (ChooseNextActivity's answer; below 0 ends the
// priority point). The pass's durations and the people's capacity are the caller's to set.
class SteppedScheduler : public TNorvaneScheduler_SchedulerInstance {
 public:
  using TNorvaneScheduler_SchedulerInstance::TNorvaneScheduler_SchedulerInstance;

 protected:
  template <class TStep>
  void StepThroughPass(TStep&& Step) {
    ResetPossibleStartDays();
    for (int32_t i = 0; i < PrioPointCount; ++i) {
      const int32_t m = PrioPoints[static_cast<size_t>(i)].SchedulableIndex;
      auto& point = ScheduleTree.Schedulable[static_cast<size_t>(m)];
      ClearFreeNodes();
      ClearDevTotalWork();
      ++CurrentMark;
      FindMarkSumAndAddFreeNodesFor(m);
      while (point.DayCompleted == -1) {
        for (int32_t r = NextFreeNonActivity(); r >= 0; r = NextFreeNonActivity()) {
          if (!ScheduleNode(r)) {
            point.DayCompleted = kNorvaneScheduler_FailedDay;
            break;
          }
          RemoveFreeNode(r);
          FreeReadyDependents(r);
        }
        if (point.DayCompleted != -1) break;
        const int32_t chosen = Step();
        if (chosen < 0) break;
        if (ScheduleTree.Schedulable[static_cast<size_t>(chosen)].DevIdx < 0 || !ScheduleNode(chosen)) {
          point.DayCompleted = kNorvaneScheduler_FailedDay;
          continue;
        }
        if (IsDone(chosen)) {
          RemoveFreeNode(chosen);
          FreeReadyDependents(chosen);
        } else if (!CanBecomeFree(chosen)) {
          RemoveFreeNode(chosen);
        }
      }
    }
  }
};

}  // namespace quillon::test
