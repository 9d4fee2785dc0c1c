#pragma once

// How much of an activity's remaining work the presentation pages count when the activity lies on
// a discrete risk's failure path (it is done only if the risk occurs). The risk columns mean what
// they mean everywhere else: RiskProbability is the chance, in percent, that the risk occurs, and a
// resolved risk's RiskResult is true when it occurred.
//
// Walking outward from the node through the risks whose failure it waits for: an unresolved risk
// multiplies by its probability and the walk goes on to the risk that one waits for; a risk that
// occurred multiplies by 1 and ends the walk; one that did not occur gives 0. A node outside any
// failure path counts 1. A loop of risks ends the walk where it closes. Main thread (reads the tree).

#include <cstdint>
#include <unordered_map>

namespace quillon {

class INorvanePTNode;

float PresentationRiskFactorForNode(const INorvanePTNode& Node);

// Risk factors of activity nodes, each worked out once for several sums over the same tree (one
// update on the main thread; the nodes outlive it).
using TPresentationRiskFactorMemo = std::unordered_map<const INorvanePTNode*, float>;

// The expected remaining work below Node (hours, summed in single precision): every activity's
// TimeLeft_Exp times its risk factor, only the activities of PersonId when it is above 0. Deleted
// and completed activities count like the others (their TimeLeft_Exp is what the rows hold). With
// Memo, factors found there are reused and new ones kept; the sum is the same.
float PresentationSumExpectedWorkLeft(INorvanePTNode& Node, int32_t PersonId,
                                      TPresentationRiskFactorMemo* Memo = nullptr);

}  // namespace quillon
