#pragma once

// What every styled control of the presentation window offers the style engine: its style class and
// type name pick its entry of the style document, ApplyPresentationStyle hands it that entry, and
// SetTextScale the engine's text scale. Main thread only.

#include <QJsonObject>
#include <QString>

namespace quillon {

class INorvanePresentationStyle {
 public:
  virtual ~INorvanePresentationStyle() = default;

  // TypeEntry: the control's type entry of its style class, or the document's root object when the
  // document has none for it. GlobalDefines: the document's colour names (empty when it has none).
  virtual void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) = 0;
  virtual QString GetTypeName() const = 0;
  virtual QString GetStyleClass() const = 0;
  virtual void SetStyleClass(const QString& StyleClass) = 0;
  virtual void SetTextScale(float Scale) = 0;
};

}  // namespace quillon
