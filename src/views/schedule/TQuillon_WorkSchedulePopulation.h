#pragma once

// The rule list of the work-schedule page: the rows (TQuillon_WorkScheduleElement) of one person's
// rules, or of the general rules (person 0), in the list order of WorkScheduleCompareRules with a
// gap before the outdated ones, and the header line above them with the clean-up button.
//
// Reads the registry's rules and persons; creates and deletes rules through the registry (both
// reach the database at once) and saves the registry when a row's save button is pressed. A save
// that fails keeps the rows marked for the next save and tells the user. Rights: a list the user
// may not edit shows read-only rows, no clean-up button, and deletes nothing.
//
// Main thread only. A rebuild asked for from inside a row's own event goes through a 10 ms
// single-shot timer owned by the list, so the row is never freed inside its handler. The list is
// owned by its page (QObject parent); the rows are children of the host's content widget.

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/DateTime.h"

class QLabel;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class QWidget;

namespace quillon {

class INorvaneModelStore;
class TNorvanePathIcon;
class TQuillon_WorkScheduleElement;

class TQuillon_WorkSchedulePopulation final : public QObject {
    Q_OBJECT

public:
    TQuillon_WorkSchedulePopulation(QObject* Owner, std::shared_ptr<INorvaneModelStore> DR, QScrollArea* Host);
    ~TQuillon_WorkSchedulePopulation() override;

    // Rebuilds the rows of one person's rules (0: the general rules).
    void Populate(int32_t PersonId);
    void SortList();
    // Redraws every row (rights included) and places the gap before the outdated rows again.
    void UpdateVisual();
    // Populates the same person again, keeping the selection and growing a moved row at its place.
    void Refresh();
    // The row of a rule id, or null (also for ids of 0 and below).
    TQuillon_WorkScheduleElement* FindEntry(int32_t ScheduleRuleId) const;
    // A new rule of the list's person (none for the general list) of RuleType, starting today or on
    // Date when that is later; its row comes first, selected, with the name edit focused. Null when
    // the user may not edit the list (general rules also not in scenario mode) or the insert failed.
    TQuillon_WorkScheduleElement* AddNew(int32_t RuleType, TDateTime Date);
    // Builds the header line (title and clean-up button) into Header.
    void AddHeadersTo(QWidget* Header);
    // The rows' width, from kWorkScheduleRowLeastWidth to the design width of 600: the list follows
    // its host's width down to the width that holds a row's fields and its button side by side, and
    // scrolls sideways below that.
    void SetRowWidth(int Width);
    // Places the header's title and clean-up button for the header's present width.
    void PlaceHeader();

    int32_t PopulatedPersonId() const { return populatedPersonId_; }
    TQuillon_WorkScheduleElement* SelectedElement() const { return selectedElement_; }
    int32_t SelectedId() const { return selectedId_; }
    const std::vector<TQuillon_WorkScheduleElement*>& PopulationElements() const { return elements_; }
    QLabel* HeaderLabel() const { return lHeaderLabel_; }
    QWidget* CleanUpButton() const { return rCleanUpButton_; }
    // The row that gets the gap before it (the first outdated one), or null.
    TQuillon_WorkScheduleElement* FirstOutdatedRow() const { return firstOutdated_; }
    // The list's handlers, public so the page and tests reach them as the buttons do.
    void OnSaveRuleClick(TQuillon_WorkScheduleElement* Row);
    void OnDeleteRuleClick(TQuillon_WorkScheduleElement* Row);
    void RequestRefresh();

    // Called after every applied edit and deletion: the page repaints its timeline.
    std::function<void()> OnRequestRedraw;
    // The clean-up button's click.
    std::function<void(TQuillon_WorkSchedulePopulation*)> OnCleanupHandler;

private:
    TQuillon_WorkScheduleElement* MakeRow(const std::shared_ptr<class INorvaneScheduleRuleItem>& Rule);
    void OnElementSelected(TQuillon_WorkScheduleElement* Row);
    void Relayout();
    void UpdateHeaderLabel();
    void ExpandAtOnce(TQuillon_WorkScheduleElement* Row);

    std::shared_ptr<INorvaneModelStore> dr_;
    QScrollArea* host_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QTimer* timer_ = nullptr;
    std::vector<TQuillon_WorkScheduleElement*> elements_;
    TQuillon_WorkScheduleElement* selectedElement_ = nullptr;
    TQuillon_WorkScheduleElement* firstOutdated_ = nullptr;
    int32_t selectedId_ = 0;
    int32_t minimizedRuleId_ = 0;
    int32_t populatedPersonId_ = 0;
    int rowWidth_ = 600;
    QWidget* header_ = nullptr;
    QLabel* lHeaderLabel_ = nullptr;
    QWidget* rCleanUpButton_ = nullptr;
};

}  // namespace quillon
