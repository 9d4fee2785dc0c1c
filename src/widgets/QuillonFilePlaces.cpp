/*
 * Builds the paths of programs, data and databases from the running program's folder or from the
 * per-user locations of QStandardPaths. The functions ending in "Of" take the program folder as an
 * argument, and their counterparts without it pass the running program's folder. No folder or file
 * is created here.
 */
#include "widgets/QuillonFilePlaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quillon {

QString QuillonProgramFolder() { return QCoreApplication::applicationDirPath(); }

// "/opt/q/bin" gives "/opt/q/share/thequillon". cleanPath works on the text alone, so symbolic
// links are not resolved.
QString QuillonDataFolderOf(const QString& ProgramFolder) {
  return QDir::cleanPath(ProgramFolder + QStringLiteral("/../share/thequillon"));
}

QString QuillonDataFolder() { return QuillonDataFolderOf(QuillonProgramFolder()); }

QString QuillonDemoProgramOf(const QString& ProgramFolder) {
  return QDir::cleanPath(ProgramFolder + QStringLiteral("/TheQuillonDemo"));
}

QString QuillonDemoProgram() { return QuillonDemoProgramOf(QuillonProgramFolder()); }

QString QuillonDemoDatabaseFile(const QString& Folder) {
  return QDir(Folder).filePath(QString::fromLatin1(kQuillonDemoDatabaseName));
}

QString QuillonDemoPersonalFolder() {
  // The generic folder, not the application's own: both editions (two application names) must
  // agree on it.
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("TheQuillon"));
}

QString QuillonDemoPersonalDatabase() { return QuillonDemoDatabaseFile(QuillonDemoPersonalFolder()); }

QString QuillonDocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // writableLocation may return an empty text or a folder that does not exist, so both are checked
  // before it is used.
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

QString InQuillonDocumentsFolder(const QString& FileName) {
  // Only a bare name is moved: "a.txt" goes to the documents folder, while "sub/a.txt" and
  // "/tmp/a.txt" come back unchanged. An empty name stays empty instead of turning into the
  // folder's path.
  if (FileName.isEmpty() || !QFileInfo(FileName).isRelative() || FileName.contains(QLatin1Char('/'))) return FileName;
  return QDir(QuillonDocumentsFolder()).filePath(FileName);
}

}  // namespace quillon
