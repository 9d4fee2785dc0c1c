/*
 * Draws a warning sign over a host widget and, when it is clicked, opens a modal dialog with the
 * scheduler's report. Quillon_SchedulerErrorGlobalSymbol_AddTo creates the symbol, hands it the
 * model store and subscribes it to the global state, whose callback then switches its visibility.
 * A click carries the store through OnClickHandler and ShowSchedulerWarnings to
 * MakeSchedulerWarningsDialog, which fills a memo with the text from SchedulerWarningsLines.
 */
#include "dialogs/plan/Quillon_SchedulerErrorGlobalSymbol.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/GlobalStates.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogMDMemoElement.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneSchedulerErrorReport.h"
#include "widgets/DisplayDate.h"
#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

// The element's height and the memo's distance from its top (room for the "Warnings:" line).
constexpr int kWarningsElementHeight = 530;
constexpr int kWarningsMemoTop = 24;
// Both horizons count days from now. SchedulerWarningsLines compares with the short one to decide
// on the settings hint, so the two values must stay different.
constexpr int kShortPlanDays = 1024;
constexpr int kLongPlanDays = 2048;

}  // namespace

// --- The symbol ---

TQuillon_SchedulerErrorGlobalSymbol::TQuillon_SchedulerErrorGlobalSymbol(QWidget* Owner) : QWidget(Owner) {
  setObjectName(QStringLiteral("SchedulerErrorGlobalSymbol"));
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  // Must come before the shape and colour are read. Both are copied once, so a later change of the
  // style record does not reach an existing symbol.
  style.CheckInit();
  shape_ = SvgPathToPainterPath(QString::fromStdString(style.WarningFilledShape));
  fill_ = QColor::fromRgba(style.WarningColor);
  // With the host's size this runs over its top and right edges, where Qt clips a child: in a 40
  // by 40 host the topmost 4 rows and rightmost 4 columns of the symbol are cut off.
  move(4, -4);
  setToolTip(QString::fromUtf8(kSchedulerErrorSymbolHint));
  setCursor(Qt::PointingHandCursor);
  // The callback reports changes only, so the current value has to be fetched here.
  setVisible(GetGlobalState(NorvaneGlobalState_SCHEDULEERROR));
}

void TQuillon_SchedulerErrorGlobalSymbol::HandleChange(bool Value) {
  setVisible(Value);
  update();
}

void TQuillon_SchedulerErrorGlobalSymbol::OnClickHandler() {
  // The dialog runs its own event loop: nothing of this symbol is used after it.
  const std::shared_ptr<INorvaneModelStore> store = DR;
  // The top-level window is the parent, because the symbol itself may be hidden by a state change
  // while the dialog is open.
  ShowSchedulerWarnings(store, window());
}

void TQuillon_SchedulerErrorGlobalSymbol::paintEvent(QPaintEvent*) {
  const QRectF bounds = shape_.boundingRect();
  // Guards the divisions below against a shape without width or height.
  if (shape_.isEmpty() || bounds.width() <= 0 || bounds.height() <= 0) return;
  // Scaled to fit, centred, keeping the sign's proportions.
  const qreal scale = std::min(width() / bounds.width(), height() / bounds.height());
  QTransform fit;
  // QTransform applies the last call first: the shape's corner moves to the origin, is scaled,
  // then centred. A 20 by 10 shape in a 40 by 40 widget gets scale min(2, 4) = 2, is drawn 40 by
  // 20 and starts at (0, 10).
  fit.translate((width() - bounds.width() * scale) / 2, (height() - bounds.height() * scale) / 2);
  fit.scale(scale, scale);
  fit.translate(-bounds.left(), -bounds.top());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(fit.map(shape_), fill_);
}

void TQuillon_SchedulerErrorGlobalSymbol::mousePressEvent(QMouseEvent* Event) {
  // Accepting the press keeps it from travelling on to the host below, which would otherwise react
  // to the same click.
  pressed_ = Event->button() == Qt::LeftButton;
  Event->accept();
}

void TQuillon_SchedulerErrorGlobalSymbol::mouseReleaseEvent(QMouseEvent* Event) {
  // A click needs a left press and a left release inside the symbol; dragging off it before
  // letting go cancels.
  const bool click = pressed_ && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
  pressed_ = false;
  Event->accept();
  // Comes last, after the members are reset and the event accepted, because the symbol may be gone
  // when the dialog returns.
  if (click) OnClickHandler();
}

bool TQuillon_SchedulerErrorGlobalSymbol::eventFilter(QObject* Watched, QEvent* Event) {
  // The symbol keeps the host's size.
  if (Watched == parentWidget() && Event->type() == QEvent::Resize) resize(parentWidget()->size());
  // The resize is only observed, not consumed, so the host still handles it.
  return QWidget::eventFilter(Watched, Event);
}

void Quillon_SchedulerErrorGlobalSymbol_AddTo(QWidget* Host, std::shared_ptr<INorvaneModelStore> DR) {
  if (Host == nullptr) return;
  // The host owns the symbol as its Qt parent and deletes it; nothing else may.
  auto* symbol = new TQuillon_SchedulerErrorGlobalSymbol(Host);
  symbol->resize(Host->size());
  symbol->DR = std::move(DR);
  Host->installEventFilter(symbol);
  symbol->raise();
  // Never unregistered: the guard makes a callback after the host's end a no-op.
  RegisterGlobalStateCallback(NorvaneGlobalState_SCHEDULEERROR,
                              [guard = QPointer<TQuillon_SchedulerErrorGlobalSymbol>(symbol)](bool Value) {
                                if (guard) guard->HandleChange(Value);
                              });
}

// --- The dialog ---

QStringList SchedulerWarningsLines(const std::vector<std::string>& Report, bool UseLongPlan, TDateTime Now) {
  QStringList lines;
  for (const std::string& line : Report) lines << QString::fromStdString(line);
  // Put in before the fixed lines are added, while an empty list still means an empty report.
  if (lines.isEmpty()) lines << QStringLiteral("The scheduler genereted no warnings.");
  const int days = UseLongPlan ? kLongPlanDays : kShortPlanDays;
  // An empty report with the short plan gives four lines: notice, blank, horizon and hint. Three
  // warnings with the long plan give five, as the hint is left out.
  lines << QString();
  lines << QStringLiteral("Schedule is limited to ") + QString::number(days) + QStringLiteral(" days, ending in ") +
               DisplayDate(Now + days) + QStringLiteral(".");
  if (days == kShortPlanDays) lines << QStringLiteral("This can be increased in Settings/System settings.");
  return lines;
}

std::unique_ptr<TNorvaneObjectDialog> MakeSchedulerWarningsDialog(INorvaneModelStore* DR, QWidget* Parent) {
  auto dialog = std::make_unique<TNorvaneObjectDialog>(Parent);
  dialog->setObjectName(QStringLiteral("SchedulerWarningsDialog"));
  dialog->AddStdButtons(TNorvaneObjectDialogStdButtonsSet{TNorvaneObjectDialogStdButtons::NODStdButton_ABORT});
  dialog->setWindowTitle(QStringLiteral("SCHEDULER WARNINGS"));
  auto* element = new TNorvaneObjectDialogWarningsElement(dialog.get(), kWarningsElementHeight - kWarningsMemoTop);
  element->setObjectName(QStringLiteral("Warnings"));
  std::vector<std::string> report;
  // Without a store the report stays empty and the memo shows the notice instead. No node is
  // passed, as the dialog covers the whole plan.
  if (DR != nullptr) GetSchedulerErrorReport(nullptr, report, *DR, true, nullptr);
  const QStringList lines =
      SchedulerWarningsLines(report, SystemConfigValue(NSCV_UseLongPlan).ValueAsBoolean, quillon::Now());
  // Long warnings wrap at the memo's edge instead of running out of it behind a scroll bar.
  element->Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  element->Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  element->Memo->setPlainText(lines.join(QLatin1Char('\n')));
  dialog->AddElement(element);
  return dialog;
}

void ShowSchedulerWarnings(const std::shared_ptr<INorvaneModelStore>& DR, QWidget* Parent) {
  // The unique_ptr frees the dialog once exec returns; its destructor also detaches it from
  // Parent, so it is not deleted twice.
  const std::unique_ptr<TNorvaneObjectDialog> dialog = MakeSchedulerWarningsDialog(DR.get(), Parent);
  dialog->exec();
}

}  // namespace quillon
