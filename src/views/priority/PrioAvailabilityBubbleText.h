#pragma once

// The lines 2 to 5 of the availability bubble of the priority page: who is under the pointer and
// what that person does on the marked day: the day's exception from the work-schedule rules, the
// expected schedule's work (at most three entries, when the pointer is near the row's centre), or
// the probability of having scheduled work.
//
// Pure over its inputs; main thread (it reads plan rows).

#include <QString>

#include <array>
#include <memory>
#include <vector>

#include "core/DateTime.h"

namespace quillon {

class INorvaneModelStore;
class INorvanePersonsItem;
struct TDevScheduleFutureEntry;

struct TPrioAvailabilityBubbleInput {
    const INorvaneModelStore* Store = nullptr;
    // The person of the row under the pointer, or null.
    std::shared_ptr<INorvanePersonsItem> Person;
    // Distance of the pointer from that row's centre line, in pixels.
    float Distance = 0;
    TDateTime MarkedDate = 0;
    // The expected schedule's entries (may be null).
    const std::vector<TDevScheduleFutureEntry>* Future = nullptr;
    // The person's share of simulations with work that day (negative: unknown).
    float Availability = 0;
};

// Pointer within this many pixels of a row's centre line lists the row's work.
inline constexpr float kPrioBubbleWorkDistance = 7;

std::array<QString, 4> PrioAvailabilityBubbleLines(const TPrioAvailabilityBubbleInput& Input);

}  // namespace quillon
