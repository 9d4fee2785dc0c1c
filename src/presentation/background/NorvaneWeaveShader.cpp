#include "presentation/background/NorvaneWeaveShader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "presentation/background/NorvaneShaderMath.h"

namespace quillon {
namespace {

using shadermath::Fract;
using shadermath::Mix;
using shadermath::Mod;
using shadermath::SmoothStep;

constexpr float kSpeed = -0.05f;
constexpr int kLineCount = 128;

float Wave(float X) { return (std::cos(X) + std::cos(X * 1.3f + 1.3f) + std::cos(X * 1.4f + 1.4f)) / 3.0f; }


float Random(float N) { return Fract(std::sin(N * 12.9898f) * 43758.5453f); }



// What stays the same for every pixel of a frame: each line's brightness and wave phase.
struct LineTable {
  std::array<float, kLineCount> Brightness{};
  std::array<float, kLineCount> Speed{};
};

const LineTable& Lines() {
  static const LineTable Table = [] {
    LineTable Made;
    for (int Line = 0; Line < kLineCount; ++Line) {
      const float N = static_cast<float>(Line);
      Made.Brightness[static_cast<size_t>(Line)] = 0.3f + 0.7f * Random(N + 1.0f);
      Made.Speed[static_cast<size_t>(Line)] = 8.0f + 4.0f * Random(N);
    }
    return Made;
  }();
  return Table;
}

}  // namespace

QImage RenderWeaveShader(QSize Size, float Seconds, const std::array<float, 4>& LineColor) {
  if (Size.isEmpty()) return {};
  QImage Image(Size, QImage::Format_RGB32);
  const LineTable& Table = Lines();
  const float Width = static_cast<float>(Size.width());
  const float Height = static_cast<float>(Size.height());
  const float T = Seconds * kSpeed;
  // What depends on the column only, worked out once a frame rather than for every pixel: the
  // field's warp, the line width and spread, and where each line lies (its wave along x).
  struct ColumnPlace {
    float U = 0;
    float Middle = 0;
    float HalfWidth = 0;
    float Spread = 0;
    float Warp = 0;
    std::array<float, kLineCount> LineY{};
  };
  std::vector<ColumnPlace> Columns(static_cast<size_t>(Size.width()));
  for (int Column = 0; Column < Size.width(); ++Column) {
    ColumnPlace& Place = Columns[static_cast<size_t>(Column)];
    Place.U = (static_cast<float>(Column) + 0.5f) / Width;
    const float Px = (Place.U - 0.5f) * 10.0f;
    Place.Middle = 1.0f - std::abs(Place.U - 0.5f) * 2.0f;
    Place.HalfWidth = Mix(0.001f, 0.05f, Place.Middle);
    Place.Spread = Mix(1.2f, 2.5f, Place.Middle);
    Place.Warp = Wave(Px * 0.4f + T * 4.0f) * 0.6f;
    for (int Line = 0; Line < kLineCount; ++Line) {
      const float N = static_cast<float>(Line);
      Place.LineY[static_cast<size_t>(Line)] =
          (N / kLineCount - 0.5f) * Place.Spread +
          Wave(Px * 0.7f + N * 0.37f + T * Table.Speed[static_cast<size_t>(Line)]) * 0.3f;
    }
  }
  for (int Row = 0; Row < Size.height(); ++Row) {
    auto* Pixels = reinterpret_cast<QRgb*>(Image.scanLine(Row));
    // Pixel centres, as gl_FragCoord gives them; v runs from 0 at the top.
    const float V = (static_cast<float>(Row) + 0.5f) / Height;
    const float Fade = std::sin(3.14159265f * V);
    const float Py = (V - 0.5f) * 10.0f * Height / Width;
    for (int Column = 0; Column < Size.width(); ++Column) {
      const ColumnPlace& Place = Columns[static_cast<size_t>(Column)];
      const float U = Place.U;
      const float Middle = Place.Middle;
      const float HalfWidth = Place.HalfWidth;
      const float Spread = Place.Spread;
      const float Y = Py + Place.Warp;

      std::array<float, 3> Color{};
      for (size_t Channel = 0; Channel < 3; ++Channel) {
        const float Offset = Channel == 2 ? 0.7f : 0.2f;
        Color[Channel] = Mix(LineColor[Channel] * 0.5f, LineColor[Channel] - Offset, U) * Fade;
      }
      // Only lines whose band reaches this pixel add light: a line strays at most 0.3 from its
      // place and its glow reaches HalfWidth × 10, so the others give exactly 0 and are skipped.
      const float Glow = HalfWidth * 10.0f;
      const float Reach = 0.3f + Glow;
      const int First = std::max(0, static_cast<int>(std::floor(((Y - Reach) / Spread + 0.5f) * kLineCount)) - 1);
      const int Last =
          std::min(kLineCount - 1, static_cast<int>(std::ceil(((Y + Reach) / Spread + 0.5f) * kLineCount)) + 1);
      float Lines = 0;
      for (int Line = First; Line <= Last; ++Line) {
        const float Distance = std::abs(Y - Place.LineY[static_cast<size_t>(Line)]);
        // Beyond the glow both terms are exactly 0.
        if (Distance >= Glow) continue;
        const float Soft = (1.0f - SmoothStep(0.0f, Glow, Distance)) * 0.08f;
        const float Core = 1.0f - SmoothStep(0.0f, HalfWidth, Distance);
        Lines += (Soft + Core) * Table.Brightness[static_cast<size_t>(Line)];
      }
      const auto Byte = [&](size_t Channel) {
        const float Value = Color[Channel] + LineColor[Channel] * Lines * Middle;
        return static_cast<int>(std::clamp(Value, 0.0f, 1.0f) * 255.0f + 0.5f);
      };
      Pixels[Column] = qRgb(Byte(0), Byte(1), Byte(2));
    }
  }
  return Image;
}

}  // namespace quillon
