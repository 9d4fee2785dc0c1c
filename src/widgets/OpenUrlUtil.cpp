/*
 * Hands addresses to QDesktopServices and starts programs through QProcess, logging failures on
 * the spot. Text is first turned into a URL by QUrl::fromUserInput, while a ready QUrl goes to the
 * desktop unchanged. Programs are either started detached, or run under a local QProcess that
 * blocks the calling thread until they end or time out.
 */
#include "widgets/OpenUrlUtil.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "core/LogPrint.h"

namespace quillon {

bool OpenViewUrl_Open(const QString& Url)
{
    const QUrl parsed = QUrl::fromUserInput(Url, QString(), QUrl::AssumeLocalFile);
    // An empty text parses to an invalid URL, so it is logged without asking the desktop.
    if (!parsed.isValid() || !QDesktopServices::openUrl(parsed))
        LogPrint("Could not open " + Url.toStdString(), LogPrintLevel_Error);
    return true;
}

bool OpenUrlUtil_OpenUrl(const QString& Url)
{
    return OpenViewUrl_Open(Url);
}

bool OpenUrlUtil_OpenUrl(const QUrl& Url)
{
    if (!Url.isValid() || !QDesktopServices::openUrl(Url))
        LogPrint("Could not open " + Url.toString().toStdString(), LogPrintLevel_Error);
    return true;
}

bool OpenUrlUtil_StartProgram(const QString& Program, const QStringList& Arguments)
{
    if (Program.isEmpty() || !QProcess::startDetached(Program, Arguments)) {
        LogPrint("Could not start " + Program.toStdString(), LogPrintLevel_Error);
        return false;
    }
    return true;
}

bool OpenUrlUtil_ExecuteCommand(const QString& Program, const QStringList& Arguments, int TimeoutMs)
{
    QProcess process;
    // The program's output goes straight to this process's own channels instead of collecting in
    // the QProcess buffers.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(Program, Arguments);
    if (!process.waitForStarted()) {
        LogPrint("Could not start " + Program.toStdString(), LogPrintLevel_Error);
        return false;
    }
    if (!process.waitForFinished(TimeoutMs)) {
        LogPrint(Program.toStdString() + " did not end in time", LogPrintLevel_Error);
        process.kill();
        // kill() does not wait, so this gives the process up to a second to end before the local
        // QProcess is destroyed.
        process.waitForFinished(1000);
        return false;
    }
    return true;
}

}  // namespace quillon
