/*
 * Keeps one parsed style document and pushes it, with the text scale, to the subscribed controls.
 * Parsing replaces the document and then walks the subscribers; ApplyStyle finds each one's entry
 * by style class and type name. A control that subscribes later gets the current document and
 * scale at once, so the order of loading and subscribing does not matter.
 */
#include "presentation/style/TNorvanePresentationStyle.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

#include "presentation/style/NorvanePresentationStyleReaders.h"

namespace quillon {

TNorvanePresentationStyle::TNorvanePresentationStyle(QObject* Owner) : QObject(Owner) {}

void TNorvanePresentationStyle::ReadPresentationStyleFromResource(const QString& ResourceName) {
  // An unknown name throws before parsing starts, so the previous document stays in force.
  ParsePresentationStyle(ReadPresentationResource(ResourceName));
}

void TNorvanePresentationStyle::ParsePresentationStyle(const QByteArray& Text) {
  QJsonParseError Error{};
  const QJsonDocument Parsed = QJsonDocument::fromJson(Text, &Error);
  if (Error.error != QJsonParseError::NoError || !Parsed.isObject()) {
    // Controls are not called here and keep the look they last received.
    Document_.reset();
    return;
  }
  Document_ = Parsed.object();
  // A control may unsubscribe others while it restyles; walk a copy.
  const std::vector<INorvanePresentationStyle*> Current = Subscribers_;
  // Each pointer is looked up in the live list before it is used, since an earlier control's
  // restyling may have removed it.
  for (INorvanePresentationStyle* Subscriber : Current) {
    if (std::find(Subscribers_.begin(), Subscribers_.end(), Subscriber) != Subscribers_.end()) ApplyStyle(*Subscriber);
  }
}

void TNorvanePresentationStyle::ApplyStyle(INorvanePresentationStyle& Subscriber) const {
  if (!Document_) return;
  const QJsonValue DefinesValue = Document_->value(QStringLiteral("GlobalDefines"));
  const QJsonObject GlobalDefines = DefinesValue.isObject() ? DefinesValue.toObject() : QJsonObject();
  const QJsonValue Styles = Document_->value(QStringLiteral("Styles"));
  if (!Styles.isArray()) return;

  const QString StyleClass = Subscriber.GetStyleClass();
  const QString TypeName = Subscriber.GetTypeName();
  for (const QJsonValue& ClassValue : Styles.toArray()) {
    const QJsonObject ClassEntry = ClassValue.toObject();
    const QJsonValue Types = ClassEntry.value(QStringLiteral("StyleTypes"));
    // A matching class without a "StyleTypes" array is passed over, and the search goes on to
    // later entries.
    if (ClassEntry.value(QStringLiteral("StyleClass")).toString() != StyleClass || !Types.isArray()) continue;
    for (const QJsonValue& TypeValue : Types.toArray()) {
      if (TypeValue.isObject() && TypeValue.toObject().value(QStringLiteral("TypeName")).toString() == TypeName) {
        Subscriber.ApplyPresentationStyle(TypeValue.toObject(), GlobalDefines);
        return;
      }
    }
    // The first usable entry of the class decides; a later one with the same class name is not
    // searched for the type.
    break;
  }
  Subscriber.ApplyPresentationStyle(*Document_, GlobalDefines);
}

void TNorvanePresentationStyle::AddStyleSubscriber(INorvanePresentationStyle& Subscriber) {
  Subscribers_.push_back(&Subscriber);
  // A control that ends without unsubscribing (one the window registered, not itself) leaves the
  // list when it is destroyed; the engine never calls it again.
  if (auto* Object = dynamic_cast<QObject*>(&Subscriber)) {
    // Taken now because only the QObject part is left when destroyed is emitted. The lambda
    // compares this pointer and never follows it.
    INorvanePresentationStyle* Gone = &Subscriber;
    connect(Object, &QObject::destroyed, this, [this, Gone] { std::erase(Subscribers_, Gone); });
  }
  ApplyStyle(Subscriber);
  ApplyTextScale(Subscriber);
}

void TNorvanePresentationStyle::RemoveStyleSubscriber(INorvanePresentationStyle& Subscriber) {
  // Removes every occurrence, and does nothing for a control that is not listed.
  std::erase(Subscribers_, &Subscriber);
}

void TNorvanePresentationStyle::ApplyTextScale(INorvanePresentationStyle& Subscriber) const {
  Subscriber.SetTextScale(TextScale_);
}

void TNorvanePresentationStyle::SetTextScale(float Value) {
  TextScale_ = std::clamp(Value, kMinTextScale, kMaxTextScale);
  const std::vector<INorvanePresentationStyle*> Current = Subscribers_;
  for (INorvanePresentationStyle* Subscriber : Current) Subscriber->SetTextScale(TextScale_);
}

void TNorvanePresentationStyle::IncDecTextScale(TNorvaneTextScaleAction Action) {
  switch (Action) {
    // Up and down steps cancel out except at the limits: from 1.0 the sixth step down would give
    // about 0.531 and is held at 0.54, from where a step up gives 0.6 rather than 0.59.
    case TNorvaneTextScaleAction::IncAStep: SetTextScale(TextScale_ / 0.9f); break;
    case TNorvaneTextScaleAction::ResetScale: SetTextScale(1.0f); break;
    case TNorvaneTextScaleAction::DecAStep: SetTextScale(TextScale_ * 0.9f); break;
  }
}

}  // namespace quillon
