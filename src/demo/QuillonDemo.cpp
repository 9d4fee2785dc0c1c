#include "demo/QuillonDemo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/GlobalCallbacks.h"
#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/usersettings/TNorvaneLocalConfig.h"
#include "core/db/Connection.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "demo/QuillonDemoInit.h"
#include "demo/tour/TWuboStateRecord.h"
#include "demo/tour/TWuboTourDriver.h"
#include "shell/TQuillonMainForm.h"
#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "views/board/page/TZephraFrame.h"
#include "widgets/MessageService.h"
#include "widgets/QuillonFilePlaces.h"
#include "widgets/OpenUrlUtil.h"
#include "widgets/SvgPicture.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"

namespace quillon {

namespace {

// The form's usual client size and its side margins.
const QSize kStartFormSize(640, 480);
constexpr int kStartFormMarginX = 8;

std::string Std(const QString& text) { return text.toStdString(); }
std::string Quoted(const QString& path) { return "\"" + Std(path) + "\""; }

QLabel* TextLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setContentsMargins(0, 0, 0, 4);
  return label;
}

// The form's two image buttons in the bottom corners: an icon, its hint and accessible name.
QToolButton* ImageButton(const QString& name, const QString& icon, const QString& hint, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setIcon(QIcon(icon));
  button->setAutoRaise(true);
  button->setToolTip(hint);
  button->setAccessibleName(hint);
  return button;
}

QPushButton* TextButton(const QString& name, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setFixedSize(160, 30);
  return button;
}

// The project whose story the planning board's chapters of the tour tell ("Project Plans", "Project
// Creation" and "More on Project plans"): their words name its groups, milestones and people.
constexpr std::string_view kStoryProject = "Sensor Platform 3.0";

bool WuboChapterFollowsStoryProject(std::string_view ChapterName) {
  return ChapterName == "Zephra 1" || ChapterName == "Zephra 2" || ChapterName == "Zephra 3";
}

// The story project's id in the window's registry; 0 when the user deleted or renamed it.
int32_t StoryProjectId(const TQuillonMainForm& Window) {
  if (!Window.Registry()) return 0;
  for (const auto& project : Window.Registry()->GetProjectsList())
    if (project && !project->GetIsDeleted() && project->GetScenarioId() == 0 && project->GetPrjName() == kStoryProject)
      return project->GetPrjID();
  return 0;
}

}  // namespace

TQuillonDemoPlaces TQuillonDemoPlaces::Default() {
  TQuillonDemoPlaces places;
  places.TemplateFile = QuillonDemoDatabaseFile(QuillonDataFolder());
  places.PersonalFolder = QuillonDemoPersonalFolder();
  places.HomeFolder = QDir::homePath();
  places.WebService = LoadQuillonWebServiceSettings();
  return places;
}

bool HasParam(const QStringList& Arguments, const QString& Text) { return Arguments.contains(Text, Qt::CaseSensitive); }

TForm1::TForm1(TQuillonDemoPlaces Places, QStringList Arguments, QWidget* parent)
    : QWidget(parent), places_(std::move(Places)), arguments_(std::move(Arguments)) {
  setObjectName(QStringLiteral("DemoStartForm"));
  setWindowTitle(QStringLiteral("The Quillon DEMO"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kStartFormMarginX, 10, kStartFormMarginX, 6);
  auto* title = new TSvgPicture(QStringLiteral(":/demo/title.svg"), this);
  title->setObjectName(QStringLiteral("SkSvgTitleImage"));
  title->setFixedHeight(150);
  auto* shadow = new QGraphicsDropShadowEffect(title);
  shadow->setOffset(3 * 0.7071, 3 * 0.7071);
  shadow->setBlurRadius(4);
  shadow->setColor(QColor(0, 0, 0, 128));
  title->setGraphicsEffect(shadow);
  layout->addWidget(title);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("VertScrollBox1"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  auto* text = new QWidget(scroll);
  auto* textLayout = new QVBoxLayout(text);
  textLayout->setContentsMargins(8, 0, 8, 0);
  auto* heading = new TSvgPicture(QStringLiteral(":/demo/heading.svg"), text);
  heading->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  heading->setFixedHeight(50);
  textLayout->addWidget(heading);
  textLayout->addWidget(TextLabel(QStringLiteral("This is a Demo version of The Quillon."), text));
  textLayout->addWidget(TextLabel(
      QStringLiteral("It will open a local database file containing some demo projects that will allow you to see "
                     "how The Quillon works and what you can do with it."),
      text));
  textLayout->addWidget(TextLabel(
      QStringLiteral("The projects in the demo are not real projects. They are designed to show different aspects "
                     "of The Quillon, and how it can be used."),
      text));
  textLayout->addWidget(TextLabel(
      QStringLiteral("You can create new projects, and modify the existing ones, report time, look at the project "
                     "history and project reports, and create new reports, and most things you normally would do "
                     "in The Quillon."),
      text));
  textLayout->addWidget(TextLabel(
      QStringLiteral("Because of technical reasons as this is a demo version, there are things you can not do in "
                     "the demo version. You will be logged in as Demo User with Manager rights, which prevents you "
                     "from doing things that requires Administrator rights. This includes creating new users and "
                     "changing other system wide settings on the settings page."),
      text));
  textLayout->addStretch(1);
  scroll->setWidget(text);
  // The whole text shows at the form's usual width; the form grows where the fonts need it.
  scroll->setMinimumHeight(text->heightForWidth(kStartFormSize.width() - 2 * kStartFormMarginX));
  layout->addWidget(scroll, 1);

  auto* buttons = new QHBoxLayout();
  iHelp_ = ImageButton(QStringLiteral("iHelp"), QStringLiteral(":/demo/help.svg"),
                       QStringLiteral("Open help in web browser"), this);
  // Help is offered only where the maker's help pages are configured.
  iHelp_->setHidden(!places_.WebService.PageUrl(QStringLiteral("/helplogin/")).isValid());
  bRestore_ = TextButton(QStringLiteral("bRestore"), QStringLiteral("Restore and Start"), this);
  bStart_ = TextButton(QStringLiteral("bStart"), QStringLiteral("Start Demo"), this);
  bStart_->setDefault(true);
  iExit_ = ImageButton(QStringLiteral("iExit"), QStringLiteral(":/demo/exit.svg"), QStringLiteral("Exit"), this);
  buttons->addWidget(iHelp_, 0, Qt::AlignBottom);
  buttons->addStretch(1);
  buttons->addWidget(bRestore_);
  buttons->addSpacing(64);
  buttons->addWidget(bStart_);
  buttons->addStretch(1);
  buttons->addWidget(iExit_, 0, Qt::AlignBottom);
  layout->addLayout(buttons);
  setTabOrder(bStart_, bRestore_);
  bStart_->setFocus();
  setMinimumWidth(kStartFormSize.width());
  resize(kStartFormSize.expandedTo(minimumSizeHint()));
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  connect(bStart_, &QPushButton::clicked, this, [this] { bStartClick(); });
  connect(bRestore_, &QPushButton::clicked, this, [this] { bRestoreClick(); });
  connect(iExit_, &QToolButton::clicked, this, [this] { iExitClick(); });
  connect(iHelp_, &QToolButton::clicked, this, [this] { iHelpClick(); });

  FormCreate();
  // Drawn once more shortly after creation (TimerDelayedRefresh).
  QTimer::singleShot(100, this, [this] { update(); });
}

TForm1::~TForm1() = default;

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QWidget::keyPressEvent(event);
    return;
  }
  // As in a dialog: Return presses the focused text button, otherwise the default one.
  auto* focused = qobject_cast<QPushButton*>(focusWidget());
  QPushButton* button = focused != nullptr && focused->isVisible() ? focused : bStart_;
  if (button->isVisible() && button->isEnabled()) button->click();
}

void TForm1::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(QPointF(width() / 2.0, height()), QPointF(width() / 2.0, 0));
  gradient.setColorAt(0, QColor::fromRgba(0xFF8DB87C));
  gradient.setColorAt(1, Qt::white);
  painter.fillRect(rect(), gradient);
}

void TForm1::FormCreate() {
  localConfig_ = std::make_unique<TNorvaneLocalConfig>(Std(places_.HomeFolder));
  localConfig_->Load();
  canStart_ = CheckIfDBExists(personalDBExists_, personalDBFileName_);
  if (!canStart_) {
    ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral(
        "A file missing from the installation. The Quillon demo can not start. Please run the installation program "
        "again."), this);
    hide();
    // Queued: the caller connects to the signal after the constructor returns.
    QTimer::singleShot(0, this, [this] { emit TerminateRequested(); });
    return;
  }
  bRestore_->setVisible(personalDBExists_);
  bRestore_->setToolTip(QStringLiteral("Undo all your previous changes and start with a fresh demo database."));
  bStart_->setToolTip(personalDBExists_ ? QStringLiteral("Start the demo with the changes you have made previously.")
                                        : QStringLiteral("Start the demo."));
}

bool TForm1::CopyTemplate(const QString& Target, bool Overwrite) const {
  if (!QDir().mkpath(places_.PersonalFolder)) {
    LogPrint("ERROR: cannot create " + Quoted(places_.PersonalFolder), LogPrintLevel_Error);
    return false;
  }
  // The personal folder holds the user's data: only the user may enter it.
  QFile::setPermissions(places_.PersonalFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (Overwrite && QFileInfo::exists(Target) && !QFile::remove(Target)) return false;
  if (!QFile::copy(places_.TemplateFile, Target)) return false;
  // A copy of the read-only template must be writable.
  return QFile::setPermissions(Target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool TForm1::CheckIfDBExists(bool& PersonalDBExists, QString& PersonalDBFileName) {
  const bool templateExists = QFileInfo::exists(places_.TemplateFile);
  PersonalDBFileName = QuillonDemoDatabaseFile(places_.PersonalFolder);
  PersonalDBExists = QFileInfo::exists(PersonalDBFileName);
  LogPrint("CheckIfDBExists " + Std(places_.PersonalFolder) + " " + Std(places_.TemplateFile), LogPrintLevel_Verbose);
  if (!PersonalDBExists && templateExists) CopyTemplate(PersonalDBFileName, false);
  return templateExists;
}

bool TForm1::IsUnstartedCopy(const QString& Copy, const QString& Template) {
  // A started copy has been written to: its file differs from the template's, or SQLite still keeps
  // its changes in the write-ahead log beside it.
  const QFileInfo wal(Copy + QStringLiteral("-wal"));
  if (wal.exists() && wal.size() > 0) return false;
  QFile copy(Copy);
  QFile original(Template);
  if (copy.size() != original.size()) return false;
  if (!copy.open(QIODevice::ReadOnly) || !original.open(QIODevice::ReadOnly)) return false;
  constexpr qint64 kChunk = 64 * 1024;
  while (!copy.atEnd()) {
    if (copy.read(kChunk) != original.read(kChunk)) return false;
  }
  return true;
}

bool TForm1::MakePersonalDB() {
  for (const char* side : {"-wal", "-shm"}) {
    const QString file = personalDBFileName_ + QLatin1String(side);
    if (QFileInfo::exists(file) && !QFile::remove(file)) return false;
  }
  return CopyTemplate(personalDBFileName_, true);
}

void TForm1::Fail(const QString& Message) {
  ShowOkMessage(TQuillonMessageKind::Error, Message, this);
  hide();
  emit TerminateRequested();
}

void TForm1::bStartClick() {
  LogPrint("--- bStartClick ---", LogPrintLevel_Verbose);
  LogPrint("InstallationPath " + Std(QFileInfo(places_.TemplateFile).absolutePath()), LogPrintLevel_Verbose);
  QString database;
  bool performTimeShift = false;
  const QString first = arguments_.value(0);
  if (!first.isEmpty() && !first.startsWith(QLatin1Char('-'))) {
    database = first;
    performTimeShift = true;
  } else if (personalDBExists_) {
    database = personalDBFileName_;
    // The form copies the template as soon as it opens: a run that ended before "Start Demo" leaves a
    // copy that was never started and still holds the template's dates. It is moved as a fresh copy
    // is, or the plan would open months in the past.
    performTimeShift = IsUnstartedCopy(personalDBFileName_, places_.TemplateFile);
  } else {
    if (!MakePersonalDB()) {
      LogPrint("ERROR: MakePersonalDB faild. " + Quoted(personalDBFileName_), LogPrintLevel_Error);
      QApplication::beep();
    }
    performTimeShift = true;
    CheckIfDBExists(personalDBExists_, personalDBFileName_);
    if (!personalDBExists_) {
      LogPrint("ERROR: Personal DB File does not exist. " + Quoted(personalDBFileName_), LogPrintLevel_Error);
      QApplication::beep();
    }
    database = personalDBFileName_;
  }
  LogPrint("PersonalDBFileName: " + Quoted(personalDBFileName_), LogPrintLevel_Verbose);

  // SQLite would make an empty database of a missing file: such a start ends with the message for
  // missing tables instead.
  if (!QFileInfo::exists(database)) {
    Fail(QString::fromStdString(NorvaneDemo_TableVersionMessage(NorvaneTV_MISSING)));
    return;
  }
  auto window = std::make_unique<TQuillonMainForm>();
  // The guided tour: it hears the pages' usage events from the start and shows its group on the
  // settings page; it is laid over the window once the demo user is logged in.
  auto* tour = new TWuboTourDriver(window.get());
  tour->setObjectName(QStringLiteral("WuboTourDriver"));
  window->SetDemoEdition(tour->UIEventHook());
  window->SetTourSettingsGroup([tour = QPointer<TWuboTourDriver>(tour)](QWidget* Parent) {
    return tour ? tour->MakeSettingsGroup(Parent) : nullptr;
  });
  // The window's news and help agent, its child: help, F1 and the news ask the demo's product.
  auto* newsAgent = new TNorvaniaGetNewsAgent(places_.WebService, window.get());
  newsAgent->Product = TNorvaniaGetNewsAgent::kProductDemo;
  window->SetNewsAgent(newsAgent);
  // Without a help site the question mark and F1 show the tour's chapters of the page instead.
  window->SetFallbackHelp([tour = QPointer<TWuboTourDriver>(tour)] {
    if (tour) tour->ShowToursOfPage();
  });
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  params.file = Std(database);
  // The demo's database name, as the login records it: the window's caption ends in "@ demo".
  params.database = "demo";
  params.busyTimeoutMs = 30000;
  window->PrepareDataModule(params);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TQuillonDemoInitResult result;
  try {
    if (!window->DataModule()->Connect()) {
      LogPrint("Demo database " + Quoted(database) + ": " + window->DataModule()->ConnectionErrorMsg(),
               LogPrintLevel_Error);
      result.Message = NorvaneDemo_TableVersionMessage(NorvaneTV_ERROR);
    } else {
      LogPrint(std::string("Start InitDemo, PerformTimeShift = ") + (performTimeShift ? "True" : "False"),
               LogPrintLevel_Verbose);
      result = InitDemo(*window, performTimeShift, Now());
      LogPrint("InitDemo done.);", LogPrintLevel_Verbose);
    }
  } catch (const std::exception& e) {
    LogPrint(std::string("InitDemo failed: ") + e.what(), LogPrintLevel_Error);
    result.Message = NorvaneDemo_TableVersionMessage(NorvaneTV_ERROR) + "\n\n" + e.what();
  }
  QApplication::restoreOverrideCursor();
  if (!result.Ok()) {
    Fail(QString::fromStdString(result.Message));
    return;
  }

  SetCurrentLogin("Demo User", params.database, false);
  SetCurrentUser(nullptr);
  // Every person named "Demo" in turn: the last one in the list is the demo user.
  for (const auto& person : window->Registry()->GetPersonsList()) {
    if (person && !person->GetIsDeleted() && person->GetFirstName() == "Demo") SetCurrentUser(person);
  }
  if (!GetCurrentUser()) {
    Fail(QStringLiteral("Error in Demo database file."));
    return;
  }
  // The planning board's chapters tell the story of one project of the sample portfolio: when one of
  // them comes up the board shows that project, fitted into the board as opening it fits it (the
  // steps light its symbols where the fit puts them), after the page change that started the chapter
  // has been handled (the board picks its own first project while it opens). Only while that chapter
  // is still shown: a chapter left before the jump ran (for another chapter, or for another page by
  // Ctrl+digit) must not pull the window back to the board.
  tour->OnChapterShown = [window = QPointer<TQuillonMainForm>(window.get()),
                          tour = QPointer<TWuboTourDriver>(tour)](const TWuboChapter& Chapter) {
    if (!window || !WuboChapterFollowsStoryProject(Chapter.Name)) return;
    const TWuboChapter* chapter = &Chapter;
    QTimer::singleShot(0, window, [window, tour, chapter] {
      if (!tour || tour->ShownChapter() != chapter) return;
      const int32_t id = StoryProjectId(*window);
      if (id == 0) return;
      CallGlobalCallback("JumpToZephraProject", id);
      if (TZephraFrame* board = window->ZephraFrame()) board->FitPlan();
    });
  };
  // The tour's command refreshes the settings page's group, so the switch and the share follow it.
  tour->Init(window->OverlayLayout(), [tour = QPointer<TWuboTourDriver>(tour)] {
    if (tour) tour->RefreshSettingsGroup();
  }, newsAgent, localConfig_ ? WuboStateFilePath(*localConfig_) : std::string());
  LogPrint("*** bStartClick complete ***", LogPrintLevel_Verbose);
  hide();
  emit Started(window.release());
}

void TForm1::bRestoreClick() {
  if (QFileInfo::exists(personalDBFileName_)) QFile::remove(personalDBFileName_);
  personalDBExists_ = false;
  bStartClick();
}

void TForm1::iExitClick() {
  hide();
  emit TerminateRequested();
}

void TForm1::iHelpClick() {
  const QUrl page = places_.WebService.PageUrl(QStringLiteral("/helplogin/"));
  if (page.isValid()) OpenUrlUtil_OpenUrl(page.toString(QUrl::FullyEncoded));
}

}  // namespace quillon
