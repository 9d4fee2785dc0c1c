#pragma once

// What the planning board and the presentation mode's project drawing share about plan symbols:
// where a node's dependency ends lie, how long a discrete risk's stem must be, a path from SVG path
// data with the even-odd rule, the person symbol's outline and colour, and a pair of paths that can
// be morphed into each other. The highlight service is in TNorvaneZephraSymbolHelper_Highlight.h.
//
// Coordinates are board units relative to the board's centre (a row's PositionX, PositionY);
// colours are 32-bit ARGB. Nothing here owns plan data: rows and nodes are read through their
// interfaces. Pure functions except CalcDiscRiskStemLength, which writes the node's stem length.
//
// Threads: the routines that read nodes run where the tree may be read (main thread); the path
// routines on any thread.

#include <QPainterPath>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/config/TNVisualPlanModelStyle.h"
#include "widgets/symbols/TNVisualPlanModel_ConnectionStartType.h"

namespace quillon {

class INorvanePTNode;
class INorvanePTDiscRiskNode;
class INorvanePersonsItem;

// The node's point for the given end of a dependency line: the row's position plus the style's
// displacement of that end. For a source end (NVPMConnection_SOURCE, NVPMConnection_RISK)
// SourceDone is raised (never lowered) when the source counts as done: a completed activity, a
// reached milestone, a ready external activity, a risk resolved OK (any resolved risk on its risk
// end). Nodes other than activity, milestone, external activity and discrete risk (and nullptr)
// leave Point and SourceDone as they are.
void NorvaneZephraSymbolHelper_GetNodePosition(const INorvanePTNode* Node, TNVisualPlanModel_ConnectionStartType Kind,
                                               const TNVisualPlanModelStyle& Style, TPointF& Point, bool& SourceDone);

// Sets the risk's stem length so that the stem reaches down from the diamond to the lowest
// outgoing end of a node whose live dependency ends at the risk's resolve end; 0 when none lies
// below the stem's top.
void NorvaneZephraSymbolHelper_CalcDiscRiskStemLength(INorvanePTDiscRiskNode& Node,
                                                      const TNVisualPlanModelStyle& Style);

// The path of SVG path data with the even-odd fill rule; empty for data with an error.
QPainterPath NorvaneZephraSymbolHelper_PathFromSvg(std::string_view SvgPathData);

// The person symbol, centred on the origin: a vacant person, a team and an imaginary person 0.8
// units wide (their style outlines moved by (-0.5, -0.5) and scaled by 0.8, even-odd); an ordinary
// person's outline only moved (1 unit wide, winding fill). None for nullptr. Reads the global style
// record (GlobalStyleConfig, CheckInit first).
std::optional<QPainterPath> NorvaneZephraSymbolHelper_PersonPath(const INorvanePersonsItem* Person);

// The fill colour of a person's symbol: the person's colour index through ColorFromIndex (hue
// offset 0, base 0.3, alpha 0.5); $A0808080 for an imaginary person.
uint32_t NorvaneZephraSymbolHelper_PersonColour(const INorvanePersonsItem& Person);

// Copies Path element by element into A (as it is) and B (every point mapped by Matrix), both with
// FillRule, and tells whether A and B can be morphed point by point (ArePathsInterpolatable).
bool NorvaneZephraSymbolHelper_MakeInterpolatablePathPair(const QPainterPath& Path, const QTransform& Matrix,
                                                          QPainterPath& A, QPainterPath& B, Qt::FillRule FillRule);

}  // namespace quillon
