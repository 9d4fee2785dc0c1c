/*
 * Builds and paints a card with a coloured pictogram above a name, for either an activity group or
 * a person. Both constructors create the label first, then fill in name, path and colour, and
 * subscribe to the style last. The name is a child label, while the pictogram is painted by the
 * card itself, and its place is worked out afresh from the card's size and the label's font.
 * Hovering sets or clears the shared symbol highlight, which each paint consults for the colour.
 */
#include "presentation/pages/legend/TPresentationViewProjectLegendItem.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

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
  // Text_ must exist before the name is set below and before Finish subscribes, because
  // ApplyPresentationStyle uses it unchecked. Being called from a constructor, this runs this
  // class's CreateContent even when a derived object is being built.
  CreateContent();
  if (Node && Node->GetNodeType() == NPTNODE_ACTGROUP) {
    // The raw pointer stays valid because Node shares ownership of the same object. For a node of
    // another kind it stays null, and the card has neither name nor pictogram.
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
      // Qt applies the later call first: a point is scaled, then moved, so y 0.2 becomes 0.2 * 1.5
      // + 0.1 = 0.4.
      Placing.translate(0, 0.1);
      Placing.scale(1.5, 1.5);
      IconPath_ = Placing.map(*Path);
    }
    IconColor_ = QColor::fromRgba(NorvaneZephraSymbolHelper_PersonColour(*PersonItem));
  }
  Finish(Style);
}

TPresentationViewProjectLegendItem::~TPresentationViewProjectLegendItem() {
  // The QPointer turns null if the style is destroyed before the card, so only a living style is
  // asked to unsubscribe.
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
  // A name wider than the card wraps onto a second line instead of being cut at both ends.
  Text_->setWordWrap(true);
  // Mouse events over the name reach the card, so a right click there works as it does on the
  // pictogram.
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

void TPresentationViewProjectLegendItem::FitText(double PointSize) {
  QFont Font = Text_->font();
  // Keeps the wrap width positive on very small cards; a card 10 pixels wide leaves 4 pixels for
  // text.
  const int Width = std::max(1, width() - kMarginSide * 2);
  const QString Name = Text_->text();
  const QStringList Words = Name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // Down in steps of a tenth until every word fits and the name takes at most two lines (a third
  // would start past half a line more); 2 points is as small as it goes.
  for (double Size = std::max(2.0, PointSize);; Size *= 0.9) {
    Font.setPointSizeF(Size);
    const QFontMetricsF Metrics(Font);
    const bool WordsFit = std::all_of(Words.begin(), Words.end(),
                                      [&](const QString& Word) { return Metrics.horizontalAdvance(Word) <= Width; });
    // The rectangle is practically endless downwards, so only the width makes the name wrap and
    // the height tells how many lines it takes.
    const double Height =
        Metrics.boundingRect(QRectF(0, 0, Width, 1e6), Qt::TextWordWrap | Qt::AlignHCenter, Name).height();
    // Stops before a step would fall below 2, which also ends the loop for a name that never fits:
    // 9 points go to 8.1, 7.29 and so on. A size of 2.2 is kept, since the next would be 1.98.
    if ((WordsFit && Height <= 2.5 * Metrics.lineSpacing()) || Size * 0.9 < 2) break;
  }
  Text_->setFont(Font);
}

double TPresentationViewProjectLegendItem::TextTop() const {
  const int Width = std::max(1, width() - kMarginSide * 2);
  const QFontMetricsF Metrics(Text_->font());
  // Measured with the same width and flags as in FitText, so it matches the wrapping chosen there.
  // The label aligns its text to the bottom, hence the subtraction from the card's lower edge.
  // Call it after FitText, as it depends on the font set there.
  const double Height =
      Metrics.boundingRect(QRectF(0, 0, Width, 1e6), Qt::TextWordWrap | Qt::AlignHCenter, Text_->text()).height();
  return height() - kMarginBottom - Height;
}

QTransform TPresentationViewProjectLegendItem::IconPlacing() const {
  const double W = width();
  // Designed: 0.4 of the width, centred at a quarter of the width down.
  QTransform Placing;
  // On a card 100 wide the centre is (50, 25) and one unit becomes 40 pixels, so a path from -0.5
  // to 0.5 spans y 5 to 45.
  Placing.translate(0.5 * W, 0.25 * W);
  Placing.scale(0.4 * W, 0.4 * W);
  const QRectF Unit = IconPath_.boundingRect();
  const double Bottom = TextTop() - 1;
  // An empty rectangle returns here too, which keeps a zero height out of the division below.
  if (Unit.isEmpty() || Placing.mapRect(Unit).bottom() <= Bottom) return Placing;
  // The name needs the room: the pictogram shrinks into the band between the top margin and it.
  const double Band = std::max(1.0, Bottom - kMarginTop);
  // On a card of 100 by 66 with 30 pixels of text, the name starts at 33 and Bottom is 32. The
  // band is then 26 high, a unit-high path is scaled by 26 instead of 40, and it spans y 6 to 32.
  const double Scale = std::min(0.4 * W, Band / Unit.height());
  // The factors apply from left to right: the path's centre goes to the origin, is scaled there,
  // and then moves to the middle of the band. Another order would scale the offset as well.
  return QTransform::fromTranslate(-Unit.center().x(), -Unit.center().y()) * QTransform::fromScale(Scale, Scale) *
         QTransform::fromTranslate(0.5 * W, kMarginTop + Band / 2);
}

QRectF TPresentationViewProjectLegendItem::IconRect() const {
  return IconPath_.isEmpty() ? QRectF() : IconPlacing().mapRect(IconPath_.boundingRect());
}

void TPresentationViewProjectLegendItem::DrawIcon(QPainter& Painter) {
  if (IconPath_.isEmpty()) return;
  QColor Color = IconColor_;
  const auto& Highlight = ZephraSymbolHighlight();
  if (LegendType == PVPLT_Person && PersonItem)
    Color = Highlight.CheckForHighlight(PersonItem.get(), Color);
  else if (LegendType == PVPLT_Group && ActGroupNode != nullptr)
    Color = Highlight.CheckForHighlight(ActGroupNode->GetActGroupItem().get(), Color);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(Color);
  Painter.drawPath(IconPlacing().map(IconPath_));
}

void TPresentationViewProjectLegendItem::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  DrawIcon(Painter);
}

void TPresentationViewProjectLegendItem::mouseReleaseEvent(QMouseEvent* Event) {
  // Person cards never set Node in their constructor, so a right click does nothing on them unless
  // a node is assigned.
  if (Event->button() != Qt::RightButton || !ShowNodeDecriptionCallback || !Node) return;
  // The callback gets the position relative to the top-level window, not to the card.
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
