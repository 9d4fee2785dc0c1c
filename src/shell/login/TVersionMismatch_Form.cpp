/*
 * Tells the user that program and database versions differ and offers a release that fits the
 * database. Launch reads the database version afresh, Prepare fills the texts and asks the news
 * agent for a release, and the dialog opens only if the versions differ. The reply arrives through
 * OnReleaseReply, which reveals the download and information buttons when the release matches
 * exactly. Replies and download reports may come after the dialog has gone, so their callbacks
 * hold a guarded pointer to it.
 */
#include "shell/login/TVersionMismatch_Form.h"

#include <exception>

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/AppVersion.h"
#include "core/LogPrint.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "widgets/DownloadAndExecute.h"
#include "widgets/OpenUrlUtil.h"

namespace quillon {

namespace {

QLabel* MakeRow(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  return label;
}

QToolButton* MakeIcon(QWidget* parent, const char* name, const QString& icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(QIcon(icon));
  button->setIconSize(QSize(28, 28));
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// Reuses the widget's opacity effect when it has one. Otherwise a new effect is installed, which
// the widget owns; Qt deletes an effect of another kind that was set before.
void SetOpacity(QWidget* widget, double opacity) {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
  if (effect == nullptr) {
    effect = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(effect);
  }
  effect->setOpacity(opacity);
}

}  // namespace

TVersionMismatch_Form::TVersionMismatch_Form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  // The style sheet below selects the dialog and several labels by object name, so renaming one
  // here without changing its selector loses the styling.
  setObjectName(QStringLiteral("TVersionMismatch_Form"));
  setWindowTitle(QStringLiteral("Version Mismatch"));
  setFixedSize(400, 360);
  setStyleSheet(QStringLiteral(
      "QDialog#TVersionMismatch_Form { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #EEE6F3, "
      "stop:1 #FFFFFF); color: #3A2746; border: 1px solid #D6CCDD; }"
      "QLabel#lTitle { font-size: 16pt; font-weight: 600; color: #6B3C84; }"
      "QLabel#lRow2, QLabel#lRow4, QLabel#lRow6 { font-weight: 600; }"
      "QToolButton { border: none; background: transparent; }"));

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(24, 20, 24, 14);
  root->setSpacing(6);
  auto* titleRow = new QHBoxLayout();
  iWarning = new QLabel(this);
  iWarning->setObjectName(QStringLiteral("iWarning"));
  iWarning->setPixmap(QIcon(QStringLiteral(":/shell/login/Warning.svg")).pixmap(36, 36));
  lTitle = MakeRow(this, "lTitle", QStringLiteral("Upgrade Required"));
  titleRow->addWidget(iWarning);
  titleRow->addWidget(lTitle, 1);
  root->addLayout(titleRow);
  root->addSpacing(6);
  lRow1 = MakeRow(this, "lRow1", QStringLiteral("This version of The Quillon:"));
  lRow2 = MakeRow(this, "lRow2", {});
  lRow3 = MakeRow(this, "lRow3", QStringLiteral("is not compatible with the database"));
  // Placeholder text; Prepare replaces it with the database name and version.
  lRow4 = MakeRow(this, "lRow4", QStringLiteral("NAME, version X"));
  lRow5 = MakeRow(this, "lRow5", QStringLiteral("Searching for compatible version ..."));
  lRow6 = MakeRow(this, "lRow6", {});
  for (QLabel* row : {lRow1, lRow2, lRow3, lRow4, lRow5, lRow6}) root->addWidget(row);

  ActionsLayout = new QWidget(this);
  ActionsLayout->setObjectName(QStringLiteral("ActionsLayout"));
  auto* actions = new QGridLayout(ActionsLayout);
  actions->setContentsMargins(0, 8, 0, 0);
  gUpgrade = MakeIcon(ActionsLayout, "gUpgrade", QStringLiteral(":/shell/login/Download.svg"));
  lUpgrade = MakeRow(ActionsLayout, "lUpgrade", QStringLiteral("Upgrade Now"));
  gLink = MakeIcon(ActionsLayout, "gLink", QStringLiteral(":/shell/login/Info.svg"));
  lInfo = MakeRow(ActionsLayout, "lInfo", QStringLiteral("Open web browser for more information"));
  lAlternative =
      MakeRow(ActionsLayout, "lAlternative", QStringLiteral("Or ask someone with a Service login to upgrade the database."));
  actions->addWidget(gUpgrade, 0, 0);
  actions->addWidget(lUpgrade, 0, 1);
  actions->addWidget(gLink, 1, 0);
  actions->addWidget(lInfo, 1, 1);
  actions->addWidget(lAlternative, 2, 0, 1, 2);
  actions->setColumnStretch(1, 1);
  root->addWidget(ActionsLayout);
  root->addStretch(1);
  iExit = MakeIcon(this, "iExit", QStringLiteral(":/shell/login/Exit.svg"));
  iExit->setToolTip(QStringLiteral("Exit"));
  iExit->setAccessibleName(QStringLiteral("Exit"));
  root->addWidget(iExit, 0, Qt::AlignRight);
  // The actions stay hidden and disabled until a matching release is known, since there is nothing
  // to download or open before that.
  ActionsLayout->hide();
  gUpgrade->setEnabled(false);
  gLink->setEnabled(false);

  connect(iExit, &QToolButton::clicked, this, &QDialog::accept);
  connect(gUpgrade, &QToolButton::clicked, this, &TVersionMismatch_Form::OnUpgradeClickHandler);
  connect(gLink, &QToolButton::clicked, this, &TVersionMismatch_Form::OpenNewsLink);
}

// An exception while reading the version is logged and the dialog is never shown, so the caller
// simply continues. Otherwise the call blocks in exec until the user closes the dialog.
void TVersionMismatch_Form::Launch(TNorvaneDataRegistry& DR, int ApplicationDBVersion,
                                   TNorvaniaGetNewsAgent& NewsAgent) {
  bool show = false;
  try {
    // The database's version as it is now, not as it was at the last load.
    DR.Tables().NorvaneConfigurationSettingsData->ReadData(DR.DataModule()->GetQuery());
    // Must follow ReadData and precede SystemConfigValue, so that the version compared is the one
    // just read.
    LoadSystemConfig(DR);
    show = Prepare(SystemConfigValue(NSCV_DBVersion).ValueAsInt, ApplicationDBVersion, NewsAgent);
  } catch (const std::exception& e) {
    LogPrint(std::string("Version mismatch form: ") + e.what(), LogPrintLevel_Error);
    close();
    return;
  }
  if (show) exec();
}

// Returns whether the dialog is worth showing, which is when the versions differ. With database 12
// and program 10 the title asks for an upgrade and the hint about a service login is hidden. With
// database 8 and program 10 a compatible version is offered and the hint is shown, because
// upgrading the database would also help. With 10 and 10 the result is false.
bool TVersionMismatch_Form::Prepare(int DatabaseVersion, int ApplicationDBVersion, TNorvaniaGetNewsAgent& NewsAgent) {
  databaseVersion_ = DatabaseVersion;
  // A download function that is already set is kept, together with the current canDownload_. The
  // default one captures its own copy of the key, so it doesn't depend on the agent's settings
  // afterwards.
  if (!download_) {
    // The installer is opened only after its signature verifies against the maker's key.
    const QByteArray key = NewsAgent.Settings().DownloadPublicKey;
    canDownload_ = CanVerifyDownloads(key);
    download_ = [this, key](const QString& url, TDownloadReport report, const QString& done, const QString& failed) {
      OpenUrlUtil_DownloadAndExecute(url, std::move(report), done, failed, TDownloadOptions{key, {}}, this);
    };
  }
  lRow2->setText(ProductPrefix + QString::fromStdString(GetAppVersion()));
  lRow4->setText(NewsAgent.DataBaseName + QStringLiteral(", version ") + QString::number(DatabaseVersion));
  lRow6->clear();
  ActionsLayout->hide();
  if (NewsAgent.IsConfigured()) {
    // Set before the request goes out, so that a reply arriving at once isn't overwritten by the
    // searching text.
    lRow5->setText(QStringLiteral("Searching for compatible version ..."));
    // The reply may arrive after the dialog has been destroyed; the QPointer is null by then and
    // the reply is dropped.
    QPointer<TVersionMismatch_Form> self(this);
    NewsAgent.GetCompatibleVersion(DatabaseVersion, [self](TNorvaniaGetNewsAgent& agent) {
      if (self) self->OnReleaseReply(agent);
    });
  } else {
    lRow5->setText(QStringLiteral("No compatible version found."));
  }
  if (ApplicationDBVersion < DatabaseVersion) {
    lTitle->setText(QStringLiteral("Upgrade Required"));
    lUpgrade->setText(QStringLiteral("Upgrade now"));
    lAlternative->hide();
    return true;
  }
  if (DatabaseVersion < ApplicationDBVersion) {
    lTitle->setText(QStringLiteral("Version Mismatch"));
    lUpgrade->setText(QStringLiteral("Install compatible version"));
    lAlternative->show();
    return true;
  }
  return false;
}

void TVersionMismatch_Form::OnReleaseReply(TNorvaniaGetNewsAgent& agent) {
  // The version is compared as text, so for database version 12 only "12" matches, not "012" or
  // "12.0". A reply without a download link counts as no release at all, even if it has an
  // information link. In both cases the actions stay hidden.
  if (agent.DownloadLink.isEmpty() || agent.DBVersion != QString::number(databaseVersion_)) {
    lRow5->setText(QStringLiteral("No compatible version found."));
    return;
  }
  lRow5->setText(QStringLiteral("Compatible version available:"));
  lRow6->setText(QStringLiteral("Version ") + agent.VersionNumber);
  ActionsLayout->show();
  // Copied out of the agent because the click handlers use the links later, independently of what
  // the agent holds by then.
  NewsLink = agent.NewsLink;
  DownloadLink = agent.DownloadLink;
  gLink->setEnabled(true);
  gLink->setToolTip(QStringLiteral("Open information in browser"));
  // Without the maker's signing key only the release page is offered.
  gUpgrade->setVisible(canDownload_);
  lUpgrade->setVisible(canDownload_);
  gUpgrade->setEnabled(true);
  gUpgrade->setToolTip(QStringLiteral("Download and install."));
  SetOpacity(gUpgrade, 1.0);
}

// An empty or malformed link gives an invalid QUrl, and the click does nothing. QUrl lower-cases
// the scheme, so a link beginning with "HTTPS:" passes the comparison too.
void TVersionMismatch_Form::OpenNewsLink() {
  const QUrl url(NewsLink, QUrl::StrictMode);
  // Only web pages: a reply cannot make the browser open a local file or another program.
  if (url.isValid() && (url.scheme() == QStringLiteral("https") || url.scheme() == QStringLiteral("http")))
    OpenUrlUtil_OpenUrl(url.toString(QUrl::FullyEncoded));
}

// The button is disabled before the download starts, so a second click can't start another one
// alongside it.
void TVersionMismatch_Form::OnUpgradeClickHandler() {
  if (DownloadLink.isEmpty() || !download_) return;
  lUpgrade->setText(QStringLiteral("Downloading upgrade installer ..."));
  gUpgrade->setEnabled(false);
  SetOpacity(gUpgrade, 0.5);
  QPointer<TVersionMismatch_Form> self(this);
  // Each report replaces the label text. While finished is false the button stays disabled at half
  // opacity; a finished report enables it again at full opacity, so the download can be repeated.
  // The second argument of the report isn't used.
  download_(
      DownloadLink,
      [self](const QString& text, bool, bool finished) {
        if (!self) return;
        self->lUpgrade->setText(text);
        self->gUpgrade->setEnabled(finished);
        SetOpacity(self->gUpgrade, finished ? 1.0 : 0.5);
      },
      QStringLiteral("Download done, installer started in separate window."),
      QStringLiteral("Failed to download upgrade installer!"));
}

}  // namespace quillon
