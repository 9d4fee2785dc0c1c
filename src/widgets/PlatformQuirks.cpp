/*
 * Answers questions about the command line and the system language, and keeps one process-wide
 * record of the graphics switches. Reading the switches and storing them are separate steps:
 * ReadGraphicsSwitches only returns a value, and GraphicsSwitches shows the defaults until
 * SetGraphicsSwitches has run. The day-name override changes a copy of the current format settings
 * and installs that copy, so it must come after the locale's settings are installed, or they would
 * replace it.
 */
#include "widgets/PlatformQuirks.h"

#include <QCoreApplication>
#include <QLocale>

#include <optional>

#include "core/FormatSettings.h"

namespace quillon {
namespace {

TGraphicsSwitches& Switches()
{
    // Built on first use, so a caller cannot meet it before its construction. The language guards
    // only that construction against races, not later reads and writes.
    static TGraphicsSwitches switches;
    return switches;
}

}  // namespace

bool HasCommandLineSwitch(const QStringList& Arguments, const QString& Switch)
{
    for (qsizetype i = 1; i < Arguments.size(); ++i) {
        if (Arguments[i] == Switch)
            return true;
    }
    return false;
}

bool HasCommandLineSwitch(const QString& Switch)
{
    return HasCommandLineSwitch(QCoreApplication::arguments(), Switch);
}

const TGraphicsSwitches& GraphicsSwitches()
{
    return Switches();
}

void SetGraphicsSwitches(const TGraphicsSwitches& Value)
{
    Switches() = Value;
}

TGraphicsSwitches ReadGraphicsSwitches(const QStringList& Arguments, bool HonourNoVulkan)
{
    TGraphicsSwitches read;
    read.RasterSwitch = HasCommandLineSwitch(Arguments, QStringLiteral("-yesraster"));
    read.VulkanSwitch = HasCommandLineSwitch(Arguments, QStringLiteral("-yesvulkan"));
    // Tested last, so it wins wherever it stands among the arguments: with both Vulkan switches
    // given, VulkanSwitch ends false.
    if (HonourNoVulkan && HasCommandLineSwitch(Arguments, QStringLiteral("-novulkan")))
        read.VulkanSwitch = false;
    return read;
}

QString GetPreferredLanguage()
{
    const QStringList languages = QLocale::system().uiLanguages();
    return languages.isEmpty() ? QString() : languages.first();
}

std::optional<std::array<QString, 7>> ShortDayNamesOverride(const QString& Language)
{
    std::optional<std::array<QString, 7>> names;
    // The whole text must match, so "sv-SE" gets no override, whereas "en-GB" passes the prefix
    // test below.
    if (Language == u"sv")
        names = {QStringLiteral("Sö"), QStringLiteral("Må"), QStringLiteral("Ti"), QStringLiteral("On"),
                 QStringLiteral("To"), QStringLiteral("Fr"), QStringLiteral("Lö")};
    if (Language.startsWith(u"en", Qt::CaseSensitive))
        names = {QStringLiteral("Su"), QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"),
                 QStringLiteral("Th"), QStringLiteral("Fr"), QStringLiteral("Sa")};
    return names;
}

void OverrideShortDayNames()
{
    OverrideShortDayNames(GetPreferredLanguage());
}

void OverrideShortDayNames(const QString& Language)
{
    const auto names = ShortDayNamesOverride(Language);
    if (!names)
        return;
    // The whole record is copied so that every other setting survives the installation below. In
    // the loop, day 0 (Monday) takes name 1, and day 6 (Sunday) takes name 7 % 7 = 0.
    FormatSettings settings = *GetFormatSettings();
    // The format settings hold Monday first; the override is Sunday first.
    for (int day = 0; day < 7; ++day)
        settings.shortDayNames[size_t(day)] = (*names)[size_t((day + 1) % 7)].toStdString();
    SetFormatSettings(std::move(settings));
}

void PlatformQuirksSetApplicationId(const QString&) {}

void PlatformQuirksPageChanged() {}

}  // namespace quillon
