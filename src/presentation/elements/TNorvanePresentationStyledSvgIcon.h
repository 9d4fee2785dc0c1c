#pragma once

// A 24 × 24 icon of the presentation window drawn from SVG text, fitted with its aspect ratio kept.
// A style's PathColor other than 0 paints the whole drawing in that one colour; 0 keeps the SVG's own
// colours. Rests at its style's opacity and lights up under the mouse unless selected (then opacity
// 1). Main thread only.

#include <QColor>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include "presentation/style/INorvanePresentationStyle.h"

class QSvgRenderer;

namespace quillon {

class TNorvanePresentationStyle;

class TNorvanePresentationStyledSvgIcon final : public QWidget, public INorvanePresentationStyle {
  Q_OBJECT

 public:
  TNorvanePresentationStyledSvgIcon(QWidget* Owner, const QByteArray& SvgText, TNorvanePresentationStyle* Engine);
  ~TNorvanePresentationStyledSvgIcon() override;

  // Selected: no hover animation, opacity 1. Not selected: hover animation, resting opacity.
  void MarkSelected(bool Selected);
  bool IsSelected() const { return Selected_; }
  void EnableAnimation(bool Enabled) { Animated_ = Enabled; }
  // A colour its owner decides (from the owner's own style entry, for instance a hover colour); it
  // wins over the style's PathColor until set back to an invalid colour.
  void SetOverrideColor(const QColor& Color);
  // Another drawing in the same place (an eye that becomes a crossed eye).
  void SetSvg(const QByteArray& SvgText);

  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  QString GetTypeName() const override { return QStringLiteral("TNorvanePresentationStyledSvgIcon"); }
  QString GetStyleClass() const override { return StyleClass_; }
  void SetStyleClass(const QString& StyleClass) override;
  void SetTextScale(float) override {}

  double ShownOpacity() const { return Shown_; }
  // The colour the drawing is painted in; invalid when the SVG keeps its own colours.
  QColor PathColor() const { return OverrideColor_.isValid() ? OverrideColor_ : PathColor_; }
  // Whether the SVG text was read as a drawing.
  bool IsValidDrawing() const;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  void AnimateTo(double Opacity);

  QPointer<TNorvanePresentationStyle> Engine_;
  QString StyleClass_;
  QSvgRenderer* Renderer_ = nullptr;
  QColor PathColor_;
  QColor OverrideColor_;
  QVariantAnimation Hover_;
  bool Selected_ = false;
  bool Animated_ = true;
  double Resting_ = 0.5;
  double Shown_ = 0.5;
};

}  // namespace quillon
