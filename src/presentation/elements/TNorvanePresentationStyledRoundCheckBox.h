#pragma once

// The round check box of the presentation window's selectors: a round mark at the left (an empty
// circle, or a circle with a check mark when checked) and a one-line label, on a pill whose fill
// lights up while the mouse is over it. Colours, sizes and the label come from the
// "TNorvanePresentationStyledRoundCheckBox" entry of its style class. Main thread only.

#include <QColor>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include "presentation/style/INorvanePresentationStyle.h"

class QLabel;

namespace quillon {

class TNorvanePathIcon;
class TNorvanePresentationStyle;

enum class TNorvaneCheckBoxScaling { Fixed, FollowsTextScale };

class TNorvanePresentationStyledRoundCheckBox : public QWidget, public INorvanePresentationStyle {
  Q_OBJECT

 public:
  TNorvanePresentationStyledRoundCheckBox(QWidget* Owner, const QString& Text, TNorvanePresentationStyle* Engine,
                                          TNorvaneCheckBoxScaling Scaling);
  ~TNorvanePresentationStyledRoundCheckBox() override;

  bool Checked() const { return Checked_; }
  // Shows the matching mark and emits Changed on every assignment, also an unchanged one.
  void SetChecked(bool Checked);
  QString Text() const;

  // Subclasses extend this, calling it first.
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  QString GetTypeName() const final { return QStringLiteral("TNorvanePresentationStyledRoundCheckBox"); }
  QString GetStyleClass() const final { return StyleClass_; }
  void SetStyleClass(const QString& StyleClass) final;
  // Follows the scale only when created to; a fixed box stays at scale 1.
  void SetTextScale(float Scale) final;

  float Scale() const { return Scale_; }
  QColor Fill() const { return Fill_; }
  TNorvanePathIcon* CheckedMark() const { return CheckedMark_; }
  TNorvanePathIcon* UncheckedMark() const { return UncheckedMark_; }
  QLabel* Label() const { return Label_; }
  // The pill, the marks and the label drawn at this opacity (0 … 1; 1 at first), without a graphics
  // effect, so a box inside a panel that casts a shadow still draws.
  void SetContentOpacity(double Opacity);
  double ContentOpacity() const { return Opacity_; }

 signals:
  void Changed(TNorvanePresentationStyledRoundCheckBox* Sender);

 public:
  // In a layout: as high as its style says (times the text scale when it follows it), at least as
  // wide as its mark.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  // A click toggles Checked.
  virtual void Click();
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  // A colour as the box draws it at its opacity.
  QColor AtOpacity(QColor Color) const;
  // Gives the marks and the label their style colours at the box's opacity; subclasses add their
  // own parts, calling it first.
  virtual void ApplyContentColors();

 private:
  void Layout();
  void AnimateFill(QColor To);

  QPointer<TNorvanePresentationStyle> Engine_;
  QString StyleClass_;
  TNorvaneCheckBoxScaling Scaling_;
  float Scale_ = 1;
  int BaseHeight_ = 24;
  double FontSize_ = 14;
  bool Checked_ = false;
  QColor Fill_ = QColor::fromRgba(0x00CA68E8);
  QColor RestingFill_ = QColor::fromRgba(0x00CA68E8);
  QColor HoverFill_ = QColor::fromRgba(0x80CA68E8);
  QColor LabelColor_ = QColor::fromRgba(0xFFFFFFFF);
  QColor CheckedStroke_ = QColor::fromRgba(0x40FFFFFF);
  QColor CheckedFill_ = QColor::fromRgba(0xFFFFFFFF);
  QColor UncheckedStroke_ = QColor::fromRgba(0xFFFFFFFF);
  QColor UncheckedFill_ = QColor::fromRgba(0x80FFFFFF);
  double Opacity_ = 1;
  TNorvanePathIcon* UncheckedMark_ = nullptr;
  TNorvanePathIcon* CheckedMark_ = nullptr;
  QLabel* Label_ = nullptr;
  QVariantAnimation FillAnimation_;
};

}  // namespace quillon
