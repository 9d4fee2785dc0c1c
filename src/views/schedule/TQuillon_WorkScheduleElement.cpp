/*
 * Shows one schedule rule as an editable row and writes each accepted edit straight back into the
 * shared rule item. Data runs in a circle: UpdateVisual fills the controls from the rule, a
 * control's signal leads to OnApplyEdit, that writes the rule and calls UpdateVisual again, so the
 * row ends up showing what the rule really holds. The flag filling_ breaks the loop, because
 * filling a control fires the same signals as a user's edit. The height in rowHeight_ drives the
 * layout: each animation step goes through SetRowHeight to PlaceControls. Saving, deleting and
 * refreshing are passed on through callbacks.
 */
#include "views/schedule/TQuillon_WorkScheduleElement.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "scheduling/NorvaneWorkSchedule.h"
#include "views/schedule/WorkScheduleDates.h"
#include "views/schedule/WorkScheduleRuleLogic.h"
#include "widgets/DisplayDate.h"
#include "widgets/FontSize.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/TNorvaneIconStore.h"

namespace quillon {

namespace {

// Pixel layout of the row. The symbol ends at 4 + 28 = 32, so a first control at 37 leaves the
// same gap of 5 that separates the other controls.
constexpr int kRowFirstLineTop = 5;
// Each use subtracts 2, so the labels start at 5, level with the edits beside them.
constexpr int kRowLabelTop = 7;
constexpr int kRowLineHeight = 22;
constexpr int kRowFirstX = 37;
constexpr int kRowGap = 5;
constexpr int kRowNameWidth = 160;
constexpr int kRowDateWidth = 110;
constexpr int kRowToWidth = 30;
// The value edit is made 10 wider than this, so it takes 50 pixels; PlaceControls uses the same
// sum when it tests for room.
constexpr int kRowEffectWidth = 40;
constexpr int kRowUnitWidth = 20;
// The comment starts at 37 + 160 + 5 = 202 and ends at 517, which stays clear of the button even
// in the narrowest row: 580 - 34 = 546.
constexpr int kRowCommentWidth = 315;
constexpr uint32_t kRowExpandedFill = 0xFFE9D8EE;

Qt::Alignment LabelAlignment(TWorkScheduleEffectAlign Align)
{
    switch (Align) {
    case TWorkScheduleEffectAlign::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case TWorkScheduleEffectAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignCenter;
    }
}

// Tells which of the two type lists the combo's positions refer to. Person id 0 marks a general
// rule; the same type can only be looked up correctly with the list that matches the rule.
TNorvaneWorkScheduleRuleList ListOf(const INorvaneScheduleRuleItem& Rule)
{
    return Rule.GetPersonId() != 0 ? TNorvaneWorkScheduleRuleList::Modifier : TNorvaneWorkScheduleRuleList::Base;
}

}  // namespace

TQuillon_WorkScheduleElement::TQuillon_WorkScheduleElement(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("WorkScheduleElement"));
    setFixedWidth(kWorkScheduleRowWidth);
    setFixedHeight(rowHeight_);
    iSymbol_ = new TNorvanePathIcon(this);
    iSymbol_->setObjectName(QStringLiteral("iSymbol"));
    iSymbol_->setGeometry(4, 2, 28, 28);
    iSymbol_->setCursor(Qt::PointingHandCursor);
    connect(iSymbol_, &TNorvanePathIcon::clicked, this, [this] { OnSelect(); });
    iDelete_ = new TNorvanePathIcon(this);
    iDelete_->setObjectName(QStringLiteral("iDelete"));
    iDelete_->setCursor(Qt::PointingHandCursor);
    iDelete_->hide();
    // One button serves two actions, and the role is read at the moment of the click.
    // UpdateButtonVisual must therefore run after each change that affects the role, or the
    // picture and the action would still be the former ones.
    connect(iDelete_, &TNorvanePathIcon::clicked, this, [this] {
        if (buttonRole_ == ButtonRole::Save && OnSaveClick)
            OnSaveClick(this);
        else if (buttonRole_ == ButtonRole::Delete && OnDeleteClick)
            OnDeleteClick(this);
    });

    eEntryName_ = new QLineEdit(this);
    eEntryName_->setObjectName(QStringLiteral("eEntryName"));
    eEntryName_->setAccessibleName(QStringLiteral("Entry Label"));
    deDateConditionA_ = new QDateEdit(this);
    deDateConditionA_->setObjectName(QStringLiteral("deDateConditionA"));
    deDateConditionB_ = new QDateEdit(this);
    deDateConditionB_->setObjectName(QStringLiteral("deDateConditionB"));
    for (QDateEdit* edit : {deDateConditionA_, deDateConditionB_}) {
        UseCalendarPopup(*edit);
        UseDisplayDateFormat(*edit);
        // A typed date is taken when the typing ends (Return, Tab, a click elsewhere), not at
        // every digit: a half-typed day would move the other date and be written back over the
        // typing.
        edit->setKeyboardTracking(false);
    }
    lConditionTo_ = new QLabel(QStringLiteral("to"), this);
    lConditionTo_->setAlignment(Qt::AlignCenter);
    cbConditionDoW_ = new QComboBox(this);
    cbConditionDoW_->setObjectName(QStringLiteral("cbConditionDoW"));
    for (const std::string& day : GetFormatSettings()->longDayNames)
        cbConditionDoW_->addItem(QString::fromStdString(day));
    cbConditionDoW_->setCurrentIndex(6);
    eEntryEffect_ = new QLineEdit(this);
    eEntryEffect_->setObjectName(QStringLiteral("eEntryEffect"));
    eEntryEffect_->setAlignment(Qt::AlignRight);
    lEffectUnit_ = new QLabel(this);
    lEffectUnit_->setObjectName(QStringLiteral("lEffectUnit"));
    lEffect_ = new QLabel(this);
    lEffect_->setObjectName(QStringLiteral("lEffect"));
    // The text is shown literally, so a character such as "<" is not taken as markup.
    lEffect_->setTextFormat(Qt::PlainText);
    cbEntryType_ = new QComboBox(this);
    cbEntryType_->setObjectName(QStringLiteral("cbEntryType"));
    cbEntryType_->setEnabled(false);
    eComment_ = new QLineEdit(this);
    eComment_->setObjectName(QStringLiteral("eComment"));
    eComment_->setEnabled(false);
    lComment_ = new QLabel(QStringLiteral("Comment"), this);
    lName_ = new QLabel(QStringLiteral("Entry Label"), this);
    for (QLabel* label : {lComment_, lName_}) {
        // At least 6 points (8 pixels).
        label->setFont(ResizedFont(label->font(), 0.85, 0, 6));
    }
    // Tab order is built from pairs, each continuing where the last one ended. The weekday follows
    // date A because PlaceControls puts both in the same slot; Tab skips the controls that the
    // rule's type hides.
    setTabOrder(eEntryName_, deDateConditionA_);
    setTabOrder(deDateConditionA_, cbConditionDoW_);
    setTabOrder(cbConditionDoW_, deDateConditionB_);
    setTabOrder(deDateConditionB_, eEntryEffect_);
    setTabOrder(eEntryEffect_, cbEntryType_);
    setTabOrder(cbEntryType_, eComment_);

    heightAnimation_ = new QVariantAnimation(this);
    heightAnimation_->setObjectName(QStringLiteral("HeigthAnimation"));
    heightAnimation_->setDuration(200);
    // The start and end values are ints, so the animation interpolates whole pixel heights and
    // toInt loses nothing.
    connect(heightAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& Value) { SetRowHeight(Value.toInt()); });
    connect(heightAnimation_, &QVariantAnimation::finished, this, [this] { OnEndSizeAni(); });
    // Connected after the controls have their initial contents, so that setup such as choosing the
    // weekday above does not reach the edit handlers. Without a rule, the UpdateVisual that
    // follows just hides the children.
    ConnectEdits();
    UpdateVisual();
}

// The animation is a child object and is destroyed by the base class, after this class's own
// members are gone. Cutting its connections first keeps a late step or end signal from calling
// back into a half-destroyed row.
TQuillon_WorkScheduleElement::~TQuillon_WorkScheduleElement()
{
    heightAnimation_->disconnect(this);
    heightAnimation_->stop();
}

// Name and comment use textEdited, which reports typing but not setText, so they are written at
// each keystroke. The value waits for editingFinished, so a half-typed number is not parsed.
// dateChanged and currentIndexChanged also fire when code sets the control, which is why their
// handlers depend on filling_.
void TQuillon_WorkScheduleElement::ConnectEdits()
{
    connect(eEntryName_, &QLineEdit::textEdited, this, [this] { OnApplyEdit(eEntryName_); });
    connect(eComment_, &QLineEdit::textEdited, this, [this] { OnApplyEdit(eComment_); });
    connect(eEntryEffect_, &QLineEdit::editingFinished, this, [this] { OnApplyEdit(eEntryEffect_); });
    connect(deDateConditionA_, &QDateEdit::dateChanged, this, [this] { OnApplyEdit(deDateConditionA_); });
    connect(deDateConditionB_, &QDateEdit::dateChanged, this, [this] { OnApplyEdit(deDateConditionB_); });
    connect(cbConditionDoW_, &QComboBox::currentIndexChanged, this, [this] { OnApplyEdit(cbConditionDoW_); });
    connect(cbEntryType_, &QComboBox::currentIndexChanged, this, [this] { OnChangeType(); });
}

// Cuts no connection, and nothing here resets the flag. UpdateVisual clears it after the last
// control is filled; a return added between the two would leave the row ignoring edits.
void TQuillon_WorkScheduleElement::DisconnectEdits()
{
    // Filling the controls must not write them back: the handlers check this flag.
    filling_ = true;
}

void TQuillon_WorkScheduleElement::SetRule(std::shared_ptr<INorvaneScheduleRuleItem> Rule,
                                           std::shared_ptr<INorvanePersonsItem> Person)
{
    rule_ = std::move(Rule);
    person_ = std::move(Person);
    // An empty combo is the sign for UpdateVisual to build the type list anew, which is needed
    // because a general and a personal rule offer different types. The signal sent by clearing has
    // index -1, which OnChangeType ignores.
    cbEntryType_->clear();
    UpdateVisual();
}

// Must run while filling_ is set: the first item added to an empty combo becomes current at once,
// and OnChangeType would otherwise write that type into the rule. The order of the items matters
// too, since UpdateVisual and OnChangeType translate between type and position.
void TQuillon_WorkScheduleElement::FillTypeList()
{
    cbEntryType_->clear();
    if (!rule_)
        return;
    // A person's rule offers 8 to 19: a working-from-home rule would vanish from this list.
    const bool personal = rule_->GetPersonId() != 0;
    for (TNorvaneWorkScheduleRuleType type : WorkScheduleOfferedTypes(personal)) {
        const int n = static_cast<int>(type);
        cbEntryType_->addItem(TNorvaneIconStore::Instance().Icon(QStringLiteral("WorkTypeIcons"), n),
                              QString::fromStdString(NorvaneWorkSchedule_RuleTypeName(type)), n);
    }
}

// Has three outcomes: without a rule all children are hidden, with a deleted rule the row shrinks
// to nothing, and otherwise the controls are filled, enabled, placed and given their button, in
// that order. It is called after each applied edit, so it must not disturb a control the user is
// typing in.
void TQuillon_WorkScheduleElement::UpdateVisual()
{
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (!rule_) {
        for (QWidget* child : children)
            child->hide();
        return;
    }
    if (rule_->GetIsDeleted()) {
        // A running animation would set the height again at its next step and bring the deleted
        // row back, so it is stopped before the height goes to 0.
        heightAnimation_->stop();
        SetRowHeight(0);
        hide();
        return;
    }
    setUpdatesEnabled(false);
    DisconnectEdits();
    const TNorvaneWorkScheduleRuleType type = NorvaneWorkSchedule_IntToRuleType(rule_->GetRuleType());
    const TNorvaneWorkScheduleArgumentsSet args = NorvaneWorkSchedule_RuleArguments(type);
    // Built once per rule and kept through later calls; SetRule empties it when the rule changes.
    if (cbEntryType_->count() == 0)
        FillTypeList();
    // The branch without a rule hides all children. These two are shown for any type and height,
    // so they are shown here, while PlaceControls and UpdateButtonVisual decide about the others.
    iSymbol_->show();
    eEntryName_->show();
    // setText moves the cursor to the end. As each keystroke comes back through here, setting an
    // equal text would throw the cursor out of the middle of a word being edited.
    if (eEntryName_->text() != QString::fromStdString(rule_->GetName()))
        eEntryName_->setText(QString::fromStdString(rule_->GetName()));
    const QString comment = QString::fromStdString(rule_->GetComment());
    setToolTip(comment);
    if (eComment_->text() != comment)
        eComment_->setText(comment);
    deDateConditionA_->setDate(WorkScheduleShownDate(rule_->GetConditionDateA()));
    deDateConditionB_->setDate(WorkScheduleShownDate(rule_->GetConditionDateB()));
    // A stored weekday outside 0 to 6 is shown as the nearest end, so 9 appears as index 6 instead
    // of an empty combo.
    cbConditionDoW_->setCurrentIndex(std::clamp(rule_->GetConditionDoW(), 0, 6));

    const bool hours = args.Contains(TNWSARG_HOURS);
    const bool percent = args.Contains(TNWSARG_PERCENT);
    if (hours || percent) {
        // While the edit has the focus its text belongs to the user and is left alone. OnApplyEdit
        // drops the focus before it calls this method, so a finished value does get rewritten in
        // its formatted form.
        if (!eEntryEffect_->hasFocus())
            eEntryEffect_->setText(QString::fromStdString(FormatFloat(rule_->GetEffect(), 2, DigitGrouping::None,
                                                                      *GetFormatSettings())));
        lEffectUnit_->setText(hours ? QStringLiteral("h") : QStringLiteral("%"));
    }
    const TWorkScheduleEffectLabel label = WorkScheduleEffectLabel(type);
    lEffect_->setText(QString::fromStdString(label.Text));
    lEffect_->setAlignment(LabelAlignment(label.Align));

    const int typeIndex = NorvaneWorkSchedule_IndexFromRuleType(type, ListOf(*rule_));
    // A type that has no place in this list shows an empty combo instead of some other type's
    // name; the rule keeps its type, since filling_ is still set.
    cbEntryType_->setCurrentIndex(typeIndex >= 0 && typeIndex < cbEntryType_->count() ? typeIndex : -1);
    const QString caption = QString::fromStdString(NorvaneWorkSchedule_RuleTypeName(type));
    iSymbol_->SetPicture(QStringLiteral(":/widgets/iconstore/WorkTypeIcons/%1.svg").arg(int(type)), QColor(), QColor(),
                         QSize(28, 28), TPathIconWrapMode::Fit);
    iSymbol_->setToolTip(caption);
    iSymbol_->setAccessibleName(caption);
    eEntryEffect_->setToolTip(QString::fromStdString(NorvaneWorkSchedule_RuleValuePrompt(type)));
    // From here on the controls hold the rule's values, and their signals count as edits again.
    filling_ = false;
    SetNoEdit(!WorkScheduleMayEditList(rule_->GetPersonId()));
    PlaceControls();
    UpdateButtonVisual();
    setUpdatesEnabled(true);
    update();
}

// Places the controls from left to right with a running x, skipping what the rule's type does not
// use, so a row with few arguments closes up. It runs at each animation step and on each resize,
// and reads the rule afresh because the type may have changed.
void TQuillon_WorkScheduleElement::PlaceControls()
{
    if (!rule_)
        return;
    const TNorvaneWorkScheduleRuleType type = NorvaneWorkSchedule_IntToRuleType(rule_->GetRuleType());
    const TNorvaneWorkScheduleArgumentsSet args = NorvaneWorkSchedule_RuleArguments(type);
    const TWorkScheduleEffectLabel label = WorkScheduleEffectLabel(type);
    const int h = rowHeight_;
    // Bottom-anchored: the name edit, its label, the type combo and the button move with the height.
    const int grown = h - kWorkScheduleRowCollapsed;
    eEntryName_->setGeometry(kRowFirstX, kRowFirstLineTop + grown, kRowNameWidth, kRowLineHeight);
    cbEntryType_->setGeometry(kRowFirstX, kRowFirstLineTop + grown - 48, kRowNameWidth, kRowLineHeight);
    lName_->setGeometry(kRowFirstX, kRowFirstLineTop + grown - 16, kRowNameWidth, 16);
    // Reached at height 56, halfway between 32 and 80. Below that the type combo and the small
    // labels would lie partly outside the row or across the first line.
    const bool secondLine = grown >= 24;
    cbEntryType_->setVisible(secondLine);
    lName_->setVisible(secondLine);
    const int commentX = kRowFirstX + kRowNameWidth + kRowGap;
    lComment_->setGeometry(commentX, kRowFirstLineTop + grown - 16, kRowCommentWidth, 16);
    eComment_->setGeometry(commentX, kRowFirstLineTop + grown, kRowCommentWidth, kRowLineHeight);
    lComment_->setVisible(secondLine);
    eComment_->setVisible(secondLine);
    iDelete_->setGeometry(width() - 6 - 28, h - 30, 28, 28);

    int x = kRowFirstX + kRowNameWidth + kRowGap;
    // The joining text can stand after the name, after date A or after date B, depending on the
    // type. The helper is called at each of these points and acts where the anchor matches,
    // pushing x on by the label's width and the gap.
    const auto placeEffect = [&](TWorkScheduleEffectAnchor Here) {
        if (label.After != Here)
            return;
        lEffect_->setGeometry(x, kRowLabelTop - 2, label.Width, kRowLineHeight);
        lEffect_->show();
        x += label.Width + kRowGap;
    };
    // Hidden first, so the label of a previous type does not stay when no anchor matches.
    lEffect_->hide();
    placeEffect(TWorkScheduleEffectAnchor::NameEdit);
    const bool dateA = args.Contains(TNWSARG_DATEA);
    const bool dow = args.Contains(TNWSARG_DOW);
    deDateConditionA_->setVisible(dateA);
    cbConditionDoW_->setVisible(dow);
    // Date A and the weekday occupy the same slot, so x advances once: from 202 to 317 when
    // nothing stands before it.
    if (dateA || dow) {
        deDateConditionA_->setGeometry(x, kRowFirstLineTop, kRowDateWidth, kRowLineHeight);
        cbConditionDoW_->setGeometry(x, kRowFirstLineTop, kRowDateWidth, kRowLineHeight);
        x += kRowDateWidth + kRowGap;
    }
    placeEffect(TWorkScheduleEffectAnchor::DateA);
    const bool dateB = args.Contains(TNWSARG_DATEB);
    deDateConditionB_->setVisible(dateB);
    lConditionTo_->setVisible(dateB);
    if (dateB) {
        lConditionTo_->setGeometry(x, kRowLabelTop - 2, kRowToWidth, kRowLineHeight);
        x += kRowToWidth + kRowGap;
        deDateConditionB_->setGeometry(x, kRowFirstLineTop, kRowDateWidth, kRowLineHeight);
        x += kRowDateWidth + kRowGap;
    }
    placeEffect(TWorkScheduleEffectAnchor::DateB);
    const bool value = args.Contains(TNWSARG_HOURS) || args.Contains(TNWSARG_PERCENT);
    eEntryEffect_->setVisible(value);
    lEffectUnit_->setVisible(value);
    if (value) {
        // The joining label right before the value has room to spare around its centred word
        // ("is"); it gives up as much of it as keeps the value and its unit clear of the
        // right-hand button, which shares the first line while the row is collapsed.
        int shift = 0;
        // isVisibleTo asks whether the label would show if the row did. Plain isVisible would be
        // false while the row itself is still hidden, and the space would not be given up then.
        if (lEffect_->isVisibleTo(this) && lEffect_->geometry().right() < x) {
            const int unitText = lEffectUnit_->fontMetrics().horizontalAdvance(lEffectUnit_->text()) + 2;
            const int valueRight = x + kRowEffectWidth + 10 + 2 + unitText;
            const int buttonLeft = width() - 6 - 28;
            const int spare = lEffect_->width() - lEffect_->fontMetrics().horizontalAdvance(lEffect_->text()) - 4;
            // With a row 600 wide the value must end by 566 - 5 = 561. If x is 502 and the unit
            // needs 12, it would end at 502 + 50 + 2 + 12 = 566, so the label gives up 5 pixels,
            // provided it has them to spare. The upper bound is kept at 0 or more because
            // std::clamp requires an ordered range.
            shift = std::clamp(valueRight - (buttonLeft - kRowGap), 0, std::max(spare, 0));
            lEffect_->resize(lEffect_->width() - shift, lEffect_->height());
        }
        x -= shift;
        eEntryEffect_->setGeometry(x, kRowFirstLineTop, kRowEffectWidth + 10, kRowLineHeight);
        x += kRowEffectWidth + 10 + 2;
        lEffectUnit_->setGeometry(x, kRowLabelTop - 2, kRowUnitWidth, kRowLineHeight);
    }
}

// Type and comment need the right to edit and a selected row, the other controls just the right.
// SetSelected applies the same condition, so the two methods can be called in either order.
void TQuillon_WorkScheduleElement::SetNoEdit(bool NoEdit)
{
    noEdit_ = NoEdit;
    for (QWidget* w : {static_cast<QWidget*>(eEntryName_), static_cast<QWidget*>(deDateConditionA_),
                       static_cast<QWidget*>(deDateConditionB_), static_cast<QWidget*>(cbConditionDoW_),
                       static_cast<QWidget*>(eEntryEffect_)})
        w->setEnabled(!NoEdit);
    cbEntryType_->setEnabled(selected_ && !NoEdit);
    eComment_->setEnabled(selected_ && !NoEdit);
}

// Writes all controls that the type uses, not just the sender's. The sender matters for two
// things: which date follows the other, and whether the value edit gives up the focus.
void TQuillon_WorkScheduleElement::OnApplyEdit(QObject* Sender)
{
    if (filling_ || !rule_ || noEdit_)
        return;
    const TNorvaneWorkScheduleRuleType type = NorvaneWorkSchedule_IntToRuleType(rule_->GetRuleType());
    const TNorvaneWorkScheduleArgumentsSet args = NorvaneWorkSchedule_RuleArguments(type);
    // Moving the other date emits dateChanged, which would enter this method again before the
    // first pass has written anything. With A moved to the 10th and B on the 3rd, B becomes the
    // 10th; with B moved to the 1st and A on the 3rd, A becomes the 1st.
    filling_ = true;
    // Date A never after date B: the other edit follows the one that moved.
    if (Sender == deDateConditionA_ && deDateConditionB_->date() < deDateConditionA_->date())
        deDateConditionB_->setDate(deDateConditionA_->date());
    else if (Sender == deDateConditionB_ && deDateConditionB_->date() < deDateConditionA_->date())
        deDateConditionA_->setDate(deDateConditionB_->date());
    filling_ = false;

    // A general rule has no person and counts as not being a team.
    const bool team = person_ && person_->GetTeam();
    // Text that gives no value leaves the stored effect as it was; UpdateVisual then shows that
    // stored number again.
    if (const std::optional<float> effect =
            WorkScheduleEffectFromText(eEntryEffect_->text().toStdString(), type, team, *GetFormatSettings()))
        rule_->SetEffect(*effect);
    // Applied to the stored value whether or not the text was accepted, so a change of type also
    // passes the old value through the new type's rule.
    rule_->SetEffect(WorkScheduleMinimumEffect(type, rule_->GetEffect()));
    if (args.Contains(TNWSARG_DATEA))
        rule_->SetConditionDateA(WorkScheduleDateOf(deDateConditionA_->date()));
    if (args.Contains(TNWSARG_DATEB)) {
        rule_->SetConditionDateB(WorkScheduleDateOf(deDateConditionB_->date()));
        // Compares the rule's own dates, since a type without date A leaves an older date A in the
        // rule that the edits do not show.
        if (rule_->GetConditionDateA() > rule_->GetConditionDateB())
            rule_->SetConditionDateB(rule_->GetConditionDateA());
    }
    if (args.Contains(TNWSARG_DOW))
        rule_->SetConditionDoW(cbConditionDoW_->currentIndex());
    rule_->SetName(eEntryName_->text().toStdString());
    rule_->SetComment(eComment_->text().toStdString());
    if (OnRequestRedraw)
        OnRequestRedraw();
    // Must come before UpdateVisual, which does not touch the value's text while the edit has the
    // focus.
    if (Sender == eEntryEffect_)
        eEntryEffect_->clearFocus();
    UpdateVisual();
}

// Stores the new type first, so that OnApplyEdit looks up the new type's arguments and writes the
// matching controls. The combo as sender moves neither date. Index -1 comes from clearing the list
// or from a type without an entry, and is not a choice.
void TQuillon_WorkScheduleElement::OnChangeType()
{
    if (filling_ || !rule_ || noEdit_ || cbEntryType_->currentIndex() < 0)
        return;
    const TNorvaneWorkScheduleRuleType type = NorvaneWorkSchedule_RuleTypeFromIndex(
        cbEntryType_->currentIndex(),
        rule_->GetPersonId() > 0 ? TNorvaneWorkScheduleRuleList::Modifier : TNorvaneWorkScheduleRuleList::Base);
    if (type == TNWS_NULL)
        return;
    rule_->SetRuleType(static_cast<int32_t>(type));
    OnApplyEdit(cbEntryType_);
}

// Changes just the state, the enabling and the colour. The height and the button are left to the
// caller, because OnSelect animates the change while the list's ExpandAtOnce jumps.
void TQuillon_WorkScheduleElement::SetSelected(bool Selected)
{
    selected_ = Selected;
    cbEntryType_->setEnabled(Selected && !noEdit_);
    eComment_->setEnabled(Selected && !noEdit_);
    update();
}

void TQuillon_WorkScheduleElement::OnSelect()
{
    SetSelected(!selected_);
    heightAnimation_->stop();
    // Starts from the present height, so a click during the animation turns it round without a
    // jump, and a new row of height 0 grows straight to 80.
    heightAnimation_->setStartValue(rowHeight_);
    heightAnimation_->setEndValue(selected_ ? kWorkScheduleRowExpanded : kWorkScheduleRowCollapsed);
    UpdateButtonVisual();
    // Called after the selection has changed, since the list reads IsSelected to tell opening from
    // closing. It collapses the formerly selected row here, so both rows move at the same time.
    if (OnSelectCallback)
        OnSelectCallback(this);
    heightAnimation_->start();
}

// Called by the list from inside OnElementSelected. Reporting back from here would re-enter that
// method while it is exchanging the selected row.
void TQuillon_WorkScheduleElement::Deselect()
{
    SetSelected(false);
    AnimateHeightTo(kWorkScheduleRowCollapsed);
    UpdateButtonVisual();
}

// A target of 0 has a further effect: for a rule that is not deleted, the end of the animation
// asks the list for a refresh through OnEndSizeAni.
void TQuillon_WorkScheduleElement::AnimateHeightTo(int Height)
{
    heightAnimation_->stop();
    heightAnimation_->setStartValue(rowHeight_);
    heightAnimation_->setEndValue(Height);
    heightAnimation_->start();
}

void TQuillon_WorkScheduleElement::SetRowHeight(int Height)
{
    rowHeight_ = std::max(0, Height);
    setFixedHeight(rowHeight_);
    // Called directly because a widget that is not shown gets its resize event later, and the
    // controls should match the new height at once.
    PlaceControls();
}

// A height of 0 with a live rule means the row was folded away in order to move, so the list is
// asked to rebuild. A deleted rule needs no refresh, as its row has nothing left to show.
void TQuillon_WorkScheduleElement::OnEndSizeAni()
{
    UpdateButtonVisual();
    if (rule_ && !rule_->GetIsDeleted() && rowHeight_ == 0 && OnRefreshRequest)
        OnRefreshRequest(this);
}

// Unsaved changes come first: an outdated or selected row with changes offers saving, and deleting
// returns once the rule is no longer marked as updated.
void TQuillon_WorkScheduleElement::UpdateButtonVisual()
{
    if (!rule_)
        return;
    const bool outdated = NorvaneWorkSchedule_IsRuleOutdated(*rule_, Now());
    if (rule_->GetIsUpdated())
        buttonRole_ = ButtonRole::Save;
    else if (outdated || selected_)
        buttonRole_ = ButtonRole::Delete;
    else
        buttonRole_ = ButtonRole::Hidden;
    if (buttonRole_ == ButtonRole::Hidden) {
        iDelete_->hide();
        return;
    }
    const bool save = buttonRole_ == ButtonRole::Save;
    iDelete_->SetPicture(save ? QStringLiteral(":/views/schedule/save.svg") : QStringLiteral(":/views/schedule/delete.svg"),
                         QColor(), QColor(), QSize(24, 24), TPathIconWrapMode::Fit);
    const QString hint = save ? QStringLiteral("Save all changes") : QStringLiteral("Delete this entry");
    iDelete_->setToolTip(hint);
    iDelete_->setAccessibleName(hint);
    // A read-only row's button stays visible but dimmed; its click is refused by the list.
    iDelete_->SetOpacity(noEdit_ ? 0.3 : 1.0);
    iDelete_->show();
    // The button was created before the edits, and later siblings are stacked above earlier ones,
    // so it is lifted to stay on top where they meet.
    iDelete_->raise();
}

QDateEdit* TQuillon_WorkScheduleElement::FocusedDateEdit() const
{
    for (QDateEdit* edit : {deDateConditionA_, deDateConditionB_}) {
        if (edit->isVisible() && edit->hasFocus())
            return edit;
    }
    return nullptr;
}

QSize TQuillon_WorkScheduleElement::sizeHint() const { return {kWorkScheduleRowWidth, rowHeight_}; }

void TQuillon_WorkScheduleElement::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    // The half-pixel inset centres the 1-pixel outline on the pixel grid and keeps it inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Rounded on the left side only.
    QPainterPath path;
    // The radius is capped at half the height so that the two corners do not overlap while the row
    // is low. Collapsed, the height of 31 gives 15.5; expanded, it is 16.
    const qreal radius = std::min<qreal>(16, r.height() / 2);
    path.moveTo(r.right(), r.top());
    path.lineTo(r.left() + radius, r.top());
    // Qt counts angles counter-clockwise from three o'clock: this arc runs from the top to the
    // left side, and the second one from the left side to the bottom.
    path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 90, 90);
    path.lineTo(r.left(), r.bottom() - radius);
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * radius, 2 * radius, 2 * radius), 180, 90);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    if (selected_) {
        p.setPen(QPen(QColor::fromRgba(style.ColorQZK_Pink), 1));
        p.setBrush(QColor::fromRgba(kRowExpandedFill));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(style.ColorPrioListElementBG));
    }
    p.drawPath(path);
}

// A click anywhere else on the row toggles it. Without the two exceptions a click on the symbol
// would toggle twice and end where it began, and a click on the button would also open or close
// the row.
void TQuillon_WorkScheduleElement::mouseReleaseEvent(QMouseEvent* Event)
{
    // The symbol and the button answer their own clicks; their releases also reach the row.
    const QWidget* under = childAt(Event->position().toPoint());
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && under != iSymbol_ &&
        under != iDelete_)
        OnSelect();
    QWidget::mouseReleaseEvent(Event);
}

void TQuillon_WorkScheduleElement::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    PlaceControls();
}

}  // namespace quillon
