#pragma once

// Opening URLs and files with the desktop's default handler, and starting other programs. No
// shell ever sees a command: a program starts from its path and an argument list, so a path with
// blanks or quotes in it stays one argument.
//
// Main thread (QDesktopServices); the program start may be called from any thread.

#include <QString>
#include <QUrl>
#include <QStringList>

namespace quillon {

// Asks the desktop to open the URL (browser, mail program, or the application of a file). A text
// without a scheme is taken as a local path. Always true, as the desktop does not report whether
// it could open it (a failure is logged).
bool OpenViewUrl_Open(const QString& Url);
// The shared entry point: OpenViewUrl_Open.
bool OpenUrlUtil_OpenUrl(const QString& Url);
// Asks the desktop to open Url as it is: an address already checked is opened, not its text read
// again (which could give another address). Always true; a failure is logged.
bool OpenUrlUtil_OpenUrl(const QUrl& Url);

// Starts Program with Arguments, detached, without a shell; true when it started. Failures are
// logged.
bool OpenUrlUtil_StartProgram(const QString& Program, const QStringList& Arguments = {});
// Runs Program with Arguments without a shell and waits until it ends (at most TimeoutMs
// milliseconds, -1 for no limit); the exit status is not looked at. False when it did not start
// or did not end in time (it is then killed).
bool OpenUrlUtil_ExecuteCommand(const QString& Program, const QStringList& Arguments, int TimeoutMs = -1);

}  // namespace quillon
