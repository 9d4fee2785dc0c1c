#pragma once

// The work-type picker: a small floating panel (176 x 250) with a tree of the work types (roots
// with their sub-types below, each in name order), a search field at its foot and Cancel and OK
// buttons. It fades in over the control that opened it, with the search field lying on that
// control and the tree above it, and reports the chosen work type through a callback.
//
// The caller creates the frame hidden as a child of the window it floats over, builds its tree
// from a directory once (BuildTree; the directory is not owned and must outlive the frame's use of
// it), and calls ShowDialog each time the user clicks the control that shows the current work type.
//
// Typing searches: the first work type, in directory order, whose name contains the text (in any
// letter case) is selected; Down and Up move to the next or previous match (no wrap-around), Enter
// chooses, Escape cancels. Choosing reports the selected type unless it is the one that was
// current when the picker opened, and leaves the picker open; a double-click chooses and closes.
// Cancel, Escape and moving the focus anywhere but the search field or the tree fade it out.
//
// Threads: main thread only; the focus check is queued on the main thread.

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <unordered_map>

class QLineEdit;
class QPropertyAnimation;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QGraphicsOpacityEffect;

namespace quillon {

class TQuillon_WorkTypeDialogFrame_Directory;

// Receives the control that opened the picker and the chosen work type's id.
using TQuillon_WorkTypeDialogFrame_Callback = std::function<void(QWidget* Sender, int32_t WorkTypeId)>;

class TQuillonWorkTypeDialogFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonWorkTypeDialogFrame(QWidget* AOwner);
  ~TQuillonWorkTypeDialogFrame() override;

  // Remembers the directory and fills the tree from it; every entry's TreeViewItem is set.
  void BuildTree(TQuillon_WorkTypeDialogFrame_Directory& WorkTypeDirectory);
  // Places the picker over Sender, fades it in with the tree collapsed and the search empty,
  // selects PreselectId (when > 0 and listed) and focuses the search field.
  void ShowDialog(QWidget* Sender, int32_t PreselectId, TQuillon_WorkTypeDialogFrame_Callback SetWorkIdCallback);

  // Selects WorkTypeId's item (when listed), opening its root and scrolling it into view, without
  // making it the current one: choosing it still reports it. For a picker opened without a preselection
  // that should still show where the user stands.
  void MarkWorkType(int32_t WorkTypeId);

  // Reports the selected work type when it differs from the one current at ShowDialog.
  void OKClick();
  // Fades the picker out; it hides when the fade ends.
  void CancelClick();

  // The work type of the selected tree item; 0 when none is selected.
  int32_t SelectedWorkTypeId() const;
  // The tree item of a work type, or null.
  QTreeWidgetItem* ItemOf(int32_t WorkTypeId) const;

  QWidget* rBackGround = nullptr;
  QWidget* ButtonLayout = nullptr;
  QPushButton* OK = nullptr;
  QPushButton* Cancel = nullptr;
  QPropertyAnimation* OpacityAnimation = nullptr;
  QWidget* EditLayout = nullptr;
  QWidget* rEditBG = nullptr;
  QLineEdit* eSearch = nullptr;
  QTreeWidget* tvWorkTypes = nullptr;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  enum class TSearchDirection { Forward, Backward };

  void OnSearchTextChanged(const QString& Text);
  void SearchStep(TSearchDirection Direction);
  void OnDoubleClick();
  void OnAnimationFinished();
  // Queues the check that closes the picker once neither the search field nor the tree has the focus.
  void QueueFocusCheck();
  void SelectItem(QTreeWidgetItem* Item);
  bool Matches(const QString& Name) const;

  TQuillon_WorkTypeDialogFrame_Directory* Directory = nullptr;
  TQuillon_WorkTypeDialogFrame_Callback Callback;
  QPointer<QWidget> ActiveRow;
  int32_t OriginalId = 0;

  QGraphicsOpacityEffect* opacity_ = nullptr;
  // The tree's items by work type, filled by BuildTree.
  std::unordered_map<int32_t, QTreeWidgetItem*> items_;
};

}  // namespace quillon
