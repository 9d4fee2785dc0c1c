#pragma once

// The strip at the bottom of the board canvas that explains the current colour mode: one entry per
// colour, a small symbol with a caption over its lower half. In person mode the entries are the
// people who own activities of the shown project; a click selects a person (OnPersonSelect) and a
// double click hands the person to the canvas (OnPersonDblClick). The panel slides in and out by
// animating its top margin (MarginsTop: 0 shown, VisibleHeigth hidden).
//
// Placement: the panel lies centred in a band along the bottom of its parent, its top MarginsTop
// below the band's top; it is VisibleHeigth (50) high, so the part below the band (and all of it
// when hidden) falls outside the parent and is clipped. The band is the parent's bottom 40 pixels
// and follows the parent's size, unless the canvas names another with PlaceIn. WantedWidthChanged
// tells the canvas when a new content changed the width. A panel slid out completely is hidden.
//
// Main thread only. Owned by the canvas (QObject parent); owns its entries, removes them with
// deleteLater so that an entry whose click handler rebuilds the legend is not freed under it. The
// animations are children of the panel. The scene handed to the filling operations must outlive
// the entries' next UpdateVisual or be destroyed (entries hold it through a QPointer).

#include <QColor>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QPropertyAnimation;

namespace quillon {

class INorvaneModelStore;
class TNVisualPlanModel;
class TQuillon_ZephraLegendEntry;

class TQuillon_ZephraColorLegend final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int MarginsTop READ MarginsTop WRITE SetMarginsTop)

 public:
  // The band's height when the canvas names none.
  static constexpr int kBandHeight = 40;

  explicit TQuillon_ZephraColorLegend(QWidget* Owner);
  ~TQuillon_ZephraColorLegend() override;

  // Person entries for the project's people (rebuilt only when the project or its people changed).
  void AddPersonLegendsFor(int32_t ProjectId, const INorvaneModelStore& ModelStore, const TNVisualPlanModel& Scene,
                           QColor Background);
  void AddTimeLegends(const TNVisualPlanModel& Scene, QColor Background);
  void AddCriticalityLegends(const TNVisualPlanModel& Scene, QColor Background);
  void AddBottleneckLegends(const TNVisualPlanModel& Scene, QColor Background);
  // Every entry looks again at the scene's style; the panel takes Background.
  void RefreshBGColor(QColor Background);

  bool LegendVisible() const { return legendVisible_; }
  // True slides the panel in, false out.
  void SetLegendVisible(bool Visible);
  int VisibleHeigth() const { return visibleHeigth_; }
  void SetVisibleHeigth(int Height);

  // The entries in display order.
  const std::vector<TQuillon_ZephraLegendEntry*>& LegendEntries() const { return legendEntries_; }
  int32_t SelectedPersonID() const { return selectedPersonID_; }
  // The person ids of person mode and the project they belong to.
  const std::set<int32_t>& ActiveDevelopers() const { return activeDevelopers_; }
  int32_t ActiveProject() const { return activeProject_; }

  // Person id, -1 for none.
  std::function<void(int32_t)> OnPersonSelect;
  std::function<void(int32_t)> OnPersonDblClick;

  // --- Placement and look ---
  int MarginsTop() const { return marginsTop_; }
  void SetMarginsTop(int Top);
  // Band: where the panel lies, in the parent's coordinates (see the header comment).
  void PlaceIn(const QRect& Band);
  QPropertyAnimation* ShowAnimation() const { return showAnimation_; }
  QPropertyAnimation* HideAnimation() const { return hideAnimation_; }
  QColor FillColor() const { return fillColor_; }

  // What the clicks on entries do (the entries call these).
  void EntryClick(TQuillon_ZephraLegendEntry* Entry);
  void EntryDblClick(TQuillon_ZephraLegendEntry* Entry);

 signals:
  // The panel's width after a new content (pixels).
  void WantedWidthChanged(int Width);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void ClearEntries();
  // The fixed legends: entries at x = 40, 130, ...; width after the last one plus 40.
  void LayOutRow(QColor Background);
  void AppendEntry(TQuillon_ZephraLegendEntry* Entry);
  void SetPanelWidth(int Width);
  void Relayout();
  void SetFill(QColor Background);

  QPropertyAnimation* showAnimation_ = nullptr;
  QPropertyAnimation* hideAnimation_ = nullptr;
  std::vector<TQuillon_ZephraLegendEntry*> legendEntries_;
  std::set<int32_t> activeDevelopers_;
  int32_t activeProject_ = 0;
  bool legendVisible_ = false;
  int visibleHeigth_ = 50;
  int32_t selectedPersonID_ = -1;
  // The entries are person entries (the last filling was AddPersonLegendsFor).
  bool personMode_ = false;
  int marginsTop_ = 50;
  QColor fillColor_{QColor::fromRgba(0x80808080U)};
  std::optional<QRect> band_;
};

}  // namespace quillon
