#pragma once

// The full edition's first window: the remembered servers, the connection fields (typed, pasted
// from a server string or given as the first program argument), the choice between a regular and a
// service login, and the message list of the login steps (TQuillonLoginStateMachine). A failed
// connection marks the blamed fields with an animated ring. The selected entry of the list shows
// what is typed into the connection fields; typing another user name clears a password that was
// remembered for the old one (and unticks "Remember password"). It also offers the demo edition and
// the maker's welcome and help pages (only when the web service is configured).
//
// Start-up (100 ms after the form appears): the main window is made hidden through the host
// factory, the per-user settings are loaded and the server list is filled. The form owns the
// settings object and the remembered-password store for the whole run; it hides for good once the
// main window has taken over. Main thread only, except Print.

#include <functional>
#include <memory>

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "shell/login/IQuillonLoginView.h"
#include "shell/login/QuillonWebService.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSequentialAnimationGroup;
class QTimer;
class QToolButton;
class QVariantAnimation;

namespace quillon {

class IQuillonLoginHost;
class TNorvaneLocalConfig;
struct TNorvaneLocalConfigLoadResult;
class TNorvaneUserEncrypt;
class TNorvane_EncircleAni;
class TQuillonLoginStateMachine;
struct TNorvaneLocalConfig_ServerRecord;

struct TQuillonLoginFormOptions {
  // The folder holding the settings folder "TheQuillon"; empty: the user's home folder.
  QString HomeFolder;
  // The program's arguments after its own name; a first argument beginning with "thequillon:"
  // fills the connection fields.
  QStringList Arguments;
  TQuillonWebServiceSettings WebService;
  // False: the remembered-password keys live in the private key file even when a keyring runs.
  bool UseKeyring = true;
  // The demo edition's program; empty: TheQuillonDemo beside this program (QuillonDemoProgram).
  QString DemoProgram;
  // Starts a program detached, without a shell, from its path and argument list; true when it
  // started. Empty: OpenUrlUtil_StartProgram. Tests record the call instead.
  std::function<bool(const QString& Program, const QStringList& Arguments)> StartProgram;
};

class TQuillonLoginForm final : public QWidget, public IQuillonLoginView {
  Q_OBJECT

 public:
  using THostFactory = std::function<IQuillonLoginHost*()>;

  explicit TQuillonLoginForm(TQuillonLoginFormOptions options, QWidget* parent = nullptr);
  ~TQuillonLoginForm() override;

  // Makes the hidden main window at start-up (when no host was set before).
  void SetHostFactory(THostFactory factory) { hostFactory_ = std::move(factory); }
  void SetHost(IQuillonLoginHost* host);

  // The start-up step; normally run by the start timer, runs once.
  void StartUp();
  void InitServerList();
  bool ParseServerString(const QString& text);
  bool ParseClipboardServerString();
  void CopyServerString();
  void PasteServerString();
  // Fills the fields from the remembered server at `index` (the default connection outside the list).
  void SelectServer(int index);
  void SelectTab(bool serviceLogin);
  // The animated run-up to the login, then the login itself.
  void StartLogin();

  // IQuillonLoginView
  TQuillonLoginInput LoginInput() const override;
  void Print(const QString& line) override;
  void SetBusy(bool busy) override;
  void ShowServerDetails() override;
  void ShowErrorMarker(TQuillon_BlameLoginFail blame) override;
  void ShowErrorDialog(const QString& text) override;
  void LoginFinished() override;

  bool IsRootUser() const { return isRootUser_; }
  TNorvaneLocalConfig* LocalConfig() const { return config_.get(); }
  TNorvaneUserEncrypt* StoredPasswords() const { return passwords_.get(); }
  TQuillonLoginStateMachine* StateMachine() const { return machine_.get(); }
  TNorvane_EncircleAni* BlameCircle() const { return blameCircle_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void StartDemoOffer();
  void StartDemoEdition();
  void OpenMakerPage(const QString& path);
  void FillFromRecord(const TNorvaneLocalConfig_ServerRecord& record, bool remembered);
  // Tells the user that the settings file could not be read and where it was kept. Main thread.
  void ReportUnreadableSettingsFile(const TNorvaneLocalConfigLoadResult& Loaded);
  void SetFields(const QString& server, const QString& port, const QString& database, const QString& user);
  QString ServerEntryText() const;
  void OnRememberMeToggled(bool ticked);
  void PlaceDemoButton(int width);
  QVariantAnimation* WidthAnimation(QWidget* widget, int to, int ms);

  TQuillonLoginFormOptions options_;
  THostFactory hostFactory_;
  IQuillonLoginHost* host_ = nullptr;
  std::unique_ptr<TNorvaneLocalConfig> config_;
  std::unique_ptr<TNorvaneUserEncrypt> passwords_;
  std::unique_ptr<TQuillonLoginStateMachine> machine_;
  bool startedUp_ = false;
  bool isRootUser_ = false;
  bool fillingFields_ = false;
  // True while ePassword holds the password remembered for the selected server's user, untouched.
  bool passwordRemembered_ = false;

  QWidget* SkSvgTitleImage = nullptr;
  QToolButton* InfoButton = nullptr;
  QVariantAnimation* InfoButtonAni = nullptr;
  QComboBox* pbServerAdress = nullptr;
  QFrame* rDetails = nullptr;
  QWidget* detailsFields_ = nullptr;
  // The login panel down to the bottom row; 312 high once the details have unfolded.
  QWidget* MainLayout = nullptr;
  QLineEdit* eServerAdress = nullptr;
  QLineEdit* ePort = nullptr;
  QLineEdit* eDatabaseName = nullptr;
  QToolButton* bCopy = nullptr;
  QToolButton* bPaste = nullptr;
  QPushButton* rUserTab = nullptr;
  QPushButton* rServiceTab = nullptr;
  QFrame* rLogin = nullptr;
  QWidget* loginFields_ = nullptr;
  QLineEdit* eUserName = nullptr;
  QLineEdit* ePassword = nullptr;
  QCheckBox* cbRememberPass = nullptr;
  QCheckBox* cbRemeber = nullptr;
  QPushButton* bLogin = nullptr;
  QPlainTextEdit* mMessages = nullptr;
  QPushButton* bStartDemo = nullptr;
  QLabel* lStartDemo = nullptr;
  QLabel* gStartDemo = nullptr;
  QToolButton* iHelp = nullptr;
  QToolButton* iExit = nullptr;
  QTimer* StartTimer = nullptr;
  TNorvane_EncircleAni* blameCircle_ = nullptr;
  QPointer<QSequentialAnimationGroup> demoPulse_;
  QPointer<QSequentialAnimationGroup> loginRunUp_;
};

}  // namespace quillon
