/*
 * Lets the user choose which project states are listed, by keeping the boxes of a hidden,
 * fixed-width panel in step with IncludePrjStatus. The constructor reads that set once for the
 * initial ticks; from then on each box writes its own state back into the set and then calls
 * OnFilterChange. A change made to the set from elsewhere after construction does not move the
 * ticks. The boxes stand outside any layout, so FitHeight places them by hand, at the end of
 * construction and after each change of text scale.
 */
#include "presentation/pages/portfolio/TPresentationMode_PrjFilterSettingsPanel.h"

#include <QFile>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/elements/TNorvanePresentationStyledRoundCheckBox.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {
namespace {

QByteArray Resource(const char* Name) {
  QFile File(QString::fromLatin1(Name));
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

const char kCloseCross[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)"
    R"(<path d="M6,6 L18,18 M18,6 L6,18" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"/></svg>)";

// The index is the numeric value of the TNorvaneProjectStatus the text stands for, so the order
// must follow that enum; the constructor casts the index straight to a state.
constexpr std::array<const char*, 7> kStateTexts{"Idea", "Planned", "Active", "Paused", "Done", "Ongoing", "Closed"};

}  // namespace

TPresentationMode_PrjFilterSettingsPanel::TPresentationMode_PrjFilterSettingsPanel(QWidget* Owner,
                                                                                   TNorvanePresentationStyle* Style)
    : TNorvanePresentationStyledFrameRectangle(Owner, Style) {
  setObjectName(QStringLiteral("FilterSettingsPanel"));
  hide();
  auto* Column = new QVBoxLayout(this);
  Column->setContentsMargins(6, 0, 6, 6);
  Column->setSpacing(6);
  auto* Top = new QHBoxLayout();
  Icon = new TNorvanePresentationStyledSvgIcon(this, Resource(":/presentation/FilterProjectsIcon.svg"), Style);
  Icon->SetStyleClass(QStringLiteral("Icon"));
  Icon->EnableAnimation(false);
  Close = new TNorvanePresentationStyledSvgIcon(this, QByteArray(kCloseCross), Style);
  Close->setObjectName(QStringLiteral("FilterPanelClose"));
  Close->SetStyleClass(QStringLiteral("Icon"));
  Close->EnableAnimation(false);
  auto* Title = new TNorvanePresentationStyledBaseText(this, Style);
  Title->setText(QStringLiteral("Filter listed projects"));
  Title->setAlignment(Qt::AlignCenter);
  Top->addWidget(Icon);
  Top->addWidget(Title, 1);
  Top->addWidget(Close);
  Column->addLayout(Top);
  connect(Icon, &TNorvanePresentationStyledSvgIcon::clicked, this, [this] { hide(); });
  connect(Close, &TNorvanePresentationStyledSvgIcon::clicked, this, [this] { hide(); });

  auto* Prompt = new TNorvanePresentationStyledBaseText(this, Style);
  Prompt->SetStyleClass(QStringLiteral("ElementSelector"));
  Prompt->setText(QStringLiteral("Show projects with state:"));
  Column->addWidget(Prompt);
  // The check boxes keep their own size (they follow the text scale); they are placed one below
  // the other.
  boxes_ = new QWidget(this);
  Column->addWidget(boxes_, 1);
  for (size_t i = 0; i < kStateTexts.size(); ++i) {
    const auto State = static_cast<TNorvaneProjectStatus>(i);
    auto* Box = new TNorvanePresentationStyledRoundCheckBox(boxes_, QString::fromLatin1(kStateTexts[i]), Style,
                                                            TNorvaneCheckBoxScaling::FollowsTextScale);
    Box->setObjectName(QStringLiteral("rcbFilterProjectState%1").arg(i));
    Box->SetStyleClass(QStringLiteral("ElementSelector"));
    Box->setCursor(Qt::PointingHandCursor);
    // Set before Changed is connected, so the initial ticks cannot call OnFilterChange.
    Box->SetChecked(IncludePrjStatus.Contains(State));
    connect(Box, &TNorvanePresentationStyledRoundCheckBox::Changed, this,
            [this, State](TNorvanePresentationStyledRoundCheckBox* Sender) {
              if (Sender->Checked())
                IncludePrjStatus.Include(State);
              else
                IncludePrjStatus.Exclude(State);
              // Called after the set has been changed, so a listener that reads IncludePrjStatus
              // already finds the new choice.
              if (OnFilterChange) OnFilterChange();
            });
    rcbFilterProjectStates[i] = Box;
  }
  SetStyleClass(QStringLiteral("ElementSelector"));
  setFixedWidth(300);
  // Comes last because it needs all seven boxes; with one slot still null it would leave the
  // height unset.
  FitHeight();
}

void TPresentationMode_PrjFilterSettingsPanel::SetTextScale(float Scale) {
  // The base class takes the new scale first, since FitHeight measures the boxes as they then are.
  TNorvanePresentationStyledFrameRectangle::SetTextScale(Scale);
  FitHeight();
}

void TPresentationMode_PrjFilterSettingsPanel::FitHeight() {
  int Y = 0;
  for (auto* Box : rcbFilterProjectStates) {
    if (Box == nullptr) return;
    Box->move(6, Y);
    Y += Box->height() + 6;
  }
  const int Row = std::max(rcbFilterProjectStates.back()->height(), 20);
  // Boxes 20 high give seven steps of 26, so the container asks for at least 182.
  boxes_->setMinimumHeight(Y);
  // The panel's height follows the last box's height. A row of 22 gives 275, so kMinHeight (280)
  // holds; a row of 24 gives 300.
  setFixedHeight(std::max(kMinHeight, static_cast<int>(12.5 * Row)));
}

}  // namespace quillon
