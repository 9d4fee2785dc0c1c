/*
 * Picks one row of the font table and hands out its family and size through a shared index. The
 * index starts at row 0, so the getters also work before the install step has run.
 */
#include "widgets/AlternateSystemFontService.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace quillon {
namespace {

int& Index()
{
    static int index = 0;
    return index;
}

}  // namespace

int ChooseSystemFontIndex(const QStringList& InstalledFamilies)
{
    for (size_t row = 0; row < SystemFontTable.size(); ++row) {
        if (InstalledFamilies.contains(QString::fromLatin1(SystemFontTable[row].Family), Qt::CaseInsensitive))
            return int(row);
    }
    return 0;
}

QStringList CollectFontFamilies()
{
    return QFontDatabase::families();
}

int SystemFontIndex()
{
    return Index();
}

QString GetDefaultFontFamilyName()
{
    return QString::fromLatin1(SystemFontTable[size_t(Index())].Family);
}

int GetDefaultFontSize()
{
    return SystemFontTable[size_t(Index())].Size;
}

QFont DefaultFont()
{
    QFont font(GetDefaultFontFamilyName());
    font.setPixelSize(GetDefaultFontSize());
    // Families the desktop lacks fall back to a clean sans serif, never to a serif face.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void InstallAlternateSystemFont()
{
    // The index must be stored first, because DefaultFont reads it. With Tahoma and Verdana
    // installed but not Segoe UI, the index becomes 1 and the font Tahoma at 12 pixels.
    Index() = ChooseSystemFontIndex(CollectFontFamilies());
    QApplication::setFont(DefaultFont());
}

}  // namespace quillon
