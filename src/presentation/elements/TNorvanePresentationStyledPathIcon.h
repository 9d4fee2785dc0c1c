#pragma once

// A 24 × 24 tool icon of the presentation window drawn from an icon procedure (NorvaneIcons.h), with
// an optional alternative picture in the same place (full screen / leave full screen). Its opacity
// rises from the resting opacity to 1 while the mouse is over it. Colours, resting opacity and
// animation time come from the "TNorvanePresentationStyledPathIcon" entry of its style class.
// Main thread only.

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

#include "presentation/style/INorvanePresentationStyle.h"

namespace quillon {

class TNorvanePathIcon;
class TNorvanePresentationStyle;

using TNorvaneIconProcedure = std::function<void(TNorvanePathIcon*)>;

class TNorvanePresentationStyledPathIcon final : public QWidget, public INorvanePresentationStyle {
  Q_OBJECT

 public:
  TNorvanePresentationStyledPathIcon(QWidget* Owner, const TNorvaneIconProcedure& Icon, TNorvanePresentationStyle* Engine);
  ~TNorvanePresentationStyledPathIcon() override;

  // Adds the alternative picture, hidden.
  void SetAltPathIcon(const TNorvaneIconProcedure& Icon);
  // With an alternative picture: shows it instead of the main one (true) or the reverse.
  void SetAltMode(bool Alternative);
  bool GetAltMode() const;
  // With an alternative picture: true shows both; false goes back to the picture that was showing.
  void SetDualMode(bool Dual);
  // On: the icon rests at its resting opacity and lights up under the mouse. Off: opacity 1.
  void EnableAnimation(bool Enabled);

  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  QString GetTypeName() const override { return QStringLiteral("TNorvanePresentationStyledPathIcon"); }
  QString GetStyleClass() const override { return StyleClass_; }
  void SetStyleClass(const QString& StyleClass) override;
  void SetTextScale(float) override {}

  TNorvanePathIcon* MainPath() const { return Main_; }
  TNorvanePathIcon* AltPath() const { return Alt_; }
  double ShownOpacity() const { return Shown_; }
  double RestingOpacity() const { return Resting_; }

 signals:
  void clicked();

 protected:
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  void ShowOpacity(double Opacity);
  void AnimateTo(double Opacity);

  QPointer<TNorvanePresentationStyle> Engine_;
  QString StyleClass_;
  TNorvanePathIcon* Main_ = nullptr;
  TNorvanePathIcon* Alt_ = nullptr;
  QVariantAnimation Hover_;
  bool Animated_ = true;
  double Resting_ = 0.5;
  double Shown_ = 0.5;
};

}  // namespace quillon
