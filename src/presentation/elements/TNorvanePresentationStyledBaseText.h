#pragma once

// The text label of the presentation window: colour, size, weight, alignment, font families and
// margins from the "TNorvanePresentationStyledBaseText" entry of its style class; follows the text
// scale while DoScale is set. Main thread only.

#include <QLabel>
#include <QPointer>

#include "presentation/style/INorvanePresentationStyle.h"

namespace quillon {

class TNorvanePresentationStyle;

class TNorvanePresentationStyledBaseText final : public QLabel, public INorvanePresentationStyle {
  Q_OBJECT

 public:
  // Subscribes to Engine when one is given (and unsubscribes when destroyed).
  explicit TNorvanePresentationStyledBaseText(QWidget* Owner, TNorvanePresentationStyle* Engine = nullptr);
  ~TNorvanePresentationStyledBaseText() override;

  // A label placed at Rect with DoScale off, vertically centred, the given size, weight and horizontal
  // alignment, then styled by StyleClass (the style's values win) at the engine's text scale.
  static TNorvanePresentationStyledBaseText* AddTextLabel(QWidget* Parent, const QRect& Rect, const QString& Text,
                                                          const QString& StyleClass, TNorvanePresentationStyle* Engine,
                                                          double FontSize, bool Bold, Qt::Alignment HorizontalAlign);

  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  QString GetTypeName() const override { return QStringLiteral("TNorvanePresentationStyledBaseText"); }
  QString GetStyleClass() const override { return StyleClass_; }
  void SetStyleClass(const QString& StyleClass) override;
  // With DoScale the font grows by Scale; without, the scale stays 1.
  void SetTextScale(float Scale) override;

  // The font size counts pixels instead of points (for labels placed on a pixel grid, whose widths
  // were laid out for pixel sizes). Off by default.
  void SetSizeInPixels(bool Value);
  // Shows the present text cut with "…" where it is wider than the label (the whole text then
  // becomes the tooltip); the label keeps the whole text as FullText. Off by default.
  void SetElideRight(bool Value);
  QString FullText() const { return ElideRight_ ? FullText_ : text(); }

  bool DoScale() const { return DoScale_; }
  // Off also resets the scale to 1.
  void SetDoScale(bool Value);
  float Scale() const { return Scale_; }
  double FontSize() const { return FontSize_; }
  QColor FontColor() const { return FontColor_; }

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void ShowFont();
  void ShowElided();

  QPointer<TNorvanePresentationStyle> Engine_;
  QString StyleClass_;
  bool DoScale_ = true;
  float Scale_ = 1;
  double FontSize_ = 14;
  QColor FontColor_ = Qt::white;
  bool SizeInPixels_ = false;
  bool ElideRight_ = false;
  QString FullText_;
};

}  // namespace quillon
