#pragma once

// The Project Reports sub-page of the data page: a frame that hosts the project reports list and
// its editing area, which the report subsystem provides through TDataPrjReportsHooks (the merger
// fills the hooks). Without them the frame shows its empty state: a heading and a line saying that
// there are no project reports to show. Main thread only; owned by the data page host.

#include <QWidget>

#include "widgets/TQuillonPageTypes.h"
#include "views/data/TQuillonDataPageServices.h"

class QKeyEvent;
class QLabel;

namespace quillon {

class TQuillonDataPrjReportsFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonDataPrjReportsFrame(QWidget* Parent = nullptr);

  void SetServices(const TQuillonDataPageServices* Services) { services_ = Services; }
  void Populate(TPageScheduler* SchedulerInstance, const TPageModelStore& DR, const TPageProjectTree& APTree);
  void KeyDown(QKeyEvent* Event);
  // The hosted content, or nullptr while the empty state shows.
  QWidget* Content() const { return content_; }

 private:
  const TQuillonDataPageServices* services_ = nullptr;
  QWidget* content_ = nullptr;
  QWidget* emptyState_ = nullptr;
};

}  // namespace quillon
