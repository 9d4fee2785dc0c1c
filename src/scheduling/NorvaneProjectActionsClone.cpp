#include "scheduling/NorvaneProjectActions.h"

namespace quillon {

void NorvaneProjectActions_CloneProject(const std::shared_ptr<INorvanePTProjectNode>&,
                                        const std::shared_ptr<INorvanePTProjectNode>&,
                                        const std::shared_ptr<INorvaneModelStore>&)
{
}

}  // namespace quillon
