/*
 * Fills, lays out and handles clicks on the rows of the home view's attention list, with one row
 * class for each kind of plan node. UpdateView reads Node, so Node has to be set first; it checks
 * the node's type, hands title, shape, colour and hint to ShowCommon, then fills the value and
 * description columns. What the description column shows depends on the row's width, and
 * FitDescriptionColumn settles that again on each resize. A click on the symbol runs a dialog
 * through a callback in the shared services and then queues the panel's rebuild, provided the row
 * is still alive.
 */
#include "views/home/TQuillon_HomeAttentionRow.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "views/home/HomeWidgets.h"
#include "views/home/TQuillonHomeServices.h"
#include "widgets/DisplayDate.h"
#include "widgets/TNorvaneIconStore.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {
namespace {

// Styles are read through this function, so CheckInit has run before a colour or shape is taken.
const TQuillon_StyleConfig& RowStyle()
{
  GlobalStyleConfig().CheckInit();
  return GlobalStyleConfig();
}

// A filled circle holding a centred label.
class TValueCircle final : public QWidget {
 public:
  explicit TValueCircle(QWidget* Parent) : QWidget(Parent) {}
  void SetFill(uint32_t Colour)
  {
    fill_ = Colour;
    update();
  }
  uint32_t Fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(fill_));
    // The circle takes the shorter side less 2 and is centred: in a 40 by 26 widget d is 24 and
    // the circle starts at (8, 1), one pixel clear of the top and bottom.
    const int d = std::min(width(), height()) - 2;
    painter.drawEllipse(QRectF((width() - d) / 2.0, (height() - d) / 2.0, d, d));
  }

 private:
  // Zero has an alpha of 0, so the circle stays invisible until SetFill gives it a colour.
  uint32_t fill_ = 0;
};

QString DateText(TDateTime Date) { return DisplayDate(Date); }

// The least width of the title column: its name and path end in an ellipsis below their width
// (the symbol's hint holds them whole), so the row fits a narrow panel.
constexpr int kTitleLeastWidth = 40;
// The title stops growing here and leaves the rest of a wide row to the other columns.
// KeepDescriptionWidth may lower the cap for a while but does not raise it above this.
constexpr int kTitleMostWidth = 185;
// The title's width that comes before the deadline's extra figures: they show only where the title
// keeps this much.
constexpr int kTitleWantedWidth = 90;
// The row's fixed parts beside the title and the description: its margins (3 and 3), the symbol,
// the space before the jump button and the button.
constexpr int kRowFixedWidth = 3 + 32 + 3 + 10 + 24;
// The description column's left margin.
constexpr int kDescriptionMargin = 12;

}  // namespace

QString HomeAttention_HoursText(double Hours)
{
  const double magnitude = std::fabs(Hours);
  // The sign is dropped for the test because an activity's lower estimate can fall below zero: 0.4
  // and -0.4 both get one decimal, while 12.6 and an exact 0 get none.
  const int decimals = magnitude > 0 && magnitude < 1 ? 1 : 0;
  return QString::fromStdString(FormatFloat(Hours, decimals));
}

// Builds the parts common to the rows and leaves the value column with an empty vertical layout,
// which the subclass constructor fills. Services is kept by reference, so it has to outlive the
// row.
TQuillon_HomeAttentionRow::TQuillon_HomeAttentionRow(const TQuillonHomeServices& Services,
                                                     std::shared_ptr<INorvaneDataStore> DR, QWidget* Parent)
    : QWidget(Parent), services_(Services), dr_(std::move(DR))
{
  setFixedHeight(43);
  // Narrow panels clip the row at the right rather than squeezing its parts over each other: the
  // row is never narrower than its layout's least width (its columns' own least widths).
  auto* box = new QHBoxLayout(this);
  // These margins, the symbol's 32, the spacing of 10 and the button's 24 add up to kRowFixedWidth
  // (72). Change them together with that constant, or DescriptionRoom miscounts the free width.
  box->setContentsMargins(3, 0, 3, 3);
  box->setSpacing(0);

  symbol_ = new THomePathSymbol(this);
  symbol_->setObjectName(QStringLiteral("Symbol"));
  symbol_->setFixedSize(32, 32);
  symbol_->setCursor(Qt::PointingHandCursor);
  // Only the right button is passed on from a press; the click that opens the dialog comes
  // separately through OnClick.
  symbol_->OnPress = [this](Qt::MouseButton Button, QPointF WindowPoint) {
    if (Button == Qt::RightButton) OnMouseUpHandler(Button, WindowPoint);
  };
  symbol_->OnClick = [this] { SymbolClickHandler(); };
  box->addWidget(symbol_, 0, Qt::AlignVCenter);

  auto* titleColumn = new QWidget(this);
  titleColumn_ = titleColumn;
  titleColumn->setMinimumWidth(kTitleLeastWidth);
  titleColumn->setMaximumWidth(kTitleMostWidth);
  auto* titleBox = new QVBoxLayout(titleColumn);
  titleBox->setContentsMargins(5, 2, 4, 4);
  titleBox->setSpacing(0);
  path_ = HomeLabel(titleColumn, {}, THomeTextStyle::Small10, RowStyle().ColorQZK_Grey);
  path_->setObjectName(QStringLiteral("PathLabel"));
  title_ = HomeLabel(titleColumn, {}, THomeTextStyle::Regular12);
  title_->setObjectName(QStringLiteral("TitleLabel"));
  titleBox->addWidget(path_);
  titleBox->addWidget(title_);
  // Stretch 1 here against 2 for the description column: spare width is shared one to two until
  // one of them reaches its maximum.
  box->addWidget(titleColumn, 1);

  valueColumn_ = new QWidget(this);
  valueColumn_->setObjectName(QStringLiteral("ValueColumn"));
  // A fixed width keeps the value columns of stacked rows aligned and gives the width calculations
  // below a constant 80 to subtract.
  valueColumn_->setFixedWidth(80);
  auto* valueBox = new QVBoxLayout(valueColumn_);
  valueBox->setContentsMargins(0, 0, 0, 0);
  valueBox->setSpacing(0);
  box->addWidget(valueColumn_);

  descriptionColumn_ = new QWidget(this);
  descriptionColumn_->setObjectName(QStringLiteral("DescriptionColumn"));
  descriptionColumn_->setMinimumWidth(0);
  descriptionColumn_->setMaximumWidth(220);
  // What the column shows is chosen to fit the row's width (FitDescriptionColumn), so its contents
  // never hold the row wider than its panel.
  descriptionColumn_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* descriptionBox = new QHBoxLayout(descriptionColumn_);
  // The left margin has to equal kDescriptionMargin, which DescriptionRoom subtracts;
  // SetDescription also takes off the same 12.
  descriptionBox->setContentsMargins(12, 0, 0, 0);
  descriptionBox->setSpacing(0);
  box->addWidget(descriptionColumn_, 2);

  jump_ = new TNorvanePathIcon(this);
  jump_->setObjectName(QStringLiteral("JumpButton"));
  jump_->SetPicture(QStringLiteral(":/widgets/iconstore/HomeIcons24p/0.svg"), QColor(), QColor(), QSize(24, 24),
                    TPathIconWrapMode::Fit);
  jump_->setFixedSize(24, 24);
  jump_->setCursor(Qt::PointingHandCursor);
  jump_->setToolTip(QStringLiteral("Jump to project view"));
  jump_->setAccessibleName(QStringLiteral("Jump to project view"));
  connect(jump_, &TNorvanePathIcon::clicked, this, [this] { JumToZephraClickHandler(); });
  box->addSpacing(10);
  box->addWidget(jump_, 0, Qt::AlignVCenter);
  // Once the title and description have reached their maximum widths, this takes the remaining
  // space, so the jump button stays next to the columns instead of drifting to the right edge.
  box->addStretch(0);
}

// Parent needs a box layout before the call: without one the two labels are still created as its
// children but nothing positions them. The caption is returned first and the value second, and
// callers set both texts later.
std::pair<QLabel*, QLabel*> TQuillon_HomeAttentionRow::AddPair(QWidget* Parent)
{
  auto* box = qobject_cast<QBoxLayout*>(Parent->layout());
  auto* caption = HomeLabel(Parent, {}, THomeTextStyle::Small10, RowStyle().ColorQZK_Grey, Qt::AlignCenter);
  auto* value = HomeLabel(Parent, {}, THomeTextStyle::Regular12, 0, Qt::AlignCenter);
  if (box != nullptr) {
    box->addWidget(caption);
    box->addWidget(value);
  }
  return {caption, value};
}

int TQuillon_HomeAttentionRow::PairWidth(const std::pair<QLabel*, QLabel*>& Pair)
{
  // Two pixels on each side keep the centred texts off their neighbours.
  return std::max(Pair.first->fontMetrics().horizontalAdvance(Pair.first->text()),
                  Pair.second->fontMetrics().horizontalAdvance(Pair.second->text())) + 4;
}

// Assumes the title squeezed to its least width. A row of 500 pixels leaves 500 - 72 - 40 - 80 -
// 12 = 296. The result is negative in a very narrow row, which the callers' comparisons treat as
// no room.
int TQuillon_HomeAttentionRow::DescriptionRoom() const
{
  return width() - kRowFixedWidth - kTitleLeastWidth - valueColumn_->width() - kDescriptionMargin;
}

void TQuillon_HomeAttentionRow::FitDescriptionColumn()
{
  // The label exists only after the first SetDescription, so a row without one keeps the column
  // hidden. With the 80 pixel value column, the 60 pixel limit is met from a row width of 264.
  descriptionColumn_->setVisible(description_ != nullptr && DescriptionRoom() >= 60);
}

void TQuillon_HomeAttentionRow::KeepDescriptionWidth(int Width)
{
  // What remains for the title after the fixed parts, the value column and the reserved Width. A
  // 500 pixel row with 202 reserved caps the title at 500 - 72 - 80 - 202 = 146; results outside
  // 40 to 185 are clamped.
  const int title = width() - kRowFixedWidth - valueColumn_->width() - Width;
  titleColumn_->setMaximumWidth(Width > 0 ? std::clamp(title, kTitleLeastWidth, kTitleMostWidth) : kTitleMostWidth);
}

// The call is virtual, so a milestone row also chooses its extra pairs anew whenever the width
// changes.
void TQuillon_HomeAttentionRow::resizeEvent(QResizeEvent* Event)
{
  QWidget::resizeEvent(Event);
  FitDescriptionColumn();
}

void TQuillon_HomeAttentionRow::SetDescription(const QString& Text)
{
  // The label is made on first use and reused afterwards, so repeated updates change its text
  // without adding more labels to the layout.
  if (description_ == nullptr) {
    description_ = HomeLabel(descriptionColumn_, {}, THomeTextStyle::Small10);
    description_->setObjectName(QStringLiteral("DescriptionLabel"));
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    descriptionColumn_->layout()->addWidget(description_);
  }
  // A text wider than the column starts at the top of the row; a short one keeps its top margin.
  const int textWidth = description_->fontMetrics().horizontalAdvance(Text);
  // The limit comes from the column's maximum and not its present width: 220 - 12 = 208. A text of
  // 300 pixels gets no top margin, one of 100 pixels gets 5.
  description_->setContentsMargins(0, textWidth > descriptionColumn_->maximumWidth() - 12 ? 0 : 5, 0, 0);
  // The tooltip carries the whole text, since the label may be cut off by the row's fixed height
  // or hidden in a narrow row.
  description_->setText(Text);
  description_->setToolTip(Text);
  FitDescriptionColumn();
}

QString TQuillon_HomeAttentionRow::SymbolHint() const { return symbol_->toolTip(); }

// The hint joins the parts in quotes: with the prefix for a deadline, the title Ship and the path
// P it reads: Click to edit Deadline "Ship" in "P". It also serves as the accessible name, because
// the symbol itself has no text.
void TQuillon_HomeAttentionRow::ShowCommon(const QString& Title, const std::string& Shape, uint32_t Fill,
                                           const QString& HintPrefix)
{
  symbol_->SetPathData(Shape);
  symbol_->SetFill(Fill);
  title_->setText(Title);
  // Without a node the path is empty, and the hint then ends in an empty pair of quotes.
  const QString path = Node ? QString::fromStdString(Node->GetNamePath(false)) : QString();
  path_->setText(path);
  const QString hint = HintPrefix + u'"' + Title + u'"' + QStringLiteral(" in ") + u'"' + path + u'"';
  symbol_->setToolTip(hint);
  symbol_->setAccessibleName(hint);
}

void TQuillon_HomeAttentionRow::JumToZephraClickHandler()
{
  // The event name comes from the subclass and the node id tells the receiver which item to show.
  // With no node or no callback the click does nothing.
  if (Node != nullptr && services_.FireNamedEvent) services_.FireNamedEvent(JumpEventName(), Node->GetNodeId());
}

void TQuillon_HomeAttentionRow::OnMouseUpHandler(Qt::MouseButton Button, QPointF WindowPoint)
{
  if (Button != Qt::RightButton || Node == nullptr || !services_.ShowDescriptionOverlay) return;
  // The overlay keeps the callback and may call it after a rebuild has freed this row; the guarded
  // pointer turns such a late call into nothing.
  const QPointer<TQuillon_HomeAttentionRow> self(this);
  services_.ShowDescriptionOverlay(Node, [self] {
    if (self) self->UpdateView();
  }, WindowPoint);
}

void TQuillon_HomeAttentionRow::QueuePanelUpdate()
{
  // The rebuild frees this row: it runs after the click handler has returned.
  if (!RequestPanelUpdate) return;
  // The parent serves as the timer's context because Qt drops a queued call when its context
  // object dies. With the row as context, freeing it first would lose the update. The request is
  // captured by value for the same reason: it must not be read from the row when the timer fires.
  QTimer::singleShot(0, parentWidget() != nullptr ? static_cast<QObject*>(parentWidget()) : this,
                     [request = RequestPanelUpdate] { request(); });
}

// --- Activity ---

TQuillon_HomeAttentionActRow::TQuillon_HomeAttentionActRow(const TQuillonHomeServices& Services,
                                                           std::shared_ptr<INorvaneDataStore> DR, QWidget* Parent)
    : TQuillon_HomeAttentionRow(Services, std::move(DR), Parent)
{
  auto* box = qobject_cast<QBoxLayout*>(ValueColumn()->layout());
  box->addWidget(HomeLabel(ValueColumn(), QStringLiteral("Time Left [h]"), THomeTextStyle::Small10,
                           RowStyle().ColorQZK_Grey, Qt::AlignCenter));
  auto* circles = new QWidget(ValueColumn());
  auto* circleBox = new QHBoxLayout(circles);
  circleBox->setContentsMargins(0, 0, 0, 0);
  circleBox->setSpacing(0);
  // Makes one circle with its label centred inside and hands the label back through the reference,
  // so that UpdateView can change text and fill separately.
  auto makeCircle = [&](QLabel*& Label, const char* Name) {
    auto* circle = new TValueCircle(circles);
    circle->setObjectName(QLatin1String(Name));
    auto* inner = new QHBoxLayout(circle);
    inner->setContentsMargins(0, 0, 0, 0);
    Label = HomeLabel(circle, {}, THomeTextStyle::Title14, 0, Qt::AlignCenter);
    inner->addWidget(Label);
    circleBox->addWidget(circle);
    return circle;
  };
  leftCircle_ = makeCircle(leftLabel_, "LeftCircle");
  rightCircle_ = makeCircle(rightLabel_, "RightCircle");
  box->addWidget(circles, 1);
}

void TQuillon_HomeAttentionActRow::UpdateView()
{
  // The node type is tested before the cast, because static_cast does no check of its own; a node
  // of another kind gives a null item.
  const auto act = Node && Node->GetNodeType() == NPTNODE_ACT ? static_cast<INorvanePTActNode&>(*Node).GetActItem()
                                                               : nullptr;
  // Set before the item is checked, so the row shows its activity symbol even when there is no
  // activity to describe; the texts then stay as they were.
  Symbol()->SetPathData(RowStyle().ActivityShape);
  Symbol()->SetFill(RowStyle().ColorQZK_Green);
  if (act == nullptr) return;
  ShowCommon(QString::fromStdString(act->GetActName()), RowStyle().ActivityShape, RowStyle().ColorQZK_Green,
             QStringLiteral("Click to update Activity "));
  const double done = act->GetPostReportWork();
  // Both figures are estimates less the work already reported. With estimates of 10 and 16 and 12
  // hours done, lo is -2 and hi is 4. Only hi is held at zero; lo may go negative and is shown so.
  const double lo = act->GetTimeEst_P1() - done;
  const double hi = std::max(0.0, act->GetTimeEst_P2() - done);
  const bool butRisk = act->GetStatus() == ACTSTATUS_COMPLEBUTRISK;
  leftLabel_->setText(butRisk ? QStringLiteral("0") : HomeAttention_HoursText(lo));
  // Values beyond 999 take the smaller font, so 1200 is drawn in Regular12 and 800 in Title14.
  leftLabel_->setFont(HomeFont(std::fabs(lo) > 999 ? THomeTextStyle::Regular12 : THomeTextStyle::Title14));
  rightLabel_->setText(HomeAttention_HoursText(hi));
  rightLabel_->setFont(HomeFont(hi > 999 ? THomeTextStyle::Regular12 : THomeTextStyle::Title14));
  // The fills are 0xAARRGGBB with a low alpha (0x3C is 60 of 255), so the circles are only tinted.
  // Both use the same colour for a figure that has run out.
  static_cast<TValueCircle*>(rightCircle_)->SetFill(hi <= 0 ? 0x3CC33A5B : 0x3CF7CA88);
  static_cast<TValueCircle*>(leftCircle_)->SetFill(butRisk ? 0x3CF7CA88 : (lo <= 0 ? 0x3CC33A5B : 0x4DB8D3B3));
  QString hint;
  // The first match wins. The last branch is left with lo at or below zero, hi above zero and no
  // risk status: with lo -2 and hi 4 it says that less than 4 hours remain. The label texts are
  // reused here, so they have to be set before this point.
  if (lo > 0)
    hint = QStringLiteral("At least ") + leftLabel_->text() +
           QStringLiteral(" hours remains, but is with reasonable certainty less than ") + rightLabel_->text() +
           QStringLiteral(" hours. This activity needs an update.");
  else if (hi <= 0)
    hint = QStringLiteral("This activity activity is estimated to be completed. It needs an update.");
  else if (butRisk)
    hint = QStringLiteral("This activity is complete but with risk for additional work.");
  else
    hint = QStringLiteral("This activity has with reasonable certainty less than ") + rightLabel_->text() +
           QStringLiteral(" hours left, or may already be completed. The minimal estimate has been passed. This "
                          "activity needs an update.");
  leftCircle_->setToolTip(hint);
  rightCircle_->setToolTip(hint);
  SetDescription(QString::fromStdString(act->GetDescription()));
}

void TQuillon_HomeAttentionActRow::SymbolClickHandler()
{
  // The type test also makes the static_pointer_cast below valid.
  if (Node == nullptr || Node->GetNodeType() != NPTNODE_ACT || !services_.ShowActivityReport) return;
  // A refresh inside the dialog's event loop may free this row: the dialog gets copies of what it
  // needs, and after it only a living row asks for the panel's update (a freed one was rebuilt).
  const QPointer<TQuillon_HomeAttentionRow> self(this);
  const auto show = services_.ShowActivityReport;
  const auto node = std::static_pointer_cast<INorvanePTActNode>(Node);
  const auto dr = dr_;
  const int answer = show(window(), node, dr);
  // The panel is rebuilt only for an answer of 1; with another answer the row stays as it is.
  if (self && answer == 1) QueuePanelUpdate();
}

// --- Milestone ---

TQuillon_HomeAttentionMilestoneRow::TQuillon_HomeAttentionMilestoneRow(const TQuillonHomeServices& Services,
                                                                       std::shared_ptr<INorvaneDataStore> DR,
                                                                       QWidget* Parent)
    : TQuillon_HomeAttentionRow(Services, std::move(DR), Parent)
{
  // Pair 0 sits in the value column; pairs 1 and 2 each get a widget of their own, so they can be
  // shown or hidden separately. Those widgets stay out of the column's layout until a deadline
  // needs them.
  pairs_[0] = AddPair(ValueColumn());
  for (int i = 0; i < 2; ++i) {
    extra_[i] = new QWidget(DescriptionColumn());
    auto* box = new QVBoxLayout(extra_[i]);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    pairs_[i + 1] = AddPair(extra_[i]);
    extra_[i]->hide();
  }
}

void TQuillon_HomeAttentionMilestoneRow::FitDescriptionColumn()
{
  // Without a deadline the column holds a plain description, and the base class's rule applies.
  if (!extrasWanted_) {
    TQuillon_HomeAttentionRow::FitDescriptionColumn();
    return;
  }
  // Each pair whole or not at all: the scheduled date gives way first, then the probability.
  const int whole = DescriptionRoom() - (kTitleWantedWidth - kTitleLeastWidth);
  int room = whole;
  bool fits = true;
  for (int i = 0; i < 2; ++i) {
    const int needed = PairWidth(pairs_[i + 1]);
    // Once a pair fails, fits stays false, so a narrower later pair is not shown in its place:
    // with a room of 100, needs of 120 and 60 hide both.
    fits = fits && needed <= room;
    extra_[i]->setVisible(fits);
    extra_[i]->setMinimumWidth(fits ? needed : 0);
    if (fits) room -= needed;
  }
  // Asked relative to the column, because isVisible would be false whenever the column or the row
  // itself is still hidden, and the column could then not come back.
  const bool any = extra_[0]->isVisibleTo(DescriptionColumn());
  DescriptionColumn()->setVisible(any);
  // Reserves just what the shown pairs use. Needs of 110 and 80 out of 246 leave 56, so 246 - 56 +
  // 12 = 202 is kept and the title may take 146.
  KeepDescriptionWidth(any ? whole - room + kDescriptionMargin : 0);
}

void TQuillon_HomeAttentionMilestoneRow::UpdateView()
{
  const auto item = Node && Node->GetNodeType() == NPTNODE_MILESTONE
                        ? static_cast<INorvanePTMilestoneNode&>(*Node).GetMilestoneItem()
                        : nullptr;
  if (item == nullptr) return;
  const QString name = QString::fromStdString(item->GetMilestoneName());
  if (item->GetDeadline()) {
    ShowCommon(name, RowStyle().MilestoneShape, RowStyle().DeadlineColor, QStringLiteral("Click to edit Deadline "));
    pairs_[0].first->setText(QStringLiteral("Deadline date"));
    pairs_[0].second->setText(DateText(item->GetDeadlineDate()));
    // The index test adds each extra only once, however often the row is updated.
    for (QWidget* extra : extra_)
      if (extra->parentWidget()->layout()->indexOf(extra) < 0) DescriptionColumn()->layout()->addWidget(extra);
    extrasWanted_ = true;
    // Without a Today callback the current date counts as 0, so a deadline after day 0 takes the
    // probability branch. A deadline equal to today already counts as late.
    const TDateTime today = services_.Today ? services_.Today() : 0;
    if (item->GetDeadlineDate() <= today) {
      pairs_[1].first->setText(QStringLiteral("This deadline is"));
      pairs_[1].second->setText(QStringLiteral("Late"));
    } else {
      pairs_[1].first->setText(QStringLiteral("Probability of success"));
      const float probability = item->GetDeadlineProbability();
      // A negative probability is shown as a question mark; otherwise the fraction becomes a
      // percentage, so 0.75 reads 75 %.
      pairs_[1].second->setText(probability < 0 ? QStringLiteral("?")
                                                : QString::fromStdString(FormatFloat(probability * 100.0, 0)) +
                                                      QStringLiteral(" %"));
    }
    pairs_[2].first->setText(QStringLiteral("Scheduled date"));
    pairs_[2].second->setText(DateText(item->GetDateDone_Exp()));
    // Runs after the texts are set, because PairWidth measures the labels' current contents.
    FitDescriptionColumn();
  } else if (item->GetTollgate()) {
    ShowCommon(name, RowStyle().MilestoneShape, RowStyle().TollgateColor, QStringLiteral("Click to edit CheckPoint "));
    pairs_[0].first->setText(QStringLiteral("Awaits your"));
    pairs_[0].second->setText(QStringLiteral("Approval!"));
    // Cleared before SetDescription, which calls the overridden FitDescriptionColumn: with the
    // flag still set, that would lay out the deadline pairs instead of the description. The title
    // also gets its full cap back.
    extrasWanted_ = false;
    for (QWidget* extra : extra_) extra->hide();
    KeepDescriptionWidth(0);
    SetDescription(QString::fromStdString(item->GetDescription()));
  }
}

void TQuillon_HomeAttentionMilestoneRow::SymbolClickHandler()
{
  if (Node == nullptr || Node->GetNodeType() != NPTNODE_MILESTONE || !services_.EditMilestone) return;
  // The dialog's event loop may free this row: the dialog gets copies of what it needs.
  const QPointer<TQuillon_HomeAttentionRow> self(this);
  const auto edit = services_.EditMilestone;
  const auto node = std::static_pointer_cast<INorvanePTMilestoneNode>(Node);
  const auto dr = dr_;
  edit(window(), node, dr);
  // The edit callback gives no answer here, so a row that is still alive asks for the rebuild even
  // if nothing was changed.
  if (self) QueuePanelUpdate();
}

// --- External activity ---

TQuillon_HomeAttentionExtActRow::TQuillon_HomeAttentionExtActRow(const TQuillonHomeServices& Services,
                                                                 std::shared_ptr<INorvaneDataStore> DR, QWidget* Parent)
    : TQuillon_HomeAttentionRow(Services, std::move(DR), Parent)
{
  pair_ = AddPair(ValueColumn());
}

void TQuillon_HomeAttentionExtActRow::UpdateView()
{
  // Another node type yields a null item, and the row then keeps its previous contents.
  const auto item = Node && Node->GetNodeType() == NPTNODE_EXTACT
                        ? static_cast<INorvanePTExtActivityNode&>(*Node).GetExtActivityItem()
                        : nullptr;
  if (item == nullptr) return;
  ShowCommon(QString::fromStdString(item->GetExtActName()), RowStyle().ExtActShape, RowStyle().ColorQZK_Dark,
             QStringLiteral("Click to edit External Activity  "));
  pair_.first->setText(QStringLiteral("Expected"));
  pair_.second->setText(DateText(item->GetReadyDate()));
  SetDescription(QString::fromStdString(item->GetDescription()));
}

void TQuillon_HomeAttentionExtActRow::SymbolClickHandler()
{
  if (Node == nullptr || Node->GetNodeType() != NPTNODE_EXTACT || !services_.EditExtActivity) return;
  // The dialog's event loop may free this row: the dialog gets copies of what it needs.
  const QPointer<TQuillon_HomeAttentionRow> self(this);
  const auto edit = services_.EditExtActivity;
  const auto node = std::static_pointer_cast<INorvanePTExtActivityNode>(Node);
  const auto dr = dr_;
  edit(window(), node, dr);
  // If a refresh during the dialog freed the row, it has already been replaced and no further
  // request is made.
  if (self) QueuePanelUpdate();
}

// --- Discrete risk ---

TQuillon_HomeAttentionDiscRiskRow::TQuillon_HomeAttentionDiscRiskRow(const TQuillonHomeServices& Services,
                                                                     std::shared_ptr<INorvaneDataStore> DR,
                                                                     QWidget* Parent)
    : TQuillon_HomeAttentionRow(Services, std::move(DR), Parent)
{
  pair_ = AddPair(ValueColumn());
}

void TQuillon_HomeAttentionDiscRiskRow::UpdateView()
{
  const auto item = Node && Node->GetNodeType() == NPTNODE_DISCRISK
                        ? static_cast<INorvanePTDiscRiskNode&>(*Node).GetDiscRiskItem()
                        : nullptr;
  if (item == nullptr) return;
  ShowCommon(QString::fromStdString(item->GetDiscRiskName()), RowStyle().DiskRiskShapeNoCircle,
             RowStyle().ColorQZK_Orange, QStringLiteral("Click to edit risk  "));
  // The two labels together form one question, with no figure from the item.
  pair_.first->setText(QStringLiteral("Is this Risk"));
  pair_.second->setText(QStringLiteral("Resolved?"));
  SetDescription(QString::fromStdString(item->GetDescription()));
}

void TQuillon_HomeAttentionDiscRiskRow::SymbolClickHandler()
{
  // A missing callback or a node of another kind makes the click do nothing; past this test the
  // cast to the risk node holds.
  if (Node == nullptr || Node->GetNodeType() != NPTNODE_DISCRISK || !services_.EditDiscRisk) return;
  // The dialog's event loop may free this row: the dialog gets copies of what it needs.
  const QPointer<TQuillon_HomeAttentionRow> self(this);
  const auto edit = services_.EditDiscRisk;
  const auto node = std::static_pointer_cast<INorvanePTDiscRiskNode>(Node);
  const auto dr = dr_;
  edit(window(), node, dr);
  if (self) QueuePanelUpdate();
}

}  // namespace quillon
