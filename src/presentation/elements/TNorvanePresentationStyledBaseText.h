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

  bool DoScale() const { return DoScale_; }
  // Off also resets the scale to 1.
  void SetDoScale(bool Value);
  float Scale() const { return Scale_; }
  double FontSize() const { return FontSize_; }
  QColor FontColor() const { return FontColor_; }

 private:
  void ShowFont();

  QPointer<TNorvanePresentationStyle> Engine_;
  QString StyleClass_;
  bool DoScale_ = true;
  float Scale_ = 1;
  double FontSize_ = 14;
  QColor FontColor_ = Qt::white;
};

}  // namespace quillon
