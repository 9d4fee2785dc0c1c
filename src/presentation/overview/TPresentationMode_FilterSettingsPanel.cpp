/*
 * Edits the report overview's filter in place: every control writes its own field of the filter
 * passed in by reference and then emits OnFilterChange for the page to act on. The constructor
 * lays out the controls from the filter's current values and connects the handlers at the end. The
 * boxes take their state from the filter only during construction, so a later change made to the
 * filter elsewhere does not move them. The check box and the date selector share one field and
 * therefore one method, and the caption beside the crossed eye reaches the eye's handler through
 * the event filter.
 */
#include "presentation/overview/TPresentationMode_FilterSettingsPanel.h"

#include <QDateEdit>
#include <QFile>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/Clock.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/elements/TNorvanePresentationStyledPathIcon.h"
#include "presentation/elements/TNorvanePresentationStyledRoundCheckBox.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "widgets/NorvaneIcons.h"

namespace quillon {
namespace {

// Drops the time of day, because the date selector works in whole days.
QDate ToQDate(TDateTime Value) {
  const DateTimeFields F = DecodeDateTime(Value);
  return {F.year, F.month, F.day};
}

// The way back from ToQDate: the result is built from year, month and day alone, so a cut-off
// carries no time of day.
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
  // The funnel of the tool strip, at full strength.
  QFile Funnel(QStringLiteral(":/presentation/icons/Funnel.svg"));
  // If the resource cannot be opened, the icon is built from empty data and the panel still comes
  // up.
  auto* Icon = new TNorvanePresentationStyledSvgIcon(
      this, Funnel.open(QIODevice::ReadOnly) ? Funnel.readAll() : QByteArray(), Engine);
  Icon->setObjectName(QStringLiteral("FilterIcon"));
  Icon->SetStyleClass(QStringLiteral("Icon"));
  Icon->MarkSelected(true);
  // A click on the funnel closes the panel just as the cross does.
  connect(Icon, &TNorvanePresentationStyledSvgIcon::clicked, this, &QWidget::hide);
  // Texts in the style's own colour: white on the dark panels, black on the bright one.
  Title_ = new TNorvanePresentationStyledBaseText(this, Engine);
  Title_->setObjectName(QStringLiteral("FilterTitle"));
  Title_->SetDoScale(false);
  Title_->setText(QStringLiteral("Filter shown reports"));
  Title_->SetStyleClass(QStringLiteral("ElementSelector"));
  Title_->setAlignment(Qt::AlignCenter);
  auto* Close = new TNorvanePresentationStyledPathIcon(this, SetCloseIcon, Engine);
  Close->setObjectName(QStringLiteral("FilterCloseIcon"));
  Close->setAccessibleName(QStringLiteral("Close"));
  Close->SetStyleClass(QStringLiteral("Icon"));
  Close->EnableAnimation(false);
  connect(Close, &TNorvanePresentationStyledPathIcon::clicked, this, &QWidget::hide);
  Top->addWidget(Icon);
  Top->addWidget(Title_, 1);
  Top->addWidget(Close);
  Column->addLayout(Top);

  // Adds each box to the column at once, so the order of the calls is the order on screen. The
  // panel is the box's parent and owns it; the returned pointer is for the handlers connected
  // further down.
  auto MakeBox = [&](const QString& Text, bool Checked) {
    auto* Box = new TNorvanePresentationStyledRoundCheckBox(this, Text, Engine, TNorvaneCheckBoxScaling::Fixed);
    Box->SetStyleClass(QStringLiteral("ElementSelector"));
    Box->SetChecked(Checked);
    Box->setMinimumWidth(260);
    Column->addWidget(Box);
    return Box;
  };
  // An ExcludeReportBefore of 0 stands for no age limit, so only a positive value ticks the box.
  UseDate_ = MakeBox(QStringLiteral("Hide reports older than:"), Filter_.ExcludeReportBefore > 0);
  // Starts thirty days back, as TDateTime counts in days: on 31 March the selector opens at 1
  // March.
  DateSelector_ = new QDateEdit(ToQDate(Now() - 30), this);
  DateSelector_->setObjectName(QStringLiteral("FilterDate"));
  DateSelector_->setCalendarPopup(true);
  Column->addWidget(DateSelector_);
  // The box says the opposite of the field: UseExcludedProjects set to true applies the list of
  // hidden projects, which leaves the box unticked.
  ShowHidden_ = MakeBox(QStringLiteral("Show hidden reports"), !Filter_.UseExcludedProjects);
  // The crossed eye of a hidden project's header, with its caption beside it.
  auto* Unhide = new QHBoxLayout;
  Unhide->setContentsMargins(12, 0, 0, 0);
  QFile Eye(QStringLiteral(":/presentation/icons/report/EyeCrossed.svg"));
  UnhideAll_ = new TNorvanePresentationStyledSvgIcon(this, Eye.open(QIODevice::ReadOnly) ? Eye.readAll() : QByteArray(),
                                                     Engine);
  UnhideAll_->setObjectName(QStringLiteral("UnhideAll"));
  UnhideAll_->setAccessibleName(QStringLiteral("click to unhide all"));
  UnhideAll_->setCursor(Qt::PointingHandCursor);
  UnhideAll_->SetStyleClass(QStringLiteral("ElementSelector"));
  UnhideAllText_ = new TNorvanePresentationStyledBaseText(this, Engine);
  UnhideAllText_->setObjectName(QStringLiteral("UnhideAllText"));
  UnhideAllText_->SetDoScale(false);
  UnhideAllText_->setText(QStringLiteral("click to unhide all"));
  UnhideAllText_->SetStyleClass(QStringLiteral("TextBody"));
  UnhideAllText_->setCursor(Qt::PointingHandCursor);
  // The caption's mouse events go through this panel's eventFilter, which turns a left click on it
  // into a click on the eye.
  UnhideAllText_->installEventFilter(this);
  Unhide->addWidget(UnhideAll_);
  Unhide->addWidget(UnhideAllText_, 1);
  Column->addLayout(Unhide);
  Heading_ = new TNorvanePresentationStyledBaseText(this, Engine);
  Heading_->setObjectName(QStringLiteral("FilterStatesHeading"));
  Heading_->SetDoScale(false);
  Heading_->setText(QStringLiteral("Show reports with project state:"));
  Heading_->SetStyleClass(QStringLiteral("ElementSelector"));
  Heading_->setWordWrap(true);
  Column->addWidget(Heading_);
  // Bit number State of IncludePrjStatus belongs to the project status of the same number. A mask
  // of 5 (binary 101) therefore ticks the boxes for states 0 and 2 and leaves the other five
  // empty.
  for (int State = 0; State < 7; ++State) {
    States_[static_cast<std::size_t>(State)] =
        MakeBox(NorvaneProjectDialog_ProjectStatusText(static_cast<TNorvaneProjectStatus>(State)),
                (Filter_.IncludePrjStatus & (1u << State)) != 0);
  }
  // Takes up spare height, so the controls stay together at the top when the panel is taller than
  // they need.
  Column->addStretch(1);
  // Denser than a page's panel: the column behind must not show through its texts.
  SetDefaultFillColor(QColor::fromRgba(0xC0000000));
  SetStyleClass(QStringLiteral("ElementSelector"));
  // Measured only now that every control is in the column; the panel gets at least 300 by 400
  // pixels, or more if its contents ask for it.
  resize(std::max(300, Column->sizeHint().width()), std::max(400, Column->sizeHint().height()));

  // The box and the date decide the same field together, so both lead to DateChanged.
  connect(UseDate_, &TNorvanePresentationStyledRoundCheckBox::Changed, this, [this] { DateChanged(); });
  connect(DateSelector_, &QDateEdit::dateChanged, this, [this] { DateChanged(); });
  connect(ShowHidden_, &TNorvanePresentationStyledRoundCheckBox::Changed, this, [this] {
    Filter_.UseExcludedProjects = !ShowHidden_->Checked();
    emit OnFilterChange();
  });
  connect(UnhideAll_, &TNorvanePresentationStyledSvgIcon::clicked, this, [this] {
    // Empties only the set of hidden projects; UseExcludedProjects and its box stay as they are.
    Filter_.ExcludedProjects.clear();
    emit OnFilterChange();
  });
  for (int State = 0; State < 7; ++State) {
    auto* Box = States_[static_cast<std::size_t>(State)];
    // State is captured by value, so each handler keeps its own bit after the loop has moved on.
    connect(Box, &TNorvanePresentationStyledRoundCheckBox::Changed, this, [this, Box, State] {
      if (Box->Checked()) {
        // Only this box's bit changes: from mask 5, ticking state 1 gives 7, and unticking state 0
        // after that gives 6.
        Filter_.IncludePrjStatus |= 1u << State;
      } else {
        Filter_.IncludePrjStatus &= ~(1u << State);
      }
      emit OnFilterChange();
    });
  }
}

bool TPresentationMode_FilterSettingsPanel::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type Type = Event->type();
  // The type is tested before the cast on purpose: only mouse events may be read as QMouseEvent,
  // and the filter sees every kind of event the caption receives.
  if (Watched == UnhideAllText_ && (Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonRelease) &&
      static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
    // The caption does what its eye does; it takes the press so that the release comes back to it.
    if (Type == QEvent::MouseButtonRelease) emit UnhideAll_->clicked();
    return true;
  }
  // Other buttons, other events and other watched objects keep the base class's handling.
  return TNorvanePresentationStyledFrameRectangle::eventFilter(Watched, Event);
}

void TPresentationMode_FilterSettingsPanel::DateChanged() {
  // Moving the date while the box is unticked writes 0 again, so the date has no effect until the
  // box is ticked; the signal goes out either way.
  Filter_.ExcludeReportBefore = UseDate_->Checked() ? FromQDate(DateSelector_->date()) : 0;
  emit OnFilterChange();
}

}  // namespace quillon
