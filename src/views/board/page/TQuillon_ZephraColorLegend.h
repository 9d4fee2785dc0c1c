#pragma once

// The strip at the bottom of the board canvas that explains the current colour mode: one entry per
// colour, a small symbol with a caption under it. In person mode the entries are the people who own
// activities of the shown project; a click selects a person (OnPersonSelect) and a double click
// hands the person to the canvas (OnPersonDblClick). The panel slides in and out by animating its
// top margin.
//
// Main thread only. Owned by the canvas (QObject parent); owns its entries.

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace quillon {

class INorvaneModelStore;
class TNVisualPlanModel;
class TQuillon_ZephraLegendEntry;

class TQuillon_ZephraColorLegend final : public QWidget {
  Q_OBJECT

 public:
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

  // Person id, -1 for none.
  std::function<void(int32_t)> OnPersonSelect;
  std::function<void(int32_t)> OnPersonDblClick;

 private:
  std::vector<TQuillon_ZephraLegendEntry*> legendEntries_;
  std::set<int32_t> activeDevelopers_;
  int32_t activeProject_ = 0;
  bool legendVisible_ = false;
  int visibleHeigth_ = 50;
  int32_t selectedPersonID_ = -1;
};

}  // namespace quillon
