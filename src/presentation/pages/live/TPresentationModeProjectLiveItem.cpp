/*
 * Turns a legend card into a single row with a pictogram, a name and a number of hours. The base
 * constructor builds the card first, and LayOutAsRow then replaces its layout and size limits
 * while keeping its label. CalcTime chooses what to sum by the row's kind and shows the result
 * through ShowHours. Sizes follow the row's height, which SetTextScale changes.
 */
#include "presentation/pages/live/TPresentationModeProjectLiveItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "core/data/INorvanePersonsItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "presentation/pages/common/PresentationRiskFactor.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

namespace quillon {

TPresentationModeProjectLiveItem::TPresentationModeProjectLiveItem(QWidget* Owner,
                                                                   std::shared_ptr<INorvanePersonsItem> Person,
                                                                   TNorvanePresentationStyle* Style)
    : TPresentationViewProjectLegendItem(Owner, std::move(Person), Style) {
  LayOutAsRow();
}

TPresentationModeProjectLiveItem::TPresentationModeProjectLiveItem(QWidget* Owner, std::shared_ptr<INorvanePTNode> Group,
                                                                   TNorvanePresentationStyle* Style)
    : TPresentationViewProjectLegendItem(Owner, std::move(Group), Style) {
  LayOutAsRow();
}

TPresentationModeProjectLiveItem::TPresentationModeProjectLiveItem(QWidget* Owner, TNorvanePresentationStyle* Style)
    : TPresentationViewProjectLegendItem(Owner, std::shared_ptr<INorvanePersonsItem>(), Style) {
  LegendType = PVPLT_None;
  LayOutAsRow();
}

void TPresentationModeProjectLiveItem::LayOutAsRow() {
  // The card's column becomes one line: name on the left, hours on the right.
  delete layout();
  FitRow(kRowHeight);
  setContentsMargins(3, 2, 3, 0);
  // A widget accepts a new layout only once the old one is gone. Deleting a layout leaves its
  // widgets alive, so Text_ can be placed again.
  auto* Row = new QHBoxLayout(this);
  // Keeps the name clear of the pictogram, which DrawIcon centres 13 pixels from the left in a row
  // 26 high.
  Row->setContentsMargins(32, 0, 0, 0);
  Text_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Row->addWidget(Text_, 1);
  ValueLabel_ = new QLabel(QStringLiteral("- h"), this);
  ValueLabel_->setObjectName(QStringLiteral("LiveValueLabel"));
  ValueLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ValueLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont Bold = ValueLabel_->font();
  Bold.setBold(true);
  ValueLabel_->setFont(Bold);
  ValueLabel_->setPalette(Text_->palette());
  Row->addWidget(ValueLabel_);
}

void TPresentationModeProjectLiveItem::FitRow(int Height) {
  // As wide as the list, whatever the panel's width and borders leave it: a row of the designed
  // width in a narrower list would cut off the hours at its right end.
  setFixedHeight(Height);
  // Lifts the fixed width that CreateContent set on the card, which pinned both the minimum and
  // the maximum.
  setMinimumWidth(0);
  setMaximumWidth(QWIDGETSIZE_MAX);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double TPresentationModeProjectLiveItem::CalcTime(INorvanePTNode& ProjectNode, TPresentationRiskFactorMemo* Memo) {
  float Sum = 0;
  // A group row sums below its own node and ignores ProjectNode; person id 0 means no filter by
  // person.
  if (LegendType == PVPLT_Group && Node)
    Sum = PresentationSumExpectedWorkLeft(*Node, 0, Memo);
  else if (LegendType == PVPLT_Person && PersonItem)
    Sum = PresentationSumExpectedWorkLeft(ProjectNode, PersonItem->GetPersonID(), Memo);
  else
    Sum = PresentationSumExpectedWorkLeft(ProjectNode, 0, Memo);
  ShowHours(Sum);
  // The sum is returned unrounded: two rows of 1.4 each show 1 h, while their total of 2.8 shows 3
  // h.
  return Sum;
}

double TPresentationModeProjectLiveItem::ShownHours(double Hours) {
  // Rounds by formatting and reading back, so the value equals the digits on screen: 12.6 gives
  // 13.
  return QString::number(Hours, 'f', 0).toDouble();
}

// A sum of -0.3 comes back from ShownHours as negative zero, and adding 0.0 makes it an ordinary
// zero.
void TPresentationModeProjectLiveItem::ShowHours(double Hours) {
  // Through ShownHours, so that "-0" never shows for a sum a hair below zero.
  ValueLabel_->setText(QString::number(ShownHours(Hours) + 0.0, 'f', 0) + QStringLiteral(" h"));
}

void TPresentationModeProjectLiveItem::SetTextScale(float Scale) {
  TPresentationViewProjectLegendItem::SetTextScale(Scale);
  // Height and left margin grow together, so the name stays clear of the pictogram: at 1.5 they
  // are 39 and 48.
  FitRow(static_cast<int>(kRowHeight * Scale));
  if (layout() != nullptr) layout()->setContentsMargins(static_cast<int>(32 * Scale), 0, 0, 0);
}

void TPresentationModeProjectLiveItem::DrawIcon(QPainter& Painter) {
  if (IconPath_.isEmpty()) return;
  const double H = height();
  const bool Small = LegendType == PVPLT_Person && PersonItem &&
                     (PersonItem->GetImaginary() || PersonItem->GetTeam() || PersonItem->GetVacant());
  QTransform Placing;
  Placing.translate(0.5 * H, 0.5 * H);
  // Scaled by the row's height, as the width follows the list: at 26 pixels one path unit becomes
  // 20.8 pixels, or 16.9 for imaginary, team and vacant persons.
  Placing.scale((Small ? 0.65 : 0.8) * H, (Small ? 0.65 : 0.8) * H);
  QColor Color = IconColor_;
  if (LegendType == PVPLT_Person && PersonItem)
    Color = ZephraSymbolHighlight().CheckForHighlight(PersonItem.get(), Color);
  else if (LegendType == PVPLT_Group && ActGroupNode != nullptr)
    Color = ZephraSymbolHighlight().CheckForHighlight(ActGroupNode->GetActGroupItem().get(), Color);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(Color);
  Painter.drawPath(Placing.map(IconPath_));
}

}  // namespace quillon
