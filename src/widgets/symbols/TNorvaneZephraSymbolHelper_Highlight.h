#pragma once

// The highlight of plan symbols: remembers one highlighted plan row (or an activity group with all
// its sub-groups), tells drawing code whether a row is related to it and so drawn fully opaque,
// and repaints the registered widgets once per burst of changes (20 ms after the last change).
//
// One instance for the program (ZephraSymbolHighlight()), made on first use as a child of the
// application object. Listeners are held through QPointer: a widget destroyed without
// unregistering is skipped, never repainted after its death.
//
// Threads: main thread only.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <set>

namespace quillon {

class INorvaneDataItem;
class INorvanePTActGroupNode;

class TNorvaneZephraSymbolHelper_Highlight final : public QObject {
  Q_OBJECT

 public:
  explicit TNorvaneZephraSymbolHelper_Highlight(QObject* parent = nullptr);

  // Highlights one row (nullptr: nothing); forgets a group highlight.
  void SetHighlightItem(std::shared_ptr<INorvaneDataItem> Item);
  // Highlights the group's row, the group and every group below it (other children and their
  // sub-trees are not visited).
  void SetHighlightActGroupNode(INorvanePTActGroupNode& Node);
  // Nothing highlighted.
  void Clear();

  // Colour with its alpha forced to $FF when Item is highlighted; otherwise unchanged (also for
  // nullptr and while nothing is highlighted). Allocates nothing.
  uint32_t CheckForHighlight(const INorvaneDataItem* Item, uint32_t Colour) const;
  QColor CheckForHighlight(const INorvaneDataItem* Item, const QColor& Colour) const;
  bool IsHighlighted(const INorvaneDataItem* Item) const;

  // Widgets repainted (update()) when the highlight changes, in registration order.
  void AddRedrawListener(QWidget* Widget);
  void RemoveRedrawListener(QWidget* Widget);

  const std::shared_ptr<INorvaneDataItem>& SelectedItem() const { return FSelectedItem; }
  const std::set<int32_t>& ActGroupIDs() const { return FActGroupIDs; }

 signals:
  // Once per burst of changes, when the listeners are repainted: for a widget that repaints only
  // what the change touched.
  void HighlightRepaint();

 private:
  void RestartTimer();
  void RepaintListeners();
  bool SetHit(int32_t Id) const { return !FActGroupIDs.empty() && FActGroupIDs.contains(Id); }

  QList<QPointer<QWidget>> RedrawListeners;
  QTimer* RedrawTimer;
  std::set<int32_t> FActGroupIDs;
  std::shared_ptr<INorvaneDataItem> FSelectedItem;
};

// The program's highlight; main thread; made on first use.
TNorvaneZephraSymbolHelper_Highlight& ZephraSymbolHighlight();

}  // namespace quillon
