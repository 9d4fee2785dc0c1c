#pragma once

// Outlines the style records fall back on when the parameter table lacks a key. SVG path data
// (absolute M, L, C, Z) drawn scaled into the target rectangle; "M0,0 L1,0 M0,0 L0,1" and similar
// open strokes at the start enclose no area and only fix the box the glyph is scaled from.

#include <string_view>

namespace quillon {

inline constexpr std::string_view kShapeSquare = "M0,0 L0,1 L1,1 L1,0 Z";
// The trailing blanks below are part of the values.
inline constexpr std::string_view kShapeDiamond = "M0.5,0 L1,0.5 L0.5,1 L0,0.5 Z ";
inline constexpr std::string_view kShapeCircle =
    "M0,0.5 C0,0.22385761141777 0.22385761141777,0 0.5,0 C0.776142358779907,0 1,0.22385761141777 1,0.5 "
    "C1,0.776142358779907 0.776142358779907,1 0.5,1 C0.22385761141777,1 0,0.776142358779907 0,0.5 ";
inline constexpr std::string_view kShapeRoundedSquare =
    "M0.5,0 L0.75,0 C0.75,0 1,0 1,0.25 L1,0.75 C1,0.75 1,1 0.75,1 L0.25,1 C0.25,1 0,1 0,0.75 L0,0.25 "
    "C0,0.25 0,0 0.25,0 Z ";
// A five-pointed star in a box of about 242 by 242 units.
inline constexpr std::string_view kShapeStar = "M48,234 L121,8 L194,234 L2,94 L240,94 Z";
inline constexpr std::string_view kShapeOpenArc =
    "M-0.25,-0.25 L1.25,-0.25 M-0.25,-0.25 L-0.25,1.25 M0.75,0.300000011920929 C0.75,0.161928817629814 "
    "0.638071179389954,0.050000011920929 0.5,0.0500000268220901";
inline constexpr std::string_view kShapeDoubleDiamondOutline =
    "M-0.25,-0.25 L1.25,-0.25 M-0.25,-0.25 L-0.25,1.25 M0.5,0 L1.25,0.349999994039536 L0.5,0.699999988079071 "
    "L-0.25,0.349999994039536 Z M0.5,0.0299999993294477 L1.19000005722046,0.349999994039536 L0.5,0.6700000166893 "
    "L-0.189999997615814,0.349999994039536 Z ";
inline constexpr std::string_view kShapeHexagonCross =
    "M1,0 L0.5,0.866 L-0.5,0.866 L-1,0 L-0.5,-0.866 L0.5,-0.866 Z M-1,-1 L1,1 M0,-0.1 L0.4,-0.5 L0.5,-0.4 "
    "L0.1,0 L0.5,0.4 L0.4,0.5 L0,0.1 L-0.4,0.5 L-0.5,0.4 L-0.1,0 L-0.5,-0.4 L-0.4,-0.5 Z";
inline constexpr std::string_view kShapeHexagonSegment =
    "M1,1 L1,0 M1,1 L0,1 M0.31,0 L1,0 L0.5,0.866 L0.155,0.2684678752 Z";
// Check mark and exclamation mark in the quarter-margin box.
inline constexpr std::string_view kShapeCheckMark =
    "M-0.25,-0.25 L1.25,-0.25 M-0.25,-0.25 L-0.25,1.25 M0.04,0.55 L0.18,0.41 L0.38,0.61 L0.82,0.17 "
    "L0.96,0.31 L0.38,0.89 Z";
inline constexpr std::string_view kShapeExclamationMark =
    "M-0.25,-0.25 L1.25,-0.25 M-0.25,-0.25 L-0.25,1.25 M0.38,0 L0.62,0 L0.57,0.66 L0.43,0.66 Z "
    "M0.63,0.87 C0.63,0.9418 0.5718,1 0.5,1 C0.4282,1 0.37,0.9418 0.37,0.87 C0.37,0.7982 0.4282,0.74 "
    "0.5,0.74 C0.5718,0.74 0.63,0.7982 0.63,0.87 Z";
// The warning triangle: an outlined triangle holding an exclamation mark. The parameter table
// ships the same text under "Warning".
inline constexpr std::string_view kShapeWarningTriangle =
    "M0,0 L1,0 M0,0 L0,1 M0.5,0.04 L0.98,0.92 L0.02,0.92 Z M0.16,0.84 L0.84,0.84 L0.5,0.22 Z "
    "M0.464,0.38 L0.536,0.38 L0.521,0.578 L0.479,0.578 Z M0.539,0.641 C0.539,0.6625 0.5215,0.68 "
    "0.5,0.68 C0.4785,0.68 0.461,0.6625 0.461,0.641 C0.461,0.6195 0.4785,0.602 0.5,0.602 "
    "C0.5215,0.602 0.539,0.6195 0.539,0.641 Z";

}  // namespace quillon
