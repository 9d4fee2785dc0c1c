#pragma once

// The base of the presentation window's pages that grow with the text scale: it keeps the scale and
// lays itself out again when it changes. Subclasses report their own type name and read their style
// entry. Main thread only.

#include <QPointer>
#include <QWidget>

#include "presentation/style/INorvanePresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {

class TNorvanePresentationStyledScaledLayout : public QWidget, public INorvanePresentationStyle {
  Q_OBJECT

 public:
  // Subscribes to Engine when one is given (and unsubscribes when destroyed). The style applied while
  // constructing (no style class yet) reaches only this class; SetStyleClass reaches a subclass's.
  explicit TNorvanePresentationStyledScaledLayout(QWidget* Owner, TNorvanePresentationStyle* Engine = nullptr);
  ~TNorvanePresentationStyledScaledLayout() override;

  void ApplyPresentationStyle(const QJsonObject&, const QJsonObject&) override {}
  QString GetTypeName() const override { return QStringLiteral("TNorvanePresentationStyledScaledLayout"); }
  QString GetStyleClass() const final { return StyleClass_; }
  void SetStyleClass(const QString& StyleClass) final;
  // Stores the scale and asks for a new layout.
  void SetTextScale(float Scale) final;

  float Scale() const { return Scale_; }

 protected:
  TNorvanePresentationStyle* Engine() const { return Engine_; }

 private:
  QPointer<TNorvanePresentationStyle> Engine_;
  QString StyleClass_;
  float Scale_ = 1;
};

}  // namespace quillon
