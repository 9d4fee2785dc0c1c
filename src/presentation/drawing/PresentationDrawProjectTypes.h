#pragma once

// The modes and the shared style of the project drawing. Values; main thread.

#include <QTransform>

#include <cstdint>

namespace quillon {

// What one drawing pass shows. pdpLumioColumn is only ever handed to elements (the timeline's name
// column), never stored as the view mode.
enum class TPresentationDrawProject_Mode : std::uint8_t {
  pdpZephra, pdpZephraAnimate, pdpLumio, pdpToZephra, pdpToLumio, pdpLumioColumn
};
// How board symbols are sized: normal, by size, by uncertainty, by work left, as a pie.
enum class TPresentationDrawProject_ZephraMode : std::uint8_t { pdpNORMAL, pdpSIZE, pdpUNCERTAINTY, pdpWORKLEFT, pdpPIE };
enum class TPresentationDrawProject_ColorMode : std::uint8_t { pdpColorNORMAL, pdpColorUSER };

// Shared by reference by the drawing and every element; owned by the project page. Colours ARGB.
struct TPresentationDrawProject_StyleSettings {
  // Reads the colours from the global style record.
  TPresentationDrawProject_StyleSettings();

  float TextScale = 1.0f;
  std::uint32_t TextColor = 0xFFFFFFFF;
  std::uint32_t ActColor = 0;
  float ActBaseDiameter = 50.0f;
  std::uint32_t DependencyColor = 0;
  std::uint32_t DependencyResolvedColor = 0;
  std::uint32_t ScheduleColor = 0;
  std::uint32_t ReservedColor = 0;
  std::uint32_t LeaveColor = 0;
  std::uint32_t UnavailibleColor = 0;
  std::uint32_t AvailabilityColor = 0;
  std::uint32_t HighlightScheduleColor = 0;
  std::uint32_t MilestoneColor = 0;
  // Hours of an activity drawn at the base diameter in the size modes (the database-wide setting
  // "ActivityReferenceSize": 40, 24 or 12); the project drawing reads the setting on every update.
  float ActivityReferenceSize = 40.0f;
};

// The horizontal scale of a board matrix.
inline double MatrixScaleX(const QTransform& M) { return M.m11(); }

}  // namespace quillon
