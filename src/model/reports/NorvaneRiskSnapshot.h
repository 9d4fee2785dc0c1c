#pragma once

// The snapshot document of a risk status report: {"ActDR":{"<act>":<risk>,...},
// "RiskLUT":{"<risk>":{"P":<per cent>,"ParentDR":<parent>},...}}, members in map order.

#include <string>
#include <string_view>

#include "model/reports/INorvaneRiskReportEntry.h"

namespace quillon {

// Absent maps give empty objects. A probability that is not a finite number is written as null (and
// reads back as not a number). Pure.
std::string NorvaneRiskSnapshot_ToJSON(const TNorvaneActRiskDict* acts, const TNorvaneRiskInfoDict* risks);

// Fills both maps (cleared first) from the text. Text that is not a JSON object leaves both empty;
// a missing member leaves its map empty. A bad member (a name that is no 32-bit decimal integer, an
// id that is no 32-bit integer, a fraction among ids, a probability beyond single precision, a value
// of the wrong kind) is left out while every other member is read; the call then returns false and
// puts the first fault into `error` when given. Pure; never throws.
bool NorvaneRiskSnapshot_FromJSON(std::string_view text, TNorvaneActRiskDict& acts, TNorvaneRiskInfoDict& risks,
                                  std::string* error = nullptr);

}  // namespace quillon
