/*
 * Shows one dependency as text and as a picture, and edits the hour offsets of its two ends. The
 * description and offset elements work on the dependency's row, reached through its node, while
 * the picture follows two sentence builders through OnChangeCallback. An offset goes to the row
 * when its field is left, and OnChange then tells which end it was. Caption and lower bound depend
 * on the type of the end, so UpdateKind, which Restore calls, has to run again after that type
 * changes and before the next Verify.
 */
#include "dialogs/plan/TNorvaneDependencyDialogElements.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

#include "core/FormatSettings.h"
#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"
#include "dialogs/plan/NorvaneDependencyDialog.h"
#include "dialogs/plan/NorvaneDependencyDialogSupport.h"
#include "dialogs/plan/TNorvaneDependencyDialogCreateActDependencyElement.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

namespace {

constexpr int kDescriptionMemoHeight = 64;
constexpr double kMaxOffsetHours = 1000;
// What the flow element adds around its rows: margins, the trailing gap and the one-pixel frame.
constexpr int kFlowChrome = 4 + 4 + 4 + 2;
constexpr int kFlowGap = 4;

}  // namespace

// --- Explanation ---

TNorvaneDependencyDialogDescriptionElement::TNorvaneDependencyDialogDescriptionElement(
    QWidget* AOwner, std::shared_ptr<INorvanePTDependencyNode> DependencyNode)
    : TNorvaneObjectDialogMemoElement(AOwner, kDescriptionMemoHeight), node_(std::move(DependencyNode)),
      item_(node_ ? node_->GetDependecyItem() : nullptr) {
  // item_ is fetched through node_, because the constructor's parameter is empty after the move;
  // node_ therefore has to be initialised before item_.
  setObjectName(QStringLiteral("DependencyDescription"));
  TextLabel->setText(QStringLiteral("Dependency"));
  Memo->setReadOnly(true);
  Restore();
}

void TNorvaneDependencyDialogDescriptionElement::Restore() {
  // Without a node or row the memo keeps its text. Otherwise the explanation is rebuilt from the
  // row's present values, so calling this again after an edit brings it up to date.
  if (!node_ || !item_) return;
  QString targetName;
  QString sourceName;
  NorvaneDependencyDialog_GetEndNames(*node_, targetName, sourceName);
  Memo->setPlainText(NorvaneDependencyDialog_ExplainDependency(targetName, item_->GetTargetType(), sourceName,
                                                               item_->GetSourceType(), item_->GetTargetOffset(),
                                                               item_->GetSourceOffset()));
}

// --- Illustration ---

TNorvaneDependencyDialog_IllustrationElement::TNorvaneDependencyDialog_IllustrationElement(
    QWidget* AOwner, const QString& FirstCaption_, const QString& SecondCaption_)
    : TNorvaneObjectDialogFlowElement(AOwner) {
  setObjectName(QStringLiteral("DependencyIllustration"));
  const int captionWidth = NorvaneObjectDialogStyle().FullWidth() - 10;
  auto makeCaption = [&](const QString& text, const char* name) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    // ShowImage asks the captions for their height at this width, which a QLabel can only answer
    // with word wrap on.
    label->setFixedWidth(captionWidth);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
  };
  FirstCaption = makeCaption(FirstCaption_, "FirstCaption");
  Image = new QLabel(this);
  Image->setObjectName(QStringLiteral("Image"));
  Image->setAccessibleName(QStringLiteral("Dependency picture"));
  SecondCaption = makeCaption(SecondCaption_, "SecondCaption");
  AddControl(FirstCaption);
  AddLineBreak();
  AddControl(Image);
  AddLineBreak();
  AddControl(SecondCaption);
  // Comes after the captions and the image label exist, since ShowImage uses all three. The name
  // is the one two builders give with their first options and no hours.
  ShowImage(QStringLiteral("Dependency_ES_png"));
}

void TNorvaneDependencyDialog_IllustrationElement::ShowImage(const QString& Name) {
  const QString resource = NorvaneDependencyDialog_PictureResource(Name);
  // An unknown name or a picture that does not load leaves the previous picture, its name and the
  // frame's height in place.
  if (resource.isEmpty()) return;
  const QPixmap picture(resource);
  if (picture.isNull()) return;
  imageName_ = Name;
  Image->setPixmap(picture);
  // Uses logical pixels: a 400 by 200 pixmap with a device pixel ratio of 2 takes 200 by 100 on
  // the dialog.
  Image->setFixedSize(picture.deviceIndependentSize().toSize());
  // The frame takes the captions and the picture with the flow's margins and gaps.
  const int captions = FirstCaption->heightForWidth(FirstCaption->width()) +
                       SecondCaption->heightForWidth(SecondCaption->width());
  // Three rows have two gaps between them: captions of 40 in total and a picture of 100 give 40 +
  // 100 + 14 + 8 = 162.
  ErrorFrame->setFixedHeight(captions + Image->height() + kFlowChrome + 2 * kFlowGap);
}

void TNorvaneDependencyDialog_IllustrationElement::OnChangeCallback() {
  // The builders are set from outside one after the other, so a change reported before both are
  // there is ignored.
  if (TargetBuilder == nullptr || SourceBuilder == nullptr) return;
  ShowImage(NorvaneDependencyDialog_BuilderPictureName(*TargetBuilder, *SourceBuilder));
}

// --- Offsets ---

TNorvaneDependencyDialogOffsetElement::TNorvaneDependencyDialogOffsetElement(
    QWidget* AOwner, std::shared_ptr<INorvanePTDependencyNode> DependencyNode, bool IsTarget)
    : TNorvaneObjectDialogNumberEditElement(AOwner), node_(std::move(DependencyNode)),
      item_(node_ ? node_->GetDependecyItem() : nullptr), isTarget_(IsTarget) {
  IntegerOnly = false;
  UseLimits = true;
  MaxValue = kMaxOffsetHours;
  TextLabel->setWordWrap(true);
  UpdateKind();
  // editingFinished comes on Return or when the focus leaves, not on each keystroke, so a
  // half-typed number is not stored.
  connect(Edit, &QLineEdit::editingFinished, this, &TNorvaneDependencyDialogOffsetElement::OnEditingFinished);
}

double TNorvaneDependencyDialogOffsetElement::Offset() const {
  // Without a row the offset reads as 0, and SetOffset drops what it is given.
  if (!item_) return 0;
  return isTarget_ ? item_->GetTargetOffset() : item_->GetSourceOffset();
}

void TNorvaneDependencyDialogOffsetElement::SetOffset(double Value) {
  if (!item_) return;
  if (isTarget_) {
    item_->SetTargetOffset(Value);
  } else {
    item_->SetSourceOffset(Value);
  }
}

void TNorvaneDependencyDialogOffsetElement::UpdateKind() {
  if (!item_) return;
  const TNorvaneDependencyType type = isTarget_ ? item_->GetTargetType() : item_->GetSourceType();
  // Stays when the end has neither the start nor the complete type.
  QString caption = QStringLiteral("UNUSED SETTING");
  // Reset first, because an earlier type may have left the bound at 1.
  MinValue = 0;
  if (isTarget_ && type == DEPENDENCY_ACT_START) {
    caption = QStringLiteral("Hours of independent work after start:");
  } else if (isTarget_ && type == DEPENDENCY_ACT_COMPLETE) {
    caption = QStringLiteral("Hours of dependent work before complete:");
    // This kind needs at least one hour, as does a source end of the start type; the two other
    // kinds accept 0.
    MinValue = 1;
  } else if (!isTarget_ && type == DEPENDENCY_ACT_COMPLETE) {
    caption = QStringLiteral("Independendent hours of work:");
  } else if (!isTarget_ && type == DEPENDENCY_ACT_START) {
    caption = QStringLiteral("Hours of work needed:");
    MinValue = 1;
  }
  TextLabel->setText(caption);
}

void TNorvaneDependencyDialogOffsetElement::Restore() {
  UpdateKind();
  Edit->setText(QString::fromStdString(FormatFloat(Offset(), 0, DigitGrouping::Thousands, *GetFormatSettings())));
}

bool TNorvaneDependencyDialogOffsetElement::Verify(bool IndicateError) {
  double value = 0;
  // Both bounds are included: for a target of the complete type 1 and 1000 pass, 0 and 1001 fail.
  const bool valid = NorvaneDependencyDialog_ReadHours(Edit->text(), value) && MinValue <= value && value <= MaxValue;
  // FloatValue changes only with a valid text, so after a failed check it still holds the last
  // good number.
  if (valid) FloatValue = value;
  ErrorFrame->SetErrorShown(IndicateError && !valid);
  return valid;
}

void TNorvaneDependencyDialogOffsetElement::Apply() {
  // An invalid value stores 0, as the field's bounds allow for every start-side offset.
  const double value = Verify(true) ? FloatValue : 0;
  // Compared before the write, because Offset() reads the row and would equal the value
  // afterwards.
  if (value != Offset()) SetMayRequireRecalc();
  SetOffset(value);
}

void TNorvaneDependencyDialogOffsetElement::OnEditingFinished() {
  // A field left by closing the dialog (Escape, Cancel) writes nothing: the dialog is hidden first.
  if (!isVisible() || !Edit->isEnabled() || Edit->isReadOnly()) return;
  Apply();
  // Runs after Apply, so the listener finds the new offset in the row. It is also called when the
  // value stayed the same.
  if (OnChange) OnChange(isTarget_);
}

TNorvaneDependencyDialogTargetOffsetElement::TNorvaneDependencyDialogTargetOffsetElement(
    QWidget* AOwner, std::shared_ptr<INorvanePTDependencyNode> DependencyNode)
    : TNorvaneDependencyDialogOffsetElement(AOwner, std::move(DependencyNode), true) {
  // The target and source classes differ only in the end they pass to the base class and in this
  // name.
  setObjectName(QStringLiteral("TargetOffset"));
}

TNorvaneDependencyDialogSourceOffsetElement::TNorvaneDependencyDialogSourceOffsetElement(
    QWidget* AOwner, std::shared_ptr<INorvanePTDependencyNode> DependencyNode)
    : TNorvaneDependencyDialogOffsetElement(AOwner, std::move(DependencyNode), false) {
  setObjectName(QStringLiteral("SourceOffset"));
}

}  // namespace quillon
