/*
 * Scales labels from the geometry recorded once at scale 1, so repeated scale changes never pile
 * up rounding errors.
 */
#include "presentation/pages/common/PresentationScaledLabels.h"

#include <cmath>

#include "presentation/elements/TNorvanePresentationStyledBaseText.h"

namespace quillon {

QRect PresentationScaledRect(const QRect& Base, float Scale) {
  const auto At = [Scale](int Value) { return static_cast<int>(std::lround(Value * static_cast<double>(Scale))); };
  // The size is the difference of the rounded edges, so neighbouring rectangles still meet: left 3
  // and width 5 at scale 1.5 give edges 5 and 12, hence width 7.
  const int Left = At(Base.left());
  const int Top = At(Base.top());
  return QRect(Left, Top, At(Base.left() + Base.width()) - Left, At(Base.top() + Base.height()) - Top);
}

void TPresentationScaledLabels::Add(TNorvanePresentationStyledBaseText* Label) {
  if (!Label) return;
  Label->SetDoScale(true);
  labels_.emplace_back(Label, Label->geometry());
}

void TPresentationScaledLabels::Apply(float Scale) const {
  for (const auto& [Label, Base] : labels_) {
    if (!Label) continue;
    Label->SetTextScale(Scale);
    Label->setGeometry(PresentationScaledRect(Base, Scale));
  }
}

}  // namespace quillon
