#pragma once

// The aurora background shader ("Aurora Night", resource aurora.sksl) computed in C++, for machines
// where no OpenGL context can be made. Same function, line by line, as the shader text, with the
// star table of AuroraShaderStarData.h. Pure; any thread.

#include <QImage>
#include <QSize>

#include <array>

namespace quillon {

// One frame at Size pixels, Seconds since the animation began, the sky blended from LineColor (red,
// green, blue, alpha, 0 … 1). An empty size gives a null image.
QImage RenderAuroraShader(QSize Size, float Seconds, const std::array<float, 4>& LineColor);

}  // namespace quillon
