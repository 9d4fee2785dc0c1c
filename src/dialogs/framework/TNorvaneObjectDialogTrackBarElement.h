#pragma once

// A caption that shows a slider's value: LabelText, the value rounded to the nearest integer
// (halves to even) and UnitString. The slider runs 0..100 and starts at 50 without a caption
// update; derived elements set LabelText and UnitString and move the value in Restore.

#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"

class QSlider;

namespace quillon {

class TNorvaneObjectDialogTrackBarElement : public TNorvaneObjectDialogLabelElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogTrackBarElement(QWidget* AOwner);

  void OnChangeHandler();
  // The caption for a value.
  static QString CaptionFor(const QString& LabelText, double Value, const QString& UnitString);

  QSlider* TrackBar = nullptr;
  QString LabelText;
  QString UnitString;
};

}  // namespace quillon
