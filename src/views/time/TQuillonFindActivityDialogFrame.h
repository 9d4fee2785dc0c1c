#pragma once

// The search-as-you-type activity picker of the time rows. The time-entry population owns one,
// fills it with every reportable activity ("name / project - group") and opens it over a row's
// activity cell. Typing filters the list (case-insensitive, anywhere in the name), Up and Down
// move through the matches, Enter or OK hands the chosen node to ChangeNode with the row, Escape
// or Cancel closes it, and so does the focus leaving both the search field and the list. The
// node-memory button offers the activity last selected in the page's project tree.
//
// Main thread only. The name list belongs to the owner and must outlive an open picker.

#include <QFrame>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quillon {

class INorvanePTNode;
class TTimeEntryGlyph;

struct TQuillon_ReportTimeEntries_ActStringRef {
  std::string Name;
  std::shared_ptr<INorvanePTNode> Node;
};
using TQuillon_ActStringList = std::vector<TQuillon_ReportTimeEntries_ActStringRef>;

using TSelectNodeCallback = std::function<void(const std::shared_ptr<INorvanePTNode>& Node)>;

class TQuillonFindActivityDialogFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TQuillonFindActivityDialogFrame(QWidget* Parent = nullptr);

  void ShowDialog(QObject* Row, const TQuillon_ActStringList* ActStrings, TSelectNodeCallback SelectNode,
                  int32_t SelectAct);

  std::shared_ptr<INorvanePTNode> NodeMemory;
  std::function<void(const std::shared_ptr<INorvanePTNode>& Node, QObject* Row)> ChangeNode;

  QLineEdit* SearchEdit() const { return eSearch_; }
  QListWidget* List() const { return lbActEntries_; }
  TTimeEntryGlyph* NodeMemoryButton() const { return iNodeMemory_; }
  // The height of the search field (the owner lays it over the cell).
  int SearchFieldHeight() const { return 27; }
  // Sizes and places the picker in its parent over Cell for the names of ActStrings: the search
  // field over the cell and the list below it when the picker's least size fits below, else the
  // list above the cell; at least 320 by 184, wide enough for the longest name and tall enough for
  // up to kListRows names where the parent leaves room. Call before ShowDialog.
  void PlaceOver(const QWidget& Cell, const TQuillon_ActStringList* ActStrings);
  // True when the last PlaceOver opened the list below the search field.
  bool OpensDownward() const { return downward_; }
  static constexpr int kListRows = 12;
  static constexpr int kMinWidth = 320;
  static constexpr int kMinHeight = 184;

  void OKClick();
  void CancelClick();
  void iNodeMemoryClick();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void FillList(const QString& Search);
  void CheckFocusLeft();

  QListWidget* lbActEntries_ = nullptr;
  QLineEdit* eSearch_ = nullptr;
  TTimeEntryGlyph* iNodeMemory_ = nullptr;
  QWidget* editRow_ = nullptr;
  bool downward_ = false;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  const TQuillon_ActStringList* actStrings_ = nullptr;
  int32_t preSelectActId_ = 0;
  QObject* activeRow_ = nullptr;
  TSelectNodeCallback selectNode_;
};

}  // namespace quillon
