#pragma once

// The clean-up frame of the work-schedule page: grows out of the rule list's clean-up button, lets
// the user pick a date (not in the future: a later date is put back to today with a beep), shows
// how many of the candidate rules are outdated at that date, and after a confirmation hands the
// date to the page, which deletes them. It touches no data itself.
//
// Main thread only. Created once by the page (hidden) and reused. The confirmation goes through
// the message service, so tests never block.

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "core/DateTime.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QVariantAnimation;

namespace quillon {

class INorvaneScheduleRuleItem;

class TQuillonWorkScheduleCleanupFrame final : public QWidget {
    Q_OBJECT

public:
    explicit TQuillonWorkScheduleCleanupFrame(QWidget* Parent);

    // Name: whose list ("General Work Schedule" or a person's name). OnDelete receives the chosen
    // date after the user confirmed; OnCancel runs on cancel. Starts at 1 January of this year.
    void ShowDialog(const QString& Name, std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> Candidates,
                    std::function<void(TDateTime)> OnDelete, std::function<void()> OnCancel);
    void DateEditChange();
    void bDeleteClick();
    void bCancelClick();
    // The candidates outdated at the edit's date.
    int EntryCount() const { return count_; }

    QDateEdit* DateEdit() const { return dateEdit_; }
    QLabel* EntryCountLabel() const { return lEntryCount_; }
    QLabel* UserLabel() const { return lUser_; }
    QPushButton* DeleteButton() const { return bDelete_; }
    QVariantAnimation* SizeAnimation() const { return sizeAni_; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void CloseDialog();
    void AnimateTo(QSize Size);

    std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> candidates_;
    std::function<void(TDateTime)> onDelete_;
    std::function<void()> onCancel_;
    int count_ = 0;
    QWidget* body_ = nullptr;
    QDateEdit* dateEdit_ = nullptr;
    QLabel* lEntryCount_ = nullptr;
    QLabel* lUser_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QPushButton* bDelete_ = nullptr;
    QVariantAnimation* sizeAni_ = nullptr;
};

}  // namespace quillon
