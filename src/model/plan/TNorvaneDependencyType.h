#pragma once

// The event of a plan element that one end of a dependency stands for, and which of the four id
// columns of that end holds the element's id.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillon {

// Stored as its ordinal.
enum class TNorvaneDependencyType : uint8_t {
  // Source: the activity is completed (with SourceOffset N > 0: no more than N hours are left).
  // Target: the completion of the activity waits.
  DEPENDENCY_ACT_COMPLETE = 0,
  // Source: work on the activity has started (with SourceOffset N > 0: N hours are done).
  // Target: the start of the activity waits.
  DEPENDENCY_ACT_START = 1,
  // Source: the external activity is completed. Target: its start waits.
  DEPENDENCY_EXTACT = 2,
  // The milestone is reached.
  DEPENDENCY_MILESTONE = 3,
  // Target only: the resolution of the risk waits.
  DEPENDENCY_RISK = 4,
  // Source: the risk is resolved OK. Target: its resolution waits.
  DEPENDENCY_RISKRESOLVED = 5,
  // Source only: the risk has failed.
  DEPENDENCY_RISKFAILED = 6,
  // No end; names no id column.
  DEPENDENCY_NONE = 7,
};
using enum TNorvaneDependencyType;

// The kind of plan element an end names, which is also the id column it is stored in.
enum class TNorvaneDependencyEndKind : uint8_t { Activity, ExtActivity, Milestone, DiscRisk };

// 0 and 1 the activity, 2 the external activity, 3 the milestone, 4 to 6 the discrete risk; 7 and
// any value above name no element.
constexpr std::optional<TNorvaneDependencyEndKind> NorvaneDependencyEndKind(TNorvaneDependencyType type) {
  switch (type) {
    case DEPENDENCY_ACT_COMPLETE:
    case DEPENDENCY_ACT_START:
      return TNorvaneDependencyEndKind::Activity;
    case DEPENDENCY_EXTACT:
      return TNorvaneDependencyEndKind::ExtActivity;
    case DEPENDENCY_MILESTONE:
      return TNorvaneDependencyEndKind::Milestone;
    case DEPENDENCY_RISK:
    case DEPENDENCY_RISKRESOLVED:
    case DEPENDENCY_RISKFAILED:
      return TNorvaneDependencyEndKind::DiscRisk;
    default:
      return std::nullopt;
  }
}

// Which end of a dependency a column belongs to.
enum class TNorvaneDependencyEnd : uint8_t { Source, Target };

// The id column of an end for an element kind: "SourceActId", "TargetMilestoneId", …
constexpr std::string_view NorvaneDependencyIdColumn(TNorvaneDependencyEnd end, TNorvaneDependencyEndKind kind) {
  const bool source = end == TNorvaneDependencyEnd::Source;
  switch (kind) {
    case TNorvaneDependencyEndKind::Activity:
      return source ? "SourceActId" : "TargetActId";
    case TNorvaneDependencyEndKind::ExtActivity:
      return source ? "SourceExtActId" : "TargetExtActId";
    case TNorvaneDependencyEndKind::Milestone:
      return source ? "SourceMilestoneId" : "TargetMilestoneId";
    case TNorvaneDependencyEndKind::DiscRisk:
      return source ? "SourceDiscRiskId" : "TargetDiscRiskId";
  }
  return {};
}

// The type a new dependency gets for its source: an element's completion (a risk resolved OK).
constexpr TNorvaneDependencyType NorvaneNewSourceType(TNorvaneDependencyEndKind kind) {
  switch (kind) {
    case TNorvaneDependencyEndKind::Activity:
      return DEPENDENCY_ACT_COMPLETE;
    case TNorvaneDependencyEndKind::ExtActivity:
      return DEPENDENCY_EXTACT;
    case TNorvaneDependencyEndKind::Milestone:
      return DEPENDENCY_MILESTONE;
    case TNorvaneDependencyEndKind::DiscRisk:
      return DEPENDENCY_RISKRESOLVED;
  }
  return DEPENDENCY_NONE;
}

// The type a new dependency gets for its target: an element's start (a risk's resolution).
constexpr TNorvaneDependencyType NorvaneNewTargetType(TNorvaneDependencyEndKind kind) {
  switch (kind) {
    case TNorvaneDependencyEndKind::Activity:
      return DEPENDENCY_ACT_START;
    case TNorvaneDependencyEndKind::ExtActivity:
      return DEPENDENCY_EXTACT;
    case TNorvaneDependencyEndKind::Milestone:
      return DEPENDENCY_MILESTONE;
    case TNorvaneDependencyEndKind::DiscRisk:
      return DEPENDENCY_RISK;
  }
  return DEPENDENCY_NONE;
}

}  // namespace quillon
