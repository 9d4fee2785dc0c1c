#pragma once

// Tells the user that the program and the database were made for different database versions,
// asks the maker's web service for the program release that matches the database and offers to
// download and start its installer or to open its information page. Shown modally by the main
// window's first preparation step when the database is newer than the program, or older while the
// user may not upgrade it.
//
// The download goes through the download-and-open service, which opens the installer only after
// its signature has been verified. Without a configured web service no release is searched and
// "No compatible version found." shows at once. Main thread only.

#include <functional>

#include <QDialog>
#include <QPointer>

class QLabel;
class QToolButton;
class QWidget;

namespace quillon {

class TNorvaneDataRegistry;
class TNorvaniaGetNewsAgent;

class TVersionMismatch_Form final : public QDialog {
  Q_OBJECT

 public:
  // One report of a download: the text to show, whether it is a failure, and whether the download
  // has ended (the action may then be clicked again).
  using TDownloadReport = std::function<void(const QString& text, bool error, bool finished)>;
  // Downloads `url` in the background, verifies it and opens it; reports on the main thread.
  using TDownloadAndExecute = std::function<void(const QString& url, TDownloadReport report, const QString& doneText,
                                                 const QString& failureText)>;

  explicit TVersionMismatch_Form(QWidget* parent = nullptr);

  // Replaces the download-and-open service (tests); the default verifies the installer's signature
  // against the web service settings' key and offers no download without one.
  void SetDownloadAndExecute(TDownloadAndExecute download) {
    download_ = std::move(download);
    canDownload_ = true;
  }

  // Reads the database's version again, fills the form, starts the release search and shows the
  // form modally when the versions differ. ApplicationDBVersion is the database version this
  // program expects. Any error while preparing closes the form.
  void Launch(TNorvaneDataRegistry& DR, int ApplicationDBVersion, TNorvaniaGetNewsAgent& NewsAgent);
  // Fills the form for a database at DatabaseVersion and starts the release search; true when the
  // form is to be shown (the versions differ). Launch's work after reading the version.
  bool Prepare(int DatabaseVersion, int ApplicationDBVersion, TNorvaniaGetNewsAgent& NewsAgent);

  // The release reply arrived (from the agent's callback).
  void OnReleaseReply(TNorvaniaGetNewsAgent& agent);
  // The click on the upgrade icon.
  void OnUpgradeClickHandler();

  QString NewsLink;
  QString DownloadLink;
  // "QuillonMACx86 " normally, "DemoQuillonMACx86 " in the demo edition.
  QString ProductPrefix = QStringLiteral("QuillonMACx86 ");

 private:
  void OpenNewsLink();

  TDownloadAndExecute download_;
  bool canDownload_ = false;
  int databaseVersion_ = 0;
  QLabel* lTitle = nullptr;
  QLabel* iWarning = nullptr;
  QLabel* lRow1 = nullptr;
  QLabel* lRow2 = nullptr;
  QLabel* lRow3 = nullptr;
  QLabel* lRow4 = nullptr;
  QLabel* lRow5 = nullptr;
  QLabel* lRow6 = nullptr;
  QWidget* ActionsLayout = nullptr;
  QToolButton* gUpgrade = nullptr;
  QLabel* lUpgrade = nullptr;
  QToolButton* gLink = nullptr;
  QLabel* lInfo = nullptr;
  QLabel* lAlternative = nullptr;
  QToolButton* iExit = nullptr;
};

}  // namespace quillon
