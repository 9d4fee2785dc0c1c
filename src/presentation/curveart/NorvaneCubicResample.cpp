/*
 * Resizes images with a separable cubic filter. ResampleCubic first works out which source pixels
 * feed each output column and row and with what weight, then filters across into a float buffer
 * and down into the result, so a pixel costs the sum of the two tap counts and not their product.
 * ScaleImageCubic and CubicCoverImage choose the scales and offsets for it, the latter also
 * reducing large pictures beforehand. No state is kept between calls.
 */
#include "presentation/curveart/NorvaneCubicResample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quillon {
namespace {

constexpr double kB = 1.0 / 3.0;
constexpr double kC = 1.0 / 3.0;

// The taps of one output position along one axis.
struct TTaps {
  // May be negative, and the taps may run past the last pixel: readers pass each index through
  // ClampIndex, which repeats the edge pixel.
  int First = 0;
  std::vector<float> Weights;
};

std::vector<TTaps> MakeTaps(int OutCount, int SourceCount, double Scale, double Offset) {
  // Shrinking stretches the filter over 1 / Scale source pixels.
  const double Stretch = std::max(1.0, 1.0 / Scale);
  const double Support = 2.0 * Stretch;
  std::vector<TTaps> Result(static_cast<std::size_t>(OutCount));
  for (int Out = 0; Out < OutCount; ++Out) {
    // Pixel centres lie at half positions, hence the two 0.5 terms. At Scale 2 without offset,
    // output 0 has its centre at -0.25 and takes the taps -2 to 1.
    const double Centre = (Out + 0.5 - Offset) / Scale - 0.5;
    const int First = static_cast<int>(std::floor(Centre - Support)) + 1;
    const int Last = static_cast<int>(std::ceil(Centre + Support)) - 1;
    TTaps& Taps = Result[static_cast<std::size_t>(Out)];
    Taps.First = First;
    double Sum = 0;
    for (int I = First; I <= Last; ++I) {
      // Dividing by Stretch brings the distance back to the filter's own range of -2 to 2.
      const double W = MitchellCubicWeight((I - Centre) / Stretch);
      Taps.Weights.push_back(static_cast<float>(W));
      Sum += W;
    }
    // Weights must add up to 1 or flat areas would change brightness; stretched by 2, the raw
    // weights add up to about 2.
    if (Sum != 0) {
      for (float& W : Taps.Weights) W = static_cast<float>(W / Sum);
    }
  }
  (void)SourceCount;
  return Result;
}

// Count must be at least 1, or the bounds given to std::clamp are reversed.
inline int ClampIndex(int I, int Count) { return std::clamp(I, 0, Count - 1); }

}  // namespace

// Even in X. The two pieces meet at distance 1 with 1/18, and the outer one dips below zero before
// reaching 0 at distance 2. The weight at 0 is 8/9, so even a scale of 1 softens the picture
// slightly.
double MitchellCubicWeight(double X) {
  X = std::fabs(X);
  if (X < 1) {
    return ((12 - 9 * kB - 6 * kC) * X * X * X + (-18 + 12 * kB + 6 * kC) * X * X + (6 - 2 * kB)) / 6;
  }
  if (X < 2) {
    return ((-kB - 6 * kC) * X * X * X + (6 * kB + 30 * kC) * X * X + (-12 * kB - 48 * kC) * X + (8 * kB + 24 * kC)) / 6;
  }
  return 0;
}

QImage ResampleCubic(const QImage& Source, QSize Size, double ScaleX, double ScaleY, double OffsetX, double OffsetY) {
  // Written as !(Scale > 0) so that NaN is rejected too.
  if (Source.isNull() || Size.isEmpty() || !(ScaleX > 0) || !(ScaleY > 0)) return {};
  // Averaging premultiplied values keeps the colour of transparent pixels from bleeding into their
  // neighbours.
  const QImage In = Source.format() == QImage::Format_ARGB32_Premultiplied
                        ? Source
                        : Source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int SW = In.width();
  const int SH = In.height();
  const int W = Size.width();
  const int H = Size.height();
  const std::vector<TTaps> Columns = MakeTaps(W, SW, ScaleX, OffsetX);
  const std::vector<TTaps> Rows = MakeTaps(H, SH, ScaleY, OffsetY);

  // Only the source rows some output row reads.
  int RowFirst = SH;
  int RowLast = -1;
  for (const TTaps& Taps : Rows) {
    RowFirst = std::min(RowFirst, ClampIndex(Taps.First, SH));
    RowLast = std::max(RowLast, ClampIndex(Taps.First + static_cast<int>(Taps.Weights.size()) - 1, SH));
  }
  // A 100 x 100 source covering 200 x 100 is drawn at scale 2 with OffsetY -50, so only rows 23 to
  // 76 are filtered, a band of 54.
  const int Band = RowLast - RowFirst + 1;

  // Horizontal pass: the band of source rows at the output width, four floats a pixel.
  std::vector<float> Across(static_cast<std::size_t>(Band) * W * 4);
  for (int Y = 0; Y < Band; ++Y) {
    const auto* Line = reinterpret_cast<const QRgb*>(In.constScanLine(RowFirst + Y));
    float* Out = Across.data() + static_cast<std::size_t>(Y) * W * 4;
    for (int X = 0; X < W; ++X) {
      const TTaps& Taps = Columns[static_cast<std::size_t>(X)];
      float A = 0, R = 0, G = 0, B = 0;
      for (std::size_t K = 0; K < Taps.Weights.size(); ++K) {
        const QRgb P = Line[ClampIndex(Taps.First + static_cast<int>(K), SW)];
        const float Wt = Taps.Weights[K];
        A += Wt * static_cast<float>(qAlpha(P));
        R += Wt * static_cast<float>(qRed(P));
        G += Wt * static_cast<float>(qGreen(P));
        B += Wt * static_cast<float>(qBlue(P));
      }
      Out[4 * X] = A;
      Out[4 * X + 1] = R;
      Out[4 * X + 2] = G;
      Out[4 * X + 3] = B;
    }
  }

  // Vertical pass; the filter's small negative lobes may overshoot, so values are clamped and colour
  // never exceeds alpha (premultiplied).
  QImage Result(Size, QImage::Format_ARGB32_Premultiplied);
  for (int Y = 0; Y < H; ++Y) {
    const TTaps& Taps = Rows[static_cast<std::size_t>(Y)];
    auto* Line = reinterpret_cast<QRgb*>(Result.scanLine(Y));
    for (int X = 0; X < W; ++X) {
      float A = 0, R = 0, G = 0, B = 0;
      for (std::size_t K = 0; K < Taps.Weights.size(); ++K) {
        // Same clamp as in the band's computation, so the row falls within 0 to Band - 1.
        const int Row = ClampIndex(Taps.First + static_cast<int>(K), SH) - RowFirst;
        const float* P = Across.data() + (static_cast<std::size_t>(Row) * W + X) * 4;
        const float Wt = Taps.Weights[K];
        A += Wt * P[0];
        R += Wt * P[1];
        G += Wt * P[2];
        B += Wt * P[3];
      }
      const int Alpha = std::clamp(static_cast<int>(std::lround(A)), 0, 255);
      auto Channel = [Alpha](float V) { return std::clamp(static_cast<int>(std::lround(V)), 0, Alpha); };
      Line[X] = qRgba(Channel(R), Channel(G), Channel(B), Alpha);
    }
  }
  return Result;
}

// Each axis gets its own ratio, so proportions may change. There is no reduction beforehand: a
// scale of 0.1 takes 40 taps per axis.
QImage ScaleImageCubic(const QImage& Source, QSize Size) {
  if (Source.isNull() || Size.isEmpty()) return {};
  return ResampleCubic(Source, Size, static_cast<double>(Size.width()) / Source.width(),
                       static_cast<double>(Size.height()) / Source.height(), 0, 0);
}

QImage CubicCoverImage(const QImage& Source, QSize Size) {
  if (Source.isNull() || Size.isEmpty()) return {};
  const double Scale = static_cast<double>(Size.width()) / Size.height() >
                               static_cast<double>(Source.width()) / Source.height()
                           ? static_cast<double>(Size.width()) / Source.width()
                           : static_cast<double>(Size.height()) / Source.height();
  QImage Picture = Source;
  double Factor = Scale;
  if (Scale < 0.5) {
    // Reduce by area averaging to twice the final size first: the cubic pass then needs 8 taps.
    const QSize Half(std::max(1, static_cast<int>(std::ceil(Source.width() * Scale * 2))),
                     std::max(1, static_cast<int>(std::ceil(Source.height() * Scale * 2))));
    Picture = Source.scaled(Half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Taken from the width after rounding up, so the drawn width stays exact. For 1600 x 1200
    // covering 300 x 300, Scale is 0.25, Picture becomes 800 x 600 and Factor 0.5.
    Factor = Scale * Source.width() / Picture.width();
  }
  const double DrawnW = Picture.width() * Factor;
  const double DrawnH = Picture.height() * Factor;
  // The offset is zero or negative on the side that overflows, which cuts both ends equally: in
  // that example 400 is drawn across 300, giving -50.
  return ResampleCubic(Picture, Size, Factor, Factor, (Size.width() - DrawnW) / 2, (Size.height() - DrawnH) / 2);
}

}  // namespace quillon
