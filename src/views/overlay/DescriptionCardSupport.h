#pragma once

// What the description cards share besides their base class: the planning-board style record
// they draw their symbols with, names of people and projects that may be missing, the edit right
// of the logged-in person on an item's project, and the base colour of an item's symbol.
// Main thread only.

#include <QColor>
#include <QString>

#include <cstdint>
#include <memory>

#include "core/config/TNVisualPlanModelStyle.h"

namespace quillon {

class INorvaneDataStore;
class INorvanePTNode;
class INorvaneProjectsItem;

// The style "Wide" over the defaults, read on first use.
const TNVisualPlanModelStyle& DescriptionOverlayStyle();

// "First Last", or the missing-person placeholder when the person row is not there.
QString CardPersonName(const INorvaneDataStore& DR, int32_t PersonId);
// "First Last (XY)", or the placeholder.
QString CardPersonNameWithInitials(const INorvaneDataStore& DR, int32_t PersonId);
// A service login, or the logged-in person may edit the project (false for a missing project).
bool CardMayEditProject(const INorvaneProjectsItem* Project);
// The group's colour when the node's parent is an activity group, else the style's default colour.
QRgb CardBaseColour(const INorvanePTNode& Node);
// Colour with its alpha byte reduced to its high bit.
inline QRgb HalfAlpha(uint32_t Colour)
{
  return Colour & 0x80FFFFFFu;
}

}  // namespace quillon
