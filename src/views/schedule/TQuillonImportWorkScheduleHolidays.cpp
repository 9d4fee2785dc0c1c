/*
 * Fetches an information text and the holiday list from the configured service and leads the user
 * through country, years and import. The rows of the dialog appear one after another: the country
 * row once the list is parsed, the years once a country is chosen, the import button while a year
 * is ticked. Both requests run side by side and may end in either order, each announced by its own
 * signal whether it succeeded or not. The chosen country is kept as an index into the parsed list,
 * which the import reads on the click. The dialog is accepted only after the rules are stored.
 */
#include "views/schedule/TQuillonImportWorkScheduleHolidays.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/LogPrint.h"
#include "model/registry/INorvaneModelStore.h"
#include "views/schedule/WorkScheduleRuleLogic.h"
#include "widgets/MessageService.h"

namespace quillon {

namespace {

// Builds one line of the dialog, with the caption taking the spare width and the field at a fixed
// 201 pixels on the right. The row becomes the parent of Field and so deletes it; this is why the
// callers create their fields without a parent.
QWidget* MakeRow(QWidget* Parent, const QString& Caption, QWidget* Field, int Height)
{
    auto* row = new QWidget(Parent);
    row->setMinimumHeight(Height);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 2, 12, 2);
    layout->addWidget(new QLabel(Caption, row), 1, Qt::AlignTop);
    Field->setParent(row);
    Field->setFixedWidth(201);
    layout->addWidget(Field, 0, Qt::AlignTop);
    return row;
}

}  // namespace

TQuillonImportWorkScheduleHolidays::TQuillonImportWorkScheduleHolidays(QWidget* Parent,
                                                                       std::function<QUrl(const QString&)> DocumentUrl)
    : QDialog(Parent), documentUrl_(std::move(DocumentUrl))
{
    setObjectName(QStringLiteral("TQuillonImportWorkScheduleHolidays"));
    setWindowTitle(QStringLiteral("Import Holidays"));
    resize(480, 373);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 8, 8);
    auto* header = new QLabel(QStringLiteral("Import Holiday Calendar"), this);
    header->setObjectName(QStringLiteral("lHeader"));
    header->setAlignment(Qt::AlignCenter);
    header->setMinimumHeight(50);
    QFont font = header->font();
    font.setPixelSize(20);
    font.setBold(true);
    header->setFont(font);
    column->addWidget(header);
    mInfo_ = new QPlainTextEdit(this);
    mInfo_->setObjectName(QStringLiteral("mInfo"));
    mInfo_->setReadOnly(true);
    mInfo_->setFixedHeight(120);
    mInfo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mInfo_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mInfo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* infoHolder = new QHBoxLayout;
    infoHolder->setContentsMargins(6, 6, 6, 6);
    infoHolder->addWidget(mInfo_);
    column->addLayout(infoHolder);
    cbContries_ = new QComboBox;
    cbContries_->setObjectName(QStringLiteral("cbContries"));
    // Lets eventFilter see the keys released on the box, which then choose a country by its first
    // letter.
    cbContries_->installEventFilter(this);
    contryLayout_ = MakeRow(this, QStringLiteral("Select Country"), cbContries_, 40);
    column->addWidget(contryLayout_);
    lbYears_ = new QListWidget;
    lbYears_->setObjectName(QStringLiteral("lbYears"));
    lbYears_->setFixedHeight(96);
    yearLayout_ = MakeRow(this, QStringLiteral("Select Years"), lbYears_, 100);
    column->addWidget(yearLayout_);
    bImportDates_ = new QPushButton(QStringLiteral("Import Holidays"));
    bImportDates_->setObjectName(QStringLiteral("bImportDates"));
    bImportDates_->setFixedHeight(33);
    importLayout_ = MakeRow(this, QStringLiteral("Press to complete"), bImportDates_, 40);
    column->addWidget(importLayout_);
    column->addStretch(1);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    column->addWidget(close);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(bImportDates_, &QPushButton::clicked, this, [this] { bImportDatesClick(); });
    connect(lbYears_, &QListWidget::itemChanged, this, [this] { YearsChanged(); });
    // All three rows start hidden and are shown step by step; TickedYears relies on this and
    // counts no year before a country was chosen.
    contryLayout_->hide();
    yearLayout_->hide();
    importLayout_->hide();
    network_ = new QNetworkAccessManager(this);
}

TQuillonImportWorkScheduleHolidays::~TQuillonImportWorkScheduleHolidays() = default;

// Runs the dialog modally; the replies to the requests begun by Start arrive inside the event loop
// of exec. True means that the import was stored, since closing the dialog rejects it.
bool TQuillonImportWorkScheduleHolidays::Launch(std::shared_ptr<INorvaneModelStore> DR)
{
    Start(std::move(DR));
    return exec() == QDialog::Accepted;
}

void TQuillonImportWorkScheduleHolidays::Start(std::shared_ptr<INorvaneModelStore> DR)
{
    dr_ = std::move(DR);
    // The list address stands for both documents: if it cannot be built, neither is requested. The
    // test for an unset function matters because calling an empty std::function throws.
    const QUrl probe = documentUrl_ ? documentUrl_(QStringLiteral("/holidays/holidays.json")) : QUrl();
    if (!probe.isValid() || probe.isEmpty()) {
        // No host configured: nothing is fetched.
        mInfo_->setPlainText(QStringLiteral("No holiday calendar service is configured. Set the web service host in "
                                            "the program's settings to import holidays."));
        // Both signals are sent even though nothing was loaded, so that code waiting for them does
        // not wait forever. They come before Start returns, so a listener must be connected
        // beforehand.
        emit InfoLoaded();
        emit CalendarLoaded();
        return;
    }
    Get(QStringLiteral("/holidays/holidays.info"), kHolidayInfoMaxBytes,
        [this](QNetworkReply* Reply, bool TooLarge) { InfoArrived(Reply, TooLarge); });
    Get(QStringLiteral("/holidays/holidays.json"), kHolidayListMaxBytes,
        [this](QNetworkReply* Reply, bool TooLarge) { ListArrived(Reply, TooLarge); });
}

// Starts a request and calls Done once when it ends, be it by success, error, timeout or abort.
// Done may read the reply but must not keep it, as it is deleted afterwards. Both connections have
// the dialog as context, so they end with it.
QNetworkReply* TQuillonImportWorkScheduleHolidays::Get(const QString& Path, qint64 Limit,
                                                       std::function<void(QNetworkReply*, bool)> Done)
{
    QNetworkRequest request(documentUrl_(Path));
    // Follows redirects but never from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // In milliseconds: a transfer with no progress for 30 seconds is aborted and ends through the
    // finished signal like other failures.
    request.setTransferTimeout(30000);
    QNetworkReply* reply = network_->get(request);
    // Shared by the two handlers below, which run after this method has returned. It tells an
    // abort for size from a timeout, which the reply reports as a cancelled operation too.
    auto tooLarge = std::make_shared<bool>(false);
    // A body past the limit is cut off at once rather than read into memory.
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, Limit, tooLarge](qint64 Received, qint64 Total) {
        // Total is -1 while the server gives no length, so then only the received bytes count.
        // With a known length, a body over the limit is stopped at the first progress report.
        if (Received > Limit || Total > Limit) {
            *tooLarge = true;
            // Aborting emits finished at once, from within this call, so the flag has to be set
            // before it.
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [reply, Done, tooLarge] {
        Done(reply, *tooLarge);
        reply->deleteLater();
    });
    return reply;
}

void TQuillonImportWorkScheduleHolidays::InfoArrived(QNetworkReply* Reply, bool TooLarge)
{
    // The status is tested besides the error because a reply such as 204 is no network error yet
    // brings no text. A failure is written only into an empty box, so it does not replace a list
    // error that came first.
    const int status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (TooLarge)
        mInfo_->setPlainText(QStringLiteral("The holiday information is too large."));
    else if (status == 200 && Reply->error() == QNetworkReply::NoError)
        mInfo_->setPlainText(QString::fromUtf8(Reply->readAll()));
    else if (mInfo_->toPlainText().isEmpty())
        mInfo_->setPlainText(Reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().isEmpty()
                                 ? Reply->errorString()
                                 : Reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    emit InfoLoaded();
}

void TQuillonImportWorkScheduleHolidays::ListArrived(QNetworkReply* Reply, bool TooLarge)
{
    const int status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString error;
    if (TooLarge) {
        error = QStringLiteral("The holiday calendar is too large.");
    } else if (status != 200 || Reply->error() != QNetworkReply::NoError) {
        // The reason phrase of the server is preferred; without one, as when no connection was
        // made, the network error text is used.
        const QString reason = Reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        error = reason.isEmpty() ? Reply->errorString() : reason;
    } else if (ParseHolidayCalendar(Reply->readAll(), countries_, error)) {
        countryNames_ = SortedCountryNames(countries_);
        {
            // Adding items to an empty box selects the first one by itself. The signals stay
            // blocked until the index is back at -1, so no country counts as chosen before the
            // user picks one.
            const QSignalBlocker block(cbContries_);
            cbContries_->clear();
            cbContries_->addItems(countryNames_);
            cbContries_->setCurrentIndex(-1);
        }
        connect(cbContries_, &QComboBox::currentIndexChanged, this, [this](int Index) { SelectCountry(Index); },
                Qt::UniqueConnection);
        contryLayout_->show();
        emit CalendarLoaded();
        return;
    }
    LogPrint("Holiday import: " + error.toStdString(), LogPrintLevel_Event);
    countries_.clear();
    mInfo_->setPlainText(error);
    emit CalendarLoaded();
}

// Index counts in the sorted names, while selectedCountry_ counts in document order. If the
// document lists Norway, then Austria, the sorted index 0 is Austria and selectedCountry_ becomes
// 1. An index out of range clears the choice and the years.
void TQuillonImportWorkScheduleHolidays::SelectCountry(int Index)
{
    lbYears_->clear();
    importLayout_->hide();
    selectedCountry_ = -1;
    if (Index < 0 || Index >= countryNames_.size())
        return;
    // Reached with a differing index when the choice came from a key or a direct call; blocking
    // the signal keeps this method from being entered again.
    if (cbContries_->currentIndex() != Index) {
        const QSignalBlocker block(cbContries_);
        cbContries_->setCurrentIndex(Index);
    }
    // With two countries of the same name, the first in the document is taken for both entries.
    for (size_t i = 0; i < countries_.size(); ++i) {
        if (countries_[i].Country == countryNames_[Index]) {
            selectedCountry_ = int(i);
            break;
        }
    }
    if (selectedCountry_ < 0)
        return;
    // Setting the flags and the check state of each new item would otherwise emit itemChanged and
    // run YearsChanged for every row.
    const QSignalBlocker block(lbYears_);
    for (const THolidayYear& year : countries_[size_t(selectedCountry_)].Years) {
        auto* item = new QListWidgetItem(year.Year, lbYears_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    yearLayout_->show();
}

void TQuillonImportWorkScheduleHolidays::SelectCountryByKey(QChar Key)
{
    const int index = CountryIndexForKey(countryNames_, Key);
    if (index >= 0)
        SelectCountry(index);
}

// Only watches the keys and passes each event on, so the box still handles them itself. Keys
// without text, such as the arrows, are left out.
bool TQuillonImportWorkScheduleHolidays::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == cbContries_ && Event->type() == QEvent::KeyRelease) {
        const QString text = static_cast<QKeyEvent*>(Event)->text();
        if (!text.isEmpty() && text.at(0).isLetterOrNumber())
            SelectCountryByKey(text.at(0));
    }
    return QDialog::eventFilter(Watched, Event);
}

// Rows are found by their text, so a year listed twice is set in both rows. A changed state emits
// itemChanged, which updates the import row as a click would.
void TQuillonImportWorkScheduleHolidays::SetYearChecked(const QString& Year, bool Checked)
{
    for (int i = 0; i < lbYears_->count(); ++i) {
        if (lbYears_->item(i)->text() == Year)
            lbYears_->item(i)->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList TQuillonImportWorkScheduleHolidays::TickedYears() const
{
    QStringList years;
    // Visibility is judged relative to the dialog, so this also works while the dialog itself is
    // not on screen.
    if (!yearLayout_->isVisibleTo(this))
        return years;
    for (int i = 0; i < lbYears_->count(); ++i) {
        if (lbYears_->item(i)->checkState() == Qt::Checked)
            years << lbYears_->item(i)->text();
    }
    return years;
}

void TQuillonImportWorkScheduleHolidays::YearsChanged() { importLayout_->setVisible(!TickedYears().isEmpty()); }

void TQuillonImportWorkScheduleHolidays::bImportDatesClick()
{
    if (selectedCountry_ < 0 || !dr_)
        return;
    // The right is checked at the click, before any rule is changed; on refusal the dialog stays
    // open with its choices.
    if (!WorkScheduleMayManage()) {
        ShowOkMessage(TQuillonMessageKind::Warning, QStringLiteral("You may not change the general work schedule."), this);
        return;
    }
    std::vector<THolidayImportDay> days;
    QString error;
    // The second call runs only if the first succeeded, so one bad date in a ticked year keeps all
    // rules untouched. Either failure fills the same error text and leaves the dialog open for
    // another try.
    if (!PrepareHolidayImport(countries_[size_t(selectedCountry_)], TickedYears(), days, error) ||
        !ApplyHolidayImport(*dr_, days, error)) {
        ShowOkMessage(TQuillonMessageKind::Error, error, this);
        return;
    }
    accept();
}

}  // namespace quillon
