#pragma once

// A small bar of clickable icons: each tool shows one picture of a named image list of the icon
// store, carries a hint (tool tip and accessible name) and calls its action with its own index when
// clicked (mouse, or Space/Enter with focus) while enabled. Disabled tools are drawn at opacity 0.3
// and ignore clicks. Used by the chart frame, the Explore view's trees and extra-row panels and the
// project report pages.
//
// Layout: tools aligned right stack from the right edge leftwards in the order they are added (the
// first one added is the rightmost); tools aligned left follow each other from the left edge.
// The bar paints its own fill and stroke (both none by default). Owns its tools. Main thread only.

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;

namespace quillon {

class TQuillon_IconTool final : public QWidget {
  Q_OBJECT

 public:
  // A glyph's size when the bar is given none.
  static constexpr int kDefaultSize = 16;

  explicit TQuillon_IconTool(QWidget* Parent = nullptr);

  bool ActionEnabled() const { return actionEnabled_; }
  // Opacity 1 when enabled, 0.3 when not.
  void SetActionEnabled(bool Value);
  void SetImage(const QString& ImageList, int ImageIndex);
  int ImageIndex() const { return imageIndex_; }
  const QString& ImageList() const { return imageList_; }
  // Its index in the bar.
  int Tag() const { return tag_; }
  void SetTag(int Tag) { tag_ = Tag; }
  std::function<void(int)> Action;

  // What a click does: the action with the tag, when enabled and set.
  void IconToolClickHandler();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  QSize sizeHint() const override;

 private:
  bool actionEnabled_ = true;
  QString imageList_;
  int imageIndex_ = -1;
  int tag_ = 0;
};

class TQuillon_IconToolBar : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillon_IconToolBar(QWidget* Parent = nullptr);

  // Adds a tool showing picture ImageIndex of the bar's image list and answers its index (0 for the
  // first tool, counting again from 0 after ClearTools). Alignment: Qt::AlignRight or Qt::AlignLeft.
  // Width and Height above 0 set the tool's size; otherwise it keeps the default glyph size.
  int AddTool(int ImageIndex, const QString& Hint, Qt::Alignment Alignment, std::function<void(int)> Action,
              int LeftMargin, int RightMargin, int TopMargin, int BottomMargin, int Width, int Height);
  // Removes and deletes every tool.
  void ClearTools();
  // Enables or disables the tool of that index; other indexes are ignored.
  void EnableTool(int Index, bool Enabled);
  // The image list of the bar and of every tool.
  void SetImageList(const QString& ImageList);
  const QString& ImageList() const { return imageList_; }
  const std::vector<TQuillon_IconTool*>& ToolIcons() const { return toolIcons_; }
  TQuillon_IconTool* Tool(int Index) const;

  // Fill and stroke of the bar (invalid colour: none).
  void SetFill(const QColor& Fill);
  void SetStroke(const QColor& Stroke, qreal Thickness = 1);
  // Space kept free at the bar's right end.
  void SetRightPadding(int Padding);

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QString imageList_;
  std::vector<TQuillon_IconTool*> toolIcons_;
  QHBoxLayout* left_ = nullptr;
  QHBoxLayout* right_ = nullptr;
  QHBoxLayout* row_ = nullptr;
  QColor fill_;
  QColor stroke_;
  qreal strokeThickness_ = 1;
};

}  // namespace quillon
