#pragma once

// One choice of the "Presentation View Settings" panel: a round check box standing for a colour
// style (with a swatch of its icon colours) or a background (with an icon of its type). A click only
// ever checks an enabled, unchecked box, so each column behaves as a radio group. A disabled box is
// drawn half transparent and ignores the mouse. Main thread only.

#include <QColor>

#include <memory>

#include "presentation/elements/TNorvanePresentationStyledRoundCheckBox.h"

namespace quillon {

class TNorvanePathIcon;
struct TNorvanePresentationStyleBackground;
struct TNorvanePresentationStyleSource;

class TNorvanePresentationStyleSelectorCheckBox final : public TNorvanePresentationStyledRoundCheckBox {
  Q_OBJECT

 public:
  // The panel's boxes do not follow the text scale.
  TNorvanePresentationStyleSelectorCheckBox(QWidget* Owner, const QString& Text, TNorvanePresentationStyle* Engine);

  // Adds the swatch of the style's icon colours after the check mark.
  void SetDef(std::shared_ptr<const TNorvanePresentationStyleSource> Source);
  // Adds the icon of the background's type ("Shader", "Curves", "File"; none for another type).
  void SetDef(std::shared_ptr<const TNorvanePresentationStyleBackground> Background);

  bool Disabled() const { return Disabled_; }
  void SetDisabled(bool Disabled);

  const std::shared_ptr<const TNorvanePresentationStyleSource>& Source() const { return Source_; }
  const std::shared_ptr<const TNorvanePresentationStyleBackground>& Background() const { return Background_; }
  TNorvanePathIcon* TypeIcon() const { return TypeIcon_; }
  QWidget* Swatch() const { return Swatch_; }

  // The base reading, then the type icon's outline in FontColor.
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;

 signals:
  // After every click the box accepted or refused (the picture box's handler runs on it).
  void Clicked(TNorvanePresentationStyleSelectorCheckBox* Sender);

 protected:
  void Click() override;
  // The base's colours, then the swatch's and the type icon's, at the box's opacity.
  void ApplyContentColors() override;

 private:
  void IndentLabel(int Left);

  std::shared_ptr<const TNorvanePresentationStyleSource> Source_;
  std::shared_ptr<const TNorvanePresentationStyleBackground> Background_;
  QWidget* Swatch_ = nullptr;
  TNorvanePathIcon* TypeIcon_ = nullptr;
  bool Disabled_ = false;
  QColor TypeIconColor_ = QColor::fromRgba(0xFFFFFFFF);
};

}  // namespace quillon
