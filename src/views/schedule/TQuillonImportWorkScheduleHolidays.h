#pragma once

// The holiday calendar import form ("Import Holidays"), opened from the work-schedule page by users
// who may manage schedules. It fetches the explanation ("/holidays/holidays.info") and the list of
// countries ("/holidays/holidays.json") from the maker's web service; the user picks a country and
// one or more years, and the days become general holiday and free-day rules (HolidayCalendar.h).
//
// The service's address comes from the program's settings (HolidayDocumentUrl); with no host the
// form says so and fetches nothing. Both requests are plain GETs without query, credentials or
// token; a body larger than its limit is cut off and refused. Failures show in the information box
// and change nothing.
//
// Threads: main thread; the network replies arrive as Qt signals on it, connected with the form
// as context, so none reaches a closed form. Owned by the caller for one import.

#include <QDialog>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

#include "views/schedule/HolidayCalendar.h"

class QComboBox;
class QLabel;
class QListWidget;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QPushButton;

namespace quillon {

class INorvaneModelStore;

class TQuillonImportWorkScheduleHolidays final : public QDialog {
    Q_OBJECT

public:
    TQuillonImportWorkScheduleHolidays(QWidget* Parent, std::function<QUrl(const QString& Path)> DocumentUrl);
    ~TQuillonImportWorkScheduleHolidays() override;

    // Remembers the registry, starts the downloads and shows the form modally; true when the form
    // closed after an import.
    bool Launch(std::shared_ptr<INorvaneModelStore> DR);
    // The non-modal half of Launch: remembers the registry and starts the downloads.
    void Start(std::shared_ptr<INorvaneModelStore> DR);

    void SelectCountry(int Index);
    void SelectCountryByKey(QChar Key);
    // Ticks or unticks a year of the chosen country.
    void SetYearChecked(const QString& Year, bool Checked);
    // The import button's action.
    void bImportDatesClick();

    QPlainTextEdit* InfoBox() const { return mInfo_; }
    QComboBox* CountryCombo() const { return cbContries_; }
    QListWidget* YearList() const { return lbYears_; }
    QWidget* CountryLayout() const { return contryLayout_; }
    QWidget* YearLayout() const { return yearLayout_; }
    QWidget* ImportLayout() const { return importLayout_; }

signals:
    // The list request ended (with countries or with an error shown).
    void CalendarLoaded();
    void InfoLoaded();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QNetworkReply* Get(const QString& Path, qint64 Limit, std::function<void(QNetworkReply*, bool TooLarge)> Done);
    void ListArrived(QNetworkReply* Reply, bool TooLarge);
    void InfoArrived(QNetworkReply* Reply, bool TooLarge);
    void YearsChanged();
    QStringList TickedYears() const;

    std::function<QUrl(const QString&)> documentUrl_;
    std::shared_ptr<INorvaneModelStore> dr_;
    QNetworkAccessManager* network_ = nullptr;
    std::vector<THolidayCountry> countries_;
    QStringList countryNames_;
    int selectedCountry_ = -1;
    QPlainTextEdit* mInfo_ = nullptr;
    QWidget* contryLayout_ = nullptr;
    QComboBox* cbContries_ = nullptr;
    QWidget* yearLayout_ = nullptr;
    QListWidget* lbYears_ = nullptr;
    QWidget* importLayout_ = nullptr;
    QPushButton* bImportDates_ = nullptr;
};

}  // namespace quillon
