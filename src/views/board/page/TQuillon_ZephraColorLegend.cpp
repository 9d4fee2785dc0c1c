#include "views/board/page/TQuillon_ZephraColorLegend.h"

namespace quillon {

TQuillon_ZephraColorLegend::TQuillon_ZephraColorLegend(QWidget* Owner) : QWidget(Owner) { hide(); }
TQuillon_ZephraColorLegend::~TQuillon_ZephraColorLegend() = default;
void TQuillon_ZephraColorLegend::AddPersonLegendsFor(int32_t, const INorvaneModelStore&, const TNVisualPlanModel&, QColor) {}
void TQuillon_ZephraColorLegend::AddTimeLegends(const TNVisualPlanModel&, QColor) {}
void TQuillon_ZephraColorLegend::AddCriticalityLegends(const TNVisualPlanModel&, QColor) {}
void TQuillon_ZephraColorLegend::AddBottleneckLegends(const TNVisualPlanModel&, QColor) {}
void TQuillon_ZephraColorLegend::RefreshBGColor(QColor) {}
void TQuillon_ZephraColorLegend::SetLegendVisible(bool Visible) { legendVisible_ = Visible; }
void TQuillon_ZephraColorLegend::SetVisibleHeigth(int Height) { visibleHeigth_ = Height; }

}  // namespace quillon
