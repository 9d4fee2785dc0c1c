#include "presentation/curveart/NorvaneCurveArtRender.h"

#include <QLinearGradient>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>

#include "presentation/curveart/NorvaneCubicResample.h"
#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

constexpr std::array<const char*, 29> kBlendModeNames = {
    "Clear",     "Src",        "Dest",       "SrcOver",  "DestOver",  "SrcIn",      "DestIn",    "SrcOut",
    "DestOut",   "SrcATop",    "DestATop",   "Xor",      "Plus",      "Modulate",   "Screen",    "Overlay",
    "Darken",    "Lighten",    "ColorDodge", "ColorBurn", "HardLight", "SoftLight", "Difference", "Exclusion",
    "Multiply",  "Hue",        "Saturation", "Color",    "Luminosity"};

// A number in the user's notation: digits with DecimalSeparator as the only separator.
std::optional<float> ReadUserNumber(const QString& Piece, QChar DecimalSeparator) {
  for (const QChar C : Piece) {
    if ((C == u'.' || C == u',') && C != DecimalSeparator) return std::nullopt;
  }
  QString Plain = Piece;
  Plain.replace(DecimalSeparator, u'.');
  bool Ok = false;
  const float Value = Plain.toFloat(&Ok);
  if (!Ok) return std::nullopt;
  return Value;
}

// Box sizes whose three passes approximate a Gaussian of Sigma.
std::array<int, 3> BoxesForGauss(double Sigma) {
  const double Ideal = std::sqrt(12.0 * Sigma * Sigma / 3 + 1);
  int Lower = static_cast<int>(std::floor(Ideal));
  if (Lower % 2 == 0) --Lower;
  const int Upper = Lower + 2;
  const double M = std::round((12 * Sigma * Sigma - 3.0 * Lower * Lower - 4.0 * 3 * Lower - 3 * 3) / (-4.0 * Lower - 4));
  std::array<int, 3> Sizes{};
  for (int I = 0; I < 3; ++I) Sizes[static_cast<std::size_t>(I)] = I < M ? Lower : Upper;
  return Sizes;
}

// One box pass of Radius along a line of Count pixels, Stride words apart; zero outside the line.
void BoxLine(const quint32* Source, quint32* Target, int Count, int Stride, int Radius) {
  if (Radius <= 0) {
    for (int I = 0; I < Count; ++I) Target[I * Stride] = Source[I * Stride];
    return;
  }
  const int Width = 2 * Radius + 1;
  std::array<int, 4> Sum{};
  auto Add = [&](int Index, int Sign) {
    if (Index < 0 || Index >= Count) return;
    const quint32 P = Source[Index * Stride];
    Sum[0] += Sign * static_cast<int>(P >> 24);
    Sum[1] += Sign * static_cast<int>((P >> 16) & 0xFF);
    Sum[2] += Sign * static_cast<int>((P >> 8) & 0xFF);
    Sum[3] += Sign * static_cast<int>(P & 0xFF);
  };
  for (int I = -Radius; I <= Radius; ++I) Add(I, 1);
  for (int I = 0; I < Count; ++I) {
    const auto Channel = [&](int S) { return static_cast<quint32>((S + Width / 2) / Width); };
    Target[I * Stride] = (Channel(Sum[0]) << 24) | (Channel(Sum[1]) << 16) | (Channel(Sum[2]) << 8) | Channel(Sum[3]);
    Add(I + Radius + 1, 1);
    Add(I - Radius, -1);
  }
}

// One vertical box pass of Radius over the whole image, row by row (a running sum per column and
// channel), so memory is read in order; rows outside the image count as transparent.
void BoxColumns(const quint32* Source, quint32* Target, int W, int H, int Stride, int Radius) {
  if (Radius <= 0) {
    for (int Y = 0; Y < H; ++Y) std::copy_n(Source + Y * Stride, W, Target + Y * Stride);
    return;
  }
  const int Width = 2 * Radius + 1;
  std::vector<int> Sum(static_cast<std::size_t>(W) * 4, 0);
  auto AddRow = [&](int Y, int Sign) {
    if (Y < 0 || Y >= H) return;
    const quint32* Row = Source + Y * Stride;
    int* S = Sum.data();
    for (int X = 0; X < W; ++X, S += 4) {
      const quint32 P = Row[X];
      S[0] += Sign * static_cast<int>(P >> 24);
      S[1] += Sign * static_cast<int>((P >> 16) & 0xFF);
      S[2] += Sign * static_cast<int>((P >> 8) & 0xFF);
      S[3] += Sign * static_cast<int>(P & 0xFF);
    }
  };
  for (int Y = -Radius; Y <= Radius; ++Y) AddRow(Y, 1);
  for (int Y = 0; Y < H; ++Y) {
    quint32* Out = Target + Y * Stride;
    const int* S = Sum.data();
    for (int X = 0; X < W; ++X, S += 4) {
      auto Channel = [&](int V) { return static_cast<quint32>((V + Width / 2) / Width); };
      Out[X] = (Channel(S[0]) << 24) | (Channel(S[1]) << 16) | (Channel(S[2]) << 8) | Channel(S[3]);
    }
    AddRow(Y + Radius + 1, 1);
    AddRow(Y - Radius, -1);
  }
}

// Half the size, each pixel the mean of a 2 x 2 block (premultiplied, so the mean is exact).
QImage HalfSize(const QImage& Image) {
  const int W = Image.width() / 2;
  const int H = Image.height() / 2;
  QImage Half(std::max(1, W), std::max(1, H), QImage::Format_ARGB32_Premultiplied);
  for (int Y = 0; Y < H; ++Y) {
    const auto* A = reinterpret_cast<const quint32*>(Image.constScanLine(2 * Y));
    const auto* B = reinterpret_cast<const quint32*>(Image.constScanLine(2 * Y + 1));
    auto* Out = reinterpret_cast<quint32*>(Half.scanLine(Y));
    for (int X = 0; X < W; ++X) {
      const quint32 P[4] = {A[2 * X], A[2 * X + 1], B[2 * X], B[2 * X + 1]};
      quint32 Result = 0;
      for (int Shift = 0; Shift < 32; Shift += 8) {
        const quint32 Sum = ((P[0] >> Shift) & 0xFF) + ((P[1] >> Shift) & 0xFF) + ((P[2] >> Shift) & 0xFF) +
                            ((P[3] >> Shift) & 0xFF);
        Result |= ((Sum + 2) / 4) << Shift;
      }
      Out[X] = Result;
    }
  }
  return Half;
}

}  // namespace

TNorvaneBlendMode BlendModeFromName(const QString& Name) {
  for (std::size_t I = 0; I < kBlendModeNames.size(); ++I) {
    if (Name.compare(QLatin1String(kBlendModeNames[I]), Qt::CaseInsensitive) == 0) {
      return static_cast<TNorvaneBlendMode>(I);
    }
  }
  return TNorvaneBlendMode::Plus;
}

QPainter::CompositionMode ToCompositionMode(TNorvaneBlendMode Mode) {
  using C = QPainter::CompositionMode;
  switch (Mode) {
    case TNorvaneBlendMode::Clear: return C::CompositionMode_Clear;
    case TNorvaneBlendMode::Src: return C::CompositionMode_Source;
    case TNorvaneBlendMode::Dest: return C::CompositionMode_Destination;
    case TNorvaneBlendMode::DestOver: return C::CompositionMode_DestinationOver;
    case TNorvaneBlendMode::SrcIn: return C::CompositionMode_SourceIn;
    case TNorvaneBlendMode::DestIn: return C::CompositionMode_DestinationIn;
    case TNorvaneBlendMode::SrcOut: return C::CompositionMode_SourceOut;
    case TNorvaneBlendMode::DestOut: return C::CompositionMode_DestinationOut;
    case TNorvaneBlendMode::SrcATop: return C::CompositionMode_SourceAtop;
    case TNorvaneBlendMode::DestATop: return C::CompositionMode_DestinationAtop;
    case TNorvaneBlendMode::Xor: return C::CompositionMode_Xor;
    case TNorvaneBlendMode::Plus: return C::CompositionMode_Plus;
    case TNorvaneBlendMode::Modulate:
    case TNorvaneBlendMode::Multiply: return C::CompositionMode_Multiply;
    case TNorvaneBlendMode::Screen: return C::CompositionMode_Screen;
    case TNorvaneBlendMode::Overlay: return C::CompositionMode_Overlay;
    case TNorvaneBlendMode::Darken: return C::CompositionMode_Darken;
    case TNorvaneBlendMode::Lighten: return C::CompositionMode_Lighten;
    case TNorvaneBlendMode::ColorDodge: return C::CompositionMode_ColorDodge;
    case TNorvaneBlendMode::ColorBurn: return C::CompositionMode_ColorBurn;
    case TNorvaneBlendMode::HardLight: return C::CompositionMode_HardLight;
    case TNorvaneBlendMode::SoftLight: return C::CompositionMode_SoftLight;
    case TNorvaneBlendMode::Difference: return C::CompositionMode_Difference;
    case TNorvaneBlendMode::Exclusion: return C::CompositionMode_Exclusion;
    default: return C::CompositionMode_SourceOver;
  }
}

int CurveInterpolationCount(float Ratio, double Height, int Min, int Max) {
  int Count = static_cast<int>(std::nearbyint(static_cast<double>(Ratio) * Height));
  if (Count < Min) Count = Min;
  if (Count > Max) Count = Max;
  return Count;
}

std::vector<float> ParseDashDef(const QString& Text, float Thickness, QChar DecimalSeparator) {
  std::vector<float> Intervals;
  for (const QString& Piece : Text.split(u' ', Qt::SkipEmptyParts)) {
    std::optional<float> Value = ReadUserNumber(Piece, DecimalSeparator);
    if (!Value) Value = ReadUserNumber(QString(Piece).replace(u'.', u','), DecimalSeparator);
    if (!Value) return {};
    Intervals.push_back(*Value * Thickness);
  }
  if (Intervals.size() % 2 != 0) return {};
  return Intervals;
}

QSize CurveArtImageSize(double Width, double Height, double Scale) {
  return {static_cast<int>(std::ceil(Width * Scale)), static_cast<int>(std::ceil(Height * Scale))};
}

QSize CurveArtSurfaceSize(double Width, double Height, double Margin) {
  return {static_cast<int>(std::ceil(2 * Margin + Width)), static_cast<int>(std::ceil(2 * Margin + Height))};
}

QRectF CoverRect(const QSizeF& PictureSize, const QRectF& Target) {
  if (PictureSize.isEmpty() || Target.isEmpty()) return {};
  const double Scale = Target.width() / Target.height() > PictureSize.width() / PictureSize.height()
                           ? Target.width() / PictureSize.width()
                           : Target.height() / PictureSize.height();
  const QSizeF Drawn = PictureSize * Scale;
  return {Target.center().x() - Drawn.width() / 2, Target.center().y() - Drawn.height() / 2, Drawn.width(),
          Drawn.height()};
}

void HighContrastGrey(QImage& Image) {
  if (Image.format() != QImage::Format_ARGB32_Premultiplied) {
    Image = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  for (int Y = 0; Y < Image.height(); ++Y) {
    auto* Line = reinterpret_cast<quint32*>(Image.scanLine(Y));
    for (int X = 0; X < Image.width(); ++X) {
      const quint32 P = Line[X];
      const quint32 A = P >> 24;
      if (A == 0) continue;
      // Premultiplied: compare the luminance with half the alpha.
      const double Luma = 0.2126 * ((P >> 16) & 0xFF) + 0.7152 * ((P >> 8) & 0xFF) + 0.0722 * (P & 0xFF);
      const quint32 V = Luma * 2 > A ? A : 0;
      Line[X] = (A << 24) | (V << 16) | (V << 8) | V;
    }
  }
}

void BlurImage(QImage& Image, double Sigma) {
  if (Sigma <= 0 || Image.isNull()) return;
  if (Image.format() != QImage::Format_ARGB32_Premultiplied) {
    Image = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  const int W = Image.width();
  const int H = Image.height();
  const int Stride = static_cast<int>(Image.bytesPerLine() / 4);
  std::vector<quint32> Scratch(static_cast<std::size_t>(Stride) * H);
  auto* Pixels = reinterpret_cast<quint32*>(Image.bits());
  for (const int Box : BoxesForGauss(Sigma)) {
    const int Radius = (Box - 1) / 2;
    for (int Y = 0; Y < H; ++Y) BoxLine(Pixels + Y * Stride, Scratch.data() + Y * Stride, W, 1, Radius);
    BoxColumns(Scratch.data(), Pixels, W, H, Stride, Radius);
  }
}

void DrawCurveArt(QPainter& Painter, const QRectF& Target, const TNorvaneCurveArtSettings& Settings) {
  if (Target.isEmpty()) return;
  if (Settings.PictureMode && !Settings.Picture.isNull()) {
    // Scaled here with the cubic filter to the target's pixels, so the painter only copies it.
    const QSize Pixels(static_cast<int>(std::ceil(Target.width())), static_cast<int>(std::ceil(Target.height())));
    Painter.save();
    Painter.setClipRect(Target);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painter.drawImage(QRectF(Target.topLeft(), QSizeF(Pixels)), CubicCoverImage(Settings.Picture, Pixels));
    Painter.restore();
    return;
  }
  const double Margin = std::max(0.0f, Settings.BlurRadius);
  QImage Surface(CurveArtSurfaceSize(Target.width(), Target.height(), Margin), QImage::Format_ARGB32_Premultiplied);
  {
    QPainter Lines(&Surface);
    QLinearGradient Gradient(0, 0, 0, Surface.height());
    Gradient.setSpread(QGradient::RepeatSpread);
    Gradient.setColorAt(0, QColor::fromRgba(Settings.BGColorTop));
    Gradient.setColorAt(0.5, QColor::fromRgba(Settings.BGColorMid));
    Gradient.setColorAt(1, QColor::fromRgba(Settings.BGColorBottom));
    Lines.fillRect(Surface.rect(), Gradient);

    QPen Pen(QColor::fromRgba(Settings.LineColor), Settings.LineThickness);
    Pen.setCapStyle(Qt::RoundCap);
    if (!Settings.DashIntervals.empty() && Settings.DashIntervals.size() % 2 == 0 && Settings.LineThickness > 0) {
      // QPen measures dashes in pen widths.
      QList<qreal> Pattern;
      for (const float Interval : Settings.DashIntervals) Pattern.append(Interval / Settings.LineThickness);
      Pen.setDashPattern(Pattern);
    }
    Lines.setRenderHint(QPainter::Antialiasing);
    Lines.setCompositionMode(ToCompositionMode(Settings.BlendMode));
    Lines.setPen(Pen);
    Lines.setBrush(Qt::NoBrush);
    QTransform Unit;
    Unit.scale(Surface.width() / 100.0, Surface.height() / 100.0);
    const QPainterPath Start = Unit.map(Settings.StartPath);
    const QPainterPath End = Unit.map(Settings.EndPath);
    const int Count = std::max(1, Settings.InterpolationCount);
    if (ArePathsInterpolatable(End, Start)) {
      for (int I = 0; I <= Count; ++I) {
        // Weight 1 is the start path, 0 the end path.
        if (const auto Path = InterpolatePaths(End, Start, static_cast<double>(I) / Count)) Lines.drawPath(*Path);
      }
    } else {
      Lines.drawPath(Start);
    }
  }
  const QPointF Origin = Target.topLeft() - QPointF(Margin, Margin);
  Painter.save();
  Painter.setClipRect(Target);
  if (Settings.UseFilter) {
    QImage Glow = Surface;
    HighContrastGrey(Glow);
    if (Margin >= 4) {
      // A wide blur loses nothing at half the resolution: a quarter of the pixels, half the sigma,
      // drawn back at full size.
      QImage Half = HalfSize(Glow);
      BlurImage(Half, Margin / 2);
      Painter.save();
      Painter.setRenderHint(QPainter::SmoothPixmapTransform);
      Painter.drawImage(QRectF(Origin, QSizeF(Surface.size())), Half);
      Painter.restore();
    } else {
      BlurImage(Glow, Margin);
      Painter.drawImage(Origin, Glow);
    }
    Painter.setCompositionMode(ToCompositionMode(Settings.BlendMode));
    Painter.setOpacity(qAlpha(Settings.LineColor) / 255.0);
  }
  Painter.drawImage(Origin, Surface);
  Painter.restore();
}

QImage RenderCurveArt(const TNorvaneCurveArtSettings& Settings, QSize Size) {
  QImage Image(Size, QImage::Format_ARGB32_Premultiplied);
  if (Image.isNull()) return Image;
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  DrawCurveArt(Painter, QRectF(QPointF(0, 0), QSizeF(Size)), Settings);
  return Image;
}

}  // namespace quillon
