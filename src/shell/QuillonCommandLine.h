#pragma once

// The command-line options that concern the running program, applied once the main window is
// shown: "-screen WxH" (a fixed window size), "-images <folder>" (F8 screenshots into that folder)
// and "-log" (log printing). Each option is a whole argument compared with letter case; its value
// is the next argument. Malformed, out-of-range or missing values are ignored without a message.
// Also saves the main window's F8 screenshots, numbered on by the per-user setting
// DumpImageCounter so numbering continues across runs.
//
// Main thread only.

#include <QString>
#include <QStringList>

#include <optional>

class QSize;
class QWidget;

namespace quillon {

class TNorvaneLocalConfig;

// Applies the options of Arguments (argument 0 is the program) to Window, in order; an option
// given twice is applied twice, the later one last.
void ProcessCommandLine(QWidget& Window, const QStringList& Arguments);
// Over the application's arguments.
void ProcessCommandLine(QWidget& Window);

// The size "-screen" asks for, when the value at Index reads as W "x" H (lower-case x, exactly two
// integers) and fits: W at least 660 and at most the screen's width, H at least 620 and at most its
// height.
std::optional<QSize> ScreenSizeOption(const QStringList& Arguments, qsizetype Index, const QSize& Screen);
void SetScreenSize(QWidget& Window, const QStringList& Arguments, qsizetype Index);
// Sets the screenshot folder to the value at Index when it names an existing folder.
void SetImagesFolder(const QStringList& Arguments, qsizetype Index);

// Empty until a valid "-images" set it.
QString ScreenshotFolder();
void SetScreenshotFolder(const QString& Folder);

// Saves a picture of Control as "Quillon_<n>.png" in the screenshot folder, n being the first
// number from the settings' DumpImageCounter up whose file does not exist yet; the counter keeps
// that number and the settings file is saved. Does nothing without an existing folder. Returns the
// file written, or an empty text.
QString SaveScreenshot(QWidget* Control, TNorvaneLocalConfig* Settings);

}  // namespace quillon
