#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {
namespace {

// The shadow's softness (0 … 1) as a blur radius in pixels, and the colour with its opacity.
constexpr double kSoftnessToBlur = 20.0;

void StyleShadow(QGraphicsDropShadowEffect& Shadow, QColor Color, double Distance, double Softness, double Opacity) {
  Color.setAlphaF(static_cast<float>(Color.alphaF() * std::clamp(Opacity, 0.0, 1.0)));
  Shadow.setColor(Color);
  // 45°: down and to the right.
  const double Offset = Distance / std::sqrt(2.0);
  Shadow.setOffset(Offset, Offset);
  Shadow.setBlurRadius(Softness * kSoftnessToBlur);
}

}  // namespace

TNorvanePresentationStyledFrameRectangle::TNorvanePresentationStyledFrameRectangle(QWidget* Owner,
                                                                                   TNorvanePresentationStyle* Engine)
    : QWidget(Owner), Engine_(Engine) {
  setAttribute(Qt::WA_TranslucentBackground);
  Shadow_ = new QGraphicsDropShadowEffect(this);
  StyleShadow(*Shadow_, QColor::fromRgba(0xFF000000), 3, 0.3, 0.6);
  setGraphicsEffect(Shadow_);
  if (Engine_) Engine_->AddStyleSubscriber(*this);
}

TNorvanePresentationStyledFrameRectangle::~TNorvanePresentationStyledFrameRectangle() {
  if (Engine_) Engine_->RemoveStyleSubscriber(*this);
}

void TNorvanePresentationStyledFrameRectangle::SetDefaultFillColor(const QColor& Color) {
  DefaultFillColor_ = Color;
  FillColor_ = Color;
  update();
}

void TNorvanePresentationStyledFrameRectangle::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                                      const QJsonObject& GlobalDefines) {
  Radius_ = ReadStyleNumber(QStringLiteral("Radius"), TypeEntry, 0.5);
  BorderThickness_ = ReadStyleNumber(QStringLiteral("BorderThickness"), TypeEntry, 3);
  BorderColor_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("BorderColor"), TypeEntry, GlobalDefines, 0xFFCA68E8));
  BorderColor1_ =
      QColor::fromRgba(ReadStyleColor(QStringLiteral("BorderColor1"), TypeEntry, GlobalDefines, 0x80CA68E8));
  FillColor_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("FillColor"), TypeEntry, GlobalDefines, DefaultFillColor_.rgba()));
  StyleShadow(*Shadow_,
              QColor::fromRgba(ReadStyleColor(QStringLiteral("ShadowColor"), TypeEntry, GlobalDefines, 0xFF000000)),
              ReadStyleNumber(QStringLiteral("ShadowDistance"), TypeEntry, 3),
              ReadStyleNumber(QStringLiteral("ShadowSoftness"), TypeEntry, 0.3),
              ReadStyleNumber(QStringLiteral("ShadowOpacity"), TypeEntry, 0.6));
  update();
}

QString TNorvanePresentationStyledFrameRectangle::GetTypeName() const {
  return QStringLiteral("TNorvanePresentationStyledFrameRectangle");
}

void TNorvanePresentationStyledFrameRectangle::SetStyleClass(const QString& StyleClass) {
  StyleClass_ = StyleClass;
  if (Engine_) Engine_->ApplyStyle(*this);
}

void TNorvanePresentationStyledFrameRectangle::SetTextScale(float Scale) {
  if (ScaleFlag_) Scale_ = Scale;
}

void TNorvanePresentationStyledFrameRectangle::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  const double Inset = BorderThickness_ / 2;
  const QRectF Frame = QRectF(rect()).adjusted(Inset, Inset, -Inset, -Inset);
  QPainterPath Outline;
  Outline.addRoundedRect(Frame, Radius_, Radius_);
  Painter.fillPath(Outline, FillColor_);
  if (BorderThickness_ > 0) {
    QLinearGradient Gradient(Frame.topLeft(), Frame.bottomRight());
    Gradient.setColorAt(0, BorderColor_);
    Gradient.setColorAt(1, BorderColor1_);
    Painter.strokePath(Outline, QPen(QBrush(Gradient), BorderThickness_));
  }
}

void TNorvanePresentationStyledFrameRectangle::PaintTopStripLine(QWidget& Strip, QColor A, QColor B) const {
  QPainter Painter(&Strip);
  QLinearGradient Gradient(0, 0, width(), height());
  Gradient.setColorAt(0, A);
  Gradient.setColorAt(1, B);
  const double Thickness = BorderThickness();
  Painter.setPen(QPen(QBrush(Gradient), Thickness));
  const double Y = Strip.height() - Thickness;
  Painter.drawLine(QPointF(0, Y), QPointF(Strip.width(), Y));
}

}  // namespace quillon
