/*
 * Turns the SchedulerError values on the plan's rows into report text, for the whole plan or for
 * one tree node. GetSchedulerErrorReport picks the wording by node kind; projects, groups and
 * milestones then go through ReportChildren, which calls back into it for the nodes below with
 * SubjectFlag false. With the flag true a node writes full sentences about itself; with it false,
 * short indented lines that fit under such a sentence. For tree nodes a value of 0 writes nothing,
 * a positive value is a risk and a negative one a failure.
 */
#include "model/tree/NorvaneSchedulerErrorReport.h"

#include <memory>
#include <string>

#include "core/FormatSettings.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvanePTWalk.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"

namespace quillon {

namespace {

// The "Work until" rule, as stored in ScheduleRule.RuleType.
constexpr int32_t kRuleTypeWorkUntil = static_cast<int32_t>(TNorvaneWorkScheduleRuleType::TNWS_END);

const std::string kQuote = "\"";

// The error x 100, fixed, no decimals, in the locale's number format.
std::string Percent(float error) { return FormatFloat(static_cast<double>(error) * 100.0, 0, DigitGrouping::None); }

// Returns a copy of the list, or an empty one when the node has none, so the loop in
// ReportChildren needs no null check for it and does not run over the node's own list.
TNorvanePTNodeList ChildrenOf(const INorvanePTNode& node) {
  TNorvanePTNodeList* list = const_cast<INorvanePTNode&>(node).Children();
  return list != nullptr ? *list : TNorvanePTNodeList{};
}

// The initials of a person of the registry; empty for an unknown person.
std::string InitialsOf(INorvaneModelStore& store, int32_t personId) {
  const std::shared_ptr<INorvanePersonsItem> person = store.GetPersonsItem(personId);
  return person ? person->GetInitials() : std::string();
}

void WholePlan(std::vector<std::string>& lines, INorvaneModelStore& store) {
  const auto rules = store.GetScheduleRulesList();
  for (const auto& person : store.GetPersonsList()) {
    if (!person) continue;
    const int32_t error = person->GetSchedulerError();
    const std::string name = "[" + person->GetInitials() + "] " + person->GetFirstName() + " " + person->GetLastName();
    if (error == -2) {
      lines.insert(lines.end(), {"ERROR", name, "is not a Developer and can not be scheduled.", ""});
    } else if (error == -1) {
      lines.insert(lines.end(), {"ERROR", name, "  can not be scheduled to complete all assigned activities.", ""});
    } else if (error == 1) {
      lines.insert(lines.end(),
                   {"WARNING", name, "  could not always be scheduled to complete all assigned activities.", ""});
    }
    // A person who is not a developer gets no last-day lines. The others do, even with error 0,
    // one for each matching rule.
    if (error == -2) continue;
    for (const auto& rule : rules) {
      if (!rule || rule->GetPersonId() != person->GetPersonID() || rule->GetRuleType() != kRuleTypeWorkUntil) continue;
      lines.push_back("  Last day of work for " + person->GetInitials() + " is " + FormatDate(rule->GetConditionDateA()));
      lines.emplace_back();
    }
  }
  for (const auto& ext : store.GetExtActivityList()) {
    if (!ext) continue;
    const float error = ext->GetSchedulerError();
    if (error == 0) continue;
    const std::string name = kQuote + ext->GetExtActName() + kQuote;
    // A positive value is the risk as a fraction: 0.35 gives "(35 % risk)". Any negative value
    // gives the flat statement without a number.
    if (error > 0) {
      lines.push_back("External activity " + name + " could not always (" + Percent(error) + " % risk)");
      lines.push_back("be completed within max schedulable time.");
    } else {
      lines.push_back("External activity " + name + " could not be completed");
      lines.push_back("within max schedulable time.");
    }
    lines.emplace_back();
  }
  // Both loops above must have run before this test, as the project list is written only when
  // lines holds something.
  if (!lines.empty()) {
    lines.push_back("These projects are affected:");
    for (const auto& project : store.GetProjectsList()) {
      if (!project) continue;
      const float error = project->GetSchedulerError();
      const std::string name = "  " + kQuote + project->GetPrjName() + kQuote;
      if (error < 0) {
        lines.push_back(name + " could not be scheduled.");
      } else if (error > 0) {
        lines.push_back(name + " risks becoming unchedulable.");
      }
    }
  }
  lines.insert(lines.end(), {"", "Tip: Use the Lumio view to find and reassign activities to solve the problem. ",
                             "Only the first encountered error for each priopoint is recorded.",
                             "Some errors may have its root cause in an erlier priopoint."});
}

void ReportChildren(const INorvanePTNode& node, std::vector<std::string>& lines, INorvaneModelStore& store,
                    bool subject, const INorvanePTMilestoneNode* filter) {
  for (const auto& child : ChildrenOf(node)) {
    // A null child must be skipped here: passed on, it would be taken as the request for the whole
    // plan.
    if (child) GetSchedulerErrorReport(child.get(), lines, store, subject, filter);
  }
}

void ReportActivity(const INorvanePTActNode& node, std::vector<std::string>& lines, INorvaneModelStore& store,
                    bool subject, const INorvanePTMilestoneNode* filter) {
  const auto& row = node.GetActItem();
  if (!row) return;
  const float error = row->GetSchedulerError();
  if (error == 0) return;
  const std::string initials = InitialsOf(store, row->GetDeveloperId());
  // Reached only for activities with an error. With a milestone as filter, an activity it does not
  // depend on is left out, whichever wording would apply.
  if (filter != nullptr && !filter->IsDependentOf(&node)) return;
  const std::string name = kQuote + row->GetActName() + kQuote;
  if (subject) {
    if (error > 0) {
      lines.push_back("There is a " + Percent(error) + " % risk the activity can not be completed by " + initials + ".");
    } else if (error == -1) {
      lines.push_back(initials + " could not be scheduled to complete the activity.");
    } else if (error == -2) {
      lines.push_back("Activity has no assigned developer (" + initials + " is not a developer).");
    }
    return;
  }
  // The codes -1 and -2 are whole numbers that a float holds exactly, so comparing with == works.
  // A risk of 0.35 for AB gives "  35 % risk AB can not complete" and the quoted name.
  if (error == -1) {
    lines.push_back("  " + initials + " could not complete " + name + ".");
  } else if (error == -2) {
    lines.push_back("  " + initials + " assigned to " + name + " is not a developer.");
  } else if (error > 0) {
    lines.push_back("  " + Percent(error) + " % risk " + initials + " can not complete " + name + ".");
  }
}

// Writes only as the subject. A milestone met while another node's children are listed returns at
// once, so the climb below is not started again from inside a listing.
void ReportMilestone(const INorvanePTMilestoneNode& node, std::vector<std::string>& lines, INorvaneModelStore& store,
                     bool subject) {
  const auto& row = node.GetMilestoneItem();
  if (!row || !subject) return;
  const float error = row->GetSchedulerError();
  if (error > 0) {
    lines.push_back("There is a " + Percent(error) + " % risk the milestone can not be scheduled.");
  } else if (error == -1 || error == -2) {
    lines.push_back("The milestone could not be scheduled.");
  }
  if (error == 0) return;
  // Up to the first ancestor that is a project (or above), then every child of it, filtered.
  std::shared_ptr<INorvanePTNode> ancestor = node.Parent();
  // Relies on the numeric order of the node types: kinds that sit inside a project must have
  // values above NPTNODE_PROJECT, or the climb would stop too early. A root without a parent also
  // ends it, with ancestor still set.
  while (ancestor && ancestor->GetNodeType() > NPTNODE_PROJECT) {
    std::shared_ptr<INorvanePTNode> up = ancestor->Parent();
    if (!up) break;
    ancestor = std::move(up);
  }
  // Walks the children rather than the ancestor itself, because a project handled with the flag
  // false returns without writing. The milestone goes along as the filter, through nested groups
  // too.
  if (ancestor) ReportChildren(*ancestor, lines, store, false, &node);
}

// Error 0 matches no branch in either mode, so it writes nothing without the early return that
// ReportActivity has.
void ReportExtActivity(const INorvanePTExtActivityNode& node, std::vector<std::string>& lines, bool subject) {
  const auto& row = node.GetExtActivityItem();
  if (!row) return;
  const float error = row->GetSchedulerError();
  if (subject) {
    if (error > 0) {
      lines.push_back("There is a " + Percent(error) +
                      " % risk the external activity will not be completed within max schedulable time.");
    } else if (error == -1) {
      lines.push_back("The external activity could not be scheduled to be completed within max schedulable time.");
    } else if (error == -2) {
      lines.push_back("The external activity could not be scheduled.");
    }
    return;
  }
  if (error > 0) {
    lines.push_back("  " + Percent(error) + " % risk external activity " + kQuote + row->GetExtActName() + kQuote +
                    "  will not be completed within max schedulable time.");
  }
}

}  // namespace

void GetSchedulerErrorReport(const INorvanePTNode* Node, std::vector<std::string>& Lines, INorvaneModelStore& ModelStore,
                             bool SubjectFlag, const INorvanePTMilestoneNode* MilestoneFilter) {
  if (Node == nullptr) {
    WholePlan(Lines, ModelStore);
    return;
  }
  switch (Node->GetNodeType()) {
    case NPTNODE_PROJECT: {
      const auto& row = static_cast<const INorvanePTProjectNode&>(*Node).GetProjectItem();
      if (!row || !SubjectFlag) return;
      const float error = row->GetSchedulerError();
      if (error < 0) {
        Lines.push_back("The project could not be scheduled.");
      } else if (error > 0) {
        Lines.push_back("There is a risk that the project can not be scheduled.");
      } else {
        // With a value of 0 the children are not visited, so an error below shows up only if it
        // has been summed into the project's own value.
        return;
      }
      ReportChildren(*Node, Lines, ModelStore, false, MilestoneFilter);
      return;
    }
    case NPTNODE_ACTGROUP: {
      const auto& row = static_cast<const INorvanePTActGroupNode&>(*Node).GetActGroupItem();
      if (!row) return;
      const float error = row->GetSchedulerError();
      if (error == 0) return;
      if (SubjectFlag) {
        Lines.push_back(error < 0 ? "All activities in the group could not be scheduled."
                                  : "There is a risk that not all activities can be scheduled.");
        ReportChildren(*Node, Lines, ModelStore, false, MilestoneFilter);
      } else {
        // A listed group writes no line of its own but still passes the call down, so activities
        // in nested groups are reached.
        ReportChildren(*Node, Lines, ModelStore, SubjectFlag, MilestoneFilter);
      }
      return;
    }
    case NPTNODE_ACT:
      // The static_cast checks nothing; it rests on the node type tested by the switch, and
      // AsDependentNode must give a node for this kind and the two below.
      ReportActivity(static_cast<const INorvanePTActNode&>(*Node->AsDependentNode()), Lines, ModelStore, SubjectFlag,
                     MilestoneFilter);
      return;
    case NPTNODE_MILESTONE:
      ReportMilestone(static_cast<const INorvanePTMilestoneNode&>(*Node->AsDependentNode()), Lines, ModelStore,
                      SubjectFlag);
      return;
    case NPTNODE_EXTACT:
      ReportExtActivity(static_cast<const INorvanePTExtActivityNode&>(*Node->AsDependentNode()), Lines, SubjectFlag);
      return;
    default: return;
  }
}

}  // namespace quillon
