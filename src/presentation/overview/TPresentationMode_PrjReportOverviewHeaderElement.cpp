#include "presentation/overview/TPresentationMode_PrjReportOverviewHeaderElement.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/INorvanePersonsItem.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "model/registry/INorvaneModelStore.h"
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "widgets/DisplayDate.h"

namespace quillon {

TPresentationMode_PrjReportOverviewHeaderElement::TPresentationMode_PrjReportOverviewHeaderElement(
    QWidget* Owner, TNorvanePresentationStyle* Engine, std::shared_ptr<INorvaneProjectReportItem> Report,
    std::shared_ptr<INorvaneProjectsItem> Project, bool SingleReport)
    : QWidget(Owner), Report_(std::move(Report)), Project_(std::move(Project)), Single_(SingleReport) {
  setObjectName(QStringLiteral("PrjReportOverviewHeader"));
  setMinimumHeight(46);
  auto* Row = new QHBoxLayout(this);
  Row->setContentsMargins(0, 0, 0, 0);
  ReportIcon_ = new QToolButton(this);
  ReportIcon_->setObjectName(QStringLiteral("ReportIcon"));
  ReportIcon_->setText(Single_ ? QStringLiteral("<") : QStringLiteral("\u2630"));
  ReportIcon_->setAccessibleName(Single_ ? QStringLiteral("Back to the overview") : QStringLiteral("Show this report"));
  ReportIcon_->setAutoRaise(true);
  Row->addWidget(ReportIcon_);
  auto* Texts = new QVBoxLayout;
  Texts->setSpacing(0);
  Name_ = new TNorvanePresentationStyledBaseText(this, Engine);
  Name_->SetStyleClass(QStringLiteral("PrjReportOverview"));
  Info_ = new TNorvanePresentationStyledBaseText(this, Engine);
  Info_->SetStyleClass(QStringLiteral("PrjReportOverview"));
  Texts->addWidget(Name_);
  Texts->addWidget(Info_);
  Row->addLayout(Texts, 1);
  ShowHide_ = new QToolButton(this);
  ShowHide_->setObjectName(QStringLiteral("ShowHideIcon"));
  ShowHide_->setAutoRaise(true);
  ShowHide_->setVisible(!Single_);
  Row->addWidget(ShowHide_);
  SetShown(true);

  connect(ReportIcon_, &QToolButton::clicked, this, [this] {
    if (Single_) {
      if (OnBack) OnBack();
    } else if (OnReportClick) {
      OnReportClick(Report_);
    }
  });
  connect(ShowHide_, &QToolButton::clicked, this, [this] {
    if (OnShowHide && Report_) SetShown(!OnShowHide(Report_->GetPrjId()));
  });
}

void TPresentationMode_PrjReportOverviewHeaderElement::SetShown(bool Shown) {
  Shown_ = Shown;
  ShowHide_->setText(Shown ? QStringLiteral("\u25C9") : QStringLiteral("\u25CC"));
  ShowHide_->setAccessibleName(Shown ? QStringLiteral("Hide this project") : QStringLiteral("Show this project"));
}

void TPresentationMode_PrjReportOverviewHeaderElement::UpdateTexts(const INorvaneModelStore& Store) {
  Name_->setText(Project_ ? QString::fromStdString(Project_->GetPrjName()) : QStringLiteral("Project Name (missing)"));
  QString Info;
  if (Report_) {
    Info = DisplayDate(Report_->GetReportDate());
    const auto Author = Project_ ? Store.GetPersonsItem(Report_->GetByPersonId()) : nullptr;
    if (Author) {
      Info += QStringLiteral(" ") + QString::fromStdString(Author->GetFirstName()) + QLatin1Char(' ') +
              QString::fromStdString(Author->GetLastName());
    }
    Info += QStringLiteral(" \u2013 ") +
            NorvaneProjectDialog_ProjectStatusText(static_cast<TNorvaneProjectStatus>(Report_->GetPrjStatus()));
  }
  Info_->setText(Info);
}

QString TPresentationMode_PrjReportOverviewHeaderElement::ProjectNameText() const { return Name_->text(); }

QString TPresentationMode_PrjReportOverviewHeaderElement::InfoText() const { return Info_->text(); }

}  // namespace quillon
