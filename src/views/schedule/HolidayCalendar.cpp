/*
 * Turns a JSON list of countries, years and days into plain structures and stores chosen days as
 * schedule rules. The calls build on one another: parse the document, sort its country names for
 * display, prepare the days of the ticked years, then apply them. Each step hands its result on
 * through an output argument and reports failure as false with a message. Only ApplyHolidayImport
 * touches the registry, so a failure in an earlier step leaves the rules as they were.
 */
#include "views/schedule/HolidayCalendar.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "core/LogPrint.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "views/schedule/WorkScheduleDates.h"

namespace quillon {

bool ParseHolidayCalendar(const QByteArray& Json, std::vector<THolidayCountry>& Countries, QString& Error)
{
    // Cleared before any check, so a refused document leaves an empty list and not the countries
    // of an earlier call.
    Countries.clear();
    if (Json.size() > kHolidayListMaxBytes) {
        Error = QStringLiteral("The holiday calendar is too large.");
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(Json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        Error = QStringLiteral("The holiday calendar could not be read: ") +
                (parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                              : QStringLiteral("it is no list of countries"));
        return false;
    }
    for (const QJsonValue& element : document.array()) {
        // An element of another kind, such as a number or null, gives an empty object here, fails
        // the country test below and is skipped without an error.
        const QJsonObject country = element.toObject();
        if (!country.value(QLatin1String("country")).isString())
            continue;
        THolidayCountry c;
        c.Country = country.value(QLatin1String("country")).toString();
        for (const QJsonValue& yearValue : country.value(QLatin1String("years")).toArray()) {
            const QJsonObject year = yearValue.toObject();
            THolidayYear y;
            // Going through a variant accepts the year as text or as a number: 2025 and "2025"
            // both become "2025", the text the ticked years are later compared with.
            y.Year = year.value(QLatin1String("year")).toVariant().toString();
            for (const QJsonValue& dayValue : year.value(QLatin1String("dates")).toArray()) {
                const QJsonObject day = dayValue.toObject();
                THolidayDay d;
                // A missing date becomes an empty text and is kept; PrepareHolidayImport refuses
                // it, but only if its year is ticked.
                d.DateText = day.value(QLatin1String("date")).toString();
                d.Name = day.value(QLatin1String("name")).toString();
                d.PublicHoliday = day.value(QLatin1String("type")).toString() == QLatin1String("holiday");
                y.Days.push_back(std::move(d));
            }
            c.Years.push_back(std::move(y));
        }
        Countries.push_back(std::move(c));
    }
    return true;
}

QStringList SortedCountryNames(const std::vector<THolidayCountry>& Countries)
{
    QStringList names;
    for (const THolidayCountry& c : Countries)
        names << c.Country;
    // Compares character codes and not by language rules, so "Zypern" comes before "austria".
    std::sort(names.begin(), names.end(),
              [](const QString& A, const QString& B) { return QString::compare(A, B, Qt::CaseSensitive) < 0; });
    return names;
}

int CountryIndexForKey(const QStringList& Names, QChar Key)
{
    if (Key.isNull())
        return -1;
    // The search starts at the top each time: with Austria, Nepal and Norway, the key "n" gives 1
    // however often it is pressed.
    for (int i = 0; i < Names.size(); ++i) {
        if (Names[i].startsWith(Key, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

bool PrepareHolidayImport(const THolidayCountry& Country, const QStringList& TickedYears,
                          std::vector<THolidayImportDay>& Days, QString& Error)
{
    Days.clear();
    static const QRegularExpression kIsoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    for (const THolidayYear& year : Country.Years) {
        if (!TickedYears.contains(year.Year))
            continue;
        for (const THolidayDay& day : year.Days) {
            const QDate date = QDate::fromString(day.DateText, QStringLiteral("yyyy-MM-dd"));
            // Both tests are needed: the pattern fixes the shape, while "2025-02-30" has the right
            // shape and fails only as a date.
            if (!kIsoDate.match(day.DateText).hasMatch() || !date.isValid()) {
                Days.clear();
                Error = QStringLiteral("The holiday calendar has an invalid date \"%1\" (%2). Nothing was imported.")
                            .arg(day.DateText, day.Name);
                return false;
            }
            Days.push_back({WorkScheduleDateOf(date), day.Name.toStdString(), day.PublicHoliday});
        }
    }
    return true;
}

bool ApplyHolidayImport(INorvaneModelStore& DR, const std::vector<THolidayImportDay>& Days, QString& Error)
{
    try {
        for (const THolidayImportDay& day : Days) {
            // The list is fetched again for each day, so rules made for earlier days take part: if
            // a date occurs twice, the later entry replaces the former.
            for (const auto& rule : DR.GetScheduleRulesList()) {
                if (rule == nullptr || rule->GetIsDeleted())
                    continue;
                const int type = rule->GetRuleType();
                // Rounding down drops the time of day, so a rule starting at 45000.5 matches the
                // day 45000. Only the start date is compared; the end date of a rule plays no
                // part.
                if ((type == int(TNWS_HOLIDAY) || type == int(TNWS_FREEDAY)) &&
                    std::floor(rule->GetConditionDateA()) == std::floor(day.Date))
                    DR.DeleteScheduleRuleItem(rule);
            }
            const int type = day.PublicHoliday ? int(TNWS_HOLIDAY) : int(TNWS_FREEDAY);
            const auto rule = DR.NewScheduleRuleItem(nullptr, type);
            rule->SetConditionDateA(day.Date);
            rule->SetConditionDateB(day.Date);
            rule->SetName(day.Name);
            rule->SetComment(day.PublicHoliday ? "is a work free holiday." : "is a work free day.");
        }
    } catch (const std::exception& e) {
        LogPrint(std::string("Holiday import: ") + e.what(), LogPrintLevel_Error);
        Error = QStringLiteral("The holidays could not be stored: %1").arg(QString::fromUtf8(e.what()));
        // Days handled before the exception stay changed in the registry, so they are saved here.
        // The result is not looked at because the caller gets the first error either way.
        DR.SaveToStorageBlocking();
        return false;
    }
    if (!DR.SaveToStorageBlocking()) {
        Error = QStringLiteral("The imported holidays could not be saved. They are kept and will be saved with the "
                               "next save.");
        return false;
    }
    return true;
}

}  // namespace quillon
