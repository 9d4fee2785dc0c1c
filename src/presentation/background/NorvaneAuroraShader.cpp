/*
 * Draws one frame of a night sky pixel by pixel: a colour gradient with stars, a passing meteor
 * and an aurora band above a dark ridge. RenderAuroraShader first works out ridge and band for
 * each column, then picks the stars near each row, and combines them per pixel. Both axes use one
 * scale, ten units across the width, with y growing downwards. No state is kept between frames, so
 * the same size, time and colour give the same picture.
 */
#include "presentation/background/NorvaneAuroraShader.h"

#include <algorithm>
#include <cmath>
#include <vector>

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



// The stars whose light can reach a row (its y within their radius), in table order.
std::vector<int> StarsNearRow(float Py) {
  std::vector<int> Near;
  for (int Star = 0; Star < kAuroraStarCount; ++Star) {
    const auto Index = static_cast<size_t>(Star);
    // Must stay the same formula as in Stars, or stars would be cut off at some rows. Magnitude 2
    // gives 0.012; magnitude 4 would give 0.004 and is raised to 0.005.
    const float Radius = std::max(0.02f - 0.004f * starMagnitude[Index], 0.005f);
    if (std::abs(Py - starPosY[Index]) < Radius) Near.push_back(Star);
  }
  return Near;
}

float Stars(float Px, float Py, float T, const std::vector<int>& Near) {
  float Light = 0;
  // One star at a time twinkles, for one second each in table order. At T = 198.5 it is star 1
  // (198 mod 197), at the peak of its sine with 1.8 times its normal brightness.
  const int Twinkling = static_cast<int>(Mod(std::floor(T), static_cast<float>(kAuroraStarCount)));
  for (const int Star : Near) {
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
  // A meteor shows only in the first 2 seconds of each interval, the first one at T = 0. At T =
  // 301 the age is 1, the head is at (0, -1.5) and the light is halved by the fade.
  const float Age = Mod(T, kMeteorInterval);
  if (Age > 2.0f) return 0;
  const float HeadX = -3.0f + Age * 3.0f;
  const float HeadY = -2.4f + Age * 0.9f;
  const float Length = std::hypot(3.0f, 0.9f);
  const float Dx = 3.0f / Length;
  const float Dy = 0.9f / Length;
  // Along is the distance behind the head against the flight direction, Across the distance from
  // the flight line. Negative Along lies ahead of the head and stays dark; the tail fades out over
  // 1.2 units.
  const float Along = (Px - HeadX) * -Dx + (Py - HeadY) * -Dy;
  const float Across = std::abs((Px - HeadX) * -Dy + (Py - HeadY) * Dx);
  if (Along < 0.0f || Along > 1.2f) return 0;
  return (1.0f - Along / 1.2f) * (1.0f - SmoothStep(0.0f, 0.012f, Across)) * (1.0f - Age / 2.0f);
}

// The aurora band's boundaries and brightness at one x: the same for every row of a column.
struct AuroraColumn {
  float Lower = 0;
  float Upper = 0;
  float Waves = 0;
};

AuroraColumn AuroraAt(float Px, float T) {
  AuroraColumn Column;
  Column.Lower = -0.2f + 0.35f * std::sin(Px * 0.8f + T * 0.21f) + 0.15f * std::sin(Px * 2.3f - T * 0.13f);
  // Upper is the smaller y because y grows downwards. The band is 0.8 to 1.4 high, so the division
  // in Aurora never meets a zero height.
  Column.Upper = Column.Lower - 1.1f - 0.3f * std::sin(Px * 1.3f + T * 0.17f);
  Column.Waves = 0.55f + 0.25f * std::sin(Px * 2.1f + T * 0.7f) + 0.12f * std::sin(Px * 5.3f - T * 1.3f) +
                 0.08f * std::sin(Px * 11.0f + T * 2.1f);
  return Column;
}

float Aurora(const AuroraColumn& Column, float Py) {
  if (Py > Column.Lower || Py < Column.Upper) return 0;
  // 0 at the upper edge and 1 at the lower one; squaring keeps the glow near the lower edge, with
  // a quarter of Waves left halfway up.
  const float Across = (Py - Column.Upper) / (Column.Lower - Column.Upper);
  return Across * Across * Column.Waves;
}

// The ridge line's y stays between 1.1 and 2.3; pixels with a larger y belong to the ground.
float Ridge(float X) { return 1.7f + 0.35f * std::cos(X * 0.9f + 0.5f) + 0.25f * std::cos(X * 1.7f + 2.0f); }

}  // namespace

QImage RenderAuroraShader(QSize Size, float Seconds, const std::array<float, 4>& LineColor) {
  if (Size.isEmpty()) return {};
  QImage Image(Size, QImage::Format_RGB32);
  const float Width = static_cast<float>(Size.width());
  const float Height = static_cast<float>(Size.height());
  // What depends on the column only is worked out once a frame rather than for every pixel.
  struct ColumnPlace {
    float U = 0;
    float Px = 0;
    float Ridge = 0;
    AuroraColumn Band;
  };
  std::vector<ColumnPlace> Columns(static_cast<size_t>(Size.width()));
  for (int Column = 0; Column < Size.width(); ++Column) {
    ColumnPlace& Place = Columns[static_cast<size_t>(Column)];
    // Samples the pixel's centre: column 0 of 100 gives U = 0.005 and Px = -4.95.
    Place.U = (static_cast<float>(Column) + 0.5f) / Width;
    Place.Px = (Place.U - 0.5f) * 10.0f;
    Place.Ridge = Ridge(Place.Px);
    Place.Band = AuroraAt(Place.Px, Seconds);
  }
  for (int Row = 0; Row < Size.height(); ++Row) {
    auto* Pixels = reinterpret_cast<QRgb*>(Image.scanLine(Row));
    const float V = (static_cast<float>(Row) + 0.5f) / Height;
    // Darkens the gradient towards the top: 0 at V = 0, about 0.9 at V = 1.
    const float Fade = 1.0f - (std::cos(2.5f * V) * 0.5f + 0.5f);
    const float Py = (V - 0.5f) * 10.0f * Height / Width;
    const std::vector<int> Near = StarsNearRow(Py);
    for (int Column = 0; Column < Size.width(); ++Column) {
      const ColumnPlace& Place = Columns[static_cast<size_t>(Column)];
      const float U = Place.U;
      const float Px = Place.Px;
      std::array<float, 3> Color{};
      if (Py > Place.Ridge) {
        for (size_t Channel = 0; Channel < 3; ++Channel) Color[Channel] = LineColor[Channel] * 0.1f;
      } else {
        const float Light = Stars(Px, Py, Seconds, Near) + Meteor(Px, Py, Seconds);
        const float Band = Aurora(Place.Band, Py);
        for (size_t Channel = 0; Channel < 3; ++Channel) {
          const float Offset = Channel == 2 ? 0.7f : 0.2f;
          // Runs from half the line colour at the left to the line colour less Offset at the
          // right: a blue of 1.0 goes from 0.5 to 0.3. Dark line colours can go below 0 here.
          const float Blend = LineColor[Channel] * 0.5f + (LineColor[Channel] - Offset - LineColor[Channel] * 0.5f) * U;
          Color[Channel] = Blend * Fade + Light + kAuroraColor[Channel] * Band;
        }
      }
      const auto Byte = [&](size_t Channel) {
        // The clamp is needed because the gradient can be negative and added light can pass 1;
        // adding 0.5 rounds to the nearest byte value.
        return static_cast<int>(std::clamp(Color[Channel], 0.0f, 1.0f) * 255.0f + 0.5f);
      };
      Pixels[Column] = qRgb(Byte(0), Byte(1), Byte(2));
    }
  }
  return Image;
}

}  // namespace quillon
