#pragma once

// The framed panel every panel and page of the presentation window derives from: a rounded rectangle
// with a gradient outline (top-left BorderColor to bottom-right BorderColor1), a solid fill and a drop
// shadow, all taken from the "TNorvanePresentationStyledFrameRectangle" entry of its style class
// (subclasses report the same type name). Main thread only.

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <cstdint>

#include "presentation/style/INorvanePresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyle.h"


namespace quillon {

class TPresentationShapeShadowEffect;

class TNorvanePresentationStyledFrameRectangle : public QWidget, public INorvanePresentationStyle {
  Q_OBJECT

 public:
  // Subscribes to Engine when one is given (and unsubscribes when destroyed). The style applied while
  // constructing (no style class yet) reaches only this class; SetStyleClass reaches a subclass's.
  explicit TNorvanePresentationStyledFrameRectangle(QWidget* Owner, TNorvanePresentationStyle* Engine = nullptr);
  ~TNorvanePresentationStyledFrameRectangle() override;

  // Subclasses extend this, calling it first.
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  QString GetTypeName() const final;
  QString GetStyleClass() const final { return StyleClass_; }
  void SetStyleClass(const QString& StyleClass) final;
  // Scales only when the scale flag is set (a subclass's choice); the scale is kept for its layout.
  void SetTextScale(float Scale) override;

  double Radius() const { return Radius_; }
  double BorderThickness() const { return BorderThickness_; }
  QColor BorderColor() const { return BorderColor_; }
  QColor BorderColor1() const { return BorderColor1_; }
  QColor FillColor() const { return FillColor_; }
  // The fill a style entry without a readable FillColor leaves (the built-in "D0000000" lacks its
  // "$"); $A0000000 unless the panel's maker wants another, like the denser ground of a pop-up panel.
  void SetDefaultFillColor(const QColor& Color);
  TPresentationShapeShadowEffect* Shadow() const { return Shadow_; }
  float Scale() const { return Scale_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  // The fill and outline, for a frame of the given size; also the shape the shadow is cast by.
  void PaintFrame(QPainter& Painter, QSize Size) const;
  TNorvanePresentationStyle* Engine() const { return Engine_; }
  // Paints the line under a page's top strip: the border's thickness, from colour A to colour B
  // across the whole frame, along the strip's bottom edge.
  void PaintTopStripLine(QWidget& Strip, QColor A, QColor B) const;
  bool ScaleFlag_ = false;
  // The fill drawn without its style transparency: a panel that lies over a page's figures (the
  // settings panel) hides them.
  bool OpaqueFill_ = false;

 private:
  QPointer<TNorvanePresentationStyle> Engine_;
  QString StyleClass_;
  double Radius_ = 10;
  double BorderThickness_ = 3;
  QColor BorderColor_ = QColor::fromRgba(0xFFCA68E8);
  QColor BorderColor1_ = QColor::fromRgba(0x80CA68E8);
  QColor FillColor_ = QColor::fromRgba(0xA0000000);
  QColor DefaultFillColor_ = QColor::fromRgba(0xA0000000);
  TPresentationShapeShadowEffect* Shadow_ = nullptr;
  float Scale_ = 1;
};

}  // namespace quillon
