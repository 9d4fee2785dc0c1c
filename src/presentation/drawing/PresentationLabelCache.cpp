#include "presentation/drawing/PresentationLabelCache.h"

#include <cmath>
#include <cstring>

namespace quillon {

const QPainterPath& TPresentationLabelCache::Laid(const QString& Text, const TPresentationTextStyle& Style,
                                                  double Width) {
  if (Text != Text_ || Style.Family != Family_ || Style.PixelSize != PixelSize_ || Style.Weight != Weight_ ||
      Style.MaxLines != MaxLines_ || static_cast<int>(Style.Align) != Align_ || Style.Ellipsis != Ellipsis_ ||
      Width != Width_) {
    Text_ = Text;
    Family_ = Style.Family;
    PixelSize_ = Style.PixelSize;
    Weight_ = Style.Weight;
    MaxLines_ = Style.MaxLines;
    Align_ = static_cast<int>(Style.Align);
    Ellipsis_ = Style.Ellipsis;
    Width_ = Width;
    Path_ = LayoutTextPath(Text, Style, Width, &Height_);
    ++Generation_;
  }
  return Path_;
}

TPresentationPath TPresentationLabelCache::Centred(const QString& Text, const TPresentationTextStyle& Style, double Width,
                                                   const QTransform& Matrix, double X, double Y) {
  const QPainterPath& Path = Laid(Text, Style, Width);
  if (Matrix.type() > QTransform::TxShear) {
    return {(QTransform::fromTranslate(X - Width / 2, Y - Height_ / 2) * Matrix).map(Path),
            TPresentationFillType::Winding};
  }
  // The outline through the matrix's linear part is kept, so a new place costs one translation.
  const QTransform Linear(Matrix.m11(), Matrix.m12(), Matrix.m21(), Matrix.m22(), 0, 0);
  if (LinearGeneration_ != Generation_ || Linear != LinearMatrix_ || (Linear_.isEmpty() && !Path.isEmpty())) {
    Linear_ = Linear.map(Path);
    LinearMatrix_ = Linear;
    LinearGeneration_ = Generation_;
  }
  const QPointF Shift = Linear.map(QPointF(X - Width / 2, Y - Height_ / 2)) + QPointF(Matrix.dx(), Matrix.dy());
  return {Placed(Linear_, LinearGeneration_, Shift), TPresentationFillType::Winding};
}

TPresentationPath TPresentationLabelCache::At(const QString& Text, const TPresentationTextStyle& Style, double Width,
                                              const QPointF& TopLeft) {
  const QPainterPath& Path = Laid(Text, Style, Width);
  return {Placed(Path, Generation_, TopLeft), TPresentationFillType::Winding};
}

const QPainterPath& TPresentationLabelCache::Placed(const QPainterPath& Path, std::uint64_t Generation,
                                                    const QPointF& Shift) {
  // A label's outline runs to a thousand points; an update that leaves it where it was (a reload,
  // a second update) hands out the path placed before, which shares its points.
  if (!HasPlaced_ || PlacedGeneration_ != Generation || PlacedMatrix_ != LinearMatrix_ || PlacedShift_ != Shift ||
      PlacedFromLinear_ != (&Path == &Linear_)) {
    Placed_ = Path.translated(Shift);
    PlacedGeneration_ = Generation;
    PlacedMatrix_ = LinearMatrix_;
    PlacedShift_ = Shift;
    PlacedFromLinear_ = &Path == &Linear_;
    HasPlaced_ = true;
  }
  return Placed_;
}

void TPresentationLabelRaster::Draw(QPainter& Canvas, const QPainterPath& Path, const QColor& Color,
                                    std::uint64_t Key) const {
  if (Path.isEmpty()) return;
  const QPointF First = Path.elementAt(0);
  const QRectF Bounds = Key == Key_ && !Image_.isNull() ? Bounds_.translated(First - First_) : Path.boundingRect();
  const qreal Scale = std::max<qreal>(1, Canvas.deviceTransform().m11());
  if (Key != Key_ || Color.rgba() != Color_ || Scale != Scale_ || Image_.isNull()) {
    const QSize Pixels(static_cast<int>(std::ceil(Bounds.width() * Scale)) + 2,
                       static_cast<int>(std::ceil(Bounds.height() * Scale)) + 2);
    Image_ = QImage(Pixels, QImage::Format_ARGB32_Premultiplied);
    Image_.fill(Qt::transparent);
    QPainter Raster(&Image_);
    Raster.setRenderHint(QPainter::Antialiasing);
    Raster.scale(Scale, Scale);
    Raster.translate(-Bounds.topLeft() + QPointF(1 / Scale, 1 / Scale));
    Raster.fillPath(Path, Color);
    Raster.end();
    Image_.setDevicePixelRatio(Scale);
    Key_ = Key;
    Color_ = Color.rgba();
    Scale_ = Scale;
    Bounds_ = Bounds;
    First_ = First;
  }
  Canvas.drawImage(Bounds.topLeft() - QPointF(1 / Scale, 1 / Scale), Image_);
}

void TPresentationShapeRaster::Draw(QPainter& Canvas, const QRectF& Bounds, std::uint64_t Key,
                                    const std::function<void(QPainter&)>& Paint) const {
  if (Bounds.isEmpty()) return;
  const qreal Scale = std::max<qreal>(1, Canvas.deviceTransform().m11());
  if (Key != Key_ || Scale != Scale_ || Image_.isNull()) {
    const QSize Pixels(static_cast<int>(std::ceil(Bounds.width() * Scale)) + 2,
                       static_cast<int>(std::ceil(Bounds.height() * Scale)) + 2);
    Image_ = QImage(Pixels, QImage::Format_ARGB32_Premultiplied);
    Image_.fill(Qt::transparent);
    QPainter Raster(&Image_);
    Raster.setRenderHint(QPainter::Antialiasing);
    Raster.scale(Scale, Scale);
    Raster.translate(-Bounds.topLeft() + QPointF(1 / Scale, 1 / Scale));
    Paint(Raster);
    Raster.end();
    Image_.setDevicePixelRatio(Scale);
    Key_ = Key;
    Scale_ = Scale;
  }
  Canvas.drawImage(Bounds.topLeft() - QPointF(1 / Scale, 1 / Scale), Image_);
}

std::uint64_t MixKey(std::uint64_t Key, double Value) {
  std::uint64_t Bits = 0;
  std::memcpy(&Bits, &Value, sizeof Bits);
  return Key ^ (Bits + 0x9E3779B97F4A7C15ull + (Key << 6) + (Key >> 2));
}

std::uint64_t LabelShapeKey(std::uint64_t Generation, const QTransform& Matrix) {
  auto Bits = [](double Value) {
    std::uint64_t Result = 0;
    std::memcpy(&Result, &Value, sizeof Result);
    return Result;
  };
  std::uint64_t Key = Generation * 0x9E3779B97F4A7C15ull;
  Key ^= Bits(Matrix.m11()) + 0x7F4A7C15ull + (Key << 6) + (Key >> 2);
  Key ^= Bits(Matrix.m22()) + 0x9E3779B9ull + (Key << 6) + (Key >> 2);
  return Key;
}

}  // namespace quillon
