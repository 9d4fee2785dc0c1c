#pragma once

// The filter panel of the presentation's report overview: which project states are listed, whether
// hidden projects stay hidden, reports older than a date, and "click to unhide all". It edits the
// page's filter (which outlives it) and fires OnFilterChange after every change. Check boxes get
// their state before their handlers, so building fires nothing. Main thread only.

#include <array>

#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"
#include "presentation/overview/NorvanePrjReportOverviewList.h"

class QDateEdit;

namespace quillon {

class TNorvanePresentationStyledBaseText;
class TNorvanePresentationStyledRoundCheckBox;
class TNorvanePresentationStyledSvgIcon;

class TPresentationMode_FilterSettingsPanel final : public TNorvanePresentationStyledFrameRectangle {
  Q_OBJECT

 public:
  TPresentationMode_FilterSettingsPanel(QWidget* Owner, TNorvanePresentationStyle* Engine,
                                        TPrjReportOverviewFilter& Filter);

  TNorvanePresentationStyledRoundCheckBox* UseDateBox() const { return UseDate_; }
  TNorvanePresentationStyledRoundCheckBox* ShowHiddenBox() const { return ShowHidden_; }
  QDateEdit* DateSelector() const { return DateSelector_; }
  // The crossed eye that shows every hidden project again, and its caption (a click on either).
  TNorvanePresentationStyledSvgIcon* UnhideAll() const { return UnhideAll_; }
  TNorvanePresentationStyledBaseText* UnhideAllText() const { return UnhideAllText_; }
  TNorvanePresentationStyledBaseText* Title() const { return Title_; }
  TNorvanePresentationStyledBaseText* Heading() const { return Heading_; }
  // One box per project state, Idea … Closed.
  const std::array<TNorvanePresentationStyledRoundCheckBox*, 7>& StateBoxes() const { return States_; }

 signals:
  void OnFilterChange();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void DateChanged();

  TPrjReportOverviewFilter& Filter_;
  TNorvanePresentationStyledRoundCheckBox* UseDate_ = nullptr;
  TNorvanePresentationStyledRoundCheckBox* ShowHidden_ = nullptr;
  QDateEdit* DateSelector_ = nullptr;
  TNorvanePresentationStyledSvgIcon* UnhideAll_ = nullptr;
  TNorvanePresentationStyledBaseText* UnhideAllText_ = nullptr;
  TNorvanePresentationStyledBaseText* Title_ = nullptr;
  TNorvanePresentationStyledBaseText* Heading_ = nullptr;
  std::array<TNorvanePresentationStyledRoundCheckBox*, 7> States_{};
};

}  // namespace quillon
