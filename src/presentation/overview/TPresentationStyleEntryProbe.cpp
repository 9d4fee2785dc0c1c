/*
 * Keeps the last style entry, defines and text scale together, so a change to one of them calls
 * the restyling function with all three. The engine drives the calls once subscribed; without one,
 * the constructor runs the function itself with empty entries and scale 1.
 */
#include "presentation/overview/TPresentationStyleEntryProbe.h"

#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {

TPresentationStyleEntryProbe::TPresentationStyleEntryProbe(QObject* Control, TNorvanePresentationStyle* Engine,
                                                           QString TypeName, QString StyleClass, TApply Apply)
    : QObject(Control),
      Engine_(Engine),
      TypeName_(std::move(TypeName)),
      StyleClass_(std::move(StyleClass)),
      Apply_(std::move(Apply)) {
  if (Engine_) {
    Engine_->AddStyleSubscriber(*this);
  } else if (Apply_) {
    Apply_(TypeEntry_, GlobalDefines_, Scale_);
  }
}

TPresentationStyleEntryProbe::~TPresentationStyleEntryProbe() {
  // An engine destroyed before the control leaves this guarded pointer null, so there is nothing
  // to unsubscribe from.
  if (Engine_) Engine_->RemoveStyleSubscriber(*this);
}

void TPresentationStyleEntryProbe::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                          const QJsonObject& GlobalDefines) {
  TypeEntry_ = TypeEntry;
  GlobalDefines_ = GlobalDefines;
  if (Apply_) Apply_(TypeEntry_, GlobalDefines_, Scale_);
}

void TPresentationStyleEntryProbe::SetStyleClass(const QString& StyleClass) {
  StyleClass_ = StyleClass;
  if (Engine_) Engine_->ApplyStyle(*this);
}

void TPresentationStyleEntryProbe::SetTextScale(float Scale) {
  Scale_ = Scale;
  if (Apply_) Apply_(TypeEntry_, GlobalDefines_, Scale_);
}

}  // namespace quillon
