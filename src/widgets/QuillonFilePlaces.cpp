#include "widgets/QuillonFilePlaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace quillon {

QString QuillonProgramFolder() { return QCoreApplication::applicationDirPath(); }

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

}  // namespace quillon
