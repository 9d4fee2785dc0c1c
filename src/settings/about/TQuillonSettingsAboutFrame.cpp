#include "settings/about/TQuillonSettingsAboutFrame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QRegion>
#include <QIcon>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QSysInfo>
#include <QThread>
#include <QVBoxLayout>

#include <exception>

#include "core/AppVersion.h"
#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/usage/QuillonUIEventLog.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "settings/page/SettingsTabParts.h"
#include "widgets/PlatformQuirks.h"

namespace quillon {

// Services is moved from in the initializer list, so the body must read services_, as the page
// table further down does.
TQuillonSettingsAboutFrame::TQuillonSettingsAboutFrame(TSettingsPageServices Services, QWidget* Parent)
    : QWidget(Parent), services_(std::move(Services)) {
  setObjectName(QStringLiteral("TQuillonSettingsAboutFrame"));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->setSpacing(18);

  // This call must come first: aboutContent_, passed in here, is the parent of the logos, labels
  // and buttons below, and AboutLayout takes its layout from it.
  QScrollArea* about = MakeSettingsScrollColumn(this, "AboutVertScrollBox", aboutContent_);
  about->setMinimumWidth(300);
  about->setMaximumWidth(600);
  auto* layout = AboutLayout();
  layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  // The column's background picture: outside the layout, at its drawn size, below every other
  // child and transparent to the mouse; an installed about page removes it with the column.
  background_ = new QSvgWidget(QStringLiteral(":/settings/AboutBackground.svg"), aboutContent_);
  background_->setObjectName(QStringLiteral("iAboutBackground"));
  background_->setFixedSize(background_->renderer()->defaultSize());
  background_->setAttribute(Qt::WA_TransparentForMouseEvents);
  background_->lower();
  auto* product = MakeLogo(QStringLiteral(":/settings/QuillonLogo.svg"), QStringLiteral("The Quillon"), "lProductLogo");
  auto* maker = MakeLogo(QStringLiteral(":/settings/NorvaniaLogo.svg"), QStringLiteral("Norvania"), "lMakerLogo");
  lAboutVersion = new QLabel(QStringLiteral("Version X.X.X.X"), aboutContent_);
  lAboutVersion->setObjectName(QStringLiteral("lAboutVersion"));
  lAboutVersion->setAlignment(Qt::AlignCenter);
  lAboutCopyright = new QLabel(aboutContent_);
  lAboutCopyright->setObjectName(QStringLiteral("lAboutCopyright"));
  lAboutCopyright->setAlignment(Qt::AlignCenter);
  layout->addSpacing(20);
  layout->addWidget(product, 0, Qt::AlignHCenter);
  layout->addWidget(maker, 0, Qt::AlignHCenter);
  layout->addSpacing(12);
  layout->addWidget(lAboutVersion);
  layout->addWidget(lAboutCopyright);
  layout->addSpacing(12);
  layout->addWidget(MakeLink(QStringLiteral("www.thequillon.example"), QString::fromLatin1(kQuillonProductSite),
                             "lProductLink"));
  layout->addWidget(MakeLink(QStringLiteral("www.norvania.example"), QString::fromLatin1(kQuillonMakerSite), "lNorvania"));
  layout->addWidget(MakeLink(QStringLiteral("info@norvania.example"), QStringLiteral("mailto:info@norvania.example"),
                             "lEmail"));
  // The maker's pages elsewhere: a logo with its 50 x 50 click circle for each address given.
  auto* social = new QHBoxLayout;
  social->setSpacing(16);
  social->addStretch(1);
  const struct {
    const QUrl* Page;
    const char* Picture;
    const char* Name;
    const char* Caption;
  } pages[] = {{&services_.SocialNetworkPage, ":/settings/SocialNetwork.svg", "iSocialNetwork", "Social network"},
               {&services_.BusinessNetworkPage, ":/settings/BusinessNetwork.svg", "iBusinessNetwork", "Business network"},
               {&services_.VideoPage, ":/settings/VideoPlatform.svg", "iVideoPlatform", "Videos"}};
  for (const auto& p : pages) {
    // Copied so that the click handler owns its address; the pages table is gone once the
    // constructor returns.
    const QUrl page = *p.Page;
    // An address that fails the check gets no button at all, so the click handler need not check
    // again, unlike the one in MakeLink.
    if (!SettingsLinkMayOpen(page.toString())) continue;
    auto* circle = new QToolButton(aboutContent_);
    circle->setObjectName(QString::fromLatin1(p.Name));
    circle->setIcon(QIcon(QString::fromLatin1(p.Picture)));
    circle->setIconSize(QSize(50, 50));
    circle->setFixedSize(50, 50);
    circle->setAutoRaise(true);
    circle->setCursor(Qt::PointingHandCursor);
    circle->setToolTip(QString::fromLatin1(p.Caption));
    circle->setAccessibleName(QString::fromLatin1(p.Caption));
    // Clips the button to the circle, so a click in a corner of the square misses it. The numbers
    // must match the fixed size above.
    circle->setMask(QRegion(0, 0, 50, 50, QRegion::Ellipse));
    connect(circle, &QToolButton::clicked, this, [this, page] {
      if (services_.OpenUrl) services_.OpenUrl(page);
    });
    social->addWidget(circle);
  }
  social->addStretch(1);
  layout->addSpacing(12);
  layout->addLayout(social);
  outer->addWidget(about, 1);

  auto* info = new QVBoxLayout;
  info->addWidget(MakeSettingsHeader(this, QStringLiteral("System Information"), "lSystemInfoTitle"));
  mSystemInfo = new QPlainTextEdit(this);
  mSystemInfo->setObjectName(QStringLiteral("mSystemInfo"));
  mSystemInfo->setReadOnly(true);
  // Unwrapped lines in a fixed-width font keep the values aligned behind their padded labels.
  mSystemInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
  mSystemInfo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  info->addWidget(mSystemInfo, 1);
  auto* infoBox = new QWidget(this);
  infoBox->setObjectName(QStringLiteral("SystemInfoLayout"));
  infoBox->setLayout(info);
  infoBox->setMinimumWidth(320);
  // Both columns have stretch 1, but the left one stops growing at 600, so width beyond that goes
  // to this one.
  outer->addWidget(infoBox, 1);
  outer->addStretch(0);
}

// The cast is unchecked: it holds only while the layout of aboutContent_ really is a QVBoxLayout.
QVBoxLayout* TQuillonSettingsAboutFrame::AboutLayout() const { return static_cast<QVBoxLayout*>(aboutContent_->layout()); }

// Fixing the size to the picture's own default keeps the layout from stretching it. Name becomes
// the accessible name, since a picture has no text a screen reader could use.
QSvgWidget* TQuillonSettingsAboutFrame::MakeLogo(const QString& Resource, const QString& Name, const char* ObjectName) {
  auto* logo = new QSvgWidget(Resource, aboutContent_);
  logo->setObjectName(QString::fromLatin1(ObjectName));
  logo->setAccessibleName(Name);
  logo->setFixedSize(logo->renderer()->defaultSize());
  return logo;
}

QLabel* TQuillonSettingsAboutFrame::MakeLink(const QString& Text, const QString& Url, const char* Name) {
  // Both parts are escaped because they land in rich text, where a quote or ampersand could break
  // the link. Passing both to one arg call replaces them in a single pass, so a percent sequence
  // inside the address is not taken for a placeholder.
  auto* label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(Url.toHtmlEscaped(), Text.toHtmlEscaped()),
                           aboutContent_);
  label->setObjectName(QString::fromLatin1(Name));
  label->setAlignment(Qt::AlignCenter);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // The label only reports the click; the address is checked at that moment, and without an
  // OpenUrl service nothing happens.
  connect(label, &QLabel::linkActivated, this, [this](const QString& Link) {
    if (SettingsLinkMayOpen(Link) && services_.OpenUrl) services_.OpenUrl(QUrl(Link));
  });
  return label;
}

// Takes a snapshot and also keeps the server version in serverVersion_ for later calls. A missing
// source leaves its facts at their defaults: no data store means counts of 0, no current user an
// empty name and id 0.
TSystemInfoFacts TQuillonSettingsAboutFrame::GatherFacts() {
  TSystemInfoFacts facts;
  facts.DemoEdition = services_.DemoEdition;
  facts.Version = QString::fromStdString(GetAppVersion());
  facts.ProgramPath = QCoreApplication::applicationFilePath();
  facts.OperatingSystem = QSysInfo::prettyProductName();
  // Qt gives the geometry in device-independent pixels, so a 2880 x 1800 panel at ratio 2 reports
  // 1440x900 with scale 2. It is the primary screen, not necessarily the one showing this window.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    facts.ScreenWidth = screen->geometry().width();
    facts.ScreenHeight = screen->geometry().height();
    facts.ScreenScale = screen->devicePixelRatio();
  }
  // The top-level widget holding this frame, or the frame itself while it has no parent.
  if (const QWidget* main = window()) {
    facts.WindowWidth = main->width();
    facts.WindowHeight = main->height();
  }
  facts.CpuCount = QThread::idealThreadCount();
  facts.VulkanSwitch = GraphicsSwitches().VulkanSwitch;
  facts.RasterSwitch = GraphicsSwitches().RasterSwitch;
  // Without these functions the optionals stay empty and their lines vanish from the text.
  if (services_.ServerAddress) facts.ServerAddress = services_.ServerAddress();
  if (services_.DataBaseName) facts.DataBaseName = services_.DataBaseName();
  // Asked for only until a non-empty version has been obtained. A failure is logged and leaves the
  // text empty, so the rest of the report still appears and the next Populate tries again.
  if (serverVersion_.isEmpty() && dr_) {
    try {
      serverVersion_ = QString::fromStdString(dr_->GetServerVersion(false));
    } catch (const std::exception& e) {
      LogPrint(std::string("Server version: ") + e.what(), LogPrintLevel_Error);
    }
  }
  facts.ServerVersion = serverVersion_;
  facts.ServiceLogin = IsServiceLogin();
  if (const auto user = GetCurrentUser()) {
    facts.UserName = QString::fromStdString(user->GetUserName());
    facts.PersonId = user->GetPersonID();
    facts.Developer = user->GetDeveloper();
    facts.Manager = user->GetManager();
    facts.Admin = user->GetAdmin();
  }
  if (dr_) {
    // Plain list sizes with no filter, unlike the counts below.
    facts.Projects = int(dr_->GetProjectsList().size());
    facts.Activities = int(dr_->GetActList().size());
    // Read once so that every milestone is compared with the same moment.
    const TDateTime now = Now();
    // Counts priopoints still ahead: of five, with one deleted, one reached and one dated
    // yesterday, two remain. A date equal to now does not count.
    for (const auto& m : dr_->GetMilestonesList())
      if (m && m->GetPriopoint() && !m->GetIsDeleted() && !m->GetMilestoneReached() && m->GetDateDone_Exp() > now)
        ++facts.ActivePrioPoints;
    for (const auto& p : dr_->GetPersonsList()) {
      // Imaginary persons count in neither figure, so developers are a subset of users: ten
      // persons, two of them imaginary and five of the others developers, give 8 users and 5
      // developers.
      if (!p || p->GetImaginary()) continue;
      ++facts.Users;
      if (p->GetDeveloper()) ++facts.Developers;
    }
  }
  const TQuillonUIEventStatistics statistics = GetUIEventStatistics();
  facts.StartUpTime = statistics.StartUpTime;
  facts.SchedulerTime = statistics.ScheduleTime;
  facts.UpdateTime = statistics.ReloadTime;
  return facts;
}

// The report does not refresh itself; call this again for newer figures. DR is stored before
// GatherFacts runs because that reads dr_, and it may be null.
void TQuillonSettingsAboutFrame::Populate(std::shared_ptr<INorvaneDataStore> DR) {
  dr_ = std::move(DR);
  mSystemInfo->setUpdatesEnabled(false);
  mSystemInfo->setPlainText(MakeSystemInfoText(GatherFacts()).join(QLatin1Char('\n')));
  mSystemInfo->setUpdatesEnabled(true);
  // The labels sit in the left column, which an installed about page replaces, so they are touched
  // only while they are still there.
  if (designed_ && lAboutVersion && lAboutCopyright) {
    lAboutVersion->setText(QStringLiteral("Version ") + QString::fromStdString(GetAppVersion()));
    lAboutCopyright->setText(QStringLiteral("Copyright \u00A9 %1 Norvania. All rights reserved.")
                                 .arg(QDate::currentDate().year()));
    if (background_) {
      // No layout places the picture, so it is put back in the top left corner and beneath its
      // siblings by hand.
      background_->move(0, 0);
      background_->lower();
    }
  }
}

}  // namespace quillon
