/*
 * Lays out clickable icons in a row and runs the callback of the one that is clicked. The bar
 * creates each tool, wraps it in a holder widget that carries the margins, and puts the holder
 * into a left or a right layout with a stretch between them. Mouse and keyboard both end in the
 * same click handler, which passes the tool's tag to its action. The tag is the tool's position in
 * the bar's list and identifies it until ClearTools empties that list.
 */
#include "widgets/TQuillon_IconToolBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/TNorvaneIconStore.h"

namespace quillon {

namespace {

constexpr qreal kDisabledOpacity = 0.3;

}  // namespace

TQuillon_IconTool::TQuillon_IconTool(QWidget* Parent) : QWidget(Parent)
{
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(kDefaultSize, kDefaultSize);
}

// This flag is separate from QWidget's own enabled state: a tool switched off here still takes
// focus and input, and the click handler turns the click away.
void TQuillon_IconTool::SetActionEnabled(bool Value)
{
  actionEnabled_ = Value;
  update();
}

void TQuillon_IconTool::SetImage(const QString& ImageList, int ImageIndex)
{
  imageList_ = ImageList;
  imageIndex_ = ImageIndex;
  update();
}

void TQuillon_IconTool::IconToolClickHandler()
{
  // Calling an empty std::function throws, and ClearTools leaves one in each tool that is waiting
  // to be deleted.
  if (actionEnabled_ && Action) Action(tag_);
}

QSize TQuillon_IconTool::sizeHint() const { return size(); }

void TQuillon_IconTool::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.setOpacity(actionEnabled_ ? 1.0 : kDisabledOpacity);
  const QIcon icon = TNorvaneIconStore::Instance().Icon(imageList_, imageIndex_);
  if (!icon.isNull()) icon.paint(&painter, rect(), Qt::AlignCenter);
  if (hasFocus()) {
    // The focus frame is drawn at full opacity even on a dimmed tool. One pixel less in width and
    // height keeps the outline inside the widget.
    painter.setOpacity(1);
    painter.setPen(QPen(palette().highlight().color(), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TQuillon_IconTool::mouseReleaseEvent(QMouseEvent* Event)
{
  // Pressing on the tool and letting go outside it does nothing.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) IconToolClickHandler();
  Event->accept();
}

void TQuillon_IconTool::keyPressEvent(QKeyEvent* Event)
{
  if (Event->key() == Qt::Key_Space || Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    IconToolClickHandler();
    Event->accept();
    return;
  }
  QWidget::keyPressEvent(Event);
}

TQuillon_IconToolBar::TQuillon_IconToolBar(QWidget* Parent) : QWidget(Parent)
{
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(0);
  left_ = new QHBoxLayout();
  left_->setSpacing(0);
  right_ = new QHBoxLayout();
  right_->setSpacing(0);
  row_->addLayout(left_);
  row_->addStretch(1);
  row_->addLayout(right_);
}

int TQuillon_IconToolBar::AddTool(int ImageIndex, const QString& Hint, Qt::Alignment Alignment,
                                  std::function<void(int)> Action, int LeftMargin, int RightMargin, int TopMargin,
                                  int BottomMargin, int Width, int Height)
{
  auto* tool = new TQuillon_IconTool(this);
  // Taken before the push, so the tag equals the index the tool is about to get.
  const int tag = static_cast<int>(toolIcons_.size());
  toolIcons_.push_back(tool);
  tool->SetTag(tag);
  tool->setObjectName(QStringLiteral("IconTool%1").arg(tag));
  tool->SetImage(imageList_, ImageIndex);
  tool->Action = std::move(Action);
  tool->setToolTip(Hint);
  tool->setAccessibleName(Hint);
  tool->setFixedSize(Width > 0 ? Width : TQuillon_IconTool::kDefaultSize,
                     Height > 0 ? Height : TQuillon_IconTool::kDefaultSize);
  tool->SetActionEnabled(true);
  // Margins become a holder's contents margins, so the tool keeps its own size.
  auto* holder = new QWidget(this);
  auto* holderLayout = new QHBoxLayout(holder);
  holderLayout->setContentsMargins(LeftMargin, TopMargin, RightMargin, BottomMargin);
  // This makes the holder the tool's parent in place of the bar; ClearTools relies on that when it
  // deletes the holder.
  holderLayout->addWidget(tool);
  // An alignment without the left flag counts as right. Inserting at 0 puts the newest tool
  // leftmost there: adding A, B, C shows C, B, A.
  if (Alignment & Qt::AlignLeft)
    left_->addWidget(holder);
  else
    right_->insertWidget(0, holder);
  return tag;
}

void TQuillon_IconToolBar::ClearTools()
{
  // Holds back repaints until the whole row is gone.
  setUpdatesEnabled(false);
  for (auto* tool : toolIcons_) {
    QWidget* holder = tool->parentWidget();
    holder->hide();
    // Deletion waits for the event loop and takes the tool along as the holder's child. Until then
    // the tool is hidden and has no action.
    holder->deleteLater();
    tool->Action = nullptr;
  }
  toolIcons_.clear();
  setUpdatesEnabled(true);
}

void TQuillon_IconToolBar::EnableTool(int Index, bool Enabled)
{
  if (Index >= 0 && Index < static_cast<int>(toolIcons_.size()))
    toolIcons_[static_cast<size_t>(Index)]->SetActionEnabled(Enabled);
}

void TQuillon_IconToolBar::SetImageList(const QString& ImageList)
{
  imageList_ = ImageList;
  // Each tool keeps its picture index, which now refers to the new list.
  for (auto* tool : toolIcons_) tool->SetImage(imageList_, tool->ImageIndex());
}

TQuillon_IconTool* TQuillon_IconToolBar::Tool(int Index) const
{
  return Index >= 0 && Index < static_cast<int>(toolIcons_.size()) ? toolIcons_[static_cast<size_t>(Index)] : nullptr;
}

void TQuillon_IconToolBar::SetFill(const QColor& Fill)
{
  fill_ = Fill;
  update();
}

void TQuillon_IconToolBar::SetStroke(const QColor& Stroke, qreal Thickness)
{
  stroke_ = Stroke;
  strokeThickness_ = Thickness;
  update();
}

void TQuillon_IconToolBar::SetRightPadding(int Padding)
{
  row_->setContentsMargins(0, 0, Padding, 0);
}

void TQuillon_IconToolBar::paintEvent(QPaintEvent*)
{
  if (!fill_.isValid() && !stroke_.isValid()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(stroke_.isValid() ? QPen(stroke_, strokeThickness_) : Qt::NoPen);
  painter.setBrush(fill_.isValid() ? QBrush(fill_) : Qt::NoBrush);
  // With a thickness of 1 the half-pixel inset puts the stroke on whole pixels: in a bar 100 wide
  // the vertical edges cover 0 to 1 and 99 to 100, so antialiasing does not blur them.
  painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace quillon
