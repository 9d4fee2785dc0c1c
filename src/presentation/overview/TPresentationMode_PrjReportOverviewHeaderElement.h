#pragma once

// The header line of one report in the presentation's report overview: the project's name, the
// report's date, author and stored project state, a report icon (show this report alone, or go back
// in a single report) and the show/hide eye of the overview. The page sets the handlers right after
// making it; until then clicks do nothing. Made for one rebuild of the page's column. Main thread.

#include <QWidget>

#include <functional>
#include <memory>

#include "model/plan/INorvaneProjectsItem.h"
#include "model/reports/INorvaneProjectReportItem.h"

class QLabel;
class QToolButton;

namespace quillon {

class INorvaneModelStore;
class TNorvanePresentationStyle;
class TNorvanePresentationStyledBaseText;

class TPresentationMode_PrjReportOverviewHeaderElement final : public QWidget {
  Q_OBJECT

 public:
  TPresentationMode_PrjReportOverviewHeaderElement(QWidget* Owner, TNorvanePresentationStyle* Engine,
                                                   std::shared_ptr<INorvaneProjectReportItem> Report,
                                                   std::shared_ptr<INorvaneProjectsItem> Project, bool SingleReport);

  // Name, date, author and state from the rows.
  void UpdateTexts(const INorvaneModelStore& Store);
  void SetShown(bool Shown);
  bool Shown() const { return Shown_; }

  std::function<void(const std::shared_ptr<INorvaneProjectReportItem>&)> OnReportClick;
  std::function<bool(std::int32_t PrjId)> OnShowHide;
  std::function<void()> OnBack;

  QToolButton* ReportIcon() const { return ReportIcon_; }
  QToolButton* ShowHideIcon() const { return ShowHide_; }
  QString ProjectNameText() const;
  QString InfoText() const;
  const std::shared_ptr<INorvaneProjectReportItem>& Report() const { return Report_; }

 private:
  std::shared_ptr<INorvaneProjectReportItem> Report_;
  std::shared_ptr<INorvaneProjectsItem> Project_;
  bool Single_ = false;
  bool Shown_ = true;
  QToolButton* ReportIcon_ = nullptr;
  QToolButton* ShowHide_ = nullptr;
  TNorvanePresentationStyledBaseText* Name_ = nullptr;
  TNorvanePresentationStyledBaseText* Info_ = nullptr;
};

}  // namespace quillon
