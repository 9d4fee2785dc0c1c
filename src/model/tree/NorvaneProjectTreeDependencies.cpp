// The dependency queries, as walks with explicit stacks and a per-walk memory.
//
// Each walk visits the nodes in the order of the plain recursion (list order, depth
// first) and remembers the nodes it has already answered. On a plan without cycles a node met again
// would answer exactly as before (false for the "first hit" questions, its stored length for the
// longest path, see IsDependentOfUnfinished for the one subtle case), so skipping it changes no
// answer and turns the exponential recursion over diamonds into a linear walk. A node met again
// while the walk is still working on it lies on a cycle: it adds nothing (false, or length 0).

#include <cstdint>
#include <memory>
#include <vector>

#include "model/tree/NorvanePTWalk.h"
#include "model/tree/NorvaneProjectTree.h"

namespace quillon::ptwalk {

namespace {

enum class TDirection : uint8_t { Backward, Forward };

// What a node's own test says.
enum class TVisit : uint8_t {
  Hit,       // the answer is found: the walk ends with true
  Continue,  // go on through the node's dependencies
  Stop,      // the node answers false without looking further
};

const TNorvanePTDependencyList& ListOf(const INorvanePTDependentNode& node, TDirection direction) {
  return direction == TDirection::Backward ? node.TargetDependenciesList() : node.SourceDependenciesList();
}

INorvanePTDependentNode* FarEnd(const INorvanePTDependencyNode& dep, TDirection direction) {
  return direction == TDirection::Backward ? dep.SourceNode() : dep.TargetNode();
}

// True at the first node (Start included) whose Visit is Hit, walking depth first through the
// dependencies that Follow accepts, in list order. Every node is visited at most once (Seen is the
// walk's memory; a caller may share one between walks of the same question).
template <class Visit, class Follow>
bool FirstHit(const INorvanePTDependentNode& start, TDirection direction, TNorvanePTNodeSet& seen, Visit&& visit,
              Follow&& follow) {
  seen.Insert(&start);
  switch (visit(start)) {
    case TVisit::Hit: return true;
    case TVisit::Stop: return false;
    case TVisit::Continue: break;
  }
  struct Frame {
    const TNorvanePTDependencyList* list;
    size_t next;
  };
  std::vector<Frame> stack{{&ListOf(start, direction), 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next >= frame.list->size()) {
      stack.pop_back();
      continue;
    }
    const INorvanePTDependencyNode* dep = (*frame.list)[frame.next++].get();
    if (dep == nullptr || !follow(*dep)) continue;
    const INorvanePTDependentNode* next = FarEnd(*dep, direction);
    if (next == nullptr || !seen.Insert(next)) continue;
    switch (visit(*next)) {
      case TVisit::Hit: return true;
      case TVisit::Stop: continue;
      case TVisit::Continue: break;
    }
    stack.push_back({&ListOf(*next, direction), 0});  // invalidates frame
  }
  return false;
}

// IsDependentOf from Start, sharing Seen. Source's identity is taken once (IsSame compares type and
// id).
bool DependentOfWalk(const INorvanePTDependentNode& start, const INorvanePTNode* source, TNorvanePTNodeSet& seen) {
  const bool hasSource = source != nullptr;
  const TNorvanePTNodeType sourceType = hasSource ? source->GetNodeType() : NPTNODE_EMPTY;
  const int32_t sourceId = hasSource ? source->GetNodeId() : 0;
  auto same = [&](const INorvanePTNode& node) {
    return hasSource && node.GetNodeType() == sourceType && node.GetNodeId() == sourceId;
  };
  auto visit = [&](const INorvanePTDependentNode& node) {
    // 1. The node itself.
    if (same(node)) return IsRowDeleted(node) ? TVisit::Stop : TVisit::Hit;
    // 2. A live incoming dependency straight from Source.
    for (const auto& dep : node.TargetDependenciesList()) {
      const INorvaneDependenciesItem* row = dep ? DepRow(*dep) : nullptr;
      if (row == nullptr || row->GetTargetType() == DEPENDENCY_RISKRESOLVED) continue;
      if (row->GetIsDeleted()) continue;
      const INorvanePTDependentNode* from = dep->SourceNode();
      if (from != nullptr && same(*from)) return TVisit::Hit;
    }
    return TVisit::Continue;
  };
  // 3. Through the live incoming dependencies not into the resolution of a risk.
  auto follow = [](const INorvanePTDependencyNode& dep) {
    return IsLive(dep) && DepRow(dep)->GetTargetType() != DEPENDENCY_RISKRESOLVED;
  };
  return FirstHit(start, TDirection::Backward, seen, visit, follow);
}

}  // namespace

bool IsDependentOf(const INorvanePTDependentNode& Start, const INorvanePTNode* Source) {
  TNorvanePTNodeSet seen;
  return DependentOfWalk(Start, Source, seen);
}

bool IsDependentOfRiskResolved(const INorvanePTDependentNode& Start, const INorvanePTNode* Source) {
  if (Start.IsSame(Source)) return !IsRowDeleted(Start);
  const TNorvanePTDependencyList& incoming = Start.TargetDependenciesList();
  for (const auto& dep : incoming) {
    const INorvaneDependenciesItem* row = dep ? DepRow(*dep) : nullptr;
    if (row == nullptr || row->GetTargetType() != DEPENDENCY_RISKRESOLVED || row->GetIsDeleted()) continue;
    const INorvanePTDependentNode* from = dep->SourceNode();
    if (from != nullptr && from->IsSame(Source)) return true;
  }
  // The sources are asked the ordinary question; one memory for all of them (and Start itself, so
  // that a cycle back to it adds nothing).
  TNorvanePTNodeSet seen;
  seen.Insert(&Start);
  for (const auto& dep : incoming) {
    if (!dep || !IsLive(*dep) || DepRow(*dep)->GetTargetType() != DEPENDENCY_RISKRESOLVED) continue;
    const INorvanePTDependentNode* from = dep->SourceNode();
    if (from == nullptr || !seen.Insert(from)) continue;
    if (DependentOfWalk(*from, Source, seen)) return true;
  }
  return false;
}

bool DependencyExists(const INorvanePTDependentNode& Start, const INorvanePTNode* Source,
                      std::shared_ptr<INorvanePTDependencyNode>& DependencyNode) {
  DependencyNode = nullptr;
  if (Start.IsSame(Source)) return true;
  for (const auto& dep : Start.TargetDependenciesList()) {
    if (!dep || !IsLive(*dep)) continue;
    const INorvanePTDependentNode* from = dep->SourceNode();
    if (from != nullptr && from->IsSame(Source)) {
      DependencyNode = dep;
      return true;
    }
  }
  return false;
}

bool IsDependentOfFailure(const INorvanePTDependentNode& Start, std::shared_ptr<INorvanePTDependentNode>& Source) {
  Source = nullptr;
  INorvanePTDependentNode* risk = nullptr;
  auto visit = [&risk](const INorvanePTDependentNode& node) {
    for (const auto& dep : node.TargetDependenciesList()) {
      if (!dep || !IsLive(*dep) || DepRow(*dep)->GetSourceType() != DEPENDENCY_RISKFAILED) continue;
      risk = dep->SourceNode();
      return TVisit::Hit;
    }
    return TVisit::Continue;
  };
  auto follow = [](const INorvanePTDependencyNode& dep) {
    return IsLive(dep) && DepRow(dep)->GetTargetType() != DEPENDENCY_RISKRESOLVED;
  };
  TNorvanePTNodeSet seen;
  if (!FirstHit(Start, TDirection::Backward, seen, visit, follow)) return false;
  Source = Shared(risk);
  return true;
}

bool IsDependentOfSuccess(const INorvanePTDependentNode& Start, std::shared_ptr<INorvanePTDependentNode>& Source) {
  Source = nullptr;
  INorvanePTDependentNode* risk = nullptr;
  auto visit = [&risk](const INorvanePTDependentNode& node) {
    for (const auto& dep : node.TargetDependenciesList()) {
      if (!dep || !IsLive(*dep) || DepRow(*dep)->GetSourceType() != DEPENDENCY_RISKRESOLVED) continue;
      risk = dep->SourceNode();
      return TVisit::Hit;
    }
    return TVisit::Continue;
  };
  auto follow = [](const INorvanePTDependencyNode& dep) {
    if (!IsLive(dep)) return false;
    const INorvaneDependenciesItem* row = DepRow(dep);
    const TNorvaneDependencyType sourceType = row->GetSourceType();
    return sourceType != DEPENDENCY_RISKRESOLVED && sourceType != DEPENDENCY_RISKFAILED &&
           row->GetTargetType() != DEPENDENCY_RISKFAILED;
  };
  TNorvanePTNodeSet seen;
  if (!FirstHit(Start, TDirection::Backward, seen, visit, follow)) return false;
  Source = Shared(risk);
  return true;
}

bool IsConnectedToPrioPoint(const INorvanePTDependentNode& Start, std::shared_ptr<INorvanePTDependentNode>& Source) {
  Source = nullptr;
  const INorvanePTDependentNode* found = nullptr;
  auto isPrioPoint = [](const INorvanePTDependentNode& node) {
    return node.GetNodeType() == NPTNODE_MILESTONE && HasRow(node) && MilestoneRow(node).GetPriopoint();
  };
  auto visit = [&](const INorvanePTDependentNode& node) {
    // 1. The node itself.
    if (isPrioPoint(node)) {
      found = &node;
      return TVisit::Hit;
    }
    // 2. A live outgoing dependency into a priority point.
    for (const auto& dep : node.SourceDependenciesList()) {
      if (!dep || !IsLive(*dep) || DepRow(*dep)->GetTargetType() != DEPENDENCY_MILESTONE) continue;
      const INorvanePTDependentNode* target = dep->TargetNode();
      if (target != nullptr && isPrioPoint(*target)) {
        found = target;
        return TVisit::Hit;
      }
    }
    return TVisit::Continue;
  };
  // 3. Forward through the live outgoing dependencies not into the resolution of a risk.
  auto follow = [](const INorvanePTDependencyNode& dep) {
    return IsLive(dep) && DepRow(dep)->GetTargetType() != DEPENDENCY_RISKRESOLVED;
  };
  TNorvanePTNodeSet seen;
  if (!FirstHit(Start, TDirection::Forward, seen, visit, follow)) return false;
  Source = Shared(const_cast<INorvanePTDependentNode*>(found));
  return true;
}

// IsDependentOfUnfinished. Milestones carry a memory of their own, the walk mark: once
// walked (mark = Marker) they answer from their row. External activities have none; within one
// call an external activity is walked at most twice. Its first walk returns false (a true ends the
// whole call), and marks every milestone its walk met; a later walk of it within the same call
// then meets only marked milestones and so answers the same each time: that second answer is kept
// and reused. This is exactly what the plain recursion answers, in linear time.
bool IsDependentOfUnfinished(INorvanePTDependentNode& Start, int32_t Marker) {
  enum TState : uint8_t {
    kWalkingFirst = 1,   // the first walk of an external activity (or the walk of a milestone) runs
    kFirstDone = 2,      // an external activity walked once; that walk answered false
    kWalkingSecond = 3,  // its second walk runs
    kSecondFalse = 4,    // the answer of its second walk, kept for the rest of the call
    kSecondTrue = 5,
    kMilestoneDone = 6,
  };
  TNorvanePTNodeMap<uint8_t> state;
  struct Frame {
    INorvanePTDependentNode* node;
    size_t next;
    bool result;
    INorvanePTDependentNode* pending;  // the source whose walk runs on top of this frame
  };
  std::vector<Frame> stack{{&Start, 0, false, nullptr}};
  state.Set(&Start, kWalkingFirst);
  bool returned = false;  // the answer of the walk that just ended

  while (true) {
    Frame& frame = stack.back();
    if (frame.pending != nullptr) {
      INorvanePTDependentNode* source = frame.pending;
      frame.pending = nullptr;
      if (source->GetNodeType() == NPTNODE_EXTACT) {
        const uint8_t* was = state.Find(source);
        const bool second = was != nullptr && *was == kWalkingSecond;
        state.Set(source, second ? (returned ? kSecondTrue : kSecondFalse) : kFirstDone);
        frame.result = returned || !ExtActRow(*source).GetReady();
      } else {  // a milestone
        state.Set(source, kMilestoneDone);
        frame.result = returned;
        source->SetMark(Marker);
      }
    }

    INorvanePTDependentNode* walk = nullptr;
    const TNorvanePTDependencyList& incoming = frame.node->TargetDependenciesList();
    while (!frame.result && walk == nullptr && frame.next < incoming.size()) {
      const INorvanePTDependencyNode* dep = incoming[frame.next++].get();
      if (dep == nullptr || !IsLive(*dep)) continue;
      INorvanePTDependentNode* source = dep->SourceNode();
      if (source == nullptr || !HasRow(*source)) continue;
      const uint8_t* was = state.Find(source);
      const bool walking = was != nullptr && (*was == kWalkingFirst || *was == kWalkingSecond);
      switch (source->GetNodeType()) {
        case NPTNODE_ACT: frame.result = ActRow(*source).GetStatus() == ACTSTATUS_NORMAL; break;
        case NPTNODE_EXTACT: {
          const bool ready = ExtActRow(*source).GetReady();
          if (was == nullptr) {
            walk = source;
            state.Set(source, kWalkingFirst);
          } else if (walking) {
            frame.result = !ready;  // on a cycle: its walk adds nothing
          } else if (*was == kFirstDone) {
            walk = source;
            state.Set(source, kWalkingSecond);
          } else {
            frame.result = *was == kSecondTrue || !ready;
          }
          break;
        }
        case NPTNODE_MILESTONE: {
          const INorvaneMilestonesItem& row = MilestoneRow(*source);
          if (row.GetTollgate() && !row.GetTollgatePassed()) {
            frame.result = true;
            source->SetMark(Marker);
          } else if (source->GetMark() == Marker) {
            frame.result = !row.GetMilestoneReached();
          } else if (walking) {
            frame.result = false;  // on a cycle: its walk adds nothing
          } else {
            walk = source;  // its mark is set when its walk ends
            state.Set(source, kWalkingFirst);
          }
          break;
        }
        case NPTNODE_DISCRISK: {
          const INorvaneDiscRiskItem& row = DiscRiskRow(*source);
          frame.result = !(row.GetRiskResolved() && !row.GetRiskResult());
          break;
        }
        default: break;
      }
    }

    if (walk != nullptr) {
      frame.pending = walk;
      stack.push_back({walk, 0, false, nullptr});  // invalidates frame
      continue;
    }
    returned = frame.result;
    stack.pop_back();
    if (stack.empty()) return returned;
  }
}

namespace {

// An activity that ends every path through it (CalcLongestPath answers 0 at once).
bool EndsPaths(const INorvanePTDependentNode& node) {
  if (node.GetNodeType() != NPTNODE_ACT) return false;
  if (!HasRow(node)) return true;
  const INorvaneActItem& row = ActRow(node);
  return row.GetIsDeleted() || row.GetStatus() != ACTSTATUS_NORMAL;
}

}  // namespace

float CalcLongestPath(INorvanePTDependentNode& Start) {
  if (EndsPaths(Start)) return 0;
  // Per node: walking (on the current path) or done (its LongestPathValue is final for this walk).
  enum TState : uint8_t { kWalking = 1, kDone = 2 };
  TNorvanePTNodeMap<uint8_t> state;
  struct Frame {
    INorvanePTDependentNode* node;
    size_t next;
    const std::shared_ptr<INorvanePTDependencyNode>* pendingDep;  // the dependency whose source is walked
    float pendingWeight;
  };
  auto enter = [&state](INorvanePTDependentNode& node) {
    node.SetLongestPath(nullptr, 0);
    state.Set(&node, kWalking);
  };
  auto consider = [](INorvanePTDependentNode& node, const std::shared_ptr<INorvanePTDependencyNode>& dep, float value) {
    if (value > node.GetLongestPathValue() && IsLive(*dep)) node.SetLongestPath(dep, value);
  };

  std::vector<Frame> stack{{&Start, 0, nullptr, 0}};
  enter(Start);
  float returned = 0;
  while (true) {
    Frame& frame = stack.back();
    if (frame.pendingDep != nullptr) {
      consider(*frame.node, *frame.pendingDep, frame.pendingWeight + returned);
      frame.pendingDep = nullptr;
    }
    INorvanePTDependentNode* walk = nullptr;
    const TNorvanePTDependencyList& incoming = frame.node->TargetDependenciesList();
    while (walk == nullptr && frame.next < incoming.size()) {
      const std::shared_ptr<INorvanePTDependencyNode>& dep = incoming[frame.next++];
      if (!dep) continue;
      dep->SetLongestPathMark(false);
      const INorvaneDependenciesItem* row = DepRow(*dep);
      if (row == nullptr || row->GetTargetType() == DEPENDENCY_RISKRESOLVED ||
          row->GetSourceType() == DEPENDENCY_RISKFAILED) {
        continue;
      }
      INorvanePTDependentNode* source = dep->SourceNode();
      if (source == nullptr || IsRowDeleted(*source)) continue;
      const float weight = source->GetPathWeight(dep.get());
      float below = 0;
      const uint8_t* was = state.Find(source);
      if (EndsPaths(*source) || (was != nullptr && *was == kWalking)) {
        below = 0;  // a finished activity, or a node on a cycle
      } else if (was != nullptr && *was == kDone) {
        below = source->GetLongestPathValue();
      } else {
        walk = source;
        frame.pendingDep = &dep;
        frame.pendingWeight = weight;
        break;
      }
      consider(*frame.node, dep, weight + below);
    }
    if (walk != nullptr) {
      enter(*walk);
      stack.push_back({walk, 0, nullptr, 0});  // invalidates frame
      continue;
    }
    returned = frame.node->GetLongestPathValue();
    state.Set(frame.node, kDone);
    stack.pop_back();
    if (stack.empty()) return returned;
  }
}

float MarkLongestPath(INorvanePTDependentNode& Start) {
  TNorvanePTNodeSet seen;
  seen.Insert(&Start);
  INorvanePTDependentNode* node = &Start;
  while (true) {
    const std::shared_ptr<INorvanePTDependencyNode> dep = node->GetLongestPathSource();
    if (!dep) break;
    dep->SetLongestPathMark(true);
    INorvanePTDependentNode* source = dep->SourceNode();
    if (source == nullptr || !seen.Insert(source)) break;
    node = source;
  }
  return Start.GetLongestPathValue();
}

}  // namespace quillon::ptwalk

namespace quillon {

// --- TNorvanePTFailureLookup ---
//
// The answer of IsDependentOfFailure for a node is the risk of its own first live incoming
// dependency from a risk's failure, or else the first answer found through its live incoming
// dependencies not into a risk's resolution, in list order. The per-node walk explores each
// predecessor's part of the graph depth first and skips nodes that answered false, so on a plan
// without cycles it finds exactly that answer; here each node's answer is kept for every later
// question. A node met again while its answer is being worked out (a cycle) adds nothing.

struct TNorvanePTFailureLookup::TAnswers {
  enum : uint8_t { kWalking = 1, kFalse = 2, kTrue = 3 };
  struct TAnswer {
    uint8_t State = 0;
    INorvanePTDependentNode* Risk = nullptr;
  };
  ptwalk::TNorvanePTNodeMap<TAnswer> Map;
};

TNorvanePTFailureLookup::TNorvanePTFailureLookup() : answers_(std::make_unique<TAnswers>()) {}
TNorvanePTFailureLookup::~TNorvanePTFailureLookup() = default;

bool TNorvanePTFailureLookup::IsDependentOfFailure(const INorvanePTDependentNode& Node,
                                                   std::shared_ptr<INorvanePTDependentNode>& Source) {
  using ptwalk::DepRow;
  using ptwalk::IsLive;
  using TAnswer = TAnswers::TAnswer;
  auto& map = answers_->Map;
  Source = nullptr;

  struct Frame {
    const INorvanePTDependentNode* node;
    size_t next;
  };
  std::vector<Frame> stack;
  // The node's own test; true when its answer is known at once (it is then stored).
  auto start = [&](const INorvanePTDependentNode& node) {
    for (const auto& dep : node.TargetDependenciesList()) {
      if (!dep || !IsLive(*dep) || DepRow(*dep)->GetSourceType() != DEPENDENCY_RISKFAILED) continue;
      map.Set(&node, TAnswer{TAnswers::kTrue, dep->SourceNode()});
      return true;
    }
    map.Set(&node, TAnswer{TAnswers::kWalking, nullptr});
    stack.push_back({&node, 0});
    return false;
  };

  if (map.Find(&Node) == nullptr && !start(Node)) {
    bool childTrue = false;
    INorvanePTDependentNode* childRisk = nullptr;
    while (!stack.empty()) {
      Frame& frame = stack.back();
      bool found = childTrue;
      INorvanePTDependentNode* risk = childRisk;
      childTrue = false;
      bool pushed = false;
      const TNorvanePTDependencyList& incoming = frame.node->TargetDependenciesList();
      while (!found && frame.next < incoming.size()) {
        const INorvanePTDependencyNode* dep = incoming[frame.next++].get();
        if (dep == nullptr || !IsLive(*dep) || DepRow(*dep)->GetTargetType() == DEPENDENCY_RISKRESOLVED) continue;
        const INorvanePTDependentNode* source = dep->SourceNode();
        if (source == nullptr) continue;
        const TAnswer* known = map.Find(source);
        if (known == nullptr) {
          if (!start(*source)) {  // pushed: invalidates frame
            pushed = true;
            break;
          }
          known = map.Find(source);
        }
        if (known->State == TAnswers::kTrue) {
          found = true;
          risk = known->Risk;
        }
      }
      if (pushed) continue;
      map.Set(frame.node, TAnswer{found ? TAnswers::kTrue : TAnswers::kFalse, found ? risk : nullptr});
      childTrue = found;
      childRisk = risk;
      stack.pop_back();
    }
  }
  const TAnswer* answer = map.Find(&Node);
  if (answer == nullptr || answer->State != TAnswers::kTrue) return false;
  Source = ptwalk::Shared(answer->Risk);
  return true;
}

}  // namespace quillon
