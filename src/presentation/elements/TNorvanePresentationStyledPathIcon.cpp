/*
 * Draws a clickable icon from one or two child pictures laid over each other and fades them
 * between a resting opacity and 1 as the mouse enters and leaves. Hover events start Hover_, whose
 * values pass through ShowOpacity to the pictures, and Shown_ keeps the last one so that the next
 * fade can start there. The alt and dual modes do nothing until an alternative picture has been
 * added.
 */
#include "presentation/elements/TNorvanePresentationStyledPathIcon.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {
namespace {

constexpr int kPathIconSide = 24;
constexpr int kPathIconInset = 4;

TNorvanePathIcon* MakePicture(QWidget* Owner, const TNorvaneIconProcedure& Icon) {
  auto* Picture = new TNorvanePathIcon(Owner);
  Icon(Picture);
  Picture->SetStrokeColor(Qt::white);
  Picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The picture is a square of 24 - 2 * 4 = 16 pixels placed at (4, 4).
  Picture->setGeometry(kPathIconInset, kPathIconInset, kPathIconSide - 2 * kPathIconInset, kPathIconSide - 2 * kPathIconInset);
  return Picture;
}

}  // namespace

TNorvanePresentationStyledPathIcon::TNorvanePresentationStyledPathIcon(QWidget* Owner, const TNorvaneIconProcedure& Icon,
                                                                       TNorvanePresentationStyle* Engine)
    : QWidget(Owner), Engine_(Engine) {
  setFixedSize(kPathIconSide, kPathIconSide);
  setContentsMargins(kPathIconInset, kPathIconInset, kPathIconInset, kPathIconInset);
  Main_ = MakePicture(this, Icon);
  Hover_.setDuration(200);
  Hover_.setEasingCurve(QEasingCurve::InOutQuad);
  connect(&Hover_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { ShowOpacity(Value.toDouble()); });
  ShowOpacity(Resting_);
  // Subscribing comes last because applying a style dereferences Main_.
  if (Engine_) Engine_->AddStyleSubscriber(*this);
}

TNorvanePresentationStyledPathIcon::~TNorvanePresentationStyledPathIcon() {
  // Engine_ is a QPointer, so it reads as null here if the engine was destroyed first.
  if (Engine_) Engine_->RemoveStyleSubscriber(*this);
}

void TNorvanePresentationStyledPathIcon::SetAltPathIcon(const TNorvaneIconProcedure& Icon) {
  // Any earlier alternative is replaced; on the first call this deletes a null pointer, which does
  // nothing.
  delete Alt_;
  Alt_ = MakePicture(this, Icon);
  Alt_->hide();
  // Brings the new picture to the opacity currently shown, even in the middle of a fade.
  ShowOpacity(Shown_);
}

void TNorvanePresentationStyledPathIcon::SetAltMode(bool Alternative) {
  if (!Alt_) return;
  Alt_->setVisible(Alternative);
  Main_->setVisible(!Alternative);
}

// Tests the picture's own hidden flag rather than isVisible(), which would also be false while the
// window is not shown.
bool TNorvanePresentationStyledPathIcon::GetAltMode() const { return Alt_ && !Alt_->isHidden(); }

void TNorvanePresentationStyledPathIcon::SetDualMode(bool Dual) {
  if (!Alt_) return;
  if (Dual) {
    Alt_->show();
    Main_->show();
  } else {
    SetAltMode(GetAltMode());
  }
}

void TNorvanePresentationStyledPathIcon::EnableAnimation(bool Enabled) {
  Animated_ = Enabled;
  // Stopped first, or a running fade would overwrite the opacity set next.
  Hover_.stop();
  ShowOpacity(Enabled ? Resting_ : 1.0);
}

void TNorvanePresentationStyledPathIcon::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                                const QJsonObject& GlobalDefines) {
  Resting_ = ReadStyleNumber(QStringLiteral("Opacity"), TypeEntry, 0.5);
  const std::uint32_t Path = ReadStyleColor(QStringLiteral("PathColor"), TypeEntry, GlobalDefines, 0xFFFFFFFF);
  const std::uint32_t Fill = ReadStyleColor(QStringLiteral("FillColor"), TypeEntry, GlobalDefines, 0xFFFFFFFF);
  Main_->SetStrokeColor(QColor::fromRgba(Path));
  Main_->SetFillColor(QColor::fromRgba(Fill));
  if (Alt_) {
    // The main picture's colours just read are the fallback, so an entry without Alt colours tints
    // both pictures alike.
    Alt_->SetStrokeColor(QColor::fromRgba(ReadStyleColor(QStringLiteral("AltPathColor"), TypeEntry, GlobalDefines, Path)));
    Alt_->SetFillColor(QColor::fromRgba(ReadStyleColor(QStringLiteral("AltFillColor"), TypeEntry, GlobalDefines, Fill)));
  }
  // The style gives seconds: the default 0.2 becomes 200 ms.
  Hover_.setDuration(StyleWholeNumber(ReadStyleNumber(QStringLiteral("AniDuration"), TypeEntry, 0.2) * 1000));
  if (Animated_) ShowOpacity(Resting_);
}

void TNorvanePresentationStyledPathIcon::SetStyleClass(const QString& StyleClass) {
  StyleClass_ = StyleClass;
  if (Engine_) Engine_->ApplyStyle(*this);
}

void TNorvanePresentationStyledPathIcon::enterEvent(QEnterEvent*) {
  if (Animated_) AnimateTo(1.0);
}

void TNorvanePresentationStyledPathIcon::leaveEvent(QEvent*) {
  if (Animated_) AnimateTo(Resting_);
}

void TNorvanePresentationStyledPathIcon::mouseReleaseEvent(QMouseEvent* Event) {
  // Qt delivers the release to the widget that was pressed, so dragging off the icon before
  // letting go cancels the click.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) emit clicked();
}

void TNorvanePresentationStyledPathIcon::ShowOpacity(double Opacity) {
  Shown_ = Opacity;
  Main_->SetOpacity(Opacity);
  if (Alt_) Alt_->SetOpacity(Opacity);
}

void TNorvanePresentationStyledPathIcon::AnimateTo(double Opacity) {
  Hover_.stop();
  // Starting from the shown opacity avoids a jump when the mouse turns back: leaving at 0.8 fades
  // from 0.8, not from 1.
  Hover_.setStartValue(Shown_);
  Hover_.setEndValue(Opacity);
  Hover_.start();
}

}  // namespace quillon
