#pragma once

// What all rows of one resource timeline share: the registry, the plan horizon, how bars are
// coloured, what is drawn and the colour of each active project. One per population, owned by it;
// the rows keep a plain pointer to it.
//
// Threads: filled on the main thread; a background build reads a copy (the population hands its
// build a snapshot), so no field is written while another thread reads it.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "views/resources/TQuillon_LumioElementType.h"

namespace quillon {

class INorvaneModelStore;
struct TimeLineSymbol;

struct TQuillon_LumioElementIdColorPair {
  int32_t Id = 0;      // project id
  uint32_t Color = 0;  // ARGB
};

class TQuillon_LumioElementViewSettings {
 public:
  std::shared_ptr<INorvaneModelStore> DR;
  int32_t SimDayCount = 0;  // days of the plan horizon: the length of the per-day arrays
  TDateTime StartDate = 0;  // day 0 of the per-day arrays
  TQuillon_LumioElementColor ColorMode = LECOLOR_PERSON;
  bool DrawActBoxPlot = false;
  bool HideReadyElements = false;    // done rows collapse to zero height
  bool ShowAvailability = false;     // person rows show busy probabilities
  bool ShowProbabilityPlot = false;  // milestone rows reserve 100 pixels for their probability curve
  bool IsRandomSim = false;          // one random run is shown instead of the expected schedule
  std::vector<TQuillon_LumioElementIdColorPair> PrjColorList;
  // The symbols drawn on discrete-risk, start-point and deadline rows, 20 by 20, owned by the population (a
  // copy of the settings points at the same ones; only the main thread draws them).
  const TimeLineSymbol* DiscRiskFailShape = nullptr;
  const TimeLineSymbol* DiscRiskResolveShape = nullptr;
  const TimeLineSymbol* StartpointShape = nullptr;
  const TimeLineSymbol* DeadlineShape = nullptr;

  // One colour per active project of DR's project list, by its position among the active ones.
  void PrepareProjectColor(const INorvaneModelStore& Store);
  // The colour of the project; the style's grey when the project is not in the list.
  uint32_t GetProjectColor(int32_t Id) const;
};

}  // namespace quillon
