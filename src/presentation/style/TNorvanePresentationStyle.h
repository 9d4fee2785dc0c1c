#pragma once

// The style engine of one presentation window: holds the current style document and the styled
// controls subscribed to it, hands each control its type entry, and holds the one text scale all
// controls follow. Owned by the window's controller; main thread only.
//
// Subscribers are not owned: a control subscribes in its constructor and unsubscribes in its
// destructor, and holds the engine through a QPointer so either may end first. A subscriber that is
// a QObject also leaves the list when it is destroyed, so one registered by its owner needs no
// unsubscribing.

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

#include "presentation/style/INorvanePresentationStyle.h"

namespace quillon {

enum class TNorvaneTextScaleAction { IncAStep, ResetScale, DecAStep };

class TNorvanePresentationStyle final : public QObject {
  Q_OBJECT

 public:
  static constexpr float kMinTextScale = 0.54f;
  static constexpr float kMaxTextScale = 3.93f;

  explicit TNorvanePresentationStyle(QObject* Owner = nullptr);

  // Reads the embedded resource (for example "DefaultStyle_json") and parses it. Throws
  // TNorvanePresentationResourceNotFound for an unknown name.
  void ReadPresentationStyleFromResource(const QString& ResourceName);
  // Makes the text the current document and applies it to every subscriber in subscription order.
  // Text that is not a JSON object leaves no document; then nothing is applied until a valid one comes.
  void ParsePresentationStyle(const QByteArray& Text);
  // Hands the subscriber its type entry (or the root object when its class or type has none). Calls
  // nothing when there is no document or the document has no "Styles" array.
  void ApplyStyle(INorvanePresentationStyle& Subscriber) const;

  // Appends the subscriber, then applies the current document and text scale to it.
  void AddStyleSubscriber(INorvanePresentationStyle& Subscriber);
  void RemoveStyleSubscriber(INorvanePresentationStyle& Subscriber);
  void ApplyTextScale(INorvanePresentationStyle& Subscriber) const;

  // Stores the scale clamped to kMinTextScale … kMaxTextScale and passes it to every subscriber.
  void SetTextScale(float Value);
  // A step is a factor of 1 / 0.9 up or 0.9 down, through SetTextScale.
  void IncDecTextScale(TNorvaneTextScaleAction Action);
  float TextScale() const { return TextScale_; }

  bool HasDocument() const { return Document_.has_value(); }

 private:
  std::optional<QJsonObject> Document_ = QJsonObject();
  std::vector<INorvanePresentationStyle*> Subscribers_;
  float TextScale_ = 1.0f;
};

}  // namespace quillon
