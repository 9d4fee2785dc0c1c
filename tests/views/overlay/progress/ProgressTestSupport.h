#pragma once

// What the progress views' tests share: the sample portfolio on a fresh SQLite file, a fixed clock
// (Wednesday 11 March 2026, nine days after the portfolio's base date), default settings, and
// helpers that add reported work and status updates to an activity of the portfolio that has no
// history of its own ("Power management", open, in the firmware group of Sensor Platform 3.0).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/TNorvaneActStatus.h"
#include "model/reference/NorvaneCategory.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneReportedData.h"

namespace quillon::test {

class ProgressViewsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitSystemConfigDefaults();
    GlobalStyleConfig().CheckInit();
    SetClock(std::make_shared<FixedClock>(EncodeDate(2026, 3, 11) + 0.5));
    probe_ = std::static_pointer_cast<INorvanePTActNode>(station_.FindNode("Power management"));
    ASSERT_TRUE(probe_);
  }
  void TearDown() override {
    SetClock(nullptr);
    SetCurrentUser(nullptr);
    ClearCurrentLogin();
  }

  std::shared_ptr<TNorvaneDataRegistry> Store() const { return station_.Station->Registry; }
  const std::shared_ptr<INorvanePTActNode>& Probe() const { return probe_; }
  int32_t PersonId(const std::string& initials) const {
    for (const auto& p : station_.Registry().GetPersonsList()) {
      if (p->GetInitials() == initials) return p->GetPersonID();
    }
    ADD_FAILURE() << "no person " << initials;
    return 0;
  }
  // The category node of that name (categories show as "CATEGORY" among the tree's names).
  std::shared_ptr<INorvanePTNode> CategoryNode(const std::string& name) const {
    for (const auto& node : *station_.Tree()->Children()) {
      const auto category = std::dynamic_pointer_cast<INorvaneCategoryItem>(node->GetNodeItem());
      if (node->GetNodeType() == NPTNODE_CATEGORY && category && category->GetCategoryName() == name) return node;
    }
    ADD_FAILURE() << "no category " << name;
    return nullptr;
  }
  // Committed work on the probe activity.
  void AddWork(TDateTime day, float hours, const std::string& initials, const std::string& comment = {}) {
    const auto& act = probe_->GetActItem();
    auto reported = Store()->GetReportedData();
    auto list = reported->GetNewEntryList();
    auto entry = reported->GetNewEntry(PersonId(initials), act->GetActId(), act->GetWorkTypeId(), day);
    entry->SetTime(hours);
    entry->SetPrjId(act->GetPrjId());
    entry->SetComment(comment);
    entry->SetComitted(true);
    list->push_back(entry);
    ASSERT_TRUE(reported->SaveEntries(list, nullptr));
  }
  // A status update of the probe activity (estimates in hours).
  void AddUpdate(TDateTime day, float minimum, float p70, TNorvaneActStatus state = ACTSTATUS_NORMAL) {
    const auto& act = probe_->GetActItem();
    ASSERT_TRUE(Store()->GetActReports()->MakeNewEntry(day + 0.6, act->GetActId(), PersonId("SB"), act->GetPrjId(),
                                                       static_cast<int32_t>(state), 0, minimum, p70, 0, 0));
  }

  DispatcherScope dispatcher_;
  SampleDataWorkstation station_;
  std::shared_ptr<INorvanePTActNode> probe_;
};

// Monday 9 March 2026 and the days after it.
inline TDateTime ProbeMonday() { return EncodeDate(2026, 3, 9); }

}  // namespace quillon::test
