#include "presentation/pages/legend/TPresentationViewProjectLegendItem.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "widgets/logic/NorvaneColours.h"
#include "widgets/symbols/NorvaneZephraSymbolHelper.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

namespace quillon {

TPresentationViewProjectLegendItem::TPresentationViewProjectLegendItem(QWidget* Owner, std::shared_ptr<INorvanePTNode> GroupNode,
                                                                       TNorvanePresentationStyle* Style)
    : QWidget(Owner) {
  LegendType = PVPLT_Group;
  Node = std::move(GroupNode);
  CreateContent();
  if (Node && Node->GetNodeType() == NPTNODE_ACTGROUP) {
    ActGroupNode = static_cast<INorvanePTActGroupNode*>(Node.get());
    const auto& Group = ActGroupNode->GetActGroupItem();
    Text_->setText(QString::fromStdString(Group->GetGrpName()));
    GlobalStyleConfig().CheckInit();
    IconPath_ = NorvaneZephraSymbolHelper_PathFromSvg(GlobalStyleConfig().GroupShapeCircle).translated(-0.5, -0.5);
    IconColor_ = QColor::fromRgba(ColorFromIndex(Group->GetColour(), 0, 0.3, 0.5));
  }
  Finish(Style);
}

TPresentationViewProjectLegendItem::TPresentationViewProjectLegendItem(QWidget* Owner,
                                                                       std::shared_ptr<INorvanePersonsItem> Person,
                                                                       TNorvanePresentationStyle* Style)
    : QWidget(Owner) {
  LegendType = PVPLT_Person;
  PersonItem = std::move(Person);
  CreateContent();
  if (PersonItem) {
    Text_->setText(QString::fromStdString(PersonItem->GetFirstName() + " " + PersonItem->GetLastName()));
    if (auto Path = NorvaneZephraSymbolHelper_PersonPath(PersonItem.get())) {
      QTransform Placing;
      Placing.translate(0, 0.1);
      Placing.scale(1.5, 1.5);
      IconPath_ = Placing.map(*Path);
    }
    IconColor_ = QColor::fromRgba(NorvaneZephraSymbolHelper_PersonColour(*PersonItem));
  }
  Finish(Style);
}

TPresentationViewProjectLegendItem::~TPresentationViewProjectLegendItem() {
  if (PresentationStyle) PresentationStyle->RemoveStyleSubscriber(*this);
}

void TPresentationViewProjectLegendItem::Finish(TNorvanePresentationStyle* Style) {
  PresentationStyle = Style;
  FStyleClass = QStringLiteral("ProjectLegend");
  if (PresentationStyle) PresentationStyle->AddStyleSubscriber(*this);
}

void TPresentationViewProjectLegendItem::CreateContent() {
  setFixedSize(kDesignedWidth, 88);
  setContentsMargins(kMarginSide, kMarginTop, kMarginSide, kMarginBottom);
  auto* Column = new QVBoxLayout(this);
  Column->setContentsMargins(0, 0, 0, 0);
  Text_ = new QLabel(this);
  Text_->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  Text_->setAttribute(Qt::WA_TransparentForMouseEvents);
  QPalette Palette = Text_->palette();
  Palette.setColor(QPalette::WindowText, Qt::white);
  Text_->setPalette(Palette);
  Column->addWidget(Text_);
}

void TPresentationViewProjectLegendItem::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                                const QJsonObject& GlobalDefines) {
  QPalette Palette = Text_->palette();
  Palette.setColor(QPalette::WindowText,
                   QColor::fromRgba(ReadStyleColor(QStringLiteral("FontColor"), TypeEntry, GlobalDefines, 0xFFFFFFFF)));
  Text_->setPalette(Palette);
}

void TPresentationViewProjectLegendItem::SetStyleClass(const QString& StyleClass) {
  FStyleClass = StyleClass;
  if (PresentationStyle) PresentationStyle->ApplyStyle(*this);
}

void TPresentationViewProjectLegendItem::DrawIcon(QPainter& Painter) {
  if (IconPath_.isEmpty()) return;
  const double W = width();
  QTransform Placing;
  Placing.translate(0.5 * W, 0.25 * W);
  Placing.scale(0.4 * W, 0.4 * W);
  QColor Color = IconColor_;
  const auto& Highlight = ZephraSymbolHighlight();
  if (LegendType == PVPLT_Person && PersonItem)
    Color = Highlight.CheckForHighlight(PersonItem.get(), Color);
  else if (LegendType == PVPLT_Group && ActGroupNode != nullptr)
    Color = Highlight.CheckForHighlight(ActGroupNode->GetActGroupItem().get(), Color);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(Color);
  Painter.drawPath(Placing.map(IconPath_));
}

void TPresentationViewProjectLegendItem::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  DrawIcon(Painter);
}

void TPresentationViewProjectLegendItem::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::RightButton || !ShowNodeDecriptionCallback || !Node) return;
  const QPoint At = mapTo(window(), Event->position().toPoint());
  ShowNodeDecriptionCallback(Node, static_cast<float>(At.x()), static_cast<float>(At.y()), {});
}

void TPresentationViewProjectLegendItem::enterEvent(QEnterEvent* Event) {
  QWidget::enterEvent(Event);
  if (LegendType == PVPLT_Person && PersonItem)
    ZephraSymbolHighlight().SetHighlightItem(PersonItem);
  else if (LegendType == PVPLT_Group && ActGroupNode != nullptr)
    ZephraSymbolHighlight().SetHighlightActGroupNode(*ActGroupNode);
}

void TPresentationViewProjectLegendItem::leaveEvent(QEvent* Event) {
  QWidget::leaveEvent(Event);
  ZephraSymbolHighlight().Clear();
}

}  // namespace quillon
