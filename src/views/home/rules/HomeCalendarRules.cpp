/*
 * Turns schedule rules, planned work and the project tree into plain rows: consecutive days for
 * one person, or one row per developer for a single date. Both builders walk the rules in list
 * order and let HomeCalendar_Replaces settle which entry of types 10 to 17 governs a day. The
 * person calendar is built in layers: the rows come first, then general rules, personal rules,
 * planned work, today's height and deadlines, each writing into rows that already exist. When
 * placing planned work both builders stop at the first entry past their last date, so Future must
 * be sorted by ascending date.
 */
#include "views/home/rules/HomeCalendarRules.h"

#include <algorithm>
#include <cmath>

#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "views/home/rules/HomeAttentionRules.h"

namespace quillon {
namespace {

bool IsPartOrOvertime(int32_t Type) { return Type == 16 || Type == 17; }

// Finds activity nodes by id, keeping the last one while the id repeats.
class TActFinder {
 public:
  explicit TActFinder(INorvanePTNode* Root) : root_(Root) {}
  std::shared_ptr<INorvanePTActNode> Find(int32_t ActId)
  {
    // A failed search is remembered too, so a run of entries with the same unknown id searches the
    // tree once. The starting pair of -1 and an empty last_ means that id -1 gives null without a
    // search.
    if (ActId != lastId_) {
      lastId_ = ActId;
      last_.reset();
      std::shared_ptr<INorvanePTNode> node;
      // The search is limited to NPTNODE_ACT, which is what makes the static cast valid.
      if (root_ != nullptr && root_->FindChild(ActId, NPTNODE_ACT, node) && node != nullptr)
        last_ = std::static_pointer_cast<INorvanePTActNode>(node);
    }
    return last_;
  }

 private:
  INorvanePTNode* root_;
  int32_t lastId_ = -1;
  std::shared_ptr<INorvanePTActNode> last_;
};

// Walks the tree recursively and writes milestones into the rows of their deadline dates. Only
// root, category and running project nodes are descended into; other node types are passed over
// with everything beneath them. Today must be a whole day and equal the date of Days[0], because
// the row index is the distance from it.
void AddDeadlines(INorvanePTNode& Node, TDateTime Today, std::vector<THomePersonCalendarDay>& Days)
{
  TNorvanePTNodeList* children = nullptr;
  if (!Node.GetChildren(children) || children == nullptr) return;
  for (const auto& child : *children) {
    if (child == nullptr) continue;
    switch (child->GetNodeType()) {
      case NPTNODE_ROOT:
      case NPTNODE_CATEGORY: AddDeadlines(*child, Today, Days); break;
      case NPTNODE_PROJECT: {
        const auto& project = static_cast<INorvanePTProjectNode&>(*child).GetProjectItem();
        if (project != nullptr && !project->GetIsDeleted() &&
            (project->GetPrjStatus() == PRJSTATUS_ACTIVE || project->GetPrjStatus() == PRJSTATUS_ONGOING))
          AddDeadlines(*child, Today, Days);
        break;
      }
      case NPTNODE_MILESTONE: {
        const auto node = std::static_pointer_cast<INorvanePTMilestoneNode>(child);
        const auto& item = node->GetMilestoneItem();
        if (item == nullptr || !item->GetDeadline() || item->GetMilestoneReached() || item->GetIsDeleted()) break;
        if (item->GetDeadlineDate() < Today + 1) break;  // a deadline dated today is not shown
        // With Today 100 a deadline of 105.5 gives floor(5.5), row 5. A deadline past the last row
        // is dropped, so deadlines do not lengthen the calendar.
        const auto index = int64_t(std::floor(item->GetDeadlineDate() - Today));
        if (index < 0 || index >= int64_t(Days.size())) break;
        auto& slotList = Days[size_t(index)].Deadline;
        // Slots 0 to 2 fill in the order of the tree walk. Once they are taken, slot 3 receives
        // each further milestone and holds the last one.
        size_t slot = 3;
        for (size_t k = 0; k < 3; ++k) {
          if (slotList[k] == nullptr) {
            slot = k;
            break;
          }
        }
        slotList[slot] = node;
        break;
      }
      default: break;
    }
  }
}

}  // namespace

// Among types 10 to 15 a tie keeps the entry already there, so the first in list order wins. A
// present 12 gives way to 14 but not to 16; a present 16 gives way to whatever comes next, be it
// 10 or 17.
bool HomeCalendar_Replaces(const INorvaneScheduleRuleItem* Present, const INorvaneScheduleRuleItem& Candidate)
{
  if (Present == nullptr) return true;
  if (IsPartOrOvertime(Present->GetRuleType())) return true;
  return Candidate.GetRuleType() > Present->GetRuleType() && !IsPartOrOvertime(Candidate.GetRuleType());
}

bool HomeCalendar_IsLeaveOrReserved(const INorvaneScheduleRuleItem* Rule)
{
  return Rule != nullptr && Rule->GetRuleType() >= 10 && Rule->GetRuleType() <= 15;
}

std::vector<THomePersonCalendarDay> HomePersonCalendar_BuildDays(const INorvaneModelStore& DR, INorvanePTNode* Root,
                                                                  const TNorvaneTimeDataReferenceArray& Future,
                                                                  int32_t PersonId, TDateTime Today,
                                                                  int32_t UsedFirstDayOfWeek)
{
  GlobalStyleConfig().CheckInit();
  const TQuillon_StyleConfig& style = GlobalStyleConfig();
  // Whole days from here on: every RowDate is today plus an integer, and rowOf counts from
  // midnight.
  const TDateTime today = std::floor(Today);
  // 3: the week's first and last weekday.
  const int firstDow = UsedFirstDayOfWeek == 7 ? 6 : 0;
  const int lastDow = UsedFirstDayOfWeek == 7 ? 5 : 6;
  // 4: how many days.
  TDateTime last = 0;
  for (const auto& entry : Future) {
    if (entry.PersonId == PersonId && PersonId > 0) last = std::max(last, entry.Date);
  }
  // Work planned up to 100 days ahead gives n = 101 and so 102 rows, one beyond the last planned
  // day. Without planned work n is 0 and the minimum of 92 rows applies.
  int64_t n = last > 0 ? int64_t(std::floor(last - today + 1)) : 0;
  if (n < 92) n = 91;
  std::vector<THomePersonCalendarDay> days(size_t(n + 1));
  // IsoWeekday counts Monday as 1, while RowDoW and the weekday of the rules count Monday as 0.
  int dow = IsoWeekday(today) - 1;
  for (size_t i = 0; i < days.size(); ++i) {
    auto& day = days[i];
    day.RowDate = today + double(i);
    day.RowDoW = dow;
    day.DayColour = style.ColorQZK_Green;
    day.IsFirstDayOfWeek = dow == firstDow;
    day.IsLastDayOfWeek = dow == lastDow;
    dow = (dow + 1) % 7;
  }
  // The index may be negative or past the end. Callers either test it with exists or clamp it
  // before they touch days.
  const auto rowOf = [&](TDateTime Date) -> int64_t { return int64_t(std::floor(Date - today)); };
  const auto exists = [&](int64_t Index) { return Index >= 0 && Index < int64_t(days.size()); };
  // 6: general rules.
  const auto rules = DR.GetScheduleRulesList();
  // Colours are simply overwritten, so where several general rules meet on one day the last in
  // list order decides its colour.
  for (const auto& rule : rules) {
    if (rule == nullptr || rule->GetIsDeleted()) continue;
    const int32_t type = rule->GetRuleType();
    if (type < 2 || type > 7) continue;
    uint32_t colour = style.ColorQZK_Green;
    if (type == 2 || type == 5)
      colour = style.ColorPrioListWeekDateSunday;
    else if (type == 3 || type == 6)
      colour = (style.ColorPrioListWeekDateSunday & 0x00FFFFFFU) | 0x80000000U;
    else if (type == 4 || type == 7)
      colour = style.ColorQZK_Orange;
    // Types 2 to 4 recur on a weekday and set just the colour; types 5 to 7 apply to one date and
    // also leave the rule itself on the row.
    if (type <= 4) {
      const int32_t weekday = rule->GetConditionDoW();
      if (weekday < 0 || weekday > 6) continue;
      for (size_t i = 0; i < days.size(); ++i) {
        // The first match lies within the first seven rows, and steps of seven from there reach
        // the same weekday in every later week. The break leaves just this search, not the loop
        // over the rules.
        if (days[i].RowDoW == weekday) {
          for (size_t j = i; j < days.size(); j += 7) days[j].DayColour = colour;
          break;
        }
      }
    } else {
      const int64_t index = rowOf(rule->GetConditionDateA());
      if (!exists(index)) continue;
      days[size_t(index)].DayColour = colour;
      days[size_t(index)].CalendarRule = rule;
    }
  }
  if (PersonId > 0) {
    // 7: personal rules.
    for (const auto& rule : rules) {
      if (rule == nullptr || rule->GetIsDeleted() || rule->GetPersonId() != PersonId) continue;
      const int32_t type = rule->GetRuleType();
      if (type >= 10 && type <= 17) {
        // Clamping cuts the period to the visible rows: with today 100, a rule from 97 to 102
        // gives -3 and 2, hence rows 0 to 2. A period wholly outside leaves from greater than to,
        // and the loop does not run.
        const int64_t from = std::max<int64_t>(0, rowOf(rule->GetConditionDateA()));
        const int64_t to = std::min<int64_t>(int64_t(days.size()) - 1, rowOf(rule->GetConditionDateB()));
        for (int64_t i = from; i <= to; ++i) {
          auto& day = days[size_t(i)];
          if (HomeCalendar_Replaces(day.PersonalRule.get(), *rule)) day.PersonalRule = rule;
          // A part day or overtime removes the general rule from the row even when another
          // personal entry keeps its place there. The day colour stays.
          if (IsPartOrOvertime(type)) day.CalendarRule.reset();
        }
      } else if (type == 18 || type == 19) {
        const int64_t index = rowOf(rule->GetConditionDateA());
        if (exists(index)) {
          // Set without asking HomeCalendar_Replaces. A later rule of type 10 to 17 cannot
          // displace it, since its type is lower than 18.
          days[size_t(index)].PersonalRule = rule;
          days[size_t(index)].CalendarRule.reset();
        }
        // Type 18 greys the rows before its date, type 19 those after it. The date may lie outside
        // the calendar: for type 18 an index past the end fills every row and a negative one none,
        // and for type 19 it is the reverse.
        if (type == 18) {
          for (int64_t i = 0; i < std::min<int64_t>(index, int64_t(days.size())); ++i) days[size_t(i)].Fill = style.ColorQZK_BG;
        } else {
          for (int64_t i = std::max<int64_t>(0, index + 1); i < int64_t(days.size()); ++i) days[size_t(i)].Fill = style.ColorQZK_BG;
        }
      } else if (type == 20) {
        const int64_t index = rowOf(rule->GetConditionDateA());
        if (exists(index)) days[size_t(index)].WorkFromHome = true;
      }
    }
    // 8: planned work.
    TActFinder finder(Root);
    const TDateTime lastDate = days.back().RowDate;
    for (const auto& entry : Future) {
      // This break and the test against today below keep rowOf within the rows, which is why the
      // index is used without exists.
      if (entry.Date >= lastDate + 1) break;
      if (entry.PersonId != PersonId || entry.Date < today) continue;
      const auto node = finder.Find(entry.ActId);
      if (node == nullptr) continue;
      auto& day = days[size_t(rowOf(entry.Date))];
      // As with deadlines, the first three entries take slots 0 to 2 in list order and each later
      // one overwrites slot 3, work included.
      size_t slot = 3;
      for (size_t k = 0; k < 3; ++k) {
        if (day.Node[k] == nullptr) {
          slot = k;
          break;
        }
      }
      day.Node[slot] = node;
      day.NodeWork[slot] = entry.Work;
    }
  }
  // 9: today's row grows with its further activities.
  days[0].IsToday = true;
  // Slot 0 is covered by the base height. Three activities today give 60 + 2 * 32 = 124.
  for (size_t k = 1; k < 5; ++k) {
    if (days[0].Node[k] != nullptr) days[0].Height += 32;
  }
  // 10: deadlines.
  if (Root != nullptr) AddDeadlines(*Root, today, days);
  return days;
}

std::vector<THomeDayCalendarRow> HomeDayCalendar_BuildRows(const INorvaneModelStore& DR, INorvanePTNode* Root,
                                                           const TNorvaneTimeDataReferenceArray& Future,
                                                           TDateTime Date)
{
  const TDateTime date = std::floor(Date);
  std::vector<THomeDayCalendarRow> rows;
  const auto rules = DR.GetScheduleRulesList();
  // Kept across persons: once one person's search has found the first entry of the date, the next
  // search starts there instead of at the beginning of Future.
  size_t position = 0;
  TActFinder finder(Root);
  for (const auto& person : DR.GetPersonsList()) {
    if (person == nullptr || !person->GetDeveloper() || person->GetIsDeleted() || person->GetImaginary()) continue;
    THomeDayCalendarRow row;
    row.Person = person;
    for (const auto& rule : rules) {
      if (rule == nullptr || rule->GetIsDeleted() || rule->GetPersonId() != person->GetPersonID()) continue;
      const int32_t type = rule->GetRuleType();
      if (type >= 10 && type <= 17) {
        if (rule->GetConditionDateA() <= date && date <= rule->GetConditionDateB() &&
            HomeCalendar_Replaces(row.PersonalRule.get(), *rule))
          row.PersonalRule = rule;
      } else if (type == 18) {
        // Here the entry governs the days outside employment of the type 18 and 19 rules, not the
        // boundary day itself: a type 18 date of 100 marks 99 but not 100.
        if (date < rule->GetConditionDateA()) row.PersonalRule = rule;
      } else if (type == 19) {
        if (rule->GetConditionDateA() < date) row.PersonalRule = rule;
      } else if (type == 20) {
        if (std::floor(rule->GetConditionDateA()) == date) row.WorkFromHome = true;
      }
    }
    // The shared search position moves to the first entry of the date (and stays when none).
    for (size_t i = position; i < Future.size(); ++i) {
      if (std::floor(Future[i].Date) == date) {
        position = i;
        break;
      }
    }
    // Takes the person's first five entries of the date whose activity is in the tree. Further
    // ones are left out before the sort by hours, so the list order decides which five compete.
    std::array<std::pair<std::shared_ptr<INorvanePTActNode>, float>, 5> slotList{};
    size_t filled = 0;
    for (size_t i = position; i < Future.size() && std::floor(Future[i].Date) <= date; ++i) {
      const auto& entry = Future[i];
      if (entry.PersonId != person->GetPersonID() || std::floor(entry.Date) != date) continue;
      const auto node = finder.Find(entry.ActId);
      if (node == nullptr || filled >= slotList.size()) continue;
      slotList[filled++] = {node, entry.Work};
    }
    // Largest work first: 2, 6 and 4 hours become 6, 4, 2. An empty slot can land before an
    // activity with zero hours, so the loop below skips empty slots and closes the gaps.
    std::stable_sort(slotList.begin(), slotList.end(), [](const auto& a, const auto& b) {
      if (a.second != b.second) return a.second > b.second;
      return a.first == nullptr && b.first != nullptr;
    });
    size_t k = 0;
    for (const auto& slot : slotList) {
      if (slot.first == nullptr) continue;
      row.Node[k] = slot.first;
      row.NodeWork[k] = slot.second;
      ++k;
    }
    rows.push_back(std::move(row));
  }
  // Each name comparison decides only when it is not zero; otherwise the next key is tried. The id
  // comes last so that persons with equal names keep a fixed order.
  std::stable_sort(rows.begin(), rows.end(), [](const THomeDayCalendarRow& a, const THomeDayCalendarRow& b) {
    const auto& p = *a.Person;
    const auto& q = *b.Person;
    if (p.GetRegular() != q.GetRegular()) return p.GetRegular();
    if (const int c = HomeCompareNamesAZ(p.GetLastName(), q.GetLastName())) return c < 0;
    if (const int c = HomeCompareNamesAZ(p.GetFirstName(), q.GetFirstName())) return c < 0;
    if (const int c = HomeCompareNamesAZ(p.GetInitials(), q.GetInitials())) return c < 0;
    return p.GetPersonID() < q.GetPersonID();
  });
  return rows;
}

}  // namespace quillon
