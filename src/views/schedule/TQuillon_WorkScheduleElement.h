#pragma once

// One work-schedule rule as a row of the rule list on the work-schedule page: the type's symbol,
// the name, the dates or weekday, the value with its unit and the sentence that joins them, on one
// line 32 high; selected, the row grows to 80 and shows the type and the comment on a second line.
// The right-hand button saves the rule while it has unsaved changes, else deletes it when the rule
// is outdated or the row selected, else is hidden.
//
// Every edit is written into the rule item at once (which marks it changed); the database sees it
// when the list saves (the row's save button, or the page being left). The row never saves or
// deletes by itself: it calls the list's handlers.
//
// Rights: a row whose list the user may not edit (WorkScheduleMayEditList) is read-only.
//
// Main thread only. Owned by the list's scroll content (QObject parent); the rule and person items
// are shared with the registry.

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QVariantAnimation;

namespace quillon {

class INorvanePersonsItem;
class INorvaneScheduleRuleItem;
class TNorvanePathIcon;

inline constexpr int kWorkScheduleRowCollapsed = 32;
inline constexpr int kWorkScheduleRowExpanded = 80;
inline constexpr int kWorkScheduleRowWidth = 600;
// The least width that holds a row's first line (name, dates, value) and its second (comment)
// beside the save or delete button.
inline constexpr int kWorkScheduleRowLeastWidth = 580;

class TQuillon_WorkScheduleElement final : public QWidget {
    Q_OBJECT

public:
    explicit TQuillon_WorkScheduleElement(QWidget* Parent);
    ~TQuillon_WorkScheduleElement() override;

    // The rule shown, and its person (null for a general rule). Redraws the row.
    void SetRule(std::shared_ptr<INorvaneScheduleRuleItem> Rule, std::shared_ptr<INorvanePersonsItem> Person);
    const std::shared_ptr<INorvaneScheduleRuleItem>& RuleItem() const { return rule_; }
    const std::shared_ptr<INorvanePersonsItem>& PersonItem() const { return person_; }

    // Shows the rule in the controls (the edits' change handlers are detached meanwhile).
    void UpdateVisual();
    void UpdateButtonVisual();
    // Toggles between collapsed and expanded, then tells the list (OnSelectCallback).
    void OnSelect();
    // Collapses without telling the list.
    void Deselect();
    // Writes the controls into the rule item; Sender is the control that changed (or null).
    void OnApplyEdit(QObject* Sender);
    void OnChangeType();
    void SetNoEdit(bool NoEdit);
    bool NoEdit() const { return noEdit_; }
    bool IsSelected() const { return selected_; }
    void SetSelected(bool Selected);

    // The height animation (0.2 s); its end runs OnEndSizeAni.
    QVariantAnimation* HeigthAnimation() const { return heightAnimation_; }
    void AnimateHeightTo(int Height);
    // Jumps to a height at once (no animation).
    void SetRowHeight(int Height);
    int RowHeight() const { return rowHeight_; }

    // The date edit of this row that has the keyboard focus, or null.
    QDateEdit* FocusedDateEdit() const;

    QLineEdit* NameEdit() const { return eEntryName_; }
    QLineEdit* EffectEdit() const { return eEntryEffect_; }
    QLineEdit* CommentEdit() const { return eComment_; }
    QDateEdit* DateEditA() const { return deDateConditionA_; }
    QDateEdit* DateEditB() const { return deDateConditionB_; }
    QComboBox* WeekdayCombo() const { return cbConditionDoW_; }
    QComboBox* TypeCombo() const { return cbEntryType_; }
    QLabel* EffectLabel() const { return lEffect_; }
    QLabel* EffectUnitLabel() const { return lEffectUnit_; }
    TNorvanePathIcon* ActionButton() const { return iDelete_; }
    // What the right-hand button does now.
    enum class ButtonRole : uint8_t { Hidden, Save, Delete };
    ButtonRole CurrentButtonRole() const { return buttonRole_; }

    std::function<void(TQuillon_WorkScheduleElement*)> OnSaveClick;
    std::function<void(TQuillon_WorkScheduleElement*)> OnDeleteClick;
    std::function<void(TQuillon_WorkScheduleElement*)> OnSelectCallback;
    std::function<void(TQuillon_WorkScheduleElement*)> OnRefreshRequest;
    std::function<void()> OnRequestRedraw;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void FillTypeList();
    void PlaceControls();
    void OnEndSizeAni();
    void ConnectEdits();
    void DisconnectEdits();

    std::shared_ptr<INorvaneScheduleRuleItem> rule_;
    std::shared_ptr<INorvanePersonsItem> person_;
    bool selected_ = false;
    bool noEdit_ = false;
    bool filling_ = false;
    int rowHeight_ = kWorkScheduleRowCollapsed;
    ButtonRole buttonRole_ = ButtonRole::Hidden;

    TNorvanePathIcon* iSymbol_ = nullptr;
    TNorvanePathIcon* iDelete_ = nullptr;
    QLineEdit* eEntryName_ = nullptr;
    QDateEdit* deDateConditionA_ = nullptr;
    QDateEdit* deDateConditionB_ = nullptr;
    QLabel* lConditionTo_ = nullptr;
    QComboBox* cbConditionDoW_ = nullptr;
    QLineEdit* eEntryEffect_ = nullptr;
    QLabel* lEffectUnit_ = nullptr;
    QLabel* lEffect_ = nullptr;
    QComboBox* cbEntryType_ = nullptr;
    QLineEdit* eComment_ = nullptr;
    QLabel* lComment_ = nullptr;
    QLabel* lName_ = nullptr;
    QVariantAnimation* heightAnimation_ = nullptr;
};

}  // namespace quillon
