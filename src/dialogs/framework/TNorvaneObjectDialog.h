#pragma once

// The modal edit dialog every entity dialog is built from: a scrolling column of elements above a
// 40-pixel row of buttons. An entity dialog creates it, adds its elements in display order, adds
// the standard buttons, runs it with exec() and acts on the result code (NODResult below) and on
// MayRequireRecalc.
//
// Life cycle: 20 ms after the dialog is shown every element restores its value (so the window is
// visible before any field is read). The first caption element takes the focus when the dialog
// shows and again after that first load (a name then stays selected, so typing replaces it),
// unless the focus has left it meanwhile. OK or Create verifies every element in order and stops
// at the first failure, which is marked by that element alone; only when all pass does every
// element apply, in order, and the dialog close.
//
// An Apply that throws is rolled back: the row snapshots registered with AddSnapshot are taken just
// before the first element applies and put back when any element throws; the dialog then says so
// and stays open, so no half-applied row can reach the next save. Snapshots registered to restore
// on Cancel as well are also taken when the values are loaded and put back when the user cancels,
// for elements that change their row while the dialog is open.
//
// Read-only: SetReadOnly makes every editor of the column look read-only (disabled), one rule for
// every entity dialog.
//
// Keys: Return presses the default button (OK or Create), Escape and Ctrl+Q cancel (Ctrl+Q beeps
// without a Cancel button), Ctrl+S confirms (beeps without OK or Create), Ctrl+D issues the memo
// commands at once.
//
// Reloads (the reload rule, TNorvaneDataRegistry.h): a dialog whose rows come from a store it was
// told of (CloseOnReload) closes as cancelled when that store replaces its rows, before anything is
// applied to the replaced rows, and then says "The data was updated from the server while the
// dialog was open. Nothing was saved: open the dialog again to edit the updated data.".
//
// Threads: main thread only. Deletion is only asked here; the caller deletes on NODResult::Delete.

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <vector>

#include "dialogs/framework/NorvaneObjectDialogInterfaces.h"
#include "dialogs/framework/TNorvaneObjectDialogElement.h"
#include "dialogs/framework/TNorvaneEnumSet.h"
#include "model/registry/TNorvaneRowsReplacedNotice.h"

class QAction;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class QHBoxLayout;

namespace quillon {

class INorvaneModelStore;

// The result codes with which a dialog closes; a button element may close with any code of its own.
namespace NODResult {
inline constexpr int Applied = 1;
inline constexpr int Cancelled = 2;
inline constexpr int Create = 6;
inline constexpr int Delete = 666;
inline constexpr int Export = 700;
inline constexpr int Import = 701;
}  // namespace NODResult

enum class TNorvaneObjectDialogStdButtons : uint8_t {
  NODStdButton_ABORT,
  NODStdButton_SAVE,
  NODStdButton_VERIFY,  // accepted, adds no button
  NODStdButton_RELOAD,  // accepted, adds no button
  NODStdButton_CREATE,
  NODStdButton_DELETE,
  NODStdButton_EXPORT,
  NODStdButton_IMPORT,
};

using TNorvaneObjectDialogStdButtonsSet = TNorvaneEnumSet<TNorvaneObjectDialogStdButtons>;

// When a registered snapshot is put back.
enum class TNorvaneSnapshotRestore : uint8_t {
  OnFailedApply,            // only when an element's Apply throws
  OnFailedApplyAndCancel,   // also when the dialog is cancelled after its values were loaded
};

class TNorvaneObjectDialog : public QDialog, public INorvaneObjectDialogCommandHandler {
  Q_OBJECT

 public:
  // Puts a snapshot back.
  using TRestore = std::function<void()>;
  // Takes a snapshot of the rows the dialog edits and returns how to put it back.
  using TTakeSnapshot = std::function<TRestore()>;

  explicit TNorvaneObjectDialog(QWidget* AOwner = nullptr);
  ~TNorvaneObjectDialog() override;

  // Appends an element to the column (or places it by its OrderY); the first caption element added
  // receives the focus when the dialog is shown.
  void AddElement(TNorvaneObjectDialogElement* Element);
  // Puts a caller-made button into the button row, after the left-hand standard buttons.
  void AddButton(QPushButton* Button);
  void AddStdButtons(TNorvaneObjectDialogStdButtonsSet ButtonSelection);
  // One empty button of the standard look in the button row.
  QPushButton* CreateStdButton();
  void AddSnapshot(TTakeSnapshot Take, TNorvaneSnapshotRestore When = TNorvaneSnapshotRestore::OnFailedApply);

  // Verifies every element in order, applies all when all pass and closes with ResultCode. Returns
  // false when a check failed or an Apply threw (the dialog stays open then).
  bool ApplyAndCloseWithCode(int ResultCode);
  bool ApplyAndClose() { return ApplyAndCloseWithCode(NODResult::Applied); }
  bool CreateAndClose() { return ApplyAndCloseWithCode(NODResult::Create); }
  // Closes with NODResult::Cancelled, putting back the snapshots that restore on Cancel.
  void CloseAbort();
  // Asks DeleteWarningMessage ("Permanently delete?" when empty) and closes with NODResult::Delete on Yes.
  void CloseDelete();
  // Stops a pending load and restores every element now.
  void UndoEdit();
  // Issues the command lines of the first memo that accepts commands (the Ctrl+D action).
  void IssueMemoCommands();
  // The reload rule: closes the dialog (cancelled, the snapshots that restore on Cancel put back)
  // when Store replaces its rows while the dialog lives, and tells the user on the next turn.
  void CloseOnReload(INorvaneModelStore& Store);
  // The dialog closed because its rows were replaced.
  bool ClosedByReload() const { return closedByReload_; }
  // What a dialog closed by a reload tells, on the next turn of the event loop (so after the
  // dialog's own loop has ended). Any modal window that closes on the reload notice says the same.
  static void TellClosedByReload();

  bool HandleCommand(const QString& Command) override;
  bool CommandParent(const QString& Command) override { return HandleCommand(Command); }

  // A dialog that shows an object the person may not change: when it shows and again after its
  // values are loaded, every editor of its column looks and acts read-only (widgets/ReadOnlyLook.h),
  // whatever its element set up. Call before exec.
  void SetReadOnly(bool ReadOnly);
  bool IsReadOnly() const { return readOnly_; }

  // The elements of the column in display order (widgets that implement no element interface too).
  std::vector<QWidget*> ColumnWidgets() const;
  TNorvaneObjectDialogElement* FirstElement() const { return firstElement_; }
  QScrollArea* Layout() const { return scroll_; }
  QWidget* BottomPanel() const { return bottomPanel_; }
  QTimer* Timer() const { return timer_; }
  // The standard button with that text, or null.
  QPushButton* StdButton(TNorvaneObjectDialogStdButtons Button) const;

  // Set by elements whose applied value can change a schedule; read after the dialog closed.
  bool MayRequireRecalc = false;
  QString DeleteWarningMessage;

  // Called by an element whose OrderY changed.
  void ElementMoved(TNorvaneObjectDialogElement* Element);

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  struct TSnapshotSource {
    TTakeSnapshot Take;
    TNorvaneSnapshotRestore When;
  };

  void RebuildColumnOrder();
  void OnSaveShortcut();
  void OnQuitShortcut();
  bool ApplyAll();

  QWidget* bottomPanel_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* column_ = nullptr;
  QVBoxLayout* columnLayout_ = nullptr;
  QHBoxLayout* buttonLayout_ = nullptr;
  int leftButtonCount_ = 0;
  int rightButtonCount_ = 0;
  QTimer* timer_ = nullptr;
  QPointer<TNorvaneObjectDialogElement> firstElement_;
  // Set when the dialog shows: the first load focuses the first element again.
  bool focusAfterLoad_ = false;
  bool readOnly_ = false;
  QAction* menuItemCtrlS_ = nullptr;
  QAction* menuItemCtrlQ_ = nullptr;
  QAction* menuItemCtrlD_ = nullptr;
  std::function<void()> saveAction_;
  std::function<void()> quitAction_;
  std::vector<QPointer<QWidget>> elements_;
  int nextOrderY_ = 0;
  std::vector<TSnapshotSource> snapshots_;
  std::vector<TRestore> cancelRestores_;
  std::vector<std::pair<TNorvaneObjectDialogStdButtons, QPushButton*>> stdButtons_;
  TNorvaneRowsReplacedSubscription reloadSubscription_;
  bool closedByReload_ = false;
};

}  // namespace quillon
