#pragma once

// The program's default font: the first of four preferred families that is installed, at its
// size, becomes the font of every control. When none is installed the first row stays, and the
// font matcher substitutes the closest installed family.
//
// Sizes are the design's points, which are logical pixels (a 12-point text is 12 pixels high at
// scale 1), so the font is set in pixels: the same text size on every desktop and at every scale.
//
// Main thread, after the application object exists.

#include <QString>
#include <QStringList>

#include <array>

class QFont;

namespace quillon {

struct TSystemFontRow {
  const char* Family;
  int Size;
};

inline constexpr std::array<TSystemFontRow, 4> SystemFontTable{{
    {"Segoe UI", 12},
    {"Tahoma", 12},
    {"Verdana", 11},
    {"Montserrat", 11},
}};

// The first row whose family the list holds (compared without regard to case); 0 when none.
int ChooseSystemFontIndex(const QStringList& InstalledFamilies);
// The installed font families, in the font database's order.
QStringList CollectFontFamilies();

// The row the service hands out (0 until installed).
int SystemFontIndex();
QString GetDefaultFontFamilyName();
int GetDefaultFontSize();
QFont DefaultFont();

// Chooses the row from the installed families and makes its font the application's font.
void InstallAlternateSystemFont();

}  // namespace quillon
