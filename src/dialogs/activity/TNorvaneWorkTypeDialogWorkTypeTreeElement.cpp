/*
 * Shows the chosen work type in a clickable box and lets the user change it through a floating
 * picker. The constructor builds a directory from the registry, the picker's tree from that
 * directory and the box text from the starting id. A click or key on the box runs
 * TypeClickHandler, which shows the picker; the picker's callback ends in WorkTypeSelected, which
 * stores the id and rewrites the text. Verify looks the stored id up in the same directory and
 * colours the box by the result.
 */
#include "dialogs/activity/TNorvaneWorkTypeDialogWorkTypeTreeElement.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <functional>

#include "core/config/TQuillon_StyleConfig.h"
#include "dialogs/activity/TQuillonWorkTypeDialogFrame.h"
#include "dialogs/activity/TQuillon_WorkTypeDialogFrame_Directory.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"

namespace quillon {

namespace {

constexpr int kBoxHeight = 22;
constexpr QRgb kWhite = 0xFFFFFFFFu;

// The box: a white rounded rectangle with a grey outline that opens the picker on a click, or on
// Space, Enter or Alt+Down while it has the focus (its outline then takes the highlight colour).
class TTypeBox final : public QWidget {
 public:
  TTypeBox(QWidget* parent, std::function<void()> onOpen) : QWidget(parent), onOpen_(std::move(onOpen)) {
    // Strong focus lets Tab as well as a click give the box the focus; without it the keys handled
    // below would not reach it.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Choose work type"));
  }
  void SetFill(QColor fill) {
    fill_ = fill;
    update();
  }
  QColor Fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    GlobalStyleConfig().CheckInit();
    const QColor outline =
        hasFocus() ? palette().color(QPalette::Highlight) : QColor::fromRgba(GlobalStyleConfig().ColorQZK_Grey);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill_);
    // A 1-pixel pen is centred on its path, so the half-pixel inset keeps the outline inside the
    // widget: at height 22 the path runs from 0.5 to 21.5 and the stroke covers 0 to 22.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The widget that got the press also gets the release, wherever the pointer is by then, so
    // dragging off the box before letting go opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onOpen_();
  }
  void keyPressEvent(QKeyEvent* event) override {
    const bool altDown = event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier);
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        altDown) {
      onOpen_();
      return;
    }
    // The base class ignores keys it has no use for, which lets them travel on to the dialog.
    QWidget::keyPressEvent(event);
  }
  void focusInEvent(QFocusEvent* event) override {
    QWidget::focusInEvent(event);
    update();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QWidget::focusOutEvent(event);
    update();
  }

 private:
  std::function<void()> onOpen_;
  QColor fill_ = QColor::fromRgba(kWhite);
};

}  // namespace

TNorvaneWorkTypeDialogWorkTypeTreeElement::TNorvaneWorkTypeDialogWorkTypeTreeElement(QWidget* AOwner,
                                                                                     INorvaneModelStore& DataRegistry,
                                                                                     int32_t SelectedId, bool)
    : TNorvaneObjectDialogLabelElement(AOwner), DR(&DataRegistry), SelectedWorkTypeId(SelectedId) {
  setObjectName(QStringLiteral("WorkTypeTreeElement"));
  TextLabel->setText(QStringLiteral("Work Type"));

  auto* box = new TTypeBox(this, [this] { TypeClickHandler(); });
  box->setObjectName(QStringLiteral("BGRect"));
  box->setFixedHeight(kBoxHeight);
  BGRect = box;
  auto* boxLayout = new QHBoxLayout(BGRect);
  boxLayout->setContentsMargins(4, 0, 2, 0);
  TypeLabel = new QLabel(QStringLiteral("(none)"), BGRect);
  TypeLabel->setObjectName(QStringLiteral("TypeLabel"));
  TypeLabel->setWordWrap(false);
  TypeLabel->setTextFormat(Qt::PlainText);
  boxLayout->addWidget(TypeLabel);
  AddValueControl(BGRect);
  QMargins margins = ElementLayout()->contentsMargins();
  margins.setTop(margins.top() + 2);
  margins.setBottom(2);
  ElementLayout()->setContentsMargins(margins);

  WorkTypeDirectory = std::make_unique<TQuillon_WorkTypeDialogFrame_Directory>(DataRegistry);
  // The picker floats over the dialog; without one, over the owner (or the element itself).
  QWidget* host = AOwner != nullptr ? AOwner : this;
  WorkTypeDialogFrame = new TQuillonWorkTypeDialogFrame(host);
  WorkTypeDialogFrame->setFixedWidth(NorvaneObjectDialogStyle().DialogEditWidth);
  WorkTypeDialogFrame->BuildTree(*WorkTypeDirectory);
  // This replaces the "(none)" placeholder in every case; an id that the directory does not hold
  // leaves the box empty.
  TypeLabel->setText(WorkTypeDirectory->GetString(SelectedWorkTypeId));
}

// The picker's destructor walks the directory's entries, so the directory must still exist at this
// point. If the host has already destroyed the picker, the QPointer is null and the delete does
// nothing.
TNorvaneWorkTypeDialogWorkTypeTreeElement::~TNorvaneWorkTypeDialogWorkTypeTreeElement() {
  // The picker is the element's: it goes before the directory its tree was built from.
  delete WorkTypeDialogFrame.data();
}

bool TNorvaneWorkTypeDialogWorkTypeTreeElement::IsValidChoice() const {
  if (WorkTypeDirectory->Find(SelectedWorkTypeId) == nullptr) return false;
  // A ForbiddenID of 0 forbids nothing. With ForbiddenID 7, type 7 and a type whose parent is 7
  // are refused.
  return ForbiddenID == 0 || !WorkTypeDirectory->IsSelfOrDescendant(SelectedWorkTypeId, ForbiddenID);
}

bool TNorvaneWorkTypeDialogWorkTypeTreeElement::Verify(bool IndicateErrorFlag) {
  const bool valid = IsValidChoice();
  // Also called for a valid choice or a false flag, so that an earlier error colour goes back to
  // white.
  IndicateError(IndicateErrorFlag && !valid);
  return valid;
}

void TNorvaneWorkTypeDialogWorkTypeTreeElement::Apply() {}

void TNorvaneWorkTypeDialogWorkTypeTreeElement::Restore() {
  TypeLabel->setText(WorkTypeDirectory->GetString(SelectedWorkTypeId));
}

void TNorvaneWorkTypeDialogWorkTypeTreeElement::DoFocus() { BGRect->setFocus(Qt::OtherFocusReason); }

void TNorvaneWorkTypeDialogWorkTypeTreeElement::IndicateError(bool Error) {
  GlobalStyleConfig().CheckInit();
  // The cast relies on BGRect being the TTypeBox that the constructor put there.
  static_cast<TTypeBox*>(BGRect)->SetFill(
      QColor::fromRgba(Error ? GlobalStyleConfig().ColorPrioListWeekBGSunday : kWhite));
}

QColor TNorvaneWorkTypeDialogWorkTypeTreeElement::BoxColor() const { return static_cast<TTypeBox*>(BGRect)->Fill(); }

void TNorvaneWorkTypeDialogWorkTypeTreeElement::TypeClickHandler() {
  if (!WorkTypeDialogFrame) return;
  // With 0 as the preselected id, the picker's check against the original choice stops no selected
  // type. MarkWorkType has to follow ShowDialog, which clears the tree's selection.
  WorkTypeDialogFrame->ShowDialog(BGRect, 0, [this](QWidget* Sender, int32_t WorkTypeId) {
    WorkTypeSelected(Sender, WorkTypeId);
  });
  // Nothing is preselected, so any type can be reported, but the current one is shown selected.
  WorkTypeDialogFrame->MarkWorkType(SelectedWorkTypeId);
}

void TNorvaneWorkTypeDialogWorkTypeTreeElement::WorkTypeSelected(QWidget*, int32_t WorkTypeId) {
  // May run several times for one opening, because OK leaves the picker open.
  SelectedWorkTypeId = WorkTypeId;
  TypeLabel->setText(WorkTypeDirectory->GetString(SelectedWorkTypeId));
}

}  // namespace quillon
