/*
 * Turns a posted function into a queued call on the application object, so that it runs later in
 * that object's thread.
 */
#include "widgets/QtMainThreadDispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <exception>
#include <string>

#include "core/LogPrint.h"

namespace quillon {

void QtMainThreadDispatcher::post(std::function<void()> call)
{
    QCoreApplication* app = QCoreApplication::instance();
    // An empty function is dropped too, as calling it later would throw std::bad_function_call.
    if (app == nullptr || !call)
        return;
    // The application object is also the call's context: Qt discards calls still queued for an
    // object when it is destroyed.
    QMetaObject::invokeMethod(
        app,
        [call = std::move(call)] {
            try {
                call();
            } catch (const std::exception& e) {
                LogPrint(std::string("Exception in a call queued to the main thread: ") + e.what(),
                         LogPrintLevel_Error);
            } catch (...) {
                LogPrint("Unknown exception in a call queued to the main thread", LogPrintLevel_Error);
            }
        },
        Qt::QueuedConnection);
}

void InstallQtMainThreadDispatcher()
{
    MainThreadDispatcher::Install(std::make_shared<QtMainThreadDispatcher>());
}

}  // namespace quillon
