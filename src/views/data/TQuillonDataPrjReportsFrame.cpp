#include "views/data/TQuillonDataPrjReportsFrame.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillon {

TQuillonDataPrjReportsFrame::TQuillonDataPrjReportsFrame(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("TQuillonDataPrjReportsFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  emptyState_ = new QWidget(this);
  emptyState_->setObjectName(QStringLiteral("PrjReportsEmptyState"));
  auto* emptyLayout = new QVBoxLayout(emptyState_);
  emptyLayout->addStretch(1);
  auto* heading = new QLabel(QStringLiteral("Project Reports"), emptyState_);
  QFont font = heading->font();
  font.setPixelSize(18);
  font.setBold(true);
  heading->setFont(font);
  heading->setAlignment(Qt::AlignCenter);
  auto* line = new QLabel(QStringLiteral("There are no project reports to show here."), emptyState_);
  line->setObjectName(QStringLiteral("PrjReportsEmptyText"));
  line->setAlignment(Qt::AlignCenter);
  emptyLayout->addWidget(heading);
  emptyLayout->addWidget(line);
  emptyLayout->addStretch(2);
  layout->addWidget(emptyState_);
}

void TQuillonDataPrjReportsFrame::Populate(TPageScheduler* SchedulerInstance, const TPageModelStore& DR,
                                           const TPageProjectTree& APTree)
{
  if (content_ == nullptr && services_ != nullptr && services_->PrjReports.Create) {
    content_ = services_->PrjReports.Create(this);
    if (content_ != nullptr) {
      emptyState_->hide();
      layout()->addWidget(content_);
    }
  }
  if (content_ != nullptr && services_ != nullptr && services_->PrjReports.Populate)
    services_->PrjReports.Populate(content_, SchedulerInstance, DR, APTree);
}

void TQuillonDataPrjReportsFrame::KeyDown(QKeyEvent* Event)
{
  if (content_ != nullptr && services_ != nullptr && services_->PrjReports.KeyDown) services_->PrjReports.KeyDown(content_, Event);
}

}  // namespace quillon
