/*
 * Puts a slider in the value column and rewrites the caption whenever the slider's value changes.
 */
#include "dialogs/framework/TNorvaneObjectDialogTrackBarElement.h"

#include <QLabel>
#include <QSlider>

#include <cmath>

namespace quillon {

TNorvaneObjectDialogTrackBarElement::TNorvaneObjectDialogTrackBarElement(QWidget* AOwner)
    : TNorvaneObjectDialogLabelElement(AOwner) {
  TrackBar = new QSlider(Qt::Horizontal, this);
  TrackBar->setObjectName(QStringLiteral("TrackBar"));
  TrackBar->setRange(0, 100);
  TrackBar->setValue(50);
  AddValueControl(TrackBar);
  // Connected after the initial setValue, so construction leaves the caption alone. Setting the
  // slider to the value it already has emits no signal, so that does not update the caption
  // either.
  connect(TrackBar, &QSlider::valueChanged, this, &TNorvaneObjectDialogTrackBarElement::OnChangeHandler);
}

QString TNorvaneObjectDialogTrackBarElement::CaptionFor(const QString& LabelText, double Value,
                                                        const QString& UnitString) {
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return LabelText + QString::number(static_cast<long long>(std::nearbyint(Value))) + UnitString;
}

void TNorvaneObjectDialogTrackBarElement::OnChangeHandler() {
  TextLabel->setText(CaptionFor(LabelText, TrackBar->value(), UnitString));
}

}  // namespace quillon
