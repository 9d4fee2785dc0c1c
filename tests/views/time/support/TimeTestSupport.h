#pragma once

// The time pages over the sample portfolio: a fresh workstation with a new developer "TT" who has
// reported nothing yet (so every week starts empty), logged in, a clock standing still on
// Wednesday 2026-03-11 at 10:00, the scripted message service, and the hooks of the time pages
// pointed at them. Entries are written and read back through the registry's store.

#include <QScrollArea>
#include <QWidget>

#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "model/plan/INorvaneActItem.h"
#include "model/work/TNorvaneReportedData.h"
#include "views/time/TTimeReportServices.h"

namespace quillon::test {

class TimeFixture : public SampleDialogFixture {
 protected:
  static TDateTime Wednesday() { return EncodeDate(2026, 3, 11); }
  static TDateTime Monday() { return EncodeDate(2026, 3, 9); }

  void SetUp() override
  {
    SampleDialogFixture::SetUp();
    clock_ = std::make_shared<FixedClock>(Wednesday() + 10.0 / 24.0);
    SetClock(clock_);
    person_ = Registry().NewPersonsItem("TT");
    person_->SetFirstName("Tove");
    person_->SetLastName("Tester");
    person_->SetDeveloper(true);
    ASSERT_TRUE(Registry().SaveToStorage());
    SetCurrentUser(person_);
    services_.Now = [this] { return clock_->Now(); };
    services_.SundayWeeks = [this] { return sundayWeeks_; };
    services_.ServiceLogin = [] { return false; };
    services_.CurrentUser = [this] { return person_; };
    services_.ScenarioMode = [] { return false; };
    services_.UseBillable = [this] { return useBillable_; };
    services_.TimerPulseOff = [] { return true; };
    services_.LogEvent = [](TQuillonUIEvent) {};
    services_.FireNamedEvent = [this](std::string_view Name, int32_t Id) { fired_.emplace_back(std::string(Name), Id); };
  }
  void TearDown() override
  {
    SetClock(nullptr);
    SampleDialogFixture::TearDown();
  }

  std::shared_ptr<INorvanePTNode> Activity(const std::string& Name) const
  {
    auto node = station_.FindNode(Name);
    EXPECT_TRUE(node && node->GetNodeType() == NPTNODE_ACT) << Name;
    return node;
  }
  std::shared_ptr<INorvaneActItem> ActItem(const std::string& Name) const
  {
    return std::dynamic_pointer_cast<INorvanePTActNode>(Activity(Name))->GetActItem();
  }
  // The person's stored entries of the week from Start, in date order.
  TNorvaneTimeReportEntryList Stored(TDateTime Start) const
  {
    auto list = station_.Registry().GetReportedData()->GetNewEntryList();
    station_.Registry().GetReportedData()->GetEntryData(0, person_->GetPersonID(), 0, 0, list, Start, IncDay(Start, 6), true);
    return *list;
  }
  // Stores one entry of the person directly (as another workstation would have).
  std::shared_ptr<INorvaneTimeReportEntry> StoreEntry(const std::string& ActName, TDateTime Date, float Hours,
                                                      TDateTime Stamp, bool Committed = false)
  {
    auto store = Registry().GetReportedData();
    int32_t actId = 0;
    int32_t prjId = 0;
    if (!ActName.empty()) {
      auto act = ActItem(ActName);
      actId = act->GetActId();
      prjId = act->GetPrjId();
    }
    auto entry = store->GetNewEntry(person_->GetPersonID(), actId, 0, Date);
    entry->SetPrjId(prjId);
    entry->SetTime(Hours);
    entry->SetTimeStamp(Stamp);
    entry->SetComitted(Committed);
    if (actId == 0) entry->SetGuiRef(1);
    auto list = store->GetNewEntryList();
    list->push_back(entry);
    EXPECT_TRUE(store->SaveEntries(list, nullptr));
    return entry;
  }

  std::shared_ptr<FixedClock> clock_;
  std::shared_ptr<INorvanePersonsItem> person_;
  TTimeReportServices services_;
  bool sundayWeeks_ = false;
  bool useBillable_ = true;
  std::vector<std::pair<std::string, int32_t>> fired_;
};

}  // namespace quillon::test
