#pragma once

// The drawing of the curve-art background, apart from its worker: a fan of lines blended between two
// paths over a three-colour gradient, softened by a blurred high-contrast glow, or a picture scaled to
// cover the target. Everything here works on plain values and QImage, so it runs on the art's worker
// thread (and inline in tests). Pure functions; any thread.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quillon {

// The blend modes a curve definition may name, in the order of the drawing library the styles were
// written for. Those without a counterpart in QPainter draw as SrcOver.
enum class TNorvaneBlendMode : std::uint8_t {
  Clear, Src, Dest, SrcOver, DestOver, SrcIn, DestIn, SrcOut, DestOut, SrcATop, DestATop, Xor, Plus, Modulate,
  Screen, Overlay, Darken, Lighten, ColorDodge, ColorBurn, HardLight, SoftLight, Difference, Exclusion, Multiply,
  Hue, Saturation, Color, Luminosity
};

// The mode of that name, letter case ignored; Plus for a name that is no blend mode.
TNorvaneBlendMode BlendModeFromName(const QString& Name);
QPainter::CompositionMode ToCompositionMode(TNorvaneBlendMode Mode);

// Everything one image is drawn from: the worker copies it under the art's mutex before each image.
struct TNorvaneCurveArtSettings {
  QPainterPath StartPath;
  QPainterPath EndPath;
  int InterpolationCount = 16;
  int InterpolationCountMax = 128;
  int InterpolationCountMin = 8;
  // Interpolated lines per point of target height.
  float InterpolationCountRatio = 1.0f / 14.0f;
  // Pixels; not scaled with the paths.
  float LineThickness = 2;
  // Dash lengths in pixels; used only with an even, non-zero count.
  std::vector<float> DashIntervals;
  float DashSum = 0;
  TNorvaneBlendMode BlendMode = TNorvaneBlendMode::Plus;
  std::uint32_t LineColor = 0x993840DE;
  std::uint32_t BGColorTop = 0xFF000000;
  std::uint32_t BGColorMid = 0xFF00066F;
  std::uint32_t BGColorBottom = 0xFF000000;
  bool UseFilter = true;
  // Blur sigma and the surface margin, pixels.
  float BlurRadius = 6;
  // Kept with the definition; the glow always thresholds at full contrast.
  float ContrastFactor = 0.5;
  bool PictureMode = false;
  QString PictureFile;
  QImage Picture;
};

// The count of interpolated lines for a target Height in points: Ratio × Height to the nearest
// integer (halves to even), raised to Min, then lowered to Max.
int CurveInterpolationCount(float Ratio, double Height, int Min, int Max);

// The dash pattern of a definition's "DashDef": pieces split at blanks, each read as a number with
// DecimalSeparator and, failing that, with every "." read as ","; each value times Thickness. A piece
// that reads as no number, or an odd count, gives an empty pattern.
std::vector<float> ParseDashDef(const QString& Text, float Thickness, QChar DecimalSeparator);

// The pixel size of an image for W × H points at Scale: each side rounded up.
QSize CurveArtImageSize(double Width, double Height, double Scale);
// The curve surface for a W × H pixel rectangle: the margin on every side, rounded up.
QSize CurveArtSurfaceSize(double Width, double Height, double Margin);

// Where a picture of PictureSize is drawn to cover Target with its aspect ratio kept, centred (the
// overflow on the long side lies outside Target).
QRectF CoverRect(const QSizeF& PictureSize, const QRectF& Target);

// The passes below split their rows (or columns) into Parts ranges, each on a thread of its own
// that the call starts and joins; 0 takes one a core, up to four. The result does not depend on
// Parts.

// Turns each pixel grey and thresholds it at half brightness (full contrast), keeping its alpha.
void HighContrastGrey(QImage& Image, int Parts = 0);
// Gaussian blur of Sigma pixels in both directions, as three box passes per direction; pixels outside
// the image count as transparent. Image must be ARGB32 premultiplied.
void BlurImage(QImage& Image, double Sigma, int Parts = 0);

// Draws the art into Target of Painter's device (the picture, or the curves and glow).
void DrawCurveArt(QPainter& Painter, const QRectF& Target, const TNorvaneCurveArtSettings& Settings,
                  int Parts = 0);
// A fresh image of Size pixels with the art drawn over all of it.
QImage RenderCurveArt(const TNorvaneCurveArtSettings& Settings, QSize Size, int Parts = 0);

}  // namespace quillon
