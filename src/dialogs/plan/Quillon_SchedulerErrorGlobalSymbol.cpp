#include "dialogs/plan/Quillon_SchedulerErrorGlobalSymbol.h"

namespace quillon {

void Quillon_SchedulerErrorGlobalSymbol_AddTo(QWidget*, std::shared_ptr<INorvaneModelStore>) {}

void ShowSchedulerWarnings(const std::shared_ptr<INorvaneModelStore>&, QWidget*) {}

}  // namespace quillon
