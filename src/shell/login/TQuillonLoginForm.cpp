/*
 * Shows the login window, in which the user picks a remembered server or enters one, gives an
 * account and logs in or starts the demo edition. The constructor builds only the widgets;
 * StartUp, run by a timer after the first show, loads the settings, creates the password store and
 * the state machine, and fills the server list. Choosing a server, reading a server string or
 * opening a link all end in the same edit fields, and LoginInput takes its values from there.
 * StartLogin plays a short chain of animations before it hands control to the state machine.
 */
#include "shell/login/TQuillonLoginForm.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <QSvgWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/AppVersion.h"
#include "core/LogPrint.h"
#include "core/usersettings/TNorvaneLocalConfig.h"
#include "shell/login/IQuillonLoginHost.h"
#include "shell/login/NorvaneUserEncrypt.h"
#include "widgets/QuillonServerString.h"
#include "shell/login/TNorvane_EncircleAni.h"
#include "shell/login/TQuillonLoginStateMachine.h"
#include "widgets/MessageService.h"
#include "widgets/OpenUrlUtil.h"
#include "widgets/QuillonFilePlaces.h"

namespace quillon {

namespace {

constexpr int kFormWidth = 600;
constexpr int kFormHeight = 560;
// Also the fixed height of the server list itself. A height of rDetails above this value is what
// ShowServerDetails and SetBusy take as "unfolded".
constexpr int kFoldedDetails = 32;
constexpr int kUnfoldedDetails = 81;
// The widths fit together through the panel's side margins of 16. At 320 there are 288 left for a
// field of 286. At 520 there are 488 left, and a field of 225 plus the gap of 14 leaves 249 for
// the message list.
constexpr int kLoginPanelWidth = 320;
constexpr int kLoginPanelWideWidth = 520;
constexpr int kFieldWidth = 286;
constexpr int kFieldNarrowWidth = 225;
constexpr int kMessagesHeight = 200;
// The height of the main layout (the login panel down to the bottom row) once the details unfold.
constexpr int kMainLayoutHeight = 312;
constexpr int kDemoNarrow = 120;
constexpr int kDemoWide = 240;
// The number is read as alpha, red, green, blue: alpha 0xE0 (224 of 255) over full red, so the
// marked fields show faintly through the line.
const QColor kBlameColor = QColor::fromRgba(0xE0FF0000u);

// These defaults serve twice: as the first text of the connection fields, and in SelectServer when
// the chosen entry has no remembered record.
const QString kDefaultServer = QStringLiteral("127.0.0.1");
const QString kDefaultPort = QStringLiteral("5432");
const QString kDefaultDatabase = QStringLiteral("TheQuillon");
const QString kDefaultUser = QStringLiteral("QuillonAdm");

// Builds the line a server gets in the list. It is for display only: nothing parses it back, and
// SelectServer finds the record by its index.
QString EntryText(const QString& server, const QString& port, const QString& database, const QString& user) {
  return QStringLiteral("Server Address: ") + server + QStringLiteral("    Port: ") + port +
         QStringLiteral("    Database: ") + database + QStringLiteral("    User: ") + user;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text = {}) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, parent);
  // A dynamic property, so that a style sheet can select all field labels with one property
  // selector instead of one rule for each name.
  label->setProperty("fieldLabel", true);
  label->setBuddy(buddy);
  return label;
}

QToolButton* MakeImageButton(QWidget* parent, const char* name, const QString& icon, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(QIcon(icon));
  button->setIconSize(QSize(20, 20));
  button->setToolTip(hint);
  // The button carries an icon and no text, so a screen reader would have nothing else to read
  // out.
  button->setAccessibleName(hint);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

// Does no file access for settings or keys and does not touch the host, so the window can appear
// before that work begins. Everything that needs config_, passwords_ or machine_ has to wait for
// StartUp.
TQuillonLoginForm::TQuillonLoginForm(TQuillonLoginFormOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), options_(std::move(options)) {
  setObjectName(QStringLiteral("TQuillonLoginForm"));
  setWindowTitle(QStringLiteral("The Quillon"));
  setFixedSize(kFormWidth, kFormHeight);
  QFile style(QStringLiteral(":/shell/login/LoginForm.qss"));
  // If the resource cannot be opened the form simply keeps the application's default look.
  if (style.open(QIODevice::ReadOnly)) setStyleSheet(QString::fromUtf8(style.readAll()));
  BuildControls();
  // Subtracting the form's own centre turns a centre point into a top left corner. With 1920 x
  // 1040 available the centres are (959, 519) and (299, 279), so the form moves to (660, 240).
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  // Single shot and only created here; showEvent starts it, and StartUp then runs from the event
  // loop 100 ms later.
  StartTimer = new QTimer(this);
  StartTimer->setSingleShot(true);
  StartTimer->setInterval(100);
  connect(StartTimer, &QTimer::timeout, this, &TQuillonLoginForm::StartUp);
}

// Defined here, where the types held by the std::unique_ptr members are complete, because deleting
// through such a pointer needs the full type.
TQuillonLoginForm::~TQuillonLoginForm() = default;

// Creates the widgets from top to bottom and connects their signals last, so the initial states
// set on the way trigger no handlers. InfoButton and bStartDemo belong to no layout: they are
// placed by coordinates and move freely over the rest.
void TQuillonLoginForm::BuildControls() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(30, 18, 30, 14);
  root->setSpacing(10);

  auto* title = new QSvgWidget(QStringLiteral(":/shell/login/Title.svg"), this);
  SkSvgTitleImage = title;
  title->setObjectName(QStringLiteral("SkSvgTitleImage"));
  title->setFixedSize(340, 76);
  // The SVG widget has no click signal, so the press on the title is picked up in eventFilter.
  title->installEventFilter(this);
  root->addWidget(title, 0, Qt::AlignHCenter);

  // The remembered servers and, unfolded, the connection fields.
  rDetails = new QFrame(this);
  rDetails->setObjectName(QStringLiteral("rDetails"));
  rDetails->setFixedHeight(kFoldedDetails);
  auto* details = new QVBoxLayout(rDetails);
  details->setContentsMargins(0, 0, 0, 0);
  details->setSpacing(4);
  pbServerAdress = new QComboBox(rDetails);
  pbServerAdress->setObjectName(QStringLiteral("pbServerAdress"));
  pbServerAdress->setFixedHeight(kFoldedDetails);
  pbServerAdress->setAccessibleName(QStringLiteral("Remembered servers"));
  pbServerAdress->setPlaceholderText(QStringLiteral("Remembered servers"));
  details->addWidget(pbServerAdress);
  detailsFields_ = new QWidget(rDetails);
  auto* fields = new QGridLayout(detailsFields_);
  fields->setContentsMargins(0, 0, 0, 0);
  fields->setHorizontalSpacing(8);
  fields->setVerticalSpacing(0);
  eServerAdress = MakeEdit(detailsFields_, "eServerAdress", kDefaultServer);
  ePort = MakeEdit(detailsFields_, "ePort", kDefaultPort);
  ePort->setFixedWidth(64);
  eDatabaseName = MakeEdit(detailsFields_, "eDatabaseName", kDefaultDatabase);
  bCopy = MakeImageButton(detailsFields_, "bCopy", QStringLiteral(":/shell/login/Copy.svg"),
                          QStringLiteral("Copy settings to clipboard"));
  bPaste = MakeImageButton(detailsFields_, "bPaste", QStringLiteral(":/shell/login/Paste.svg"),
                           QStringLiteral("Paste settings from clipboard"));
  fields->addWidget(MakeLabel(detailsFields_, QStringLiteral("Server Address"), eServerAdress), 0, 0);
  fields->addWidget(MakeLabel(detailsFields_, QStringLiteral("Port"), ePort), 0, 1);
  fields->addWidget(MakeLabel(detailsFields_, QStringLiteral("Database Name"), eDatabaseName), 0, 2);
  fields->addWidget(eServerAdress, 1, 0);
  fields->addWidget(ePort, 1, 1);
  fields->addWidget(eDatabaseName, 1, 2);
  fields->addWidget(bCopy, 1, 3);
  fields->addWidget(bPaste, 1, 4);
  fields->setColumnStretch(0, 3);
  fields->setColumnStretch(2, 2);
  details->addWidget(detailsFields_);
  // Folded, only the list shows.
  detailsFields_->hide();
  for (QWidget* edit : {static_cast<QWidget*>(eServerAdress), static_cast<QWidget*>(ePort),
                        static_cast<QWidget*>(eDatabaseName)})
    edit->setEnabled(false);
  root->addWidget(rDetails);
  // Whatever the main layout gives up while the details unfold opens above the login panel.
  root->addStretch(0);
  MainLayout = new QWidget(this);
  MainLayout->setObjectName(QStringLiteral("MainLayout"));
  auto* main = new QVBoxLayout(MainLayout);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(root->spacing());
  // The stretch of 1 gives this part all the free height while the details are folded.
  // ShowServerDetails later pins its height, and from then on the spare space goes to the stretch
  // above it.
  root->addWidget(MainLayout, 1);

  // The login panel: the two tabs, the account fields and, while logging in, the message list.
  rLogin = new QFrame(this);
  rLogin->setObjectName(QStringLiteral("rLogin"));
  rLogin->setFixedWidth(kLoginPanelWidth);
  auto* panel = new QVBoxLayout(rLogin);
  panel->setContentsMargins(0, 0, 0, 14);
  panel->setSpacing(10);
  auto* tabs = new QHBoxLayout();
  tabs->setSpacing(0);
  rUserTab = new QPushButton(QStringLiteral("User Login"), rLogin);
  rServiceTab = new QPushButton(QStringLiteral("Service Login"), rLogin);
  rUserTab->setObjectName(QStringLiteral("rUserTab"));
  rServiceTab->setObjectName(QStringLiteral("rServiceTab"));
  for (QPushButton* tab : {rUserTab, rServiceTab}) {
    tab->setCheckable(true);
    // Both tabs share the parent rLogin, so checking one unchecks the other. SelectTab relies on
    // this and only ever checks.
    tab->setAutoExclusive(true);
    tab->setProperty("loginTab", true);
    tab->setFocusPolicy(Qt::TabFocus);
    tabs->addWidget(tab, 1);
  }
  rUserTab->setChecked(true);
  panel->addLayout(tabs);

  auto* body = new QHBoxLayout();
  body->setContentsMargins(16, 0, 16, 0);
  body->setSpacing(14);
  loginFields_ = new QWidget(rLogin);
  auto* column = new QVBoxLayout(loginFields_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  eUserName = MakeEdit(loginFields_, "eUserName");
  eUserName->setPlaceholderText(QStringLiteral("Enter User Name"));
  ePassword = MakeEdit(loginFields_, "ePassword");
  ePassword->setPlaceholderText(QStringLiteral("Enter Password"));
  ePassword->setEchoMode(QLineEdit::Password);
  eUserName->setFixedWidth(kFieldWidth);
  ePassword->setFixedWidth(kFieldWidth);
  column->addWidget(MakeLabel(loginFields_, QStringLiteral("Username"), eUserName));
  column->addWidget(eUserName);
  column->addSpacing(6);
  column->addWidget(MakeLabel(loginFields_, QStringLiteral("Password"), ePassword));
  column->addWidget(ePassword);
  column->addSpacing(6);
  cbRemeber = new QCheckBox(QStringLiteral("Remember me"), loginFields_);
  cbRemeber->setObjectName(QStringLiteral("cbRemeber"));
  cbRemeber->setChecked(true);
  cbRememberPass = new QCheckBox(QStringLiteral("Remember password"), loginFields_);
  cbRememberPass->setObjectName(QStringLiteral("cbRememberPass"));
  auto* checks = new QHBoxLayout();
  checks->addWidget(cbRemeber);
  checks->addWidget(cbRememberPass);
  checks->addStretch(1);
  column->addLayout(checks);
  column->addSpacing(8);
  bLogin = new QPushButton(QStringLiteral("Login"), loginFields_);
  bLogin->setObjectName(QStringLiteral("bLogin"));
  bLogin->setFixedWidth(kFieldWidth);
  bLogin->setDefault(true);
  column->addWidget(bLogin);
  column->addStretch(1);
  body->addWidget(loginFields_, 0, Qt::AlignTop);
  mMessages = new QPlainTextEdit(rLogin);
  mMessages->setObjectName(QStringLiteral("mMessages"));
  mMessages->setReadOnly(true);
  // StartLogin begins growing the list from this same height of 7, so it opens without a jump.
  mMessages->setFixedHeight(7);
  mMessages->setFocusPolicy(Qt::NoFocus);
  mMessages->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  mMessages->setAccessibleName(QStringLiteral("Login messages"));
  mMessages->hide();
  body->addWidget(mMessages, 1, Qt::AlignTop);
  panel->addLayout(body);
  main->addWidget(rLogin, 0, Qt::AlignHCenter);
  main->addStretch(1);

  // The bottom line: help, the quiet demo link, exit.
  auto* bottom = new QHBoxLayout();
  iHelp = MakeImageButton(this, "iHelp", QStringLiteral(":/shell/login/Help.svg"),
                          QStringLiteral("Open help in web browser"));
  iExit = MakeImageButton(this, "iExit", QStringLiteral(":/shell/login/Exit.svg"), QStringLiteral("Exit"));
  gStartDemo = new QLabel(this);
  gStartDemo->setObjectName(QStringLiteral("gStartDemo"));
  gStartDemo->setPixmap(QIcon(QStringLiteral(":/shell/login/Demo.svg")).pixmap(18, 18));
  gStartDemo->hide();
  lStartDemo = new QLabel(
      QStringLiteral("<a href=\"demo\" style=\"color:#6B3C84; text-decoration:none;\">Start Demo</a>"), this);
  lStartDemo->setObjectName(QStringLiteral("lStartDemo"));
  lStartDemo->setToolTip(QStringLiteral("Start the Demo version of The Quillon"));
  lStartDemo->hide();
  bottom->addWidget(iHelp);
  bottom->addSpacing(10);
  bottom->addWidget(gStartDemo);
  bottom->addWidget(lStartDemo);
  bottom->addStretch(1);
  bottom->addWidget(iExit);
  main->addLayout(bottom);

  bStartDemo = new QPushButton(QStringLiteral("Start Demo"), this);
  bStartDemo->setObjectName(QStringLiteral("bStartDemo"));
  bStartDemo->setToolTip(QStringLiteral("Start the Demo version of The Quillon"));
  bStartDemo->setIcon(QIcon(QStringLiteral(":/shell/login/Demo.svg")));
  bStartDemo->hide();

  InfoButton = MakeImageButton(this, "InfoButton", QStringLiteral(":/shell/login/Info.svg"),
                               QStringLiteral("Welcome to The Quillon, open guide in web browser."));
  InfoButton->setIconSize(QSize(40, 40));
  // At x = 750 the button lies wholly outside the form, which is 600 wide. InitServerList either
  // slides it in or leaves it parked here.
  InfoButton->setGeometry(750, 110, 56, 56);
  InfoButtonAni = new QVariantAnimation(this);
  // The slide starts just past the right edge and ends at 506, where the button's 56 pixels reach
  // 562 and so fit into the form. The elastic curve overshoots the end value before it settles.
  InfoButtonAni->setStartValue(706);
  InfoButtonAni->setEndValue(506);
  InfoButtonAni->setDuration(2000);
  InfoButtonAni->setEasingCurve(QEasingCurve::OutElastic);
  connect(InfoButtonAni, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& x) { InfoButton->move(x.toInt(), InfoButton->y()); });

  setTabOrder(pbServerAdress, eServerAdress);
  setTabOrder(eServerAdress, ePort);
  setTabOrder(ePort, eDatabaseName);
  setTabOrder(eDatabaseName, eUserName);
  setTabOrder(eUserName, ePassword);
  setTabOrder(ePassword, cbRemeber);
  setTabOrder(cbRemeber, cbRememberPass);
  setTabOrder(cbRememberPass, bLogin);

  // InitServerList raises fillingFields_ while it rebuilds the list, because clearing, filling and
  // setting the index also emit this signal and would overwrite fields just filled from a server
  // string.
  connect(pbServerAdress, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!fillingFields_) SelectServer(index);
  });
  // Emitted only when the user picks an entry, also when it is the one already selected. Setting
  // the index from code does not unfold the details or move the focus.
  connect(pbServerAdress, &QComboBox::activated, this, [this] {
    ShowServerDetails();
    ePassword->setFocus();
  });
  // What the user types into the connection fields shows at once in the selected entry's line.
  for (QLineEdit* edit : {eServerAdress, ePort, eDatabaseName, eUserName}) {
    // textEdited reports typing only, not setText, so filling the fields from a record does not
    // rewrite the entry. Only the visible line changes here, the record in ServerList does not.
    // With no entry selected (index -1) there is nothing to update.
    connect(edit, &QLineEdit::textEdited, this, [this] {
      if (pbServerAdress->currentIndex() >= 0) pbServerAdress->setItemText(pbServerAdress->currentIndex(), ServerEntryText());
    });
  }
  // A remembered password belongs to its user name: another name never logs in with it.
  connect(eUserName, &QLineEdit::textEdited, this, [this] {
    // After the first changed letter the flag is down, so further typing in the name leaves a
    // password entered by hand alone.
    if (!passwordRemembered_) return;
    passwordRemembered_ = false;
    ePassword->clear();
    cbRememberPass->setChecked(false);
  });
  // Once the user has typed in it, the password counts as their own and a later change of the name
  // no longer clears it.
  connect(ePassword, &QLineEdit::textEdited, this, [this] { passwordRemembered_ = false; });
  connect(bCopy, &QToolButton::clicked, this, &TQuillonLoginForm::CopyServerString);
  connect(bPaste, &QToolButton::clicked, this, &TQuillonLoginForm::PasteServerString);
  connect(rUserTab, &QPushButton::clicked, this, [this] { SelectTab(false); });
  connect(rServiceTab, &QPushButton::clicked, this, [this] { SelectTab(true); });
  // toggled also fires when code changes the box, so the visibility of the second box follows in
  // every case. The next connection uses clicked, which needs the user, because it deletes a
  // remembered server.
  connect(cbRemeber, &QCheckBox::toggled, this, [this](bool ticked) { cbRememberPass->setVisible(ticked); });
  connect(cbRemeber, &QCheckBox::clicked, this, &TQuillonLoginForm::OnRememberMeToggled);
  // click() does nothing on a disabled button, so Return has no effect while SetBusy has the form
  // locked.
  connect(ePassword, &QLineEdit::returnPressed, bLogin, &QPushButton::click);
  connect(bLogin, &QPushButton::clicked, this, &TQuillonLoginForm::StartLogin);
  connect(bStartDemo, &QPushButton::clicked, this, &TQuillonLoginForm::StartDemoEdition);
  connect(lStartDemo, &QLabel::linkActivated, this, &TQuillonLoginForm::StartDemoEdition);
  connect(iHelp, &QToolButton::clicked, this, [this] { OpenMakerPage(QStringLiteral("/helplogin/")); });
  connect(InfoButton, &QToolButton::clicked, this, [this] { OpenMakerPage(QStringLiteral("/welcome/")); });
  connect(iExit, &QToolButton::clicked, this, [this] {
    hide();
    close();
    QCoreApplication::quit();
  });

  // Help is offered only where the maker's help pages are configured.
  iHelp->setHidden(!options_.WebService.PageUrl(QStringLiteral("/helplogin/")).isValid());
}

// May be called before or after StartUp. An early host is kept and passed on when the machine is
// created, and it also keeps hostFactory_ from being asked; a later one goes straight to the
// running machine.
void TQuillonLoginForm::SetHost(IQuillonLoginHost* host) {
  host_ = host;
  if (machine_) machine_->SetHost(host);
}

// A window can be shown more than once. The two tests let the timer start only for the first show
// and not restart while it is still counting.
void TQuillonLoginForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ePassword->setFocus();
  if (!startedUp_ && !StartTimer->isActive()) StartTimer->start();
}

void TQuillonLoginForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, QColor(0xEE, 0xE6, 0xF3));
  gradient.setColorAt(0.55, QColor(0xF8, 0xF5, 0xFA));
  gradient.setColorAt(1, QColor(0xFF, 0xFF, 0xFF));
  painter.fillRect(rect(), gradient);
}

// Shows the version on a press on the title. The event is passed on to the base class and not
// consumed, so the title widget still receives it.
bool TQuillonLoginForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SkSvgTitleImage && event->type() == QEvent::MouseButtonPress) {
    const QString hint = QStringLiteral("The Quillon (") + QString::fromStdString(GetAppVersion()) + QLatin1Char(')');
    SkSvgTitleImage->setToolTip(hint);
    QToolTip::showText(static_cast<QMouseEvent*>(event)->globalPosition().toPoint(), hint, SkSvgTitleImage);
  }
  return QWidget::eventFilter(watched, event);
}

// Runs once; startedUp_ is set first, so a second call returns at once. The order matters: the
// settings give the key folder, the password store needs that folder, the machine is built on
// both, and InitServerList needs the store to decrypt the first server's password.
void TQuillonLoginForm::StartUp() {
  if (startedUp_) return;
  startedUp_ = true;
  StartTimer->stop();
  if (host_ == nullptr && hostFactory_) host_ = hostFactory_();

  config_ = options_.HomeFolder.isEmpty() ? std::make_unique<TNorvaneLocalConfig>()
                                          : std::make_unique<TNorvaneLocalConfig>(options_.HomeFolder.toStdString());
  const TNorvaneLocalConfigLoadResult loaded = config_->Load();
  if (!loaded.Ok) ReportUnreadableSettingsFile(loaded);
  // The keys lie beside the settings file: for /a/b/settings the folder is /a/b/Keys. Another
  // HomeFolder therefore moves both together.
  const QString keyFolder =
      QFileInfo(QString::fromStdString(config_->GetFileName())).path() + QStringLiteral("/Keys");
  // Both kinds of key store get the same folder; UseKeyring only chooses which one is made. The
  // password store then takes ownership of it.
  std::unique_ptr<IStoredPasswordKeyItems> items =
      options_.UseKeyring ? MakeStoredPasswordKeyItems(keyFolder) : std::make_unique<TStoredPasswordKeyFile>(keyFolder);
  passwords_ = std::make_unique<TNorvaneUserEncrypt>(std::move(items), TNorvaneUserEncrypt::CurrentAccountName());
  machine_ = std::make_unique<TQuillonLoginStateMachine>(*this, *config_, *passwords_);
  machine_->SetHost(host_);

  InitServerList();
  StartDemoOffer();
}

void TQuillonLoginForm::ReportUnreadableSettingsFile(const TNorvaneLocalConfigLoadResult& Loaded) {
  // Said before any login writes a new file, so the user knows where the old servers went.
  const QString reason = QString::fromStdString(Loaded.Error);
  // Load tells the two cases apart by SetAsideAs: empty if the file stayed in place, otherwise the
  // name it was kept under. Both strings go into one arg() call, which replaces %1 and %2 in a
  // single pass, so a percent sequence inside the reason is not taken for a marker.
  const QString text =
      Loaded.SetAsideAs.empty()
          ? QStringLiteral("Your settings file could not be read. %1\n\nIt is left as it is and no new settings file "
                           "will be written, so the servers and passwords remembered in it are not lost.")
                .arg(reason)
          : QStringLiteral("Your settings file could not be read. %1\n\nIt has been kept as \"%2\". A new settings "
                           "file is written at the next login, without the servers and passwords remembered in "
                           "the old one.")
                .arg(reason, QString::fromStdString(Loaded.SetAsideAs));
  ShowOkMessage(TQuillonMessageKind::Warning, text, this);
}

// Fills the list from the settings and decides what the fields show first. A server string given
// as the first argument wins; next, on a first start, one found on the clipboard; otherwise the
// first entry. Needs config_ and passwords_.
void TQuillonLoginForm::InitServerList() {
  fillingFields_ = true;
  pbServerAdress->clear();
  // Entries are added in the order of ServerList, which lets SelectServer use the list index as
  // the record index.
  for (const TNorvaneLocalConfig_ServerRecord& record : config_->ServerList) {
    pbServerAdress->addItem(EntryText(QString::fromStdString(record.Server), QString::number(record.Port),
                                      QString::fromStdString(record.DatabaseName),
                                      QString::fromStdString(record.UserName)));
  }
  const bool firstStart = config_->ServerList.empty();
  InfoButton->setVisible(options_.WebService.IsConfigured());
  if (firstStart && options_.WebService.IsConfigured()) {
    InfoButtonAni->start();
  } else {
    InfoButtonAni->stop();
    InfoButton->move(750, InfoButton->y());
  }

  // ParseServerString is both test and action: when it returns true the fields are already filled.
  // An argument that does not parse changes nothing, and the normal start goes on below.
  if (!options_.Arguments.isEmpty() && options_.Arguments.front().startsWith(QStringLiteral("thequillon:")) &&
      ParseServerString(options_.Arguments.front())) {
    // No entry is selected, so typing into the fields does not rewrite the line of an unrelated
    // remembered server. This has to happen before fillingFields_ is lowered, or the defaults
    // would replace the parsed values.
    pbServerAdress->setCurrentIndex(-1);
    fillingFields_ = false;
    ShowServerDetails();
    return;
  }
  bool fromClipboard = false;
  // With no remembered server the list gets one entry that has no record behind it. If the
  // clipboard held a server string, its line is made from the fields that string has just filled.
  if (firstStart) {
    fromClipboard = ParseClipboardServerString();
    pbServerAdress->addItem(fromClipboard ? ServerEntryText()
                                          : QStringLiteral("Server Address: 127.0.0.1    Port: 5432    Database: TheQuillon"));
  }
  pbServerAdress->setCurrentIndex(0);
  fillingFields_ = false;
  if (firstStart) ShowServerDetails();
  if (!fromClipboard) SelectServer(0);
}

QString TQuillonLoginForm::ServerEntryText() const {
  return EntryText(eServerAdress->text(), ePort->text(), eDatabaseName->text(), eUserName->text());
}

// setText does not emit textEdited, so neither the entry's line nor the remembered password flag
// reacts to this.
void TQuillonLoginForm::SetFields(const QString& server, const QString& port, const QString& database,
                                  const QString& user) {
  eServerAdress->setText(server);
  ePort->setText(port);
  eDatabaseName->setText(database);
  eUserName->setText(user);
}

// Does nothing until StartUp has created config_. An index without a record, such as -1 or the
// single entry of a first start, loads the defaults and looks for no password.
void TQuillonLoginForm::SelectServer(int index) {
  if (!config_) return;
  const std::vector<TNorvaneLocalConfig_ServerRecord>& list = config_->ServerList;
  if (index >= 0 && index < static_cast<int>(list.size())) {
    FillFromRecord(list[static_cast<size_t>(index)], true);
  } else {
    TNorvaneLocalConfig_ServerRecord record;
    record.Server = kDefaultServer.toStdString();
    record.Port = kDefaultPort.toInt();
    record.DatabaseName = kDefaultDatabase.toStdString();
    record.UserName = kDefaultUser.toStdString();
    FillFromRecord(record, false);
  }
}

// Puts a record into the fields, including its password if one is stored and can be decrypted. A
// password that fails to decrypt is treated like none at all, so the user just has to type it.
void TQuillonLoginForm::FillFromRecord(const TNorvaneLocalConfig_ServerRecord& record, bool remembered) {
  SetFields(QString::fromStdString(record.Server), QString::number(record.Port),
            QString::fromStdString(record.DatabaseName), QString::fromStdString(record.UserName));
  std::optional<QString> password;
  if (remembered && !record.PasswordHex.empty())
    password = passwords_->DecryptStoredPassword(QString::fromStdString(record.PasswordHex));
  passwordRemembered_ = password.has_value();
  if (password) {
    ePassword->setText(*password);
    cbRememberPass->setChecked(true);
  } else {
    // A password typed with the box unticked survives a change of server.
    if (cbRememberPass->isChecked()) ePassword->clear();
    cbRememberPass->setChecked(false);
  }
  SelectTab(record.Service);
}

// Returns false and leaves every field as it was when the text is not a server string. On success
// the old password is dropped, since it belonged to the login shown before.
bool TQuillonLoginForm::ParseServerString(const QString& text) {
  const std::optional<TQuillonServerSetting> setting = ParseQuillonServerString(text);
  if (!setting) return false;
  SetFields(setting->Server, setting->Port, setting->DatabaseName, setting->UserName);
  SelectTab(setting->Service);
  cbRememberPass->setChecked(false);
  ePassword->clear();
  passwordRemembered_ = false;
  return true;
}

bool TQuillonLoginForm::ParseClipboardServerString() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  const QString text = clipboard->text();
  return !text.isEmpty() && ParseServerString(text);
}

// The string holds server, port, database, user and login kind, but not the password, so it can be
// passed on without giving that away.
void TQuillonLoginForm::CopyServerString() {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->setText(MakeQuillonServerString(
        {eServerAdress->text(), ePort->text(), eDatabaseName->text(), eUserName->text(), isRootUser_}));
  }
}

void TQuillonLoginForm::PasteServerString() {
  if (ParseClipboardServerString()) {
    ePassword->setFocus();
  } else {
    ShowErrorDialog(QStringLiteral("The clippboard does not contain a valid Quillon server string."));
  }
}

// isRootUser_ is the value that copying, forgetting and logging in read; the tabs only display it.
// setChecked does not emit clicked, so this does not call itself through the tab handlers. Every
// choice of server also comes through here, which leaves the focus in the password field.
void TQuillonLoginForm::SelectTab(bool serviceLogin) {
  isRootUser_ = serviceLogin;
  (serviceLogin ? rServiceTab : rUserTab)->setChecked(true);
  ePassword->setFocus();
}

// Unticking the box forgets the server shown in the fields and saves at once; ticking writes
// nothing here. If the fields do not make a valid record there is nothing to remove. A failed save
// is logged without a message to the user.
void TQuillonLoginForm::OnRememberMeToggled(bool ticked) {
  if (ticked || !config_) return;
  const std::optional<TNorvaneLocalConfig_ServerRecord> record = TNorvaneLocalConfig_ServerRecord::Create(
      eServerAdress->text().toStdString(), ePort->text().toStdString(), eDatabaseName->text().toStdString(),
      eUserName->text().toStdString(), isRootUser_, {});
  if (!record) return;
  config_->RemoveServerRecord(*record);
  const TNorvaneLocalConfigSaveResult saved = config_->Save();
  if (!saved.Ok) LogPrint("Login: settings file not saved: " + saved.Error, LogPrintLevel_Error);
}

// Unfolds the connection fields; further calls only refresh their enabled state. That state
// follows eUserName, which SetBusy disables, so opening the details during a login does not unlock
// them.
void TQuillonLoginForm::ShowServerDetails() {
  for (QLineEdit* edit : {eServerAdress, ePort, eDatabaseName}) edit->setEnabled(eUserName->isEnabled());
  if (rDetails->height() > kFoldedDetails || rDetails->property("unfolding").toBool()) return;
  // The height alone is not enough to detect a second call: it is still 32 until the animation has
  // moved. The property covers that gap.
  rDetails->setProperty("unfolding", true);
  // Must come before the size hint is taken, because a layout leaves hidden widgets out of its
  // size and the end height would come out too small.
  detailsFields_->show();
  auto* unfold = new QVariantAnimation(rDetails);
  // ShowErrorMarker finds the running animation by this name.
  unfold->setObjectName(QStringLiteral("DetailsUnfold"));
  unfold->setStartValue(rDetails->height());
  // At least the usual height; more where the fonts need it.
  unfold->setEndValue(std::max(kUnfoldedDetails, rDetails->layout()->sizeHint().height()));
  unfold->setDuration(300);
  unfold->setEasingCurve(QEasingCurve::InOutQuad);
  connect(unfold, &QVariantAnimation::valueChanged, rDetails, [this](const QVariant& h) {
    rDetails->setFixedHeight(h.toInt());
  });
  connect(unfold, &QVariantAnimation::finished, rDetails, [this] { rDetails->setProperty("unfolding", false); });
  unfold->start(QAbstractAnimation::DeleteWhenStopped);
  // Runs together with the unfolding and is done after 200 ms instead of 300, so the lower part
  // has given up its height before the details reach full size. If MainLayout is not visible its
  // current height means nothing, and the usual one is the start.
  auto* shrink = new QVariantAnimation(MainLayout);
  shrink->setStartValue(MainLayout->isVisible() ? MainLayout->height() : kMainLayoutHeight);
  // The usual height; more only where the fonts would not fit into it.
  shrink->setEndValue(std::max(kMainLayoutHeight, MainLayout->minimumSizeHint().height()));
  shrink->setDuration(200);
  shrink->setEasingCurve(QEasingCurve::InOutCubic);
  connect(shrink, &QVariantAnimation::valueChanged, MainLayout, [this](const QVariant& h) {
    MainLayout->setFixedHeight(h.toInt());
  });
  shrink->start(QAbstractAnimation::DeleteWhenStopped);
}

// Locks or unlocks the inputs around a login. The connection fields come back only if they are
// unfolded; folded they stay disabled, as BuildControls left them.
void TQuillonLoginForm::SetBusy(bool busy) {
  const bool unfolded = rDetails->height() > kFoldedDetails || rDetails->property("unfolding").toBool();
  for (QLineEdit* edit : {eServerAdress, ePort, eDatabaseName}) edit->setEnabled(!busy && unfolded);
  eUserName->setEnabled(!busy);
  ePassword->setEnabled(!busy);
  bLogin->setEnabled(!busy);
  if (busy) setCursor(Qt::WaitCursor);
  else unsetCursor();
}

// Draws a ring around the fields blamed for a failed login and puts the focus into the first one
// to correct. The ring widget is made at the first failure and reused; an unknown cause hides it.
void TQuillonLoginForm::ShowErrorMarker(TQuillon_BlameLoginFail blame) {
  if (blameCircle_ == nullptr) blameCircle_ = new TNorvane_EncircleAni(this);
  if (blame == TQuillon_BlameLoginFail::BLAME_UNKNOWN) {
    blameCircle_->hide();
    return;
  }
  // The fields move while the details unfold: mark them where they end up.
  if (rDetails->property("unfolding").toBool()) {
    if (auto* unfold = rDetails->findChild<QVariantAnimation*>(QStringLiteral("DetailsUnfold"))) {
      // Calls itself again when the unfolding ends. The handler that clears "unfolding" was
      // connected earlier and so runs first, which is why the second call passes this branch. The
      // connection is single shot, so the ring is placed once.
      connect(unfold, &QVariantAnimation::finished, this, [this, blame] { ShowErrorMarker(blame); },
              Qt::SingleShotConnection);
      return;
    }
  }
  // Applies pending layout changes now; otherwise the positions read below could be those from
  // before the last change.
  layout()->activate();
  // Field positions are relative to their own parents, so they are mapped to the form, the parent
  // of the ring.
  const auto area = [this](QWidget* w) { return QRect(w->mapTo(this, QPoint(0, 0)), w->size()); };
  QRect ring;
  QLineEdit* focus = eServerAdress;
  if (blame == TQuillon_BlameLoginFail::BLAME_PASSWORD) {
    const QRect user = area(eUserName);
    const QRect password = area(ePassword);
    // Encloses both account fields. With the name at (150, 250), 225 wide, and the password at top
    // 300, 24 high, the ring starts at (134, 235) and is 255 wide and 50 + 24 + 30 = 104 high.
    // That leaves 15 above and below.
    ring = QRect(user.left() - 16, user.top() - 15, user.width() + 30,
                 (password.top() - user.top()) + password.height() + 30);
    focus = ePassword;
  } else {
    const QRect server = area(eServerAdress);
    // A server failure marks address and port; the remaining causes extend the ring to the
    // database name. It starts 25 above the fields, reaching into the label row, and ends 10 below
    // them.
    const QRect last = area(blame == TQuillon_BlameLoginFail::BLAME_SERVER ? ePort : eDatabaseName);
    ring = QRect(server.left() - 10, server.top() - 25, (last.left() - server.left()) + last.width() + 30,
                 server.height() + 35);
  }
  focus->setFocus();
  blameCircle_->ShowAt(ring, kBlameColor, 1.0);
}

void TQuillonLoginForm::ShowErrorDialog(const QString& text) { ShowOkMessage(TQuillonMessageKind::Error, text, this); }

// Queued, so it can be called from another thread while the widget is touched only in the form's
// own thread. The line is captured by value because it is used after the caller has returned.
// Queued lines keep their order and are dropped if the form is destroyed first.
void TQuillonLoginForm::Print(const QString& line) {
  QMetaObject::invokeMethod(
      this,
      [this, line] {
        mMessages->appendPlainText(line);
        mMessages->verticalScrollBar()->setValue(mMessages->verticalScrollBar()->maximum());
      },
      Qt::QueuedConnection);
}

void TQuillonLoginForm::LoginFinished() {
  if (demoPulse_) demoPulse_->stop();
  hide();
}

// Takes a copy of the inputs as they stand, without checking them; the port is still text at this
// point.
TQuillonLoginInput TQuillonLoginForm::LoginInput() const {
  TQuillonLoginInput input;
  input.Server = eServerAdress->text();
  input.Port = ePort->text();
  input.DatabaseName = eDatabaseName->text();
  input.UserName = eUserName->text();
  input.Password = ePassword->text();
  input.Service = isRootUser_;
  input.RememberMe = cbRemeber->isChecked();
  input.RememberPassword = cbRememberPass->isChecked();
  return input;
}

// The result has no parent and is not started: the caller must add it to a group, which then owns
// it. The start width is read now, not when the group gets to it.
QVariantAnimation* TQuillonLoginForm::WidthAnimation(QWidget* widget, int to, int ms) {
  auto* animation = new QVariantAnimation();
  animation->setStartValue(widget->width());
  animation->setEndValue(to);
  // From the current value: a second attempt, already at the end values, runs through at once.
  animation->setDuration(widget->width() == to ? 0 : ms);
  animation->setEasingCurve(QEasingCurve::InOutCubic);
  connect(animation, &QVariantAnimation::valueChanged, widget, [widget](const QVariant& w) {
    widget->setFixedWidth(w.toInt());
  });
  return animation;
}

// Widens the panel, narrows the fields, opens the message list and only then logs in. A run-up
// still in progress or a disabled button ends the call, so a click and Return together do not
// start two logins.
void TQuillonLoginForm::StartLogin() {
  if (loginRunUp_ || !bLogin->isEnabled()) return;
  auto* runUp = new QSequentialAnimationGroup(this);
  loginRunUp_ = runUp;
  // The panel has to widen first: the message list needs the room to the right of the fields, and
  // they share one row.
  runUp->addAnimation(WidthAnimation(rLogin, kLoginPanelWideWidth, 200));
  auto* fields = new QParallelAnimationGroup();
  for (QWidget* widget : {static_cast<QWidget*>(eUserName), static_cast<QWidget*>(ePassword),
                          static_cast<QWidget*>(bLogin)})
    fields->addAnimation(WidthAnimation(widget, kFieldNarrowWidth, 200));
  runUp->addAnimation(fields);
  auto* messages = new QVariantAnimation();
  messages->setStartValue(mMessages->isVisible() ? mMessages->height() : 7);
  messages->setEndValue(kMessagesHeight);
  messages->setDuration(mMessages->isVisible() && mMessages->height() == kMessagesHeight ? 0 : 200);
  // Shows the list only when its turn in the sequence comes. Shown earlier, it would squeeze into
  // the row while the panel is still narrow.
  connect(messages, &QVariantAnimation::stateChanged, mMessages, [this](QAbstractAnimation::State state) {
    if (state == QAbstractAnimation::Running) mMessages->show();
  });
  connect(messages, &QVariantAnimation::valueChanged, mMessages, [this](const QVariant& h) {
    mMessages->setFixedHeight(h.toInt());
  });
  runUp->addAnimation(messages);
  // The login starts here and not at the click, so the machine's messages find an open list.
  // machine_ exists only once StartUp has run.
  connect(runUp, &QSequentialAnimationGroup::finished, this, [this] {
    if (machine_) machine_->Login(isRootUser_);
  });
  runUp->start(QAbstractAnimation::DeleteWhenStopped);
}

// Offers the demo in one of two ways: a quiet link in the bottom line if servers are remembered,
// otherwise a pulsing button.
void TQuillonLoginForm::StartDemoOffer() {
  if (!config_->ServerList.empty()) {
    lStartDemo->show();
    gStartDemo->show();
    return;
  }
  bStartDemo->show();
  PlaceDemoButton(kDemoNarrow);
  // Where the demo edition keeps its personal copy (the place its start form uses too).
  const QString demoDatabase = QuillonDemoPersonalDatabase();
  const auto resize = [this](int from, int to, int ms, QEasingCurve curve) {
    auto* animation = new QVariantAnimation();
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(ms);
    animation->setEasingCurve(curve);
    connect(animation, &QVariantAnimation::valueChanged, bStartDemo,
            [this](const QVariant& w) { PlaceDemoButton(w.toInt()); });
    return animation;
  };
  // Two groups start each other in turn: 2 s pause, 1 s growing, 4 s pause, 2 s shrinking, so one
  // round takes 9 s. Each group owns the animations added to it.
  auto* grow = new QSequentialAnimationGroup(this);
  grow->setObjectName(QStringLiteral("DemoPulseGrow"));
  grow->addPause(2000);
  grow->addAnimation(resize(kDemoNarrow, kDemoWide, 1000, QEasingCurve::OutElastic));
  auto* shrink = new QSequentialAnimationGroup(this);
  shrink->setObjectName(QStringLiteral("DemoPulseShrink"));
  shrink->addPause(4000);
  shrink->addAnimation(resize(kDemoWide, kDemoNarrow, 2000, QEasingCurve::InOutQuad));
  // The pulse stops for good once the demo edition has made its database.
  connect(grow, &QSequentialAnimationGroup::finished, this, [shrink, demoDatabase] {
    // Checked once per round, at full width, so when the pulse ends here the button stays wide.
    if (!QFileInfo::exists(demoDatabase)) shrink->start();
  });
  connect(shrink, &QSequentialAnimationGroup::finished, grow, [grow] { grow->start(); });
  demoPulse_ = grow;
  grow->start();
}

// Keeps the button centred on one point while its width changes. Width 120 gives height 26 at
// (240, 515), width 240 gives 28 at (180, 514). The elastic curve can pass 240, and the formula
// simply continues; below 120 the height stays at 26.
void TQuillonLoginForm::PlaceDemoButton(int width) {
  const int height = 26 + std::max(0, (width - kDemoNarrow) * 2 / kDemoNarrow);
  bStartDemo->setFixedSize(width, height);
  bStartDemo->move(kFormWidth / 2 - width / 2, kFormHeight - 32 - height / 2);
}

// Starts the demo edition and then ends this program. If the file is missing or does not start, an
// error is shown and the form stays open, so a normal login is still possible.
void TQuillonLoginForm::StartDemoEdition() {
  // The demo edition lies beside this program; it is started without a shell and without arguments.
  const QString program = options_.DemoProgram.isEmpty() ? QuillonDemoProgram() : options_.DemoProgram;
  const QFileInfo file(program);
  if (!file.isFile() || !file.isExecutable()) {
    LogPrint("Login: no demo edition at " + program.toStdString(), LogPrintLevel_Error);
    ShowErrorDialog(QStringLiteral("The demo edition is not installed: %1 is missing.").arg(QDir::toNativeSeparators(program)));
    return;
  }
  // A StartProgram function in the options takes the place of the real start, and its result is
  // judged the same way.
  const bool started = options_.StartProgram ? options_.StartProgram(program, {}) : OpenUrlUtil_StartProgram(program, {});
  if (!started) {
    ShowErrorDialog(QStringLiteral("The demo edition could not be started: %1").arg(QDir::toNativeSeparators(program)));
    return;
  }
  if (demoPulse_) demoPulse_->stop();
  hide();
  close();
  QCoreApplication::quit();
}

// Opens a page below the configured web service. Without a valid address the click has no effect.
// The URL is passed on fully encoded, so spaces or special characters in it arrive
// percent-encoded.
void TQuillonLoginForm::OpenMakerPage(const QString& path) {
  const QUrl url = options_.WebService.PageUrl(path);
  if (url.isValid()) OpenUrlUtil_OpenUrl(url.toString(QUrl::FullyEncoded));
}

}  // namespace quillon
