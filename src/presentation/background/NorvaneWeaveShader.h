#pragma once

// The built-in background shader ("Weave of the Norns", resource weave.glsl) computed in C++: what
// the window shows. Same function as the GLSL text, with what depends on a column only worked out
// once a frame. Pure; any thread.

#include <QImage>
#include <QSize>

#include <array>

namespace quillon {

// One frame at Size pixels (drawn stretched over the full background), Seconds since the animation
// began, lines in LineColor (red, green, blue, alpha, 0 … 1). An empty size gives a null image.
QImage RenderWeaveShader(QSize Size, float Seconds, const std::array<float, 4>& LineColor);

}  // namespace quillon
