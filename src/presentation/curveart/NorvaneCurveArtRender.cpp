#include "presentation/curveart/NorvaneCurveArtRender.h"

#include <QLinearGradient>
#include <QPen>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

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

// The parts an image pass is split into: the requested count, or with 0 one a core up to four.
int PartCount(int Requested) {
  if (Requested > 0) return Requested;
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
}

// Runs Work(First, End) over [0, Count) in Parts nearly equal ranges and returns when all are
// done: the last range on the calling thread, the others on Qt's global pool, or here too where the
// pool has no free thread (so a busy pool never makes this wait). On a pool thread the raster
// engine fills spans itself instead of handing them to the pool again.
template <typename F>
void ForParts(int Count, int Parts, const F& Work) {
  Parts = std::clamp(Parts, 1, std::max(1, Count));
  QThreadPool* Pool = QThreadPool::globalInstance();
  QSemaphore Done;
  int Started = 0;
  int First = 0;
  for (int I = 0; I < Parts; ++I) {
    const int End = static_cast<int>(static_cast<long long>(Count) * (I + 1) / Parts);
    if (I + 1 < Parts && Pool && Pool->tryStart([&Work, &Done, First, End] {
          Work(First, End);
          Done.release();
        })) {
      ++Started;
    } else {
      Work(First, End);
    }
    First = End;
  }
  Done.acquire(Started);
}

// Rows First .. End − 1 of Image as an image of their own over the same pixels (painting into it
// paints Image).
QImage RowsOf(uchar* Bits, const QImage& Image, int First, int End) {
  return QImage(Bits + static_cast<qsizetype>(First) * Image.bytesPerLine(), Image.width(), End - First,
                Image.bytesPerLine(), Image.format());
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

// One premultiplied pixel grey and thresholded at half brightness, its alpha kept.
inline quint32 HighContrastGreyPixel(quint32 P) {
  const quint32 A = P >> 24;
  if (A == 0) return P;
  // Premultiplied: compare the luminance with half the alpha.
  const double Luma = 0.2126 * ((P >> 16) & 0xFF) + 0.7152 * ((P >> 8) & 0xFF) + 0.0722 * (P & 0xFF);
  const quint32 V = Luma * 2 > A ? A : 0;
  return (A << 24) | (V << 16) | (V << 8) | V;
}

// Half the size, each pixel the mean of a 2 x 2 block (premultiplied, so the mean is exact); with
// Grey each pixel first goes through HighContrastGreyPixel.
QImage HalfSize(const QImage& Image, int Parts, bool Grey) {
  const int W = Image.width() / 2;
  const int H = Image.height() / 2;
  QImage Half(std::max(1, W), std::max(1, H), QImage::Format_ARGB32_Premultiplied);
  uchar* Bits = Half.bits();
  const qsizetype Line = Half.bytesPerLine();
  ForParts(H, Parts, [&](int FirstRow, int EndRow) {
    for (int Y = FirstRow; Y < EndRow; ++Y) {
      const auto* A = reinterpret_cast<const quint32*>(Image.constScanLine(2 * Y));
      const auto* B = reinterpret_cast<const quint32*>(Image.constScanLine(2 * Y + 1));
      auto* Out = reinterpret_cast<quint32*>(Bits + Y * Line);
      for (int X = 0; X < W; ++X) {
        quint32 P[4] = {A[2 * X], A[2 * X + 1], B[2 * X], B[2 * X + 1]};
        if (Grey) {
          for (quint32& Pixel : P) Pixel = HighContrastGreyPixel(Pixel);
        }
        quint32 Result = 0;
        for (int Shift = 0; Shift < 32; Shift += 8) {
          const quint32 Sum = ((P[0] >> Shift) & 0xFF) + ((P[1] >> Shift) & 0xFF) + ((P[2] >> Shift) & 0xFF) +
                              ((P[3] >> Shift) & 0xFF);
          Result |= ((Sum + 2) / 4) << Shift;
        }
        Out[X] = Result;
      }
    }
  });
  return Half;
}

// The drawn curve surface and its glow, ready to be put onto a target.
struct TCurveLayers {
  QImage Surface;
  // Empty without the filter; at half the surface's resolution when Half.
  QImage Glow;
  bool Half = false;
  double Margin = 0;
};

// Draws the gradient and the lines into the surface for a W x H target, and its glow, each pass
// spread over Parts threads (the lines in bands of rows: every band strokes all lines, clipped to
// its rows, which gives the same pixels as one pass over the whole surface).
TCurveLayers MakeCurveLayers(const TNorvaneCurveArtSettings& Settings, double W, double H, int Parts) {
  TCurveLayers Layers;
  Layers.Margin = std::max(0.0f, Settings.BlurRadius);
  QImage& Surface = Layers.Surface;
  Surface = QImage(CurveArtSurfaceSize(W, H, Layers.Margin), QImage::Format_ARGB32_Premultiplied);
  if (Surface.isNull()) return Layers;
  uchar* Bits = Surface.bits();
  const int Height = Surface.height();
  const int Width = Surface.width();
  const bool Dashed =
      !Settings.DashIntervals.empty() && Settings.DashIntervals.size() % 2 == 0 && Settings.LineThickness > 0;
  // The raster engine lays dashes out differently where a path leaves the device, so dashed lines
  // are drawn in one band.
  ForParts(Height, Dashed ? 1 : Parts, [&](int FirstRow, int EndRow) {
    QImage Band = RowsOf(Bits, Surface, FirstRow, EndRow);
    QPainter Lines(&Band);
    Lines.translate(0, -FirstRow);
    QLinearGradient Gradient(0, 0, 0, Height);
    Gradient.setSpread(QGradient::RepeatSpread);
    Gradient.setColorAt(0, QColor::fromRgba(Settings.BGColorTop));
    Gradient.setColorAt(0.5, QColor::fromRgba(Settings.BGColorMid));
    Gradient.setColorAt(1, QColor::fromRgba(Settings.BGColorBottom));
    Lines.fillRect(QRect(0, FirstRow, Width, EndRow - FirstRow), Gradient);

    QPen Pen(QColor::fromRgba(Settings.LineColor), Settings.LineThickness);
    Pen.setCapStyle(Qt::RoundCap);
    if (Dashed) {
      // QPen measures dashes in pen widths.
      QList<qreal> Pattern;
      for (const float Interval : Settings.DashIntervals) Pattern.append(Interval / Settings.LineThickness);
      Pen.setDashPattern(Pattern);
    }
    Lines.setRenderHint(QPainter::Antialiasing);
    Lines.setCompositionMode(ToCompositionMode(Settings.BlendMode));
    Lines.setPen(Pen);
    Lines.setBrush(Qt::NoBrush);
    // Each band maps the paths itself: a path caches its bounds while drawn, so none is shared.
    QTransform Unit;
    Unit.scale(Width / 100.0, Height / 100.0);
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
  });
  if (!Settings.UseFilter) return Layers;
  if (Layers.Margin >= 4) {
    // A wide blur loses nothing at half the resolution: a quarter of the pixels, half the sigma,
    // drawn back at full size. The grey step is taken pixel by pixel on the way down.
    Layers.Glow = HalfSize(Surface, Parts, true);
    Layers.Half = true;
    BlurImage(Layers.Glow, Layers.Margin / 2, Parts);
  } else {
    Layers.Glow = Surface.copy();
    HighContrastGrey(Layers.Glow, Parts);
    BlurImage(Layers.Glow, Layers.Margin, Parts);
  }
  return Layers;
}

// Puts the layers onto Target of Painter's device: the glow, then the surface with the line paint's
// blend mode and alpha.
// OntoEmpty: the target is known to be transparent, so the first layer (which covers all of it) is
// copied instead of blended, and the target needs no clearing first.
void DrawCurveLayers(QPainter& Painter, const QRectF& Target, const TCurveLayers& Layers,
                     const TNorvaneCurveArtSettings& Settings, bool OntoEmpty = false) {
  const QPointF Origin = Target.topLeft() - QPointF(Layers.Margin, Layers.Margin);
  Painter.save();
  Painter.setClipRect(Target, Qt::IntersectClip);
  if (OntoEmpty) Painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (Settings.UseFilter) {
    if (Layers.Half) {
      Painter.save();
      Painter.setRenderHint(QPainter::SmoothPixmapTransform);
      Painter.drawImage(QRectF(Origin, QSizeF(Layers.Surface.size())), Layers.Glow);
      Painter.restore();
    } else {
      Painter.drawImage(Origin, Layers.Glow);
    }
    Painter.setCompositionMode(ToCompositionMode(Settings.BlendMode));
    Painter.setOpacity(qAlpha(Settings.LineColor) / 255.0);
  }
  Painter.drawImage(Origin, Layers.Surface);
  Painter.restore();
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
  // Bounded while still a double: a style's ratio may ask for more than an int holds.
  double Count = std::nearbyint(static_cast<double>(Ratio) * Height);
  if (!(Count >= Min)) Count = Min;
  if (Count > Max) Count = Max;
  return static_cast<int>(Count);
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

void HighContrastGrey(QImage& Image, int Parts) {
  if (Image.format() != QImage::Format_ARGB32_Premultiplied) {
    Image = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  uchar* Bits = Image.bits();
  const qsizetype Stride = Image.bytesPerLine();
  const int W = Image.width();
  ForParts(Image.height(), PartCount(Parts), [&](int FirstRow, int EndRow) {
    for (int Y = FirstRow; Y < EndRow; ++Y) {
      auto* Line = reinterpret_cast<quint32*>(Bits + Y * Stride);
      for (int X = 0; X < W; ++X) Line[X] = HighContrastGreyPixel(Line[X]);
    }
  });
}

void BlurImage(QImage& Image, double Sigma, int Parts) {
  if (Sigma <= 0 || Image.isNull()) return;
  if (Image.format() != QImage::Format_ARGB32_Premultiplied) {
    Image = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  Parts = PartCount(Parts);
  const int W = Image.width();
  const int H = Image.height();
  const int Stride = static_cast<int>(Image.bytesPerLine() / 4);
  std::vector<quint32> Scratch(static_cast<std::size_t>(Stride) * H);
  auto* Pixels = reinterpret_cast<quint32*>(Image.bits());
  for (const int Box : BoxesForGauss(Sigma)) {
    const int Radius = (Box - 1) / 2;
    // Rows are independent of each other, and so are columns: each part takes a range of them.
    ForParts(H, Parts, [&](int FirstRow, int EndRow) {
      for (int Y = FirstRow; Y < EndRow; ++Y) BoxLine(Pixels + Y * Stride, Scratch.data() + Y * Stride, W, 1, Radius);
    });
    ForParts(W, Parts, [&](int FirstColumn, int EndColumn) {
      BoxColumns(Scratch.data() + FirstColumn, Pixels + FirstColumn, EndColumn - FirstColumn, H, Stride, Radius);
    });
  }
}

void DrawCurveArt(QPainter& Painter, const QRectF& Target, const TNorvaneCurveArtSettings& Settings, int Parts) {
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
  const TCurveLayers Layers = MakeCurveLayers(Settings, Target.width(), Target.height(), PartCount(Parts));
  if (Layers.Surface.isNull()) return;
  DrawCurveLayers(Painter, Target, Layers, Settings);
}

QImage RenderCurveArt(const TNorvaneCurveArtSettings& Settings, QSize Size, int Parts) {
  QImage Image(Size, QImage::Format_ARGB32_Premultiplied);
  if (Image.isNull()) return Image;
  const QRectF Target(QPointF(0, 0), QSizeF(Size));
  if (Settings.PictureMode && !Settings.Picture.isNull()) {
    Image.fill(Qt::transparent);
    QPainter Painter(&Image);
    DrawCurveArt(Painter, Target, Settings, Parts);
    return Image;
  }
  Parts = PartCount(Parts);
  const TCurveLayers Layers = MakeCurveLayers(Settings, Target.width(), Target.height(), Parts);
  if (Layers.Surface.isNull()) {
    Image.fill(Qt::transparent);
    return Image;
  }
  // The layers go onto the image in bands of rows, one painter a band; the first layer covers the
  // image, so it is not cleared first.
  uchar* Bits = Image.bits();
  ForParts(Size.height(), Parts, [&](int FirstRow, int EndRow) {
    QImage Band = RowsOf(Bits, Image, FirstRow, EndRow);
    QPainter Painter(&Band);
    Painter.translate(0, -FirstRow);
    DrawCurveLayers(Painter, Target, Layers, Settings, true);
  });
  return Image;
}

}  // namespace quillon
