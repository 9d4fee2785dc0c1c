#include "views/priority/PrioAvailabilityBubbleText.h"

#include <cmath>

#include "core/FormatSettings.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "scheduling/NorvaneWorkSchedule.h"

namespace quillon {

namespace {

// Decides whether a rule's description replaces the work lines; for a type not listed here they
// stay.
bool IsDayException(int32_t Type)
{
    switch (static_cast<TNorvaneWorkScheduleRuleType>(Type)) {
    case TNWS_DOWHOLIDAY: case TNWS_DOWFFREE: case TNWS_HOLIDAY: case TNWS_FREEDAY: case TNWS_LEAVE_PREL:
    case TNWS_LEAVE_REQ: case TNWS_LEAVE_VACATION: case TNWS_LEAVE_PARENTAL: case TNWS_LEAVE_OTHER:
    case TNWS_RESERVED: case TNWS_START: case TNWS_END:
        return true;
    default:
        return false;
    }
}

// "4.00 h of "Build" in Alpha / Backend"; empty when the activity is unknown.
QString BubbleWorkLine(const INorvaneModelStore& Store, const TDevScheduleFutureEntry& Entry)
{
    const auto act = Store.GetActItem(Entry.ActId);
    if (!act)
        return {};
    const auto project = Store.GetProjectsItem(act->GetPrjId());
    std::string where = project ? project->GetPrjName() : std::string();
    std::string groups;
    int32_t parent = act->GetParentId();
    // A group chain is short; the limit only guards against a damaged loop.
    for (int depth = 0; parent > 0 && depth < 64; ++depth) {
        const auto group = Store.GetActGroupsItem(parent);
        if (!group)
            break;
        // The walk goes from the innermost group outwards, so each parent is put in front: "API"
        // inside "Backend" becomes "Backend / API".
        groups = groups.empty() ? group->GetGrpName() : group->GetGrpName() + " / " + groups;
        parent = group->GetParentId();
    }
    if (!groups.empty())
        where += " / " + groups;
    return QString::fromStdString(FormatFloat(Entry.Time, 2) + " h of \"" + act->GetActName() + "\" in " + where);
}

}  // namespace

std::array<QString, 4> PrioAvailabilityBubbleLines(const TPrioAvailabilityBubbleInput& Input)
{
    std::array<QString, 4> lines;
    if (Input.Store == nullptr)
        return lines;
    const INorvaneModelStore& store = *Input.Store;
    std::shared_ptr<INorvaneScheduleRuleItem> rule;
    const auto general = NorvaneWorkSchedule_FindRuleForDate(0, store, Input.MarkedDate);
    if (Input.Person) {
        lines[0] = QString::fromStdString(Input.Person->GetFirstName() + " " + Input.Person->GetLastName());
        rule = NorvaneWorkSchedule_FindRuleForDate(Input.Person->GetPersonID(), store, Input.MarkedDate);
        // The general rule applies when the person has none. It also displaces a personal rule of
        // a type up to TNWS_RULEDMODIFIER if its own type is above TNWS_BASEDAY; both tests
        // compare ordinals, so they depend on the enum's order.
        if (!rule)
            rule = general;
        else if (rule->GetRuleType() <= int32_t(TNWS_RULEDMODIFIER) && general &&
                 general->GetRuleType() > int32_t(TNWS_BASEDAY))
            rule = general;
    } else {
        rule = general;
    }
    // Beyond this distance, or without a Future list, no work is listed and the availability text
    // can take its place.
    if (Input.Person && Input.Distance <= kPrioBubbleWorkDistance && Input.Future != nullptr) {
        size_t line = 1;
        // Rounding both dates down ignores the time of day, so 45000.25 and 45000.75 count as the
        // same day.
        const double day = std::floor(Input.MarkedDate);
        for (const TDevScheduleFutureEntry& entry : *Input.Future) {
            if (line > 3)
                break;
            if (entry.DevId != Input.Person->GetPersonID() || std::floor(entry.Date) != day)
                continue;
            lines[line++] = BubbleWorkLine(store, entry);
        }
    }
    if (rule && IsDayException(rule->GetRuleType())) {
        std::string caption, name, comment;
        NorvaneWorkSchedule_DayDescription(rule, caption, name, comment);
        lines[1] = QString::fromStdString(caption);
        lines[2] = QString::fromStdString(name);
        lines[3] = QString::fromStdString(comment);
    }
    if (Input.Person && lines[1].isEmpty()) {
        // A negative availability shows as unknown. Others are fractions rounded to whole percent,
        // with halves going to the even number in the default rounding mode: 0.125 gives 12.5 and
        // shows "12 %".
        lines[1] = Input.Availability < 0 ? QStringLiteral("?? %")
                                          : QString::number(std::nearbyint(Input.Availability * 100.0F)) + QStringLiteral(" %");
        lines[2] = QStringLiteral("probability of having scheduled work");
        if (Input.Person->GetImaginary())
            lines[3] = QStringLiteral("(Imaginary: can multitask indefinetly.)");
    }
    return lines;
}

}  // namespace quillon
