/*
 * Walks the program arguments and applies the recognised switches to the window, the screenshot
 * folder and the logging. ProcessCommandLine passes the index where a value should stand, and the
 * code that takes it checks that it exists. The folder is shared state behind Folder():
 * SetImagesFolder or SetScreenshotFolder fills it and SaveScreenshot reads it later.
 */
#include "shell/QuillonCommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include <algorithm>

#include "core/LogPrint.h"
#include "core/usersettings/TNorvaneLocalConfig.h"

namespace quillon {
namespace {

constexpr int kMinimumScreenWidth = 660;
constexpr int kMinimumScreenHeight = 620;

QString& Folder()
{
    static QString folder;
    return folder;
}

}  // namespace

void ProcessCommandLine(QWidget& Window, const QStringList& Arguments)
{
    // A value isn't skipped after its switch; the next round compares it with the switch names
    // too.
    for (qsizetype i = 1; i < Arguments.size(); ++i) {
        if (Arguments[i] == u"-screen") {
            SetScreenSize(Window, Arguments, i + 1);
        } else if (Arguments[i] == u"-images") {
            SetImagesFolder(Arguments, i + 1);
        } else if (Arguments[i] == u"-log") {
            EnableLogPrintFromSwitch();
        }
    }
}

void ProcessCommandLine(QWidget& Window)
{
    ProcessCommandLine(Window, QCoreApplication::arguments());
}

std::optional<QSize> ScreenSizeOption(const QStringList& Arguments, qsizetype Index, const QSize& Screen)
{
    if (Index >= Arguments.size())
        return std::nullopt;
    const QStringList parts = Arguments[Index].split(u'x');
    if (parts.size() != 2)
        return std::nullopt;
    bool widthOk = false;
    bool heightOk = false;
    const int width = parts[0].toInt(&widthOk);
    const int height = parts[1].toInt(&heightOk);
    if (!widthOk || !heightOk)
        return std::nullopt;
    // On a 1920 x 1080 screen "1280x720" passes, while "1280x600" fails on the height and
    // "2000x900" on the width.
    if (height > Screen.height() || width > Screen.width() || height < kMinimumScreenHeight ||
        width < kMinimumScreenWidth)
        return std::nullopt;
    return QSize(width, height);
}

void SetScreenSize(QWidget& Window, const QStringList& Arguments, qsizetype Index)
{
    const QScreen* screen = Window.screen() != nullptr ? Window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const std::optional<QSize> size = ScreenSizeOption(Arguments, Index, screen->size());
    if (!size)
        return;
    // The outer size: the frame's decoration is taken off the client area.
    const QSize decoration = Window.frameGeometry().size() - Window.geometry().size();
    // With a frame that adds 16 x 39, a request for 1280 x 720 leaves a client area of 1264 x 681.
    Window.resize(Window.width(), size->height() - decoration.height());
    Window.resize(size->width() - decoration.width(), Window.height());
    // A window that grew past the screen's edge moves back onto it.
    const QRect available = screen->availableGeometry();
    const QRect frame = Window.frameGeometry();
    // right() is left plus width minus 1, hence the + 1. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp requires; a frame wider than the area ends up
    // at its left edge.
    const int left = std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() + 1 - frame.width()));
    const int top = std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top())
        Window.move(left, top);
}

void SetImagesFolder(const QStringList& Arguments, qsizetype Index)
{
    if (Index < Arguments.size() && QFileInfo(Arguments[Index]).isDir())
        Folder() = Arguments[Index];
}

QString ScreenshotFolder()
{
    return Folder();
}

void SetScreenshotFolder(const QString& Value)
{
    // Stored unchecked; SaveScreenshot tests the folder at each call.
    Folder() = Value;
}

QString SaveScreenshot(QWidget* Control, TNorvaneLocalConfig* Settings)
{
    const QString folder = Folder();
    if (Control == nullptr || Settings == nullptr || folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    const QDir dir(folder);
    const auto pathOf = [&](int32_t n) { return dir.filePath(QStringLiteral("Quillon_%1.png").arg(n)); };
    QString path = pathOf(Settings->DumpImageCounter);
    // With the counter at 3 and pictures 3 and 4 present, 5 is written and stored. If that file is
    // still there at the next call, the search moves on to 6.
    while (QFileInfo::exists(path)) {
        ++Settings->DumpImageCounter;
        path = pathOf(Settings->DumpImageCounter);
    }
    if (!Control->grab().save(path, "PNG")) {
        LogPrint("Saving the screenshot " + path.toStdString() + " failed", LogPrintLevel_Error);
        return {};
    }
    Settings->Save();
    return path;
}

}  // namespace quillon
