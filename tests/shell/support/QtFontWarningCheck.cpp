/*
 * Collects Qt messages that mention "QFont::" while a check object lives and turns each into a
 * test failure when it is destroyed. The list and the chained handler are shared by the whole
 * program, so only one check may exist at a time.
 */
#include "shell/support/QtFontWarningCheck.h"

#include <gtest/gtest.h>

#include <QString>

#include <mutex>
#include <string>
#include <vector>

namespace quillon::test {
namespace {

// The warnings recorded and the handler to pass every message on to; guarded by the mutex.
std::mutex warningsMutex;
std::vector<std::string> warnings;
QtMessageHandler passOn = nullptr;

void RecordFontWarnings(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    QtMessageHandler next = nullptr;
    {
        std::lock_guard lock(warningsMutex);
        if (Message.contains(QLatin1String("QFont::")))
            warnings.push_back(Message.toStdString());
        // Copied under the lock but called after its release, so a handler that logs a message
        // itself does not deadlock.
        next = passOn;
    }
    if (next != nullptr)
        next(Type, Context, Message);
}

}  // namespace

TQtFontWarningCheck::TQtFontWarningCheck()
{
    std::lock_guard lock(warningsMutex);
    warnings.clear();
    previous_ = qInstallMessageHandler(RecordFontWarnings);
    passOn = previous_;
}

TQtFontWarningCheck::~TQtFontWarningCheck()
{
    qInstallMessageHandler(previous_);
    std::lock_guard lock(warningsMutex);
    for (const std::string& warning : warnings)
        ADD_FAILURE() << "Qt font warning: " << warning;
    warnings.clear();
    passOn = nullptr;
}

}  // namespace quillon::test
