/*
 * Lays out, fades and paints the hint callout of the tree. A mouse move is resolved to a row and
 * column through the controller, and the row supplies the text; the move then either hides the
 * bubble or sizes it around that text, places it and restarts the animation. The fade writes the
 * Opacity property, which takes effect through the graphics effect. Painting derives the outline
 * from the current widget height, so size comes before position and drawing.
 */
#include "views/tree/TTreeViewHintBubble.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QTreeView>

#include <algorithm>
#include <string>

#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"

namespace quillon {
namespace {

constexpr QRgb kBubbleOutline = 0xA0000000U;
constexpr QRgb kBubbleFill = 0xC0FFFFFFU;
constexpr qreal kBubbleRadius = 5;
// The fill is white in both themes, so the text is always dark.
constexpr QRgb kBubbleText = 0xFF202020U;

}  // namespace

TTreeViewHintBubble::TTreeViewHintBubble(QWidget* Owner, TQuillon_ProjectTreeViewCtrl* Ctrl) : QWidget(Owner), ctrl_(Ctrl) {
  setObjectName(QStringLiteral("TreeViewHintBubble"));
  // The callout's tip sits at the pointer, so without this the bubble could take mouse moves meant
  // for the tree.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(kWidth, kHeight);

  textLabel_ = new QLabel(this);
  textLabel_->setObjectName(QStringLiteral("TextLabel"));
  textLabel_->setWordWrap(true);
  textLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  textLabel_->setGeometry(6, 4, kWidth - 12, kHeight - kCalloutLength - 4);
  QPalette palette = textLabel_->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgba(kBubbleText));
  textLabel_->setPalette(palette);
  QFont font = textLabel_->font();
  font.setPixelSize(12);
  textLabel_->setFont(font);

  effect_ = new QGraphicsOpacityEffect(this);
  effect_->setOpacity(0);
  setGraphicsEffect(effect_);

  opacityAnimation_ = new QSequentialAnimationGroup(this);
  opacityAnimation_->addAnimation(new QPauseAnimation(kFadeDelayMs, opacityAnimation_));
  // The property is found by name at run time: the string must match the Q_PROPERTY, or the fade
  // changes nothing.
  fade_ = new QPropertyAnimation(this, "Opacity", opacityAnimation_);
  fade_->setDuration(kFadeMs);
  fade_->setStartValue(0.0);
  fade_->setEndValue(1.0);
  fade_->setEasingCurve(QEasingCurve::InQuad);
  opacityAnimation_->addAnimation(fade_);
  hide();
}

TTreeViewHintBubble::~TTreeViewHintBubble() { opacityAnimation_->stop(); }

void TTreeViewHintBubble::SetOpacity(qreal Value) {
  opacity_ = Value;
  effect_->setOpacity(Value);
}

void TTreeViewHintBubble::HandleMouseMove(Qt::KeyboardModifiers, float X, float Y) {
  mouseX_ = X;
  mouseY_ = Y;
  TQuillon_ProjectTreeViewItem* row = nullptr;
  TQuillon_ProjectTreeColumnType column = QZK_PTCT_END;
  if (ctrl_ == nullptr || ctrl_->ContentX(X) <= static_cast<float>(ctrl_->Quillon_ProjectTreeFirstColumnX) ||
      !ctrl_->GetPositionColumnInfo(X, Y, row, column) || row == nullptr) {
    HideBubble();
    return;
  }
  // The empty and the custom column have no hints: no bubble rather than the last cell's text.
  if (column > QZK_PTCT_WORKTYPE) {
    HideBubble();
    return;
  }
  // The table lookup is guarded: persons and work types lie beyond its row kinds and get no hint.
  const std::string hint = row->HintText(column, ctrl_->RowContext());
  if (hint.empty()) {
    HideBubble();
    return;
  }
  textLabel_->setText(QString::fromStdString(hint));
  // A longer text makes the bubble taller, never narrower: the text stays inside its callout.
  const int textHeight = std::max(kHeight - kCalloutLength - 4, textLabel_->heightForWidth(kWidth - 12) + 4);
  // If the label needs 90 pixels, textHeight is 94 and the bubble 94 + 4 + 16 = 114 high; a short
  // text keeps 60 and 80.
  textLabel_->setGeometry(6, 4, kWidth - 12, textHeight);
  resize(kWidth, textHeight + 4 + kCalloutLength);
  // Uses the height just set: for a pointer at (300, 200) and height 80 the corner is (200, 120),
  // which puts the bottom centre on the pointer.
  QPoint tip = QPointF(X - kWidth / 2.0, Y - height()).toPoint();
  QTreeView* view = ctrl_->Host();
  if (view != nullptr && parentWidget() != nullptr && parentWidget() != view->viewport() &&
      parentWidget()->isAncestorOf(view->viewport()))
    tip = view->viewport()->mapTo(parentWidget(), tip);
  move(tip);
  // Starting a running animation does nothing, so it must be stopped first for the pause to begin
  // again.
  opacityAnimation_->stop();
  SetOpacity(0);
  show();
  raise();
  opacityAnimation_->start();
}

void TTreeViewHintBubble::HideBubble() {
  opacityAnimation_->stop();
  SetOpacity(0);
  hide();
}

void TTreeViewHintBubble::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset keeps the one-pixel pen inside the widget. At height 80 the body ends at
  // 63.5.
  const QRectF body(0.5, 0.5, kWidth - 1, height() - kCalloutLength - 1);
  QPainterPath outline;
  outline.addRoundedRect(body, kBubbleRadius, kBubbleRadius);
  QPainterPath callout;
  const qreal mid = kWidth / 2.0;
  // The callout's base starts one pixel inside the body, so the union gives a single outline with
  // no line between them.
  callout.moveTo(mid - kCalloutWidth / 2.0, body.bottom() - 1);
  callout.lineTo(mid, height() - 0.5);
  callout.lineTo(mid + kCalloutWidth / 2.0, body.bottom() - 1);
  callout.closeSubpath();
  outline = outline.united(callout);
  painter.fillPath(outline, QColor::fromRgba(kBubbleFill));
  painter.strokePath(outline, QPen(QColor::fromRgba(kBubbleOutline), 1));
}

}  // namespace quillon
