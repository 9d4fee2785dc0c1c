/*
 * Shows the settings page: a row of tool buttons over a side tab control with seven tabs, each in
 * its own scroll area. Populate stores the data module, store and tree, and from then on
 * MainTabControlChange fills whichever tab is shown, on every visit. A reload locks the tabs, runs
 * through ReloadFromStorage and ends in ReloadDone, which updates the tree, rereads the system
 * settings and refreshes the tabs. The flag reloading_ spans that time and keeps a second reload
 * from starting; without a store neither filling nor reloading happens. The About column is either
 * the designed one with the launcher links or an installed HTML page that replaces it.
 */
#include "settings/page/TQuillonSettingsFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <exception>

#include "core/AppVersion.h"
#include "core/GlobalCallbacks.h"
#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/MainThreadDispatcher.h"
#include "core/ScenarioMode.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "settings/about/TQuillonSettingsAboutFrame.h"
#include "settings/categories/TQuillonCategoriesSettingsFrame.h"
#include "settings/hourcosts/TQuillonHourCostFrame.h"
#include "settings/managedata/TQuillonSettingsManageDataFrame.h"
#include "settings/system/TQuillonSystemSettingsFrame.h"
#include "settings/users/TQuillonUserSettingsFrame.h"
#include "settings/worktypes/TQuillonWorkTypeSettingsFrame.h"
#include "settings/page/SettingsTabParts.h"
#include "widgets/FontSize.h"
#include "widgets/NorvanePrint.h"
#include "widgets/QuillonFilePlaces.h"
#include "widgets/SimpleSkiaHtmlParser.h"

namespace quillon {

namespace {

constexpr int kButtonSize = 33;
// The position is the tab's identity: captions, object names, the pages array in the constructor
// and the TTab values must all keep the same order, because ActiveTab and SelectTab cast between
// index and TTab. Index 4, for example, is "Hour Costs", "HourCostTab" and hourCosts_.
const char* const kTabCaptions[] = {"About", "Users", "Categories", "Work Types", "Hour Costs", "System Settings",
                                    "Manage Data"};
const char* const kTabNames[] = {"AboutTab",    "Users",             "CategoriesTab", "WorkTypesTab",
                                 "HourCostTab", "SystemSettingsTab", "ManageDataTab"};

QToolButton* MakeToolButton(QWidget* Parent, const char* Name, const char* Icon, const QString& Hint) {
  auto* button = new QToolButton(Parent);
  button->setObjectName(QString::fromLatin1(Name));
  button->setIcon(QIcon(QStringLiteral(":/settings/") + QString::fromLatin1(Icon)));
  button->setIconSize(QSize(27, 27));
  button->setFixedSize(kButtonSize, kButtonSize);
  button->setAutoRaise(true);
  button->setToolTip(Hint);
  button->setAccessibleName(Hint);
  return button;
}

// A launcher line: a small icon and a link label; both run Click.
QWidget* MakeLauncher(QWidget* Parent, const char* Name, const QString& Icon, const QString& Text, const QString& Hint,
                      QObject* Context, std::function<void()> Click, QLabel** LabelOut = nullptr) {
  // The name goes on the line and, with "Label" added, on its text: "lSupport" gives
  // "lSupportLabel".
  auto* line = new QWidget(Parent);
  line->setObjectName(QString::fromLatin1(Name));
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* icon = new QToolButton(line);
  icon->setIcon(QIcon(Icon));
  icon->setAutoRaise(true);
  icon->setToolTip(Hint);
  icon->setAccessibleName(Hint);
  // The target "#" is only there to make the text a link; linkActivated reports the click and
  // Click decides what happens. The text is escaped because the label reads it as HTML.
  auto* label = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(Text.toHtmlEscaped()), line);
  label->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Label"));
  label->setToolTip(Hint);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  layout->addWidget(icon);
  layout->addWidget(label);
  layout->addStretch(1);
  // Both connections hold their own copy of Click and end when Context is destroyed. The lambda on
  // the label drops the link string, which Click does not take.
  QObject::connect(icon, &QToolButton::clicked, Context, Click);
  QObject::connect(label, &QLabel::linkActivated, Context, [Click] { Click(); });
  if (LabelOut != nullptr) *LabelOut = label;
  return line;
}

}  // namespace

TQuillonSettingsFrame::TQuillonSettingsFrame(QWidget* Parent, TSettingsPageServices Services)
    : TQuillonPageFrame(QStringLiteral("Settings"), Parent), services_(std::move(Services)) {
  setObjectName(QStringLiteral("TQuillonSettingsFrame"));
  SetShowsTitle(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 6);
  layout->setSpacing(4);

  auto* top = new QHBoxLayout;
  // This label is a font probe: RegisterSettingsInfoStyle reads the font the sample really has,
  // then hides it.
  lDummy = new QLabel(QStringLiteral("Sample"), this);
  lDummy->setObjectName(QStringLiteral("lDummy"));
  top->addWidget(lDummy);
  top->addStretch(1);
  textHeader_ = new QLabel(this);
  textHeader_->setObjectName(QStringLiteral("Text_Header"));
  textHeader_->setProperty("settingsRole", QStringLiteral("header"));
  textHeader_->setAlignment(Qt::AlignCenter);
  QFont headerFont = textHeader_->font();
  headerFont = ScaledSettingsFont(headerFont, 1.6);
  headerFont.setBold(true);
  textHeader_->setFont(headerFont);
  top->addWidget(textHeader_);
  top->addStretch(1);
  iPrintBtn = MakeToolButton(this, "iPrintBtn", "Print.svg", QStringLiteral("Print"));
  iCopyImgBtn = MakeToolButton(this, "iCopyImgBtn", "CopyImage.svg", QStringLiteral("Copy image to clipboard"));
  iRecalcBtn = MakeToolButton(this, "iRecalcBtn", "RunScheduler.svg", QStringLiteral("Run Scheduler"));
  iReloadBtn = MakeToolButton(this, "iReloadBtn", "Reload.svg", QStringLiteral("Update data from server [CTRL+R]"));
  for (QToolButton* b : {iPrintBtn, iCopyImgBtn, iRecalcBtn, iReloadBtn}) top->addWidget(b);
  iRecalcBtn->setEnabled(false);
  layout->addLayout(top);

  mainTabControl_ = new QTabWidget(this);
  mainTabControl_->setObjectName(QStringLiteral("MainTabControl"));
  mainTabControl_->setTabPosition(QTabWidget::West);
  mainTabControl_->setDocumentMode(true);
  about_ = new TQuillonSettingsAboutFrame(services_, mainTabControl_);
  users_ = new TQuillonUserSettingsFrame(services_, mainTabControl_);
  categories_ = new TQuillonCategoriesSettingsFrame(services_, mainTabControl_);
  workTypes_ = new TQuillonWorkTypeSettingsFrame(services_, mainTabControl_);
  hourCosts_ = new TQuillonHourCostFrame(services_, mainTabControl_);
  system_ = new TQuillonSystemSettingsFrame(services_, mainTabControl_);
  manageData_ = new TQuillonSettingsManageDataFrame(services_, mainTabControl_);
  const std::array<QWidget*, kTabCount> pages{about_, users_, categories_, workTypes_, hourCosts_, system_, manageData_};
  for (int i = 0; i < kTabCount; ++i) {
    // A window narrower or lower than a tab's columns scrolls the tab rather than squeezing it.
    auto* scroll = new QScrollArea(mainTabControl_);
    scroll->setObjectName(QString::fromLatin1(kTabNames[i]));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The scroll area takes over ownership of the page here.
    scroll->setWidget(pages[size_t(i)]);
    mainTabControl_->addTab(scroll, QString::fromLatin1(kTabCaptions[i]));
  }
  layout->addWidget(mainTabControl_, 1);
  // Needs the tabs in place, as the fitting measures the height of the filled tab bar.
  FitSideTabs();
  BuildLaunchers();

  // One turn takes half a second; the finished handler chains further turns for as long as
  // reloading_ is set.
  reloadRotation_ = new QVariantAnimation(this);
  reloadRotation_->setStartValue(0.0);
  reloadRotation_->setEndValue(360.0);
  reloadRotation_->setDuration(500);
  connect(reloadRotation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& Angle) {
    const QIcon base(QStringLiteral(":/settings/Reload.svg"));
    const qreal ratio = iReloadBtn->devicePixelRatioF();
    // The pixmap is sized in device pixels and then given the ratio, so drawing still uses 27 by
    // 27 units: at a ratio of 2 it holds 54 by 54 pixels and stays sharp.
    QPixmap turned(QSize(27, 27) * ratio);
    turned.setDevicePixelRatio(ratio);
    turned.fill(Qt::transparent);
    QPainter p(&turned);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving the origin to 13.5, half of 27, and back again turns the picture about its centre
    // instead of its top left corner. The last step, 360 degrees, leaves it upright.
    p.translate(13.5, 13.5);
    p.rotate(Angle.toReal());
    p.translate(-13.5, -13.5);
    base.paint(&p, QRect(0, 0, 27, 27));
    p.end();
    iReloadBtn->setIcon(QIcon(turned));
  });
  connect(reloadRotation_, &QVariantAnimation::finished, this, [this] {
    // The turn in progress ends; another starts only while the reload still runs.
    if (reloading_) reloadRotation_->start();
  });

  // Connected only after the tabs were added, so the change signal from adding the first tab does
  // not reach MainTabControlChange while the page is still being built.
  connect(mainTabControl_, &QTabWidget::currentChanged, this, [this] { MainTabControlChange(); });
  connect(iReloadBtn, &QToolButton::clicked, this, [this] { iReloadBtnClick(); });
  connect(iCopyImgBtn, &QToolButton::clicked, this, [this] { iCopyImgBtnClick(); });
  connect(iPrintBtn, &QToolButton::clicked, this, [this] { iPrintBtnClick(); });
}

TQuillonSettingsFrame::~TQuillonSettingsFrame() = default;

// Sets the two functions and hands the whole services set on again, but only to the About tab.
void TQuillonSettingsFrame::SetNewsSource(std::function<QString()> ServerAddress, std::function<QString()> DataBaseName) {
  services_.ServerAddress = std::move(ServerAddress);
  services_.DataBaseName = std::move(DataBaseName);
  about_->SetServices(services_);
}

// Needs about_, whose column becomes the parent of the links. BuildInstalledAboutPage may later
// move the group out again, so the frame keeps a pointer to it.
void TQuillonSettingsFrame::BuildLaunchers() {
  conditionalLayout_ = new QWidget(about_->AboutVertScrollBox());
  conditionalLayout_->setObjectName(QStringLiteral("ConditionalLayout"));
  auto* layout = new QVBoxLayout(conditionalLayout_);
  layout->setContentsMargins(20, 16, 20, 8);
  const QString site = QString::fromLatin1(kQuillonProductSite);
  demoLink_ = MakeLauncher(conditionalLayout_, "lDemoLink", QStringLiteral(":/widgets/icons/Play.svg"),
                           QStringLiteral("Launch Demo - with example projects and tutorials"),
                           QStringLiteral("Lanuch demo application"), this, [this] { lDemoLinkClick(); });
  layout->addWidget(demoLink_);
  layout->addWidget(MakeLauncher(conditionalLayout_, "lManualLink", QStringLiteral(":/widgets/icons/Text.svg"),
                                 QStringLiteral("Manual for The Quillon"), QStringLiteral("Open in web browser"), this,
                                 [this, site] {
                                   // The service functions are optional, and calling an empty
                                   // std::function would throw, hence the test before each use.
                                   if (services_.OpenUrl) services_.OpenUrl(QUrl(site + QStringLiteral("/help/")));
                                 }));
  layout->addWidget(MakeLauncher(conditionalLayout_, "lVideoLink", QStringLiteral(":/widgets/icons/Play.svg"),
                                 QStringLiteral("Introduction Video Series"), QStringLiteral("Open in web browser"),
                                 this, [this, site] {
                                   if (services_.OpenUrl)
                                     services_.OpenUrl(QUrl(site + QStringLiteral("/pages/video.html?vid=Introduction")));
                                 }));
  layout->addWidget(MakeLauncher(conditionalLayout_, "lSupport", QStringLiteral(":/widgets/icons/ExportDocument.svg"),
                                 QStringLiteral("Mail support"), QStringLiteral("Mail support"), this,
                                 [this] {
                                   if (services_.OpenUrl)
                                     services_.OpenUrl(QUrl(QStringLiteral("mailto:") +
                                                            QString::fromLatin1(kQuillonSupportMail)));
                                 },
                                 &lSupport));
  // In the demo program the demo launcher is left out, and the guided tour's group joins the links.
  demoLink_->setVisible(!services_.DemoEdition);
  // Both the function and the widget it returns may be absent; then the links stand alone.
  if (services_.TourSettingsGroup) {
    if (QWidget* group = services_.TourSettingsGroup(conditionalLayout_)) layout->addWidget(group);
  }
  // Index 3 puts the group behind the first three items of the About column.
  about_->AboutLayout()->insertWidget(3, conditionalLayout_);
}

// The members are set first because MainTabControlChange stops early without dr_. The user tab is
// filled before that call too, since for this tab a change only runs UpdateUserList and relies on
// the earlier Populate.
void TQuillonSettingsFrame::Populate(std::shared_ptr<TNorvaneDataModule> DataModule,
                                     std::shared_ptr<INorvaneDataStore> DR, std::shared_ptr<TNorvaneProjectTree> APTree) {
  adm_ = std::move(DataModule);
  dr_ = std::move(DR);
  tree_ = std::move(APTree);
  iRecalcBtn->setEnabled(false);
  users_->Populate(adm_, dr_, tree_);
  MainTabControlChange();
  lSupport->setText(QStringLiteral("<a href=\"#\">Mail support: %1</a>").arg(QString::fromLatin1(kQuillonSupportMail)));
  // The QPointer becomes null when the frame is destroyed, so a click that comes later does
  // nothing.
  SimpleSkiaHtmlParser_SetClickHandler(about_->AboutVertScrollBox(), [self = QPointer<TQuillonSettingsFrame>(this)](
                                                                         const QString& Link) {
    if (self) self->AboutLinkClick(Link);
  });
  BuildInstalledAboutPage();
  RegisterSettingsInfoStyle();
}

// Replaces the designed About column with the installed page. With no file name, no file, a file
// over the limit or one that does not open, it returns before touching the column.
void TQuillonSettingsFrame::BuildInstalledAboutPage() {
  const QString& fileName = services_.AboutPageFile;
  if (fileName.isEmpty() || !QFile::exists(fileName)) return;
  // Read with a size limit; an unreadable or oversized page leaves the designed column.
  QFile file(fileName);
  // The limit is 4 MiB, 4,194,304 bytes; a file of exactly that size is still read.
  constexpr qint64 kMaxAboutPageBytes = 4 * 1024 * 1024;
  if (file.size() > kMaxAboutPageBytes || !file.open(QIODevice::ReadOnly)) {
    LogPrint("The about page could not be read: " + fileName.toStdString(), LogPrintLevel_Error);
    return;
  }
  QString text = QString::fromUtf8(file.readAll());
  // Every "YEAR" and "VERSION" of the page shows the current year and this program's version.
  text.replace(QStringLiteral("YEAR"), QString::number(QDate::currentDate().year()));
  // The version is inserted into HTML, so its special characters are escaped. Both replacements
  // are case-sensitive: "Version" in running text stays as it is.
  text.replace(QStringLiteral("VERSION"), QString::fromStdString(GetAppVersion()).toHtmlEscaped());
  QWidget* column = about_->AboutVertScrollBox();
  // The launcher links survive outside the column.
  conditionalLayout_->hide();
  // Deleting the column's children would otherwise delete the links as well, and Populate still
  // writes to lSupport on its next call.
  conditionalLayout_->setParent(this);
  // Keeps the half-emptied column from being painted until the new content is in.
  column->setUpdatesEnabled(false);
  // Only direct children are listed: deleting one also deletes its descendants, so a recursive
  // list would soon hold pointers to widgets already gone. The list is a copy and is not disturbed
  // by the deletions.
  for (QWidget* child : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
  LogPrint("SimpleSkiaHtmlParser_ParseFile ", LogPrintLevel_Event);
  SimpleSkiaHtmlParser_ParseText(text, column, nullptr, nullptr);
  column->setUpdatesEnabled(true);
  about_->SetDesignedContent(false);
}

// Registers the text style for the instruction pages from the font of lDummy. Hiding the label at
// the end marks the work as done: a later call finds it hidden and the style present, and returns.
// While the label is still visible the style is written again, even if one is already registered.
void TQuillonSettingsFrame::RegisterSettingsInfoStyle() {
  if (!lDummy->isVisible() && SimpleSkiaHtmlParser_FindDefaultStyle(QStringLiteral("SettingsInfo")) != nullptr) return;
  const QFont font = lDummy->font();
  TSimpleSkiaHtmlParser_DefaultStyle style;
  style.StyleName = QStringLiteral("SettingsInfo");
  // A font sized in points reports a pixel size of -1, so its points are converted at 96 dots per
  // inch: 9 points give 9 * 4 / 3 = 12 pixels.
  const float size = font.pixelSize() > 0 ? float(font.pixelSize()) : float(FontPoints(font) * 4.0 / 3.0);
  style.p = {size, font.family()};
  // Headings have fixed sizes and take only the family from the sample: 18 points become 24 pixels
  // here, whatever the size of the body text.
  style.h1 = {18 * 4.0f / 3.0f, font.family()};
  style.h2 = {16 * 4.0f / 3.0f, font.family()};
  style.h3 = {14 * 4.0f / 3.0f, font.family()};
  SimpleSkiaHtmlParser_AddDefaultStyle(QStringLiteral("SettingsInfo"), style);
  lDummy->hide();
}

TQuillonSettingsFrame::TTab TQuillonSettingsFrame::ActiveTab() const {
  const int index = mainTabControl_->currentIndex();
  // The index is -1 when no tab is current; About then stands in, so callers always get a usable
  // value.
  return index >= 0 ? static_cast<TTab>(index) : TTab::About;
}

// Choosing a different tab emits currentChanged and so fills it through MainTabControlChange;
// choosing the current one does nothing.
void TQuillonSettingsFrame::SelectTab(TTab Tab) { mainTabControl_->setCurrentIndex(static_cast<int>(Tab)); }

// Scenario mode closes the five data tabs and leaves About and System Settings open; outside it
// they are enabled again.
void TQuillonSettingsFrame::Refresh() {
  const bool scenario = IsScenarioMode();
  const std::array<TTab, 5> dataTabs{TTab::Users, TTab::Categories, TTab::WorkTypes, TTab::HourCosts, TTab::ManageData};
  if (scenario) {
    if (std::find(dataTabs.begin(), dataTabs.end(), ActiveTab()) != dataTabs.end()) {
      // The page leaves a data tab before that tab is disabled, as Qt would otherwise pick a
      // replacement itself. Signals are blocked so that the tab is not filled here and again by
      // the call at the end.
      const QSignalBlocker block(mainTabControl_);
      SelectTab(TTab::About);
    }
  }
  for (const TTab tab : dataTabs) mainTabControl_->setTabEnabled(static_cast<int>(tab), !scenario);
  MainTabControlChange();
}

// Sets the header from the tab's caption, then fills the shown tab from the store. Without a store
// only the header changes. It is also called directly, to refresh the shown tab after Populate,
// Refresh and a reload.
void TQuillonSettingsFrame::MainTabControlChange() {
  const int index = mainTabControl_->currentIndex();
  if (index >= 0) textHeader_->setText(mainTabControl_->tabText(index));
  if (!dr_) return;
  switch (ActiveTab()) {
    case TTab::Categories: categories_->Populate(dr_, tree_, false); break;
    case TTab::WorkTypes: workTypes_->Populate(dr_, tree_); break;
    case TTab::HourCosts: hourCosts_->Populate(dr_); break;
    case TTab::SystemSettings: system_->Populate(dr_); break;
    case TTab::About: about_->Populate(dr_); break;
    case TTab::Users: users_->UpdateUserList(); break;
    case TTab::ManageData:
      // The manage data tab gets a full reload as its completion, so that the page shows the data
      // as it stands after an operation. The QPointer covers a completion that arrives after the
      // page is gone.
      manageData_->Populate(dr_, [self = QPointer<TQuillonSettingsFrame>(this)] {
        if (self) self->iReloadBtnClick();
      });
      break;
  }
}

// Ctrl+R reloads from any tab. The text is then passed to the work types tab as well, Ctrl+R
// included, if that tab is active and already filled.
void TQuillonSettingsFrame::HandleShortCut(const QString& Text) {
  if (Text == QLatin1String("Ctrl+R") && !reloading_) iReloadBtnClick();
  if (ActiveTab() == TTab::WorkTypes && workTypes_->IsPopulated()) workTypes_->HandleShortCut(Text);
}

// Does nothing while a reload runs or before a store is set. The reload button itself stays
// enabled, so it is this test that swallows a second click, and likewise a completion from the
// manage data tab.
void TQuillonSettingsFrame::iReloadBtnClick() {
  LogPrint("Reload clicked", LogPrintLevel_Event);
  if (reloading_ || !dr_) return;
  reloading_ = true;
  reloadRotation_->start();
  // Locks all tabs until ReloadDone, so nothing is edited while the data is being replaced.
  mainTabControl_->setEnabled(false);
  iRecalcBtn->setEnabled(false);
  SetGlobalState(NorvaneGlobalState_LOADING, true);
  StartReloadStopwatch();
  LogPrint("Calling UpdateFromStorageNonBlocking", LogPrintLevel_Event);
  // The bool is not looked at: ReloadDone runs the same way whatever it holds, and it is what
  // unlocks the page.
  ReloadFromStorage(*dr_, [this](bool) { ReloadDone(); });
}

// Undoes the locking of iReloadBtnClick and passes the new data on. The tree is updated from the
// store before the tabs are refreshed, because the categories and work types tabs are filled from
// both.
void TQuillonSettingsFrame::ReloadDone() {
  LogPrint("Reload Callback Queue procedure starts", LogPrintLevel_Event);
  SetGlobalState(NorvaneGlobalState_LOADING, false);
  // From here the icon completes its current turn and stops.
  reloading_ = false;
  if (tree_ && dr_) tree_->UpdateFrom(*dr_, {});
  users_->FillUserList();
  if (dr_) {
    try {
      LoadSystemConfig(*dr_);
    } catch (const std::exception& e) {
      // A failure is only logged, so the steps below still run; an exception leaving this method
      // would keep the tabs disabled.
      LogPrint(std::string("Reading the system settings failed: ") + e.what(), LogPrintLevel_Error);
    }
  }
  mainTabControl_->setEnabled(true);
  SetGlobalState(NorvaneGlobalState_PERSONCHANGED, true);
  StopReloadStopwatch();
  // These refreshes are looked up by name among the global callbacks, and a name that is not
  // registered is passed over.
  for (const char* name : {"CategoriesSettingsFrame.RefreshCallback", "HourCostFrame.RefreshCallback",
                           "WorkTypeSettingsFrame.Refresh"})
    if (GlobalCallbackExists(name)) CallGlobalCallback(name, 0);
  users_->UpdateUserList();
  if (dr_) system_->Populate(dr_);
  // Fills the shown tab last, from the updated store and tree.
  MainTabControlChange();
}

// The picture covers the tab control alone, without the header row above it, and shows the part of
// the tab currently scrolled into view.
QImage TQuillonSettingsFrame::PagePicture() const { return mainTabControl_->grab().toImage(); }

void TQuillonSettingsFrame::iCopyImgBtnClick() {
  // The picture is taken before the fade below is installed, which starts at opacity 0.
  if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setImage(PagePicture());
  // Feedback: the tabs fade in from transparent; the effect goes again afterwards.
  auto* effect = new QGraphicsOpacityEffect(mainTabControl_);
  mainTabControl_->setGraphicsEffect(effect);
  // The animation is a child of the effect, and the widget owns the effect. A second click within
  // the 200 milliseconds installs a new effect, which deletes the old one with its animation, so
  // the old animation cannot end the new fade early.
  auto* flash = new QPropertyAnimation(effect, "opacity", effect);
  flash->setStartValue(0.0);
  flash->setEndValue(1.0);
  flash->setDuration(200);
  connect(flash, &QPropertyAnimation::finished, mainTabControl_,
          [tabs = mainTabControl_] { tabs->setGraphicsEffect(nullptr); });
  flash->start();
}

void TQuillonSettingsFrame::iPrintBtnClick() { PrintControl(PagePicture(), this); }

void TQuillonSettingsFrame::lDemoLinkClick() {
  if (services_.StartDemo) services_.StartDemo();
}

// Links accepted by SettingsLinkMayOpen go to the OpenUrl service; of the rest only the word
// "demo" has an effect, and other links are ignored.
void TQuillonSettingsFrame::AboutLinkClick(const QString& Link) {
  if (SettingsLinkMayOpen(Link)) {
    if (services_.OpenUrl) services_.OpenUrl(QUrl(Link));
  } else if (Link == QLatin1String("demo")) {
    lDemoLinkClick();
  }
}

void TQuillonSettingsFrame::resizeEvent(QResizeEvent* Event) {
  TQuillonPageFrame::resizeEvent(Event);
  FitSideTabs();
}

// Shrinks the font of the side tabs in half-point steps until the bar fits the height of the tab
// control. It runs again on each resize.
void TQuillonSettingsFrame::FitSideTabs() {
  if (mainTabControl_ == nullptr) return;
  QTabBar* bar = mainTabControl_->tabBar();
  // Starts from the tab control's font, not from the bar's already reduced one, so the captions
  // grow back when the window becomes taller.
  QFont font = mainTabControl_->font();
  // A font sized in pixels reports a point size of -1; 9 points are used then.
  const double full = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
  const int room = mainTabControl_->height();
  for (double points = full;; points -= 0.5) {
    font.setPointSizeF(points);
    bar->setFont(font);
    // Stops at the first size that fits, or when another half point would fall below the least
    // size. From 9 points it tries 9, 8.5, 8 and so on; at the limit the bar may still be too
    // tall.
    if (points - 0.5 < kLeastSideTabPoints || bar->sizeHint().height() <= room) break;
  }
}

}  // namespace quillon
