#pragma once

// Writes the demo edition's sample portfolio (SamplePortfolioStory.h) into a new SQLite database
// through the program's own data module, table objects and registry, so that the file holds the
// tables at the program's current versions.
//
// Reproducible: the dates are laid out around a fixed base date, stored as the "BaseDate" setting
// that the demo's date shift moves to the current week, and every varying figure comes from a
// generator with a fixed seed. Main thread only; blocking.

#include <string>

#include "core/DateTime.h"

namespace quillon::sample {

// The reference date of the sample data: Monday, 2 March 2026.
TDateTime SampleBaseDate();

// Replaces FileName by a new database holding the sample portfolio. Throws std::runtime_error or
// db::DatabaseError when the file cannot be written; a half-written file is removed.
void BuildSamplePortfolio(const std::string& FileName);

}  // namespace quillon::sample
