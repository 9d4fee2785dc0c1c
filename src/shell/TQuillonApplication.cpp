#include "shell/TQuillonApplication.h"

#include <QStyleFactory>

#include <exception>

#include "core/usage/QuillonUIEventLog.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "shell/TQuillonMainForm.h"
#include "widgets/AlternateSystemFontService.h"
#include "widgets/GlobalStateGlow.h"
#include "widgets/KeyBoardUtils.h"
#include "widgets/PlatformQuirks.h"
#include "widgets/QtFormatSettings.h"
#include "widgets/QtMainThreadDispatcher.h"

namespace quillon {

TQuillonApplication::TQuillonApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQuillonApplication::notify(QObject* Receiver, QEvent* Event)
{
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const std::exception& e) {
        TQuillonMainForm::ApplicationException(e);
    } catch (...) {
        TQuillonMainForm::ApplicationException(QStringLiteral("Unknown exception"));
    }
    return false;
}

void PrepareTheQuillon(QApplication& App, TQuillonEdition Edition)
{
    // The running time of the usage log counts from here.
    UIEventLog();
    SetGraphicsSwitches(ReadGraphicsSwitches(App.arguments(), Edition == TQuillonEdition::Demo));
    PlatformQuirksSetApplicationId(QStringLiteral("norvania.thequillon"));
    App.setApplicationName(Edition == TQuillonEdition::Demo ? QStringLiteral("TheQuillonDemo")
                                                            : QStringLiteral("TheQuillon"));
    App.setApplicationDisplayName(QStringLiteral("The Quillon"));
    App.setOrganizationName(QStringLiteral("Norvania"));
    App.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    InstallQtMainThreadDispatcher();
    InstallQtGlobalStateGlow();
    InstallKeyStateTracker();
    InstallLocaleFormatSettings();
    InstallAlternateSystemFont();
    NorvaneCalcTimeDist_InstallTreeHook();
}

}  // namespace quillon
