#include "presentation/drawing/PresentationLabelCache.h"

#include <algorithm>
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

namespace {

// The raster of Bounds at Scale device pixels a unit, drawn by Paint in canvas coordinates.
QImage MakeRaster(const QRectF& Bounds, qreal Scale, const std::function<void(QPainter&)>& Paint) {
  const QSize Pixels(static_cast<int>(std::ceil(Bounds.width() * Scale)) + 2,
                     static_cast<int>(std::ceil(Bounds.height() * Scale)) + 2);
  QImage Image(Pixels, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  QPainter Raster(&Image);
  Raster.setRenderHint(QPainter::Antialiasing);
  Raster.scale(Scale, Scale);
  Raster.translate(-Bounds.topLeft() + QPointF(1 / Scale, 1 / Scale));
  Paint(Raster);
  Raster.end();
  Image.setDevicePixelRatio(Scale);
  return Image;
}

}  // namespace

TPresentationRasterSlot::TPresentationRasterSlot() { PresentationRasterBudget().Register(this); }

TPresentationRasterSlot::TPresentationRasterSlot(const TPresentationRasterSlot& Other) {
  PresentationRasterBudget().Register(this);
  *this = Other;
}

TPresentationRasterSlot& TPresentationRasterSlot::operator=(const TPresentationRasterSlot& Other) {
  if (this == &Other) return *this;
  Release();
  TPresentationRasterBudget& Budget = PresentationRasterBudget();
  // The pixels are shared, but both copies count until one lets go: a copy over the budget keeps
  // nothing (it is made again when drawn).
  if (!Other.IsEmpty() && Budget.MakeRoom(Other.Bytes(), this)) {
    Image_ = Other.Image_;
    LastPass_ = Other.LastPass_;
    Budget.Used_ += Bytes();
  }
  return *this;
}

TPresentationRasterSlot::~TPresentationRasterSlot() {
  Release();
  PresentationRasterBudget().Unregister(this);
}

bool TPresentationRasterSlot::Keep(QImage Image) {
  Release();
  TPresentationRasterBudget& Budget = PresentationRasterBudget();
  const auto Size = static_cast<std::size_t>(Image.sizeInBytes());
  if (!Budget.MakeRoom(Size, this)) return false;
  Image_ = std::move(Image);
  Budget.Used_ += Size;
  Touch();
  return true;
}

void TPresentationRasterSlot::Touch() { LastPass_ = PresentationRasterBudget().Pass(); }

void TPresentationRasterSlot::Release() {
  if (Image_.isNull()) return;
  PresentationRasterBudget().Used_ -= Bytes();
  Image_ = QImage();
}

TPresentationRasterBudget& PresentationRasterBudget() {
  // Never destroyed: rasters of objects that outlive main (a static drawing) still let go of it.
  static auto* Budget = new TPresentationRasterBudget;
  return *Budget;
}

void TPresentationRasterBudget::Register(TPresentationRasterSlot* Slot) {
  Slot->Index_ = Slots_.size();
  Slots_.push_back(Slot);
}

void TPresentationRasterBudget::Unregister(TPresentationRasterSlot* Slot) {
  if (Slot->Index_ >= Slots_.size() || Slots_[Slot->Index_] != Slot) return;
  Slots_.back()->Index_ = Slot->Index_;
  Slots_[Slot->Index_] = Slots_.back();
  Slots_.pop_back();
}

std::size_t TPresentationRasterBudget::KeptRasters() const {
  return static_cast<std::size_t>(
      std::count_if(Slots_.begin(), Slots_.end(), [](const TPresentationRasterSlot* Slot) { return !Slot->IsEmpty(); }));
}

bool TPresentationRasterBudget::MakeRoom(std::size_t Bytes, const TPresentationRasterSlot* Keeping) {
  if (Bytes > Limit_) return false;
  while (Used_ + Bytes > Limit_) {
    // The least recently drawn raster of an earlier pass; a scan, as evictions are rare (the
    // budget holds several screens of rasters).
    TPresentationRasterSlot* Oldest = nullptr;
    for (TPresentationRasterSlot* Slot : Slots_) {
      if (Slot == Keeping || Slot->IsEmpty() || Slot->LastPass_ >= Pass_) continue;
      if (!Oldest || Slot->LastPass_ < Oldest->LastPass_) Oldest = Slot;
    }
    if (!Oldest) return false;
    Oldest->Release();
  }
  return true;
}

bool TPresentationRasterBudget::IsVisible(const QPainter& Canvas, const QRectF& Bounds) {
  // In the painter's logical coordinates: the device's window (a widget's own rectangle, also when
  // the painting is redirected into its window's backing store at an offset) brought back through
  // the world matrix, and the clip. Generous by two pixels for anti-aliasing.
  const QTransform& World = Canvas.worldTransform();
  if (!World.isInvertible()) return true;
  QRectF Area = World.inverted().mapRect(QRectF(Canvas.window()));
  if (Canvas.hasClipping()) Area &= Canvas.clipBoundingRect();
  return Bounds.adjusted(-2, -2, 2, 2).intersects(Area.adjusted(-2, -2, 2, 2));
}

void TPresentationLabelRaster::Draw(QPainter& Canvas, const QPainterPath& Path, const QColor& Color,
                                    std::uint64_t Key) const {
  if (Path.isEmpty()) return;
  const QPointF First = Path.elementAt(0);
  const QRectF Bounds = Key == Key_ && !Slot_.IsEmpty() ? Bounds_.translated(First - First_) : Path.boundingRect();
  // Off screen: nothing to draw and nothing to keep.
  if (!TPresentationRasterBudget::IsVisible(Canvas, Bounds)) {
    Slot_.Release();
    return;
  }
  const qreal Scale = std::max<qreal>(1, Canvas.deviceTransform().m11());
  const QPointF At = Bounds.topLeft() - QPointF(1 / Scale, 1 / Scale);
  if (Key != Key_ || Color.rgba() != Color_ || Scale != Scale_ || Slot_.IsEmpty()) {
    QImage Image = MakeRaster(Bounds, Scale, [&](QPainter& Raster) { Raster.fillPath(Path, Color); });
    Key_ = Key;
    Color_ = Color.rgba();
    Scale_ = Scale;
    Bounds_ = Bounds;
    First_ = First;
    // Over the budget: this frame draws the raster it made and keeps none.
    if (!Slot_.Keep(Image)) {
      Canvas.drawImage(At, Image);
      return;
    }
  }
  Slot_.Touch();
  Canvas.drawImage(At, Slot_.Image());
}

void TPresentationShapeRaster::Draw(QPainter& Canvas, const QRectF& Bounds, std::uint64_t Key,
                                    const std::function<void(QPainter&)>& Paint) const {
  if (Bounds.isEmpty()) return;
  if (!TPresentationRasterBudget::IsVisible(Canvas, Bounds)) {
    Slot_.Release();
    return;
  }
  const qreal Scale = std::max<qreal>(1, Canvas.deviceTransform().m11());
  const QPointF At = Bounds.topLeft() - QPointF(1 / Scale, 1 / Scale);
  if (Key != Key_ || Scale != Scale_ || Slot_.IsEmpty()) {
    QImage Image = MakeRaster(Bounds, Scale, Paint);
    Key_ = Key;
    Scale_ = Scale;
    if (!Slot_.Keep(Image)) {
      Canvas.drawImage(At, Image);
      return;
    }
  }
  Slot_.Touch();
  Canvas.drawImage(At, Slot_.Image());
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
