// The holiday calendar import: reading the list document, the country order and letter keys, the
// import of the ticked years in document order replacing holiday and free-day rules (twice leaves
// one rule per day), a bad date that changes nothing, the form against a web service played on
// 127.0.0.1, an oversized reply and no configured host (nothing is fetched).

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "views/schedule/HolidayCalendar.h"
#include "views/schedule/TQuillonImportWorkScheduleHolidays.h"
#include "views/schedule/WorkScheduleDates.h"
#include "widgets/MessageService.h"

namespace quillon::test {
namespace {

// Checks the holiday import step by step and then through its form. ParseHolidayCalendar turns the
// document's bytes into countries, PrepareHolidayImport turns one country's chosen years into a
// list of days, and ApplyHolidayImport writes those days to the registry as schedule rules. The
// form runs the same path with bytes fetched from HolidayWebService, a small local HTTP server.
// This shared document mixes the cases on purpose: years and dates out of order, a lower-case
// country, one without dates, one with an unknown member and one element without a country.
const QByteArray kCalendar = R"([
  {"country": "sweden", "years": [
     {"year": "2031", "dates": [{"date": "2031-01-01", "name": "New Year", "type": "holiday"},
                                {"date": "2031-12-24", "name": "Christmas Eve", "type": "free"}]},
     {"year": "2030", "dates": [{"date": "2030-12-31", "name": "New Year's Eve", "type": "free"},
                                {"date": "2030-06-06", "name": "National Day", "type": "holiday"}]}]},
  {"country": "Finland", "years": [{"year": "2031", "dates": []}]},
  {"country": "Germany", "extra": 1, "years": []},
  {"name": "no country member"}
])";

// The maker's web service for these tests: fixed answers per path, on 127.0.0.1.
class HolidayWebService final : public QTcpServer {
public:
    HolidayWebService()
    {
        // No port is given, so the system picks a free one and parallel runs do not collide; Url
        // reads it back.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the loop takes them all.
            while (QTcpSocket* socket = nextPendingConnection()) {
                // The socket is also the context object, so this connection ends with it.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Reply(socket); });
                // Frees the socket once it has closed; otherwise it would stay a child of the
                // server until the test ends.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // Set the answer before the form asks for it, as a path without one gets 404. A second call
    // for the same path replaces the first.
    void Answer(const QString& Path, const QByteArray& Body, int Status = 200) { answers_[Path] = {Status, Body}; }
    // Path follows the port directly, so it must begin with a slash.
    QUrl Url(const QString& Path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(Path));
    }
    int Requests() const { return requests_; }

private:
    // Answers one request: the path from the request line selects the stored status and body, and
    // the connection closes after the reply.
    void Reply(QTcpSocket* Socket)
    {
        // The data may arrive in pieces; without a full line this returns and waits for the next
        // readyRead.
        if (!Socket->canReadLine())
            return;
        // A line such as "GET /a HTTP/1.1" splits into three parts, of which part 1 is the path.
        // On a malformed line value(1) is empty, which leads to the 404 answer.
        const QList<QByteArray> line = Socket->readLine().trimmed().split(' ');
        Socket->readAll();
        ++requests_;
        const auto answer = answers_.value(QString::fromLatin1(line.value(1)), {404, QByteArray()});
        // Content-Length counts the bytes of the body, so the client can tell where the reply
        // ends.
        Socket->write("HTTP/1.1 " + QByteArray::number(answer.first) + (answer.first == 200 ? " OK" : " Not Found") +
                      "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(answer.second.size()) +
                      "\r\n\r\n" + answer.second);
        // Qt sends what is still buffered before it closes the socket, so the reply is not cut
        // off.
        Socket->disconnectFromHost();
    }
    QMap<QString, QPair<int, QByteArray>> answers_;
    int requests_ = 0;
};

// Gives each test its own sample registry, a service login and a scripted message service. The
// last two live outside the fixture, so TearDown removes them again.
class HolidayImportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentLogin();
        SetCurrentLogin("service", "sample", true);
        messages_ = std::make_shared<TScriptedMessageService>();
        TQuillonMessageService::Install(messages_);
    }
    void TearDown() override
    {
        TQuillonMessageService::Install(nullptr);
        ClearCurrentLogin();
    }
    TNorvaneDataRegistry& Registry() { return station_.Registry(); }
    // The live general rules of types 5 and 6 on a day.
    std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> DayRules(const QDate& Day)
    {
        std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> out;
        for (const auto& rule : Registry().GetScheduleRulesList()) {
            // The condition date can carry a time of day, so it is rounded down before it is
            // compared with the day. The person is not part of this filter; the first import test
            // checks GetPersonId itself.
            if (!rule->GetIsDeleted() && (rule->GetRuleType() == 5 || rule->GetRuleType() == 6) &&
                std::floor(rule->GetConditionDateA()) == WorkScheduleDateOf(Day))
                out.push_back(rule);
        }
        return out;
    }
    // Counts the undeleted rules of every type, so a duplicate left by a second import shows even
    // though replaced rules stay in the list marked as deleted.
    int LiveRuleCount()
    {
        int n = 0;
        for (const auto& rule : Registry().GetScheduleRulesList())
            n += rule->GetIsDeleted() ? 0 : 1;
        return n;
    }

    SampleDataWorkstation station_;
    std::shared_ptr<TScriptedMessageService> messages_;
};

TEST(HolidayCalendar, ReadsCountriesInOrderAndFindsThemByLetter)
{
    std::vector<THolidayCountry> countries;
    QString error;
    ASSERT_TRUE(ParseHolidayCalendar(kCalendar, countries, error)) << error.toStdString();
    // "Germany" stays in despite its unknown member and empty year list.
    ASSERT_EQ(countries.size(), 3U) << "the element without a country is left out";
    const QStringList names = SortedCountryNames(countries);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Finland"), QStringLiteral("Germany"), QStringLiteral("sweden")}))
        << "ordinal order: capitals first";
    // The key is matched without regard to case: 'f' finds "Finland" at 0 and 'S' finds "sweden"
    // at 2. A letter that no country starts with gives -1.
    EXPECT_EQ(CountryIndexForKey(names, u'f'), 0);
    EXPECT_EQ(CountryIndexForKey(names, u'G'), 1);
    EXPECT_EQ(CountryIndexForKey(names, u'S'), 2);
    EXPECT_EQ(CountryIndexForKey(names, u'x'), -1);
}

TEST(HolidayCalendar, RefusesWhatIsNoListOfCountries)
{
    std::vector<THolidayCountry> countries;
    QString error;
    // An object in place of a list, a document cut off in the middle, and no document at all.
    for (const QByteArray& bad : {QByteArray("{\"country\": 1}"), QByteArray("[{\"country\": "), QByteArray("")}) {
        EXPECT_FALSE(ParseHolidayCalendar(bad, countries, error)) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(countries.empty());
    }
    EXPECT_FALSE(ParseHolidayCalendar(QByteArray(int(kHolidayListMaxBytes) + 1, ' '), countries, error));
}

TEST_F(HolidayImportFixture, TwoYearsInDocumentOrderAndASecondImportLeavesOneRulePerDay)
{
    std::vector<THolidayCountry> countries;
    QString error;
    ASSERT_TRUE(ParseHolidayCalendar(kCalendar, countries, error));
    // The parsed list keeps document order, so entry 0 is sweden, although the sorted names put it
    // last.
    const THolidayCountry& sweden = countries[0];
    // A free day entered by hand on an imported date is replaced.
    auto manual = Registry().NewScheduleRuleItem(nullptr, 6);
    // This rule is of type 6, while the document makes the same day a type 5 holiday, so the
    // import has to replace rules across both types.
    manual->SetConditionDateA(WorkScheduleDateOf(QDate(2031, 1, 1)));

    std::vector<THolidayImportDay> days;
    // The years are passed as 2030, 2031, but the result follows the document: New Year, Christmas
    // Eve, New Year's Eve, National Day.
    ASSERT_TRUE(PrepareHolidayImport(sweden, {QStringLiteral("2030"), QStringLiteral("2031")}, days, error));
    ASSERT_EQ(days.size(), 4U);
    EXPECT_EQ(days[0].Name, "New Year") << "document order, not year order";
    // Dates within a year are not sorted either: 31 December 2030 stands before 6 June.
    EXPECT_EQ(days[3].Name, "National Day");
    ASSERT_TRUE(ApplyHolidayImport(Registry(), days, error)) << error.toStdString();
    EXPECT_TRUE(manual->GetIsDeleted());
    // The second import replaces the four rules of the first with four new ones, so the count must
    // not move.
    const int afterFirst = LiveRuleCount();
    ASSERT_TRUE(ApplyHolidayImport(Registry(), days, error));
    EXPECT_EQ(LiveRuleCount(), afterFirst);

    const auto newYear = DayRules(QDate(2031, 1, 1));
    // Exactly one rule is left of the manual one and the two imports, and its type 5 shows that it
    // is an imported one.
    ASSERT_EQ(newYear.size(), 1U);
    EXPECT_EQ(newYear[0]->GetRuleType(), 5);
    EXPECT_EQ(newYear[0]->GetPersonId(), 0);
    EXPECT_EQ(newYear[0]->GetName(), "New Year");
    EXPECT_EQ(newYear[0]->GetComment(), "is a work free holiday.");
    const auto eve = DayRules(QDate(2031, 12, 24));
    ASSERT_EQ(eve.size(), 1U);
    EXPECT_EQ(eve[0]->GetRuleType(), 6);
    EXPECT_EQ(eve[0]->GetComment(), "is a work free day.");
    EXPECT_FALSE(eve[0]->GetIsUpdated()) << "the import saved";
}

TEST_F(HolidayImportFixture, AMalformedDateChangesNothing)
{
    std::vector<THolidayCountry> countries;
    QString error;
    // The valid 1 March stands before the impossible 30 February, so an import that wrote day by
    // day would already have changed something.
    ASSERT_TRUE(ParseHolidayCalendar(R"([{"country": "X", "years": [{"year": "2031", "dates": [
        {"date": "2031-03-01", "name": "Fine", "type": "holiday"},
        {"date": "2031-02-30", "name": "Broken", "type": "holiday"}]}]}])",
                                     countries, error));
    // A rule on the valid date of the document, which the import would delete if it got as far as
    // writing.
    auto manual = Registry().NewScheduleRuleItem(nullptr, 5);
    manual->SetConditionDateA(WorkScheduleDateOf(QDate(2031, 3, 1)));
    const int before = LiveRuleCount();
    std::vector<THolidayImportDay> days;
    // Preparing fails as a whole and hands back no days, not even the valid one. Since only
    // ApplyHolidayImport writes, the registry stays as it was.
    EXPECT_FALSE(PrepareHolidayImport(countries[0], {QStringLiteral("2031")}, days, error));
    EXPECT_TRUE(days.empty());
    // The message quotes the bad date, so the user can find it in the calendar.
    EXPECT_TRUE(error.contains(QStringLiteral("2031-02-30")));
    EXPECT_EQ(LiveRuleCount(), before);
    EXPECT_FALSE(manual->GetIsDeleted());
}

TEST_F(HolidayImportFixture, TheFormImportsFromTheWebService)
{
    HolidayWebService service;
    service.Answer(QStringLiteral("/holidays/holidays.info"), "Public holidays by country.");
    service.Answer(QStringLiteral("/holidays/holidays.json"), kCalendar);
    // The form asks this function for the address of each path. It refers to service, which is
    // declared first and so outlives the form.
    TQuillonImportWorkScheduleHolidays form(nullptr, [&](const QString& Path) { return service.Url(Path); });
    // Both spies are attached before Start, so no signal can be missed.
    QSignalSpy loaded(&form, &TQuillonImportWorkScheduleHolidays::CalendarLoaded);
    QSignalSpy info(&form, &TQuillonImportWorkScheduleHolidays::InfoLoaded);
    form.Start(station_.Station->Registry);
    ASSERT_TRUE(loaded.wait(10000));
    // The two replies come in either order. QSignalSpy::wait waits for a new signal, so it is
    // called for the info text only if that has not arrived already; otherwise it would time out.
    if (info.isEmpty()) {
        ASSERT_TRUE(info.wait(10000));
    }
    EXPECT_EQ(form.InfoBox()->toPlainText(), QStringLiteral("Public holidays by country."));
    EXPECT_FALSE(form.CountryLayout()->isHidden());
    EXPECT_EQ(form.CountryCombo()->count(), 3);

    // Selecting sweden fills the list with its two years, and the import button's layout stays
    // hidden until one of them is ticked.
    form.SelectCountryByKey(u'S');
    ASSERT_EQ(form.YearList()->count(), 2);
    EXPECT_TRUE(form.ImportLayout()->isHidden());
    form.SetYearChecked(QStringLiteral("2031"), true);
    EXPECT_FALSE(form.ImportLayout()->isHidden());
    form.SetYearChecked(QStringLiteral("2031"), false);
    EXPECT_TRUE(form.ImportLayout()->isHidden()) << "unticking the only year hides the button again";
    form.SetYearChecked(QStringLiteral("2031"), true);
    form.show();
    SaveShotIfAsked(form, "HolidayImport");
    // The handler is called directly and the form was never run with exec, so the result is read
    // from the form itself.
    form.bImportDatesClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The form was started with this station's registry, so the imported rule appears here without
    // a reload.
    EXPECT_EQ(DayRules(QDate(2031, 1, 1)).size(), 1U);
    EXPECT_TRUE(DayRules(QDate(2030, 6, 6)).empty()) << "2030 was not ticked";
}

TEST_F(HolidayImportFixture, AReplyPastItsLimitOrAFailedRequestShowsWhyAndOffersNoCountries)
{
    HolidayWebService service;
    // The body is not valid JSON either, so the message about size shows that the length is judged
    // before the content. The info path has no answer and gets a 404.
    service.Answer(QStringLiteral("/holidays/holidays.json"), QByteArray(int(kHolidayListMaxBytes) + 10, '['));
    TQuillonImportWorkScheduleHolidays form(nullptr, [&](const QString& Path) { return service.Url(Path); });
    QSignalSpy loaded(&form, &TQuillonImportWorkScheduleHolidays::CalendarLoaded);
    form.Start(station_.Station->Registry);
    // The signal comes after a failure too, so it means that loading has ended, not that there are
    // countries.
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_TRUE(form.CountryLayout()->isHidden());
    EXPECT_EQ(form.CountryCombo()->count(), 0);
    EXPECT_EQ(form.InfoBox()->toPlainText(), QStringLiteral("The holiday calendar is too large."));
}

TEST_F(HolidayImportFixture, WithoutAHostNothingIsFetchedAndTheFormSaysSo)
{
    HolidayWebService service;
    // An empty QUrl is how the form learns that no host is configured.
    TQuillonImportWorkScheduleHolidays form(nullptr, [](const QString&) { return QUrl(); });
    form.Start(station_.Station->Registry);
    EXPECT_EQ(service.Requests(), 0);
    // The text is there as soon as Start returns; nothing has to be waited for.
    EXPECT_TRUE(form.InfoBox()->toPlainText().startsWith(QStringLiteral("No holiday calendar service is configured")));
    EXPECT_TRUE(form.CountryLayout()->isHidden());
}

}  // namespace
}  // namespace quillon::test
