#include "presentation/background/NorvaneAuroraShader.h"

#include <algorithm>
#include <cmath>

#include "presentation/background/NorvaneShaderMath.h"

#include "presentation/background/AuroraShaderStarData.h"

namespace quillon {
namespace {

using shadermath::Fract;
using shadermath::Mix;
using shadermath::Mod;
using shadermath::SmoothStep;

constexpr float kMeteorInterval = 300.0f;
constexpr std::array<float, 3> kAuroraColor{0.2f, 0.9f, 0.55f};



float Stars(float Px, float Py, float T) {
  float Light = 0;
  const int Twinkling = static_cast<int>(Mod(std::floor(T), static_cast<float>(kAuroraStarCount)));
  for (int Star = 0; Star < kAuroraStarCount; ++Star) {
    const auto Index = static_cast<size_t>(Star);
    const float Magnitude = starMagnitude[Index];
    const float Radius = std::max(0.02f - 0.004f * Magnitude, 0.005f);
    // A star lights nothing beyond its radius.
    if (std::abs(Px - starPosX[Index]) >= Radius || std::abs(Py - starPosY[Index]) >= Radius) continue;
    float Brightness = 1.0f - 0.12f * Magnitude;
    if (Star == Twinkling) Brightness *= 1.0f + 0.8f * std::sin((T - std::floor(T)) * 3.14159265f);
    const float Distance = std::hypot(Px - starPosX[Index], Py - starPosY[Index]);
    Light += Brightness * (1.0f - SmoothStep(0.0f, Radius, Distance));
  }
  return Light;
}

float Meteor(float Px, float Py, float T) {
  const float Age = Mod(T, kMeteorInterval);
  if (Age > 2.0f) return 0;
  const float HeadX = -3.0f + Age * 3.0f;
  const float HeadY = -2.4f + Age * 0.9f;
  const float Length = std::hypot(3.0f, 0.9f);
  const float Dx = 3.0f / Length;
  const float Dy = 0.9f / Length;
  const float Along = (Px - HeadX) * -Dx + (Py - HeadY) * -Dy;
  const float Across = std::abs((Px - HeadX) * -Dy + (Py - HeadY) * Dx);
  if (Along < 0.0f || Along > 1.2f) return 0;
  return (1.0f - Along / 1.2f) * (1.0f - SmoothStep(0.0f, 0.012f, Across)) * (1.0f - Age / 2.0f);
}

float Aurora(float Px, float Py, float T) {
  const float Lower = -0.2f + 0.35f * std::sin(Px * 0.8f + T * 0.21f) + 0.15f * std::sin(Px * 2.3f - T * 0.13f);
  const float Upper = Lower - 1.1f - 0.3f * std::sin(Px * 1.3f + T * 0.17f);
  if (Py > Lower || Py < Upper) return 0;
  const float Across = (Py - Upper) / (Lower - Upper);
  const float Waves = 0.55f + 0.25f * std::sin(Px * 2.1f + T * 0.7f) + 0.12f * std::sin(Px * 5.3f - T * 1.3f) +
                      0.08f * std::sin(Px * 11.0f + T * 2.1f);
  return Across * Across * Waves;
}

float Ridge(float X) { return 1.7f + 0.35f * std::cos(X * 0.9f + 0.5f) + 0.25f * std::cos(X * 1.7f + 2.0f); }

}  // namespace

QImage RenderAuroraShader(QSize Size, float Seconds, const std::array<float, 4>& LineColor) {
  if (Size.isEmpty()) return {};
  QImage Image(Size, QImage::Format_RGB32);
  const float Width = static_cast<float>(Size.width());
  const float Height = static_cast<float>(Size.height());
  for (int Row = 0; Row < Size.height(); ++Row) {
    auto* Pixels = reinterpret_cast<QRgb*>(Image.scanLine(Row));
    const float V = (static_cast<float>(Row) + 0.5f) / Height;
    const float Fade = 1.0f - (std::cos(2.5f * V) * 0.5f + 0.5f);
    for (int Column = 0; Column < Size.width(); ++Column) {
      const float U = (static_cast<float>(Column) + 0.5f) / Width;
      const float Px = (U - 0.5f) * 10.0f;
      const float Py = (V - 0.5f) * 10.0f * Height / Width;
      std::array<float, 3> Color{};
      if (Py > Ridge(Px)) {
        for (size_t Channel = 0; Channel < 3; ++Channel) Color[Channel] = LineColor[Channel] * 0.1f;
      } else {
        const float Light = Stars(Px, Py, Seconds) + Meteor(Px, Py, Seconds);
        const float Band = Aurora(Px, Py, Seconds);
        for (size_t Channel = 0; Channel < 3; ++Channel) {
          const float Offset = Channel == 2 ? 0.7f : 0.2f;
          const float Blend = LineColor[Channel] * 0.5f + (LineColor[Channel] - Offset - LineColor[Channel] * 0.5f) * U;
          Color[Channel] = Blend * Fade + Light + kAuroraColor[Channel] * Band;
        }
      }
      const auto Byte = [&](size_t Channel) {
        return static_cast<int>(std::clamp(Color[Channel], 0.0f, 1.0f) * 255.0f + 0.5f);
      };
      Pixels[Column] = qRgb(Byte(0), Byte(1), Byte(2));
    }
  }
  return Image;
}

}  // namespace quillon
