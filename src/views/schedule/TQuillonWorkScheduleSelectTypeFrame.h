#pragma once

// The rule-type picker of the work-schedule page: grows out of the add-rule button (32 by 32) into
// a list of the types a new rule may have (1 to 7 for the general schedule, 8 to 19 for a person;
// "Working from home" is never offered) and answers once, with the chosen type or -1 on cancel,
// through the procedure given to ShowDialog; then shrinks back and hides. It touches no data.
//
// Main thread only. Created once by the page (hidden) and reused; the rows are made on the first
// opening and only shown or hidden afterwards.

#include <QWidget>

#include <functional>
#include <vector>

#include "model/work/TNorvaneWorkScheduleRuleType.h"

class QLabel;
class QPushButton;
class QVariantAnimation;

namespace quillon {

class TNorvanePathIcon;

// One type of the picker: its symbol and caption; slides 30 points right under the mouse.
class TQuillonWorkScheduleSelectTypeRow final : public QWidget {
    Q_OBJECT

public:
    explicit TQuillonWorkScheduleSelectTypeRow(QWidget* Parent);
    void SetType(TNorvaneWorkScheduleRuleType Type);
    TNorvaneWorkScheduleRuleType WorkScheduleRuleType() const { return type_; }
    std::function<void(TQuillonWorkScheduleSelectTypeRow*)> OnClick;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void AnimateShift(qreal To);

    TNorvaneWorkScheduleRuleType type_ = TNWS_NULL;
    TNorvanePathIcon* gSymbol_ = nullptr;
    QLabel* lName_ = nullptr;
    QVariantAnimation* marginAni_ = nullptr;
    qreal shift_ = 0;
};

class TQuillonWorkScheduleSelectTypeFrame final : public QWidget {
    Q_OBJECT

public:
    explicit TQuillonWorkScheduleSelectTypeFrame(QWidget* Parent);

    // Opens the picker for a person's rule (Personal) or a general one; Answer receives the type
    // number, or -1 on cancel, exactly once per opening.
    void ShowDialog(bool Personal, std::function<void(int RuleType)> Answer);
    void bCancelClick();
    // The height the opening animation grows to: the two bars and the shown rows.
    int OpenHeight() const;
    const std::vector<TQuillonWorkScheduleSelectTypeRow*>& RuleTypeRows() const { return rows_; }
    QPushButton* CancelButton() const { return bCancel_; }
    QVariantAnimation* SizeAnimation() const { return sizeAni_; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void CreateRows();
    void UpdateRows(bool Personal);
    void OnRowClick(TQuillonWorkScheduleSelectTypeRow* Row);
    void CloseWith(int Answer);
    void AnimateTo(QSize Size);

    std::function<void(int)> dialogAction_;
    std::vector<TQuillonWorkScheduleSelectTypeRow*> rows_;
    bool personal_ = false;
    QWidget* rTop_ = nullptr;
    QWidget* elementLayout_ = nullptr;
    QWidget* rBottom_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QVariantAnimation* sizeAni_ = nullptr;
};

}  // namespace quillon
