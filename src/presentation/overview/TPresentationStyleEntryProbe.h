#pragma once

// A style subscriber that stands in for a control made elsewhere: the report parts of the report list
// (src/reports) that the presentation's report overview shows. It takes the entry of its style class
// and type name and hands it, with the engine's text scale, to a function that restyles that control.
// Made as a child of the control, so it ends with the control and leaves the engine then; the
// function may therefore touch the control freely. Main thread only.

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <functional>

#include "presentation/style/INorvanePresentationStyle.h"

namespace quillon {

class TNorvanePresentationStyle;

class TPresentationStyleEntryProbe final : public QObject, public INorvanePresentationStyle {
  Q_OBJECT

 public:
  // Called on every style application and every text scale change, with the last entry received
  // (empty until the first application, so the function's defaults apply).
  using TApply = std::function<void(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines, float Scale)>;

  // Subscribes to Engine (when given), which applies the current style and text scale at once.
  TPresentationStyleEntryProbe(QObject* Control, TNorvanePresentationStyle* Engine, QString TypeName,
                               QString StyleClass, TApply Apply);
  ~TPresentationStyleEntryProbe() override;

  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  QString GetTypeName() const override { return TypeName_; }
  QString GetStyleClass() const override { return StyleClass_; }
  void SetStyleClass(const QString& StyleClass) override;
  void SetTextScale(float Scale) override;

 private:
  QPointer<TNorvanePresentationStyle> Engine_;
  QString TypeName_;
  QString StyleClass_;
  TApply Apply_;
  QJsonObject TypeEntry_;
  QJsonObject GlobalDefines_;
  float Scale_ = 1;
};

}  // namespace quillon
