#pragma once

// Small parts the settings tabs share: the page header label, the framed instruction column with
// its rendered page, the small export and import buttons and the queued rebuild. Main thread.

#include <functional>

#include <QFont>
#include <QIcon>
#include <QString>

class QHBoxLayout;
class QLabel;
class QObject;
class QScrollArea;
class QToolButton;
class QWidget;

namespace quillon {

// The font Factor times as large, whether it is sized in points or in pixels.
QFont ScaledSettingsFont(QFont Font, double Factor);

// The icon of an SVG resource whose disabled look is the same picture faded, so a disabled button
// reads as disabled whatever colours the drawing has.
QIcon SettingsIcon(const QString& Resource);

// A header label of the settings style (object name given, property "settingsRole" = "header").
QLabel* MakeSettingsHeader(QWidget* Parent, const QString& Text, const char* ObjectName = nullptr);
// A caption above a list column.
QLabel* MakeSettingsColumnTitle(QWidget* Parent, const QString& Text, int Width = 0);

// A framed vertical scroll area named Name whose content widget (returned in Content) stacks its
// children from the top.
QScrollArea* MakeSettingsScrollColumn(QWidget* Parent, const char* Name, QWidget*& Content);

// Renders the instruction page of resource ":/settings/<Resource>" into Content in the text
// style "SettingsInfo" (or the renderer's default when that style is not registered); false when
// the resource is missing.
bool RenderSettingsInfo(QWidget* Content, const QString& Resource);

// The small export or import button of a settings tab: 20 wide, rounded, with the folder icon.
QToolButton* MakeSettingsFileButton(QWidget* Parent, const char* ObjectName, const QString& Hint, bool Export);

// The head of a list tab: its header label (object name "lHeader") and, on the right, the export
// and import buttons ("rExportButton", "rImportButton"), returned in Export and Import.
QHBoxLayout* MakeSettingsListHeaderRow(QWidget* Parent, const QString& Title, QToolButton*& Export, QToolButton*& Import);

// Runs Work on the main thread's queue after the current event, only while Context lives.
void QueueSettingsWork(QObject* Context, std::function<void()> Work);

}  // namespace quillon
