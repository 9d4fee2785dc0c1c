#include "presentation/drawing/PresentationLabelCache.h"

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
  }
  return Path_;
}

TPresentationPath TPresentationLabelCache::Centred(const QString& Text, const TPresentationTextStyle& Style, double Width,
                                                   const QTransform& Matrix, double X, double Y) {
  const QPainterPath& Path = Laid(Text, Style, Width);
  return {(QTransform::fromTranslate(X - Width / 2, Y - Height_ / 2) * Matrix).map(Path),
          TPresentationFillType::Winding};
}

TPresentationPath TPresentationLabelCache::At(const QString& Text, const TPresentationTextStyle& Style, double Width,
                                              const QPointF& TopLeft) {
  return {Laid(Text, Style, Width).translated(TopLeft), TPresentationFillType::Winding};
}

}  // namespace quillon
