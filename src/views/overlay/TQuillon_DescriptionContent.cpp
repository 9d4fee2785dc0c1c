/*
 * Builds and sizes the scrolling card that the derived description cards fill. A derived
 * constructor may call the Add methods in any order, because AddStacked turns each order key into
 * a place in the vertical layout; the symbol box lies outside that layout and is placed by hand.
 * AddDescription has to run before FinishDescription, which does nothing without the toolbar.
 * Edits travel from the memo through the length trim and the toolbar's changing signal to the
 * function the derived card passed in. The memo's height is written at creation, by the splitter
 * and by both fitting methods, so the last writer wins.
 */
#include "views/overlay/TQuillon_DescriptionContent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

#include "views/overlay/DescriptionOverlayFormat.h"
#include "widgets/TMarkDownToolsFrame.h"

namespace quillon {
namespace {

// The memo's first height, and the height a rendering must exceed before FinishDescription
// enlarges the memo. AdjustHeightLater passes its own literal 200, so a change here has to be made
// there too.
constexpr int kMemoHeight = 200;
constexpr int kMemoMaxLength = 4000;

// A horizontal line 1 high in $80000000, with side margins of 6.
class TQuillon_RuleLine final : public QWidget {
 public:
  explicit TQuillon_RuleLine(QWidget* Parent) : QWidget(Parent) { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    // fromRgba keeps the alpha byte 0x80, about half opaque; building QColor straight from the
    // number would drop it and paint solid black.
    painter.fillRect(rect(), QColor::fromRgba(0x80000000));
  }
};

}  // namespace

// --- Memo splitter ---

TQuillon_MemoSplitter::TQuillon_MemoSplitter(QWidget* Parent, QWidget* Target, int MinimumSize)
    : QWidget(Parent), target_(Target), minimumSize_(MinimumSize)
{
  setObjectName(QStringLiteral("splitter"));
  setFixedHeight(4);
  setCursor(Qt::SizeVerCursor);
}

void TQuillon_MemoSplitter::mousePressEvent(QMouseEvent* Event)
{
  // Position and height are taken once per drag, so each move is worked out from the start and
  // rounding doesn't add up. The position is global because the handle itself moves as the memo
  // grows.
  pressY_ = Event->globalPosition().y();
  pressHeight_ = target_ ? target_->height() : 0;
}

void TQuillon_MemoSplitter::mouseMoveEvent(QMouseEvent* Event)
{
  if (!target_ || !(Event->buttons() & Qt::LeftButton))
    return;
  // A memo 200 high, pressed at y 500 and dragged to 350, becomes 200 + 350 - 500 = 50 high. At y
  // 300 the sum is 0 and the minimum applies, 40 for the description memo.
  const int height = std::max(minimumSize_, int(pressHeight_ + Event->globalPosition().y() - pressY_));
  target_->setFixedHeight(height);
}

void TQuillon_SymbolBox::paintEvent(QPaintEvent*)
{
  // OnDraw is empty until the card assigns it, and calling an empty std::function would throw.
  if (!OnDraw)
    return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  OnDraw(painter, QRectF(rect()));
}

// --- Card base ---

TQuillon_DescriptionContent::TQuillon_DescriptionContent(QWidget* Owner)
    : QScrollArea(Owner), content_(new QWidget), layout_(new QVBoxLayout(content_))
{
  setObjectName(QStringLiteral("DescriptionContent"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The panel's face shows through the card.
  setStyleSheet(QStringLiteral("QScrollArea#DescriptionContent, QScrollArea#DescriptionContent > QWidget#qt_scrollarea_viewport, "
                               "QWidget#DescriptionContentBody { background: transparent; }"));
  content_->setObjectName(QStringLiteral("DescriptionContentBody"));
  content_->setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
  layout_->setContentsMargins(4, 20, 4, 4);
  layout_->setSpacing(2);
  // The stretch takes the spare height so the children stay at the top. AddStacked counts on it
  // being the last item.
  layout_->addStretch(1);
  setWidget(content_);
}

TQuillon_DescriptionContent::~TQuillon_DescriptionContent() = default;

void TQuillon_DescriptionContent::AddStacked(QWidget* Child, int OrderKey)
{
  Child->setParent(content_);
  // Entry i of order_ is item i of layout_, so the distance from the start is the layout index.
  // With keys 1000, 2000 and 4600 present, key 3000 gets index 2 and pushes 4600 to 3. An equal
  // key goes below the earlier ones. A child put into the layout or taken out of it by another
  // route would shift every later place.
  const auto at = order_.emplace(OrderKey, Child);
  const int index = int(std::distance(order_.begin(), at));
  layout_->insertWidget(index, Child);
}

QLabel* TQuillon_DescriptionContent::AddTitle(const QString& Title)
{
  auto* label = new QLabel(Title);
  label->setObjectName(QStringLiteral("txtTitle"));
  label->setWordWrap(true);
  SetDescriptionOverlayFormatStyle(*label, DOFS_Title);
  AddStacked(label, 1000);
  return label;
}

QLabel* TQuillon_DescriptionContent::AddCenterInfo(const QString& Text)
{
  auto* label = new QLabel(Text);
  label->setObjectName(QStringLiteral("txtProject"));
  label->setWordWrap(true);
  SetDescriptionOverlayFormatStyle(*label, DOFS_CenterInfo);
  AddStacked(label, 2000);
  return label;
}

void TQuillon_DescriptionContent::AddDescription(const QString& Text, bool ReadOnly, int SplitterKey,
                                                 std::function<void(const QString&)> OnChanging)
{
  markDownTools = new TMarkDownToolsFrame;
  markDownTools->setObjectName(QStringLiteral("markDownTools"));
  markDownTools->SetTitle(QStringLiteral("Description"));
  AddStacked(markDownTools, 3000);

  mDescriptions = new QPlainTextEdit;
  mDescriptions->setObjectName(QStringLiteral("mDescriptions"));
  mDescriptions->setFixedHeight(kMemoHeight);
  // The text goes in before the toolbar binds the memo: filling it is no edit. The whole stored
  // text is shown and kept, also one longer than what may be typed.
  mDescriptions->setPlainText(Text);
  mDescriptions->setReadOnly(ReadOnly);
  AddStacked(mDescriptions, 4000);
  // The handle is made without a parent because AddStacked gives it one. Dragging may take the
  // memo down to 40, well under its starting height.
  AddStacked(new TQuillon_MemoSplitter(nullptr, mDescriptions, 40), SplitterKey);

  // What is typed, pasted or dropped may make the text at most 4000 characters long (or keep a
  // longer stored text from growing): the part of an insertion beyond that is dropped where it
  // was inserted, so the rest of the text stays and the caret stands after what was kept.
  const int limit = std::max(kMemoMaxLength, int(mDescriptions->toPlainText().size()));
  // The last accepted text, shared by all runs of the handler; comparing it with the new text
  // shows where the insertion was made.
  auto before = std::make_shared<QString>(mDescriptions->toPlainText());
  connect(mDescriptions, &QPlainTextEdit::textChanged, this, [this, limit, before] {
    const QString now = mDescriptions->toPlainText();
    // Example: 3998 characters, then 5 are pasted at position 10, unlike their neighbours. Now
    // there are 4003, so excess is 3, head 10, tail 3988 and insertEnd 15. The cut runs from 12 to
    // 15 and the first 2 pasted characters stay.
    const qsizetype excess = now.size() - limit;
    if (excess <= 0) {
      *before = now;
      return;
    }
    // The inserted part is what lies between the text's unchanged start and unchanged end.
    const qsizetype shorter = std::min(before->size(), now.size());
    qsizetype head = 0;
    while (head < shorter && now[head] == (*before)[head]) ++head;
    // The tail may use only what the head left over. Otherwise, in a run of equal letters, both
    // scans would count the same characters twice.
    qsizetype tail = 0;
    while (tail < shorter - head && now[now.size() - 1 - tail] == (*before)[before->size() - 1 - tail]) ++tail;
    const qsizetype insertEnd = now.size() - tail;
    const qsizetype cutFrom = std::max(head, insertEnd - excess);
    QTextCursor cut(mDescriptions->document());
    cut.setPosition(int(cutFrom));
    cut.setPosition(int(insertEnd), QTextCursor::KeepAnchor);
    // This emits textChanged again before it returns. The nested run finds no excess, stores the
    // text and leaves, so the recursion ends there.
    cut.removeSelectedText();
    QTextCursor caret = mDescriptions->textCursor();
    caret.setPosition(int(cutFrom));
    mDescriptions->setTextCursor(caret);
    *before = mDescriptions->toPlainText();
  });
  // Qt calls slots in the order they were connected, so the trim above runs before anything
  // connected to textChanged from here on.
  markDownTools->BindMemo(mDescriptions);
  connect(markDownTools, &TMarkDownToolsFrame::changing, this,
          [this, OnChanging = std::move(OnChanging)](QObject*) {
            if (OnChanging)
              OnChanging(mDescriptions->toPlainText());
          });
}

void TQuillon_DescriptionContent::FinishDescription()
{
  if (markDownTools == nullptr)
    return;
  // The view is switched first, since the height read below is that of the formatted text. The
  // width is taken as at least 400 because a card not yet laid out may still be very narrow, which
  // would wrap the text into far too many lines. A rendering of 320 gives a memo of 325; one of
  // 200 or less leaves the memo alone.
  markDownTools->svgViewClick();
  // Lay the card out once so that the rendering has its width before its height is read.
  content_->resize(std::max(width(), 400), content_->sizeHint().height());
  layout_->activate();
  const int h = markDownTools->GetFormattedHeight();
  if (h > kMemoHeight)
    mDescriptions->setFixedHeight(h + 5);
}

TQuillon_SymbolBox* TQuillon_DescriptionContent::AddSymbolBox(int Height)
{
  symbolBox_ = new TQuillon_SymbolBox(content_);
  symbolBox_->setObjectName(QStringLiteral("SymbolPaintBox"));
  symbolBox_->setGeometry(0, 0, std::max(content_->width(), 1), Height);
  // The box is behind its siblings and only as wide as the content is now; resizeEvent keeps the
  // width right later.
  symbolBox_->lower();
  // The title starts below the symbol, so that the symbol is never drawn across its letters.
  const QMargins margins = layout_->contentsMargins();
  layout_->setContentsMargins(margins.left(), std::max(margins.top(), Height), margins.right(), margins.bottom());
  return symbolBox_;
}

TQuillonStyledWordsLabel* TQuillon_DescriptionContent::AddWordsLabel(int OrderKey, int RightMargin, int LeftMargin)
{
  auto* label = new TQuillonStyledWordsLabel;
  label->setContentsMargins(LeftMargin, 0, RightMargin, 0);
  AddStacked(label, OrderKey);
  return label;
}

QPushButton* TQuillon_DescriptionContent::AddButtonRow(int OrderKey, const QString& Caption, const QString& Hint,
                                                       int Width, int RightMargin)
{
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("ButtonLayout"));
  row->setFixedHeight(24);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, RightMargin, 2);
  rowLayout->addStretch(1);
  auto* button = new QPushButton(Caption, row);
  button->setObjectName(QStringLiteral("buttonUpdateDialog"));
  button->setToolTip(Hint);
  button->setFixedWidth(Width);
  rowLayout->addWidget(button);
  AddStacked(row, OrderKey);
  // The button's parent is the row, so a caller that wants the whole line gone hides
  // parentWidget(), not the button.
  return button;
}

QWidget* TQuillon_DescriptionContent::AddRule(int OrderKey, const QString& Caption, int BottomMargin)
{
  auto* holder = new QWidget;
  auto* holderLayout = new QVBoxLayout(holder);
  holderLayout->setContentsMargins(6, Caption.isEmpty() ? 0 : 16, 6, BottomMargin);
  holderLayout->setSpacing(0);
  if (!Caption.isEmpty()) {
    auto* caption = new QLabel(Caption, holder);
    caption->setObjectName(QStringLiteral("lActReports"));
    holderLayout->addWidget(caption);
  }
  holderLayout->addWidget(new TQuillon_RuleLine(holder));
  AddStacked(holder, OrderKey);
  return holder;
}

void TQuillon_DescriptionContent::AdjustHeightToMarkDownText(int MinHeight, int Extra, int Limit)
{
  if (markDownTools == nullptr || mDescriptions == nullptr)
    return;
  // Painting is held back so that the height between the two steps is never shown. With (200, 32,
  // -1) a rendering of 300 gives 332, one of 150 changes nothing, and a Limit of -1 switches the
  // second step off.
  setUpdatesEnabled(false);
  const int h = markDownTools->GetFormattedHeight();
  if (h > MinHeight)
    mDescriptions->setFixedHeight(std::max(h + Extra, MinHeight));
  if (Limit > MinHeight + Extra && Limit > mDescriptions->height())
    mDescriptions->setFixedHeight(Limit);
  setUpdatesEnabled(true);
}

void TQuillon_DescriptionContent::AdjustHeightLater(int DelayMs)
{
  QTimer::singleShot(DelayMs, this, [this] { AdjustHeightToMarkDownText(200, 32, -1); });
}

void TQuillon_DescriptionContent::resizeEvent(QResizeEvent* Event)
{
  // The base class goes first, as it settles the scroll bars and so the viewport width used below.
  QScrollArea::resizeEvent(Event);
  if (symbolBox_ != nullptr)
    symbolBox_->setGeometry(0, 0, viewport()->width(), symbolBox_->height());
}

}  // namespace quillon
