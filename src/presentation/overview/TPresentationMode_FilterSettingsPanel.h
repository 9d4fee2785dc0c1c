#pragma once

// The filter panel of the presentation's report overview: which project states are listed, whether
// hidden projects stay hidden, reports older than a date, and "click to unhide all". It edits the
// page's filter (which outlives it) and fires OnFilterChange after every change. Check boxes get
// their state before their handlers, so building fires nothing. Main thread only.

#include <array>

#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"
#include "presentation/overview/NorvanePrjReportOverviewList.h"

class QDateEdit;
class QPushButton;

namespace quillon {

class TNorvanePresentationStyledRoundCheckBox;

class TPresentationMode_FilterSettingsPanel final : public TNorvanePresentationStyledFrameRectangle {
  Q_OBJECT

 public:
  TPresentationMode_FilterSettingsPanel(QWidget* Owner, TNorvanePresentationStyle* Engine,
                                        TPrjReportOverviewFilter& Filter);

  TNorvanePresentationStyledRoundCheckBox* UseDateBox() const { return UseDate_; }
  TNorvanePresentationStyledRoundCheckBox* ShowHiddenBox() const { return ShowHidden_; }
  QDateEdit* DateSelector() const { return DateSelector_; }
  QPushButton* UnhideAll() const { return UnhideAll_; }
  // One box per project state, Idea … Closed.
  const std::array<TNorvanePresentationStyledRoundCheckBox*, 7>& StateBoxes() const { return States_; }

 signals:
  void OnFilterChange();

 private:
  void DateChanged();

  TPrjReportOverviewFilter& Filter_;
  TNorvanePresentationStyledRoundCheckBox* UseDate_ = nullptr;
  TNorvanePresentationStyledRoundCheckBox* ShowHidden_ = nullptr;
  QDateEdit* DateSelector_ = nullptr;
  QPushButton* UnhideAll_ = nullptr;
  std::array<TNorvanePresentationStyledRoundCheckBox*, 7> States_{};
};

}  // namespace quillon
