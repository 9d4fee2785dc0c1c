#pragma once

// The demo edition's start form (the first window of the demo): it explains the demo, chooses the
// local SQLite database (a file named as the first command-line argument, the user's personal copy,
// or a fresh copy of the template installed in the program's data folder), makes the main window, opens
// the database on the window's data module, runs the demo start-up (InitDemo) and logs in the fixed
// demo user, the person whose first name is exactly "Demo". Then it hands the main window over
// (Started) and hides; it is never shown again. The main window gets a news and help agent of its
// own (the demo's product name, the web service of the places).
//
// Files: the personal copy "TheQuillonDemo.db" lives in the per-user data folder
// ($XDG_DATA_HOME/TheQuillon, made 0700) with SQLite's "-wal" and "-shm" files beside it. The
// template is only ever copied. A file named on the command line is used in place: its dates are
// moved only after its table versions have been checked.
//
// Threads: main thread; starting blocks while the model loads. Messages go through the program's
// message service; the application ends when TerminateRequested is emitted.

#include <memory>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "shell/login/QuillonWebService.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace quillon {

class TNorvaneLocalConfig;
class TQuillonMainForm;

// Where the demo's files are.
struct TQuillonDemoPlaces {
  // The template database installed with the program.
  QString TemplateFile;
  // The folder of the personal copy (created 0700 when missing).
  QString PersonalFolder;
  // The home folder of the per-user settings file.
  QString HomeFolder;
  // The maker's web service: the help pages of the start form and of the main window, and the
  // news. With no host the help buttons are hidden and nothing is sent.
  TQuillonWebServiceSettings WebService;

  // TheQuillonDemo.db in the program's data folder, $XDG_DATA_HOME/TheQuillon (the places of
  // widgets/QuillonFilePlaces.h, which the full edition's login form shares), $HOME, and the web
  // service's settings (LoadQuillonWebServiceSettings).
  static TQuillonDemoPlaces Default();
};

// True when one of Arguments equals Text exactly (case-sensitive).
bool HasParam(const QStringList& Arguments, const QString& Text);

class TForm1 final : public QWidget {
  Q_OBJECT

 public:
  // Arguments: the command-line arguments after the program's name. Runs FormCreate: loads the
  // per-user settings, checks the files (copying the template when there is no personal copy yet)
  // and sets up the buttons. With no template it shows the error, emits TerminateRequested (queued,
  // so that the caller can connect first) and stays hidden.
  TForm1(TQuillonDemoPlaces Places, QStringList Arguments, QWidget* parent = nullptr);
  ~TForm1() override;

  // The per-user settings object the form loaded; it lives as long as the form.
  TNorvaneLocalConfig* LocalConfig() const { return localConfig_.get(); }

  // Returns whether the template exists; PersonalDBExists and PersonalDBFileName receive whether the
  // personal copy exists and where it is. Copies the template to the personal copy's place (without
  // overwriting) when only the template exists; the flag still says "missing" then.
  bool CheckIfDBExists(bool& PersonalDBExists, QString& PersonalDBFileName);
  // Removes the personal copy's "-wal" and "-shm" files and copies the template over it. True when
  // a fresh copy was made.
  bool MakePersonalDB();

  // The buttons' actions ("Start Demo", "Restore and Start", the two image buttons).
  void bStartClick();
  void bRestoreClick();
  void iExitClick();
  void iHelpClick();

  // False when the template is missing: the form ends the application instead of being shown.
  bool CanStart() const { return canStart_; }
  bool PersonalDBExistsFlag() const { return personalDBExists_; }
  const QString& PersonalDBFileName() const { return personalDBFileName_; }

 signals:
  // The model is loaded and the demo user logged in: show Window. The receiver owns Window (a
  // top-level window without a parent).
  void Started(quillon::TQuillonMainForm* Window);
  // The demo cannot start or the user left: end the application.
  void TerminateRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Return and Enter press the focused text button or else "Start Demo", as in a dialog.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  void Fail(const QString& Message);
  // True when Copy is byte for byte the template with no write-ahead log beside it: a personal copy
  // made when an earlier run's form opened and never started. Reads both files (a few hundred KB).
  static bool IsUnstartedCopy(const QString& Copy, const QString& Template);
  // Copies the template to Target; Overwrite replaces an existing file. Failures are logged.
  bool CopyTemplate(const QString& Target, bool Overwrite) const;

  const TQuillonDemoPlaces places_;
  const QStringList arguments_;
  std::unique_ptr<TNorvaneLocalConfig> localConfig_;
  bool canStart_ = false;
  bool personalDBExists_ = false;
  QString personalDBFileName_;
  QPushButton* bRestore_ = nullptr;
  QPushButton* bStart_ = nullptr;
  QToolButton* iHelp_ = nullptr;
  QToolButton* iExit_ = nullptr;
};

}  // namespace quillon
