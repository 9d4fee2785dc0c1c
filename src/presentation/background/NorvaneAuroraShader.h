#pragma once

// The aurora background shader ("Aurora Night", resource aurora.sksl) computed in C++: what the
// window shows. Same function as the shader text, with the star table of AuroraShaderStarData.h and
// what depends on a column or a row only worked out once a frame. Pure; any thread.

#include <QImage>
#include <QSize>

#include <array>

namespace quillon {

// One frame at Size pixels, Seconds since the animation began, the sky blended from LineColor (red,
// green, blue, alpha, 0 … 1). An empty size gives a null image.
QImage RenderAuroraShader(QSize Size, float Seconds, const std::array<float, 4>& LineColor);

}  // namespace quillon
