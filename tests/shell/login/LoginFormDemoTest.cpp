// The login form's offer of the demo edition: which control offers it on a first start and after
// one, how the button starts the demo program (its path and argument list, no shell), what it says
// when the program is missing or does not start, and the pulse that stops once the demo edition has
// made its personal copy in the per-user data folder.

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <vector>

#include "core/usersettings/TNorvaneLocalConfig.h"
#include "core/usersettings/TNorvaneLocalConfig_ServerRecord.h"
#include "shell/login/TQuillonLoginForm.h"
#include "widgets/MessageService.h"
#include "widgets/QuillonFilePlaces.h"

namespace quillon {
namespace {

// One recorded program start.
struct DemoOfferStart {
  QString Program;
  QStringList Arguments;
};

// A private home folder and per-user data folder ($XDG_DATA_HOME) for one test; the previous data
// folder is put back afterwards.
class LoginFormDemoOffer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    ASSERT_TRUE(data_.isValid());
    ASSERT_TRUE(programs_.isValid());
    hadDataHome_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    previousDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path()));
  }
  void TearDown() override {
    form_.reset();
    if (hadDataHome_) qputenv("XDG_DATA_HOME", previousDataHome_);
    else qunsetenv("XDG_DATA_HOME");
  }

  // The demo program as a file in the temporary program folder; Executable false leaves it without
  // the execute permission.
  QString MakeDemoProgram(bool Executable) {
    const QString path = QuillonDemoProgramOf(programs_.path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    QFile::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (Executable) permissions |= QFileDevice::ExeOwner;
    EXPECT_TRUE(QFile::setPermissions(path, permissions));
    return path;
  }

  void RememberOneServer() {
    TNorvaneLocalConfig config(home_.path().toStdString());
    config.Load();
    config.AddServerRecord(*TNorvaneLocalConfig_ServerRecord::Create("db.example", "5432", "Plans", "bob", false, {}));
    ASSERT_TRUE(config.Save().Ok);
  }

  void MakePersonalCopy() {
    ASSERT_TRUE(QDir().mkpath(QuillonDemoPersonalFolder()));
    QFile copy(QuillonDemoPersonalDatabase());
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
  }

  // The form started up as at program start; DemoProgram empty keeps the default place.
  void StartForm(const QString& DemoProgram, bool StartSucceeds = true) {
    TQuillonLoginFormOptions options;
    options.HomeFolder = home_.path();
    options.UseKeyring = false;
    options.DemoProgram = DemoProgram;
    options.StartProgram = [this, StartSucceeds](const QString& Program, const QStringList& Arguments) {
      starts_.push_back({Program, Arguments});
      return StartSucceeds;
    };
    form_ = std::make_unique<TQuillonLoginForm>(options);
    form_->show();
    form_->StartUp();
  }

  template <typename T>
  T* Child(const char* name) const {
    return form_->findChild<T*>(QString::fromLatin1(name));
  }
  bool Shown(const char* name) const {
    QWidget* widget = Child<QWidget>(name);
    return widget != nullptr && widget->isVisibleTo(form_.get());
  }
  QSequentialAnimationGroup* Pulse(const char* name) const { return Child<QSequentialAnimationGroup>(name); }
  // Runs a pulse step to its end at once, through a frame just before the end as a running one would
  // (a jump straight to the end value that the step had reached last time reports no change).
  static void Finish(QSequentialAnimationGroup* step) {
    step->setCurrentTime(step->totalDuration() - 100);
    step->setCurrentTime(step->totalDuration());
  }

  QStringList Dialogs() const {
    QStringList texts;
    for (const auto& shown : messages_->Shown()) texts << shown.Text;
    return texts;
  }

  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard messageGuard_{messages_};
  QTemporaryDir home_;
  QTemporaryDir data_;
  QTemporaryDir programs_;
  bool hadDataHome_ = false;
  QByteArray previousDataHome_;
  std::vector<DemoOfferStart> starts_;
  std::unique_ptr<TQuillonLoginForm> form_;
};

TEST_F(LoginFormDemoOffer, FirstStartOffersThePulsingButtonAndALaterStartTheQuietLink) {
  StartForm(MakeDemoProgram(true));
  EXPECT_TRUE(Shown("bStartDemo"));
  EXPECT_FALSE(Shown("lStartDemo"));
  EXPECT_FALSE(Shown("gStartDemo"));
  EXPECT_EQ(Child<QPushButton>("bStartDemo")->width(), 120);
  ASSERT_NE(Pulse("DemoPulseGrow"), nullptr);
  EXPECT_EQ(Pulse("DemoPulseGrow")->state(), QAbstractAnimation::Running);

  RememberOneServer();
  StartForm(MakeDemoProgram(true));
  EXPECT_FALSE(Shown("bStartDemo"));
  EXPECT_TRUE(Shown("lStartDemo"));
  EXPECT_TRUE(Shown("gStartDemo"));
  EXPECT_EQ(Pulse("DemoPulseGrow"), nullptr);
}

TEST_F(LoginFormDemoOffer, ButtonAndLinkStartTheDemoProgramWithoutArgumentsAndLeave) {
  const QString program = MakeDemoProgram(true);
  StartForm(program);
  Child<QPushButton>("bStartDemo")->click();
  ASSERT_EQ(starts_.size(), 1u);
  EXPECT_EQ(starts_[0].Program, program);
  EXPECT_TRUE(starts_[0].Arguments.isEmpty());
  EXPECT_FALSE(form_->isVisible());
  EXPECT_TRUE(Dialogs().isEmpty());

  RememberOneServer();
  starts_.clear();
  StartForm(program);
  emit Child<QLabel>("lStartDemo")->linkActivated(QStringLiteral("demo"));
  ASSERT_EQ(starts_.size(), 1u);
  EXPECT_EQ(starts_[0].Program, program);
  EXPECT_TRUE(starts_[0].Arguments.isEmpty());
  EXPECT_FALSE(form_->isVisible());
}

class LoginFormDemoProgramFault;

struct DemoProgramFault {
  const char* name;
  // Makes the program (or not) in the test's program folder and returns the path the form is given.
  std::function<QString(LoginFormDemoProgramFault&)> program;
  bool startSucceeds;
  // The message, with %1 for the program's path.
  const char* message;
  bool startTried;
};

class LoginFormDemoProgramFault : public LoginFormDemoOffer,
                                  public ::testing::WithParamInterface<DemoProgramFault> {
 public:
  QString Executable() { return MakeDemoProgram(true); }
  QString NotExecutable() { return MakeDemoProgram(false); }
  QString Missing() const { return QuillonDemoProgramOf(programs_.path()); }
  QString Folder() const { return programs_.path(); }
};

TEST_P(LoginFormDemoProgramFault, SaysWhatWentWrongAndStays) {
  const QString program = GetParam().program(*this);
  StartForm(program, GetParam().startSucceeds);
  Child<QPushButton>("bStartDemo")->click();
  const QString named = program.isEmpty() ? QuillonDemoProgram() : program;
  EXPECT_EQ(Dialogs(), QStringList{QString::fromUtf8(GetParam().message).arg(QDir::toNativeSeparators(named))});
  EXPECT_EQ(starts_.size(), GetParam().startTried ? 1u : 0u);
  EXPECT_TRUE(form_->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoginFormDemoProgramFault,
    ::testing::Values(
        DemoProgramFault{"Missing", [](LoginFormDemoProgramFault& t) { return t.Missing(); },
                         true, "The demo edition is not installed: %1 is missing.", false},
        // The default place, beside the running program (the test program has no demo beside it).
        DemoProgramFault{"MissingBesideThisProgram", [](LoginFormDemoProgramFault&) { return QString(); }, true,
                         "The demo edition is not installed: %1 is missing.", false},
        DemoProgramFault{"NotExecutable",
                         [](LoginFormDemoProgramFault& t) { return t.NotExecutable(); },
                         true, "The demo edition is not installed: %1 is missing.", false},
        DemoProgramFault{"AFolder", [](LoginFormDemoProgramFault& t) { return t.Folder(); },
                         true, "The demo edition is not installed: %1 is missing.", false},
        DemoProgramFault{"DoesNotStart",
                         [](LoginFormDemoProgramFault& t) { return t.Executable(); },
                         false, "The demo edition could not be started: %1", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginFormDemoOffer, PulseGoesOnUntilTheDemoHasMadeItsPersonalCopy) {
  StartForm(MakeDemoProgram(true));
  QSequentialAnimationGroup* grow = Pulse("DemoPulseGrow");
  QSequentialAnimationGroup* shrink = Pulse("DemoPulseShrink");
  ASSERT_NE(grow, nullptr);
  ASSERT_NE(shrink, nullptr);
  auto* button = Child<QPushButton>("bStartDemo");

  // No personal copy: wide, then narrow again, then the next pulse.
  Finish(grow);
  EXPECT_EQ(button->width(), 240);
  EXPECT_EQ(button->height(), 28);
  EXPECT_EQ(shrink->state(), QAbstractAnimation::Running);
  Finish(shrink);
  EXPECT_EQ(button->width(), 120);
  EXPECT_EQ(button->height(), 26);
  EXPECT_EQ(grow->state(), QAbstractAnimation::Running);

  // The demo edition made its copy meanwhile: this pulse is the last, and the button stays wide.
  MakePersonalCopy();
  Finish(grow);
  EXPECT_EQ(shrink->state(), QAbstractAnimation::Stopped);
  EXPECT_EQ(grow->state(), QAbstractAnimation::Stopped);
  EXPECT_EQ(button->width(), 240);
}

TEST_F(LoginFormDemoOffer, PulseMakesOneStepWhenThePersonalCopyIsThereAtStart) {
  MakePersonalCopy();
  StartForm(MakeDemoProgram(true));
  QSequentialAnimationGroup* grow = Pulse("DemoPulseGrow");
  ASSERT_NE(grow, nullptr);
  EXPECT_EQ(grow->state(), QAbstractAnimation::Running);
  Finish(grow);
  EXPECT_EQ(Pulse("DemoPulseShrink")->state(), QAbstractAnimation::Stopped);
  EXPECT_EQ(Child<QPushButton>("bStartDemo")->width(), 240);
}

// A copy in the settings folder (~/TheQuillon), where the demo does not keep it, does not count.
TEST_F(LoginFormDemoOffer, PulseIgnoresADatabaseInTheSettingsFolder) {
  ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("TheQuillon")));
  QFile stray(QuillonDemoDatabaseFile(home_.path() + QStringLiteral("/TheQuillon")));
  ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
  stray.close();
  StartForm(MakeDemoProgram(true));
  Finish(Pulse("DemoPulseGrow"));
  EXPECT_EQ(Pulse("DemoPulseShrink")->state(), QAbstractAnimation::Running);
}

}  // namespace
}  // namespace quillon
