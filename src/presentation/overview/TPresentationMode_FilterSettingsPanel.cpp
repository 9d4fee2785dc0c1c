#include "presentation/overview/TPresentationMode_FilterSettingsPanel.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Clock.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "presentation/elements/TNorvanePresentationStyledPathIcon.h"
#include "presentation/elements/TNorvanePresentationStyledRoundCheckBox.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "widgets/NorvaneIcons.h"

namespace quillon {
namespace {

QDate ToQDate(TDateTime Value) {
  const DateTimeFields F = DecodeDateTime(Value);
  return {F.year, F.month, F.day};
}

TDateTime FromQDate(const QDate& Date) { return EncodeDate(Date.year(), Date.month(), Date.day()); }

}  // namespace

TPresentationMode_FilterSettingsPanel::TPresentationMode_FilterSettingsPanel(QWidget* Owner,
                                                                             TNorvanePresentationStyle* Engine,
                                                                             TPrjReportOverviewFilter& Filter)
    : TNorvanePresentationStyledFrameRectangle(Owner, Engine), Filter_(Filter) {
  setObjectName(QStringLiteral("FilterSettingsPanel"));
  hide();
  auto* Column = new QVBoxLayout(this);
  Column->setContentsMargins(12, 4, 6, 6);
  auto* Top = new QHBoxLayout;
  auto* Title = new QLabel(QStringLiteral("Filter shown reports"), this);
  Title->setAlignment(Qt::AlignCenter);
  Title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: transparent;"));
  auto* Close = new TNorvanePresentationStyledPathIcon(this, SetCloseIcon, Engine);
  Close->setObjectName(QStringLiteral("FilterCloseIcon"));
  Close->setAccessibleName(QStringLiteral("Close"));
  Close->EnableAnimation(false);
  connect(Close, &TNorvanePresentationStyledPathIcon::clicked, this, &QWidget::hide);
  Top->addWidget(Title, 1);
  Top->addWidget(Close);
  Column->addLayout(Top);

  auto MakeBox = [&](const QString& Text, bool Checked) {
    auto* Box = new TNorvanePresentationStyledRoundCheckBox(this, Text, Engine, TNorvaneCheckBoxScaling::Fixed);
    Box->SetStyleClass(QStringLiteral("ElementSelector"));
    Box->SetChecked(Checked);
    Box->setMinimumWidth(260);
    Column->addWidget(Box);
    return Box;
  };
  UseDate_ = MakeBox(QStringLiteral("Hide reports older than:"), Filter_.ExcludeReportBefore > 0);
  DateSelector_ = new QDateEdit(ToQDate(Now() - 30), this);
  DateSelector_->setObjectName(QStringLiteral("FilterDate"));
  DateSelector_->setCalendarPopup(true);
  Column->addWidget(DateSelector_);
  ShowHidden_ = MakeBox(QStringLiteral("Show hidden reports"), !Filter_.UseExcludedProjects);
  UnhideAll_ = new QPushButton(QStringLiteral("click to unhide all"), this);
  UnhideAll_->setObjectName(QStringLiteral("UnhideAll"));
  UnhideAll_->setFlat(true);
  Column->addWidget(UnhideAll_);
  auto* Heading = new QLabel(QStringLiteral("Show reports with project state:"), this);
  Heading->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  Column->addWidget(Heading);
  for (int State = 0; State < 7; ++State) {
    States_[static_cast<std::size_t>(State)] =
        MakeBox(NorvaneProjectDialog_ProjectStatusText(static_cast<TNorvaneProjectStatus>(State)),
                (Filter_.IncludePrjStatus & (1u << State)) != 0);
  }
  Column->addStretch(1);
  resize(300, std::max(400, Column->sizeHint().height()));

  connect(UseDate_, &TNorvanePresentationStyledRoundCheckBox::Changed, this, [this] { DateChanged(); });
  connect(DateSelector_, &QDateEdit::dateChanged, this, [this] { DateChanged(); });
  connect(ShowHidden_, &TNorvanePresentationStyledRoundCheckBox::Changed, this, [this] {
    Filter_.UseExcludedProjects = !ShowHidden_->Checked();
    emit OnFilterChange();
  });
  connect(UnhideAll_, &QPushButton::clicked, this, [this] {
    Filter_.ExcludedProjects.clear();
    emit OnFilterChange();
  });
  for (int State = 0; State < 7; ++State) {
    auto* Box = States_[static_cast<std::size_t>(State)];
    connect(Box, &TNorvanePresentationStyledRoundCheckBox::Changed, this, [this, Box, State] {
      if (Box->Checked()) {
        Filter_.IncludePrjStatus |= 1u << State;
      } else {
        Filter_.IncludePrjStatus &= ~(1u << State);
      }
      emit OnFilterChange();
    });
  }
}

void TPresentationMode_FilterSettingsPanel::DateChanged() {
  Filter_.ExcludeReportBefore = UseDate_->Checked() ? FromQDate(DateSelector_->date()) : 0;
  emit OnFilterChange();
}

}  // namespace quillon
