#pragma once

// The labels of a list row or of a heading strip laid out at the text scale: each keeps the place
// it was given at scale 1 and takes it times the scale, and its font grows with the scale too, so a
// row that grows by the scale keeps its columns in step with its headings. Main thread only.

#include <QPointer>
#include <QRect>

#include <utility>
#include <vector>

namespace quillon {

class TNorvanePresentationStyledBaseText;

// The rectangle of scale 1 at Scale (edges rounded to whole pixels).
QRect PresentationScaledRect(const QRect& Base, float Scale);

class TPresentationScaledLabels {
 public:
  // Label's present geometry is its place at scale 1; from now on its font follows the text scale.
  void Add(TNorvanePresentationStyledBaseText* Label);
  // Places and sizes every label for Scale (labels already gone are skipped).
  void Apply(float Scale) const;

 private:
  std::vector<std::pair<QPointer<TNorvanePresentationStyledBaseText>, QRect>> labels_;
};

}  // namespace quillon
