/*
 * Keeps a row of icon buttons, one list entry per button, and runs the stored action when a button
 * is clicked. A tool's index is its position in tools_ and is captured by the click handler, so
 * tools are not removed singly: ClearTools empties the whole row and numbering starts again at 0.
 * Enabling is a flag of the entry, looked at on each click, and not the Qt state of the button.
 */
#include "reports/TQuillon_ReportIconToolBar.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QToolButton>

#include "widgets/TNorvaneIconStore.h"

namespace quillon {

TQuillon_ReportIconToolBar::TQuillon_ReportIconToolBar(QWidget* AOwner) : QWidget(AOwner) {
  setObjectName(QStringLiteral("ReportIconToolBar"));
  layout_ = new QHBoxLayout(this);
  layout_->setContentsMargins(0, 0, 3, 0);
  layout_->setSpacing(0);
  // The stretch holds layout position 0 and pushes the buttons to the right edge; AddTool relies
  // on it when it inserts at position 1.
  layout_->addStretch(1);
}

void TQuillon_ReportIconToolBar::SetImageList(const QString& ListName) {
  imageList_ = ListName;
  for (const TTool& tool : tools_) tool.Button->setIcon(TNorvaneIconStore::Instance().Icon(imageList_, tool.ImageIndex));
}

int TQuillon_ReportIconToolBar::AddTool(int ImageIndex, const QString& Hint, std::function<void(int)> Action,
                                        int LeftMargin, int RightMargin, int TopMargin, int BottomMargin, int Width,
                                        int Height) {
  const int index = static_cast<int>(tools_.size());
  auto* button = new QToolButton(this);
  button->setObjectName(QStringLiteral("ReportTool%1").arg(index));
  button->setAutoRaise(true);
  button->setIcon(TNorvaneIconStore::Instance().Icon(imageList_, ImageIndex));
  button->setToolTip(Hint);
  button->setAccessibleName(Hint);
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::TabFocus);
  const int w = Width > 0 ? Width : 16;
  const int h = Height > 0 ? Height : 16;
  button->setIconSize(QSize(w, h));
  // With the default arguments the button is 14 + 0 + 6 = 20 pixels wide and 10 + 2 + 2 = 14 high.
  button->setFixedSize(w + LeftMargin + RightMargin, h + TopMargin + BottomMargin);
  button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: %1px %2px %3px %4px; }")
                            .arg(TopMargin)
                            .arg(RightMargin)
                            .arg(BottomMargin)
                            .arg(LeftMargin));
  tools_.push_back(TTool{button, ImageIndex, true, std::move(Action)});
  // Right-aligned: each new tool goes left of the ones before it.
  layout_->insertWidget(1, button);
  connect(button, &QToolButton::clicked, this, [this, index] {
    // A button dropped by ClearTools exists until the event loop deletes it, so its index may lie
    // past the end of the list.
    if (index >= static_cast<int>(tools_.size())) return;
    const TTool& tool = tools_[static_cast<size_t>(index)];
    if (tool.Enabled && tool.Action) {
      auto action = tool.Action;  // the action may clear the tools
      action(index);
    }
  });
  return index;
}

// May run inside a tool's own action, while that button is still handling its click. deleteLater
// puts the deletion off until then, and hide takes the button from view at once.
void TQuillon_ReportIconToolBar::ClearTools() {
  for (TTool& tool : tools_) {
    layout_->removeWidget(tool.Button);
    tool.Button->hide();
    tool.Button->deleteLater();
  }
  tools_.clear();
}

void TQuillon_ReportIconToolBar::EnableTool(int Index, bool Enabled) {
  if (Index < 0 || Index >= static_cast<int>(tools_.size())) return;
  TTool& tool = tools_[static_cast<size_t>(Index)];
  tool.Enabled = Enabled;
  // The effect is made on the first call and reused afterwards; the button owns it.
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(tool.Button->graphicsEffect());
  if (effect == nullptr) {
    effect = new QGraphicsOpacityEffect(tool.Button);
    tool.Button->setGraphicsEffect(effect);
  }
  effect->setOpacity(Enabled ? 1.0 : 0.3);
}

QToolButton* TQuillon_ReportIconToolBar::Tool(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(tools_.size())) return nullptr;
  return tools_[static_cast<size_t>(Index)].Button;
}

QToolButton* TQuillon_ReportIconToolBar::ToolByHint(const QString& Hint) const {
  for (const TTool& tool : tools_) {
    if (tool.Button->toolTip() == Hint) return tool.Button;
  }
  return nullptr;
}

// True means the hint was found, even when the tool is disabled and its action did not run. If two
// tools share a hint, the one added first is clicked.
bool TQuillon_ReportIconToolBar::Trigger(const QString& Hint) {
  QToolButton* button = ToolByHint(Hint);
  if (button == nullptr) return false;
  button->click();
  return true;
}

}  // namespace quillon
