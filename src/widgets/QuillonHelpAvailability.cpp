/*
 * Keeps one process-wide flag that the setter and the getter share; changing it sends no notice to
 * anyone.
 */
#include "widgets/QuillonHelpAvailability.h"

namespace quillon {
namespace {

bool& HelpAvailable()
{
    static bool available = false;
    return available;
}

}  // namespace

void QuillonHelp_SetAvailable(bool Available)
{
    HelpAvailable() = Available;
}

bool QuillonHelp_IsAvailable()
{
    return HelpAvailable();
}

}  // namespace quillon
