#pragma once

// The snapshot document of a risk status report: {"ActDR":{"<act>":<risk>,...},
// "RiskLUT":{"<risk>":{"P":<per cent>,"ParentDR":<parent>},...}}, members in map order.

#include <string>
#include <string_view>

#include "model/reports/INorvaneRiskReportEntry.h"

namespace quillon {

// Absent maps give empty objects. Pure.
std::string NorvaneRiskSnapshot_ToJSON(const TNorvaneActRiskDict* acts, const TNorvaneRiskInfoDict* risks);

// Fills both maps (cleared first) from the text. Text that is not a JSON object leaves both empty;
// a missing member leaves its map empty. Any other shape (a name that is no decimal integer, a
// value of the wrong kind) also leaves both maps empty and returns false, so one bad snapshot never
// fails a whole read. Pure; never throws.
bool NorvaneRiskSnapshot_FromJSON(std::string_view text, TNorvaneActRiskDict& acts, TNorvaneRiskInfoDict& risks);

}  // namespace quillon
