#pragma once

// The Categories tab of the settings page: the categories (top level of the project tree) as rows
// with their order number, name and description, edited in place; a last "+" row creates one; rows
// are reordered by dragging the number circle onto another row; a row's X opens the delete dialog.
// Beside the list the instruction page and the settings-template export and import buttons.
//
// Reads and writes through the registry: edits go into the category rows at once and are saved
// (the blocking save where the list changes shape); a failed save is logged by the registry and
// keeps the rows marked. Orders are renumbered 1, 2, 3 ... when the tab fills, but a number is
// written only when it differs and only by someone who may change settings, so viewing dirties
// nothing.
//
// Rights (SettingsRights.h): read-only viewers get disabled boxes, no delete buttons, no dragging,
// no creation row and a disabled import; export stays. Each operation asks again.
//
// Reached by: the settings page (Populate on every selection), the named event
// "CategoriesSettingsFrame.RefreshCallback" (after a reload with 0, after a template import with
// 1). Main thread only; rebuilds after a change are queued with the page as context.

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

#include "settings/page/TSettingsPageServices.h"

class QLabel;
class QLineEdit;
class QMimeData;
class QToolButton;
class QVBoxLayout;

namespace quillon {

class INorvaneCategoryItem;
class INorvaneDataStore;
class TNorvaneProjectTree;
class TQuillonCategoriesSettingsFrame;

// The private MIME type of a dragged category row; its data is the category id as decimal text.
inline constexpr const char* kCategoryRowMimeType = "application/x-quillon-category-row";

// One row; CategoryItem empty for the creation row.
class TQuillonCategoriesSettingsFrame_Item final : public QWidget {
  Q_OBJECT

 public:
  TQuillonCategoriesSettingsFrame_Item(TQuillonCategoriesSettingsFrame& Page,
                                       std::shared_ptr<INorvaneCategoryItem> CategoryItem, bool Editable,
                                       QWidget* Parent);
  const std::shared_ptr<INorvaneCategoryItem>& CategoryItem() const { return categoryItem_; }
  bool HasReorderHandler() const { return categoryItem_ != nullptr && editable_; }
  int32_t SortOrder() const;
  // Shows the stored values again (the creation row its prompts).
  void Fill();
  QLineEdit* NameEdit() const { return eName; }
  QLineEdit* CommentEdit() const { return eComment; }
  QToolButton* DeleteButton() const { return iDelete; }
  // Whether a drag of that data may land here: a category row, dragged by someone who may change
  // settings, onto a row with a reorder handler (never the creation row).
  bool AcceptsDrop(const QMimeData* Data) const;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

 private:
  TQuillonCategoriesSettingsFrame& page_;
  std::shared_ptr<INorvaneCategoryItem> categoryItem_;
  bool editable_ = false;
  QLabel* lPrioText = nullptr;
  QLineEdit* eName = nullptr;
  QLineEdit* eComment = nullptr;
  QToolButton* iDelete = nullptr;
  QPoint pressAt_;
  bool pressedOnCircle_ = false;
};

class TQuillonCategoriesSettingsFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonCategoriesSettingsFrame(TSettingsPageServices Services, QWidget* Parent = nullptr);

  // Rebuilds the rows from the registry; RebuildTree also rebuilds the project tree model.
  void Populate(std::shared_ptr<INorvaneDataStore> DR, std::shared_ptr<TNorvaneProjectTree> APTree, bool RebuildTree);
  // Populate with the kept registry and tree, rebuilding the tree when Argument is above 0.
  void RefreshCallback(int32_t Argument);

  // Row handlers (public for the rows and the tests).
  void NameChanged(TQuillonCategoriesSettingsFrame_Item& Row);
  void CommentChanged(TQuillonCategoriesSettingsFrame_Item& Row);
  void DeleteClicked(TQuillonCategoriesSettingsFrame_Item& Row);
  // Moves Dragged to where it lands on Target, renumbers, saves and queues a rebuild. Refused for a
  // read-only viewer and onto the creation row.
  bool ReorderRows(TQuillonCategoriesSettingsFrame_Item& Dragged, TQuillonCategoriesSettingsFrame_Item& Target);
  void rExportButtonClick();
  void rImportButtonClick();

  const std::vector<TQuillonCategoriesSettingsFrame_Item*>& Rows() const { return rows_; }
  TQuillonCategoriesSettingsFrame_Item* RowOfCategory(int32_t CategoryId) const;

 private:
  void TextChanged(TQuillonCategoriesSettingsFrame_Item& Row, bool Name);
  void QueuePopulate();
  void RegisterRefresh();

  TSettingsPageServices services_;
  std::shared_ptr<INorvaneDataStore> dr_;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  std::vector<TQuillonCategoriesSettingsFrame_Item*> rows_;
  // The category the creation row just made, until the next Populate gives its row the keys.
  int32_t createdCategoryId_ = 0;
  QWidget* listContent_ = nullptr;
  QVBoxLayout* listLayout_ = nullptr;
  QWidget* infoContent_ = nullptr;
  QToolButton* rExportButton = nullptr;
  QToolButton* rImportButton = nullptr;
  bool infoFilled_ = false;
};

}  // namespace quillon
