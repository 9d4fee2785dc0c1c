#pragma once

// The warning symbol every main page lays over its run-scheduler button while the last scheduler
// run could not place all work (the global signal NorvaneGlobalState_SCHEDULEERROR), and the modal
// "SCHEDULER WARNINGS" dialog a click on it opens.
//
// The symbol starts from the signal's current value and follows every change through a callback
// registered with the global-signal service. Registrations are never removed, so the callback holds
// the symbol through a QPointer: once the host (and with it the symbol) is gone, a change of the
// signal reaches nobody.
//
// Main thread only (the global-signal service calls its callbacks there). The symbol is owned by
// its host and lives as long as it; it keeps the model store it hands to the dialog. The dialog is
// made anew on every click and freed when closed; its result is not used.

#include <QPainterPath>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"

namespace quillon {

class INorvaneModelStore;
class TNorvaneObjectDialog;

// The hint of the symbol.
inline constexpr const char* kSchedulerErrorSymbolHint = "Click to show scheduler warnings";

class TQuillon_SchedulerErrorGlobalSymbol final : public QWidget {
  Q_OBJECT

 public:
  // Placed at (4, -4) in Owner, visible while the signal is set, drawn from the style record's
  // WarningFilledShape in WarningColor.
  explicit TQuillon_SchedulerErrorGlobalSymbol(QWidget* Owner);

  // The signal's callback: shown while Value.
  void HandleChange(bool Value);
  // Opens the warnings dialog with DR (modal; returns when it is closed).
  void OnClickHandler();

  // The model store handed to the dialog.
  std::shared_ptr<INorvaneModelStore> DR;

  const QPainterPath& Shape() const { return shape_; }
  QColor FillColour() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QPainterPath shape_;
  QColor fill_;
  bool pressed_ = false;
};

// Lays a symbol over Host (the host's size), following the signal from its current value on.
void Quillon_SchedulerErrorGlobalSymbol_AddTo(QWidget* Host, std::shared_ptr<INorvaneModelStore> DR);

// The lines of the warnings dialog's memo: the report's lines, or "The scheduler genereted no
// warnings." when it has none; an empty line; the horizon of 2048 days with UseLongPlan, else 1024,
// ending on Now + that many days (short date format of the process-wide format settings); and with
// 1024 days where that can be changed.
QStringList SchedulerWarningsLines(const std::vector<std::string>& Report, bool UseLongPlan, TDateTime Now);

// The warnings dialog for the whole plan, built but not shown: a Cancel button, the caption
// "SCHEDULER WARNINGS" and a warnings element with SchedulerWarningsLines over the scheduler's
// report (of DR; no report lines without a store), the database-wide "UseLongPlan" and now.
std::unique_ptr<TNorvaneObjectDialog> MakeSchedulerWarningsDialog(INorvaneModelStore* DR, QWidget* Parent);

// Builds, shows modally and frees the warnings dialog for the whole plan.
void ShowSchedulerWarnings(const std::shared_ptr<INorvaneModelStore>& DR, QWidget* Parent);

}  // namespace quillon
