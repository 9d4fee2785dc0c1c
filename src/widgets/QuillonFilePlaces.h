#pragma once

// Where the two editions find their files. The full edition's login form and the demo edition both
// ask here, so that they name the same places.
//
// Program folder: both programs lie in one folder, "bin" of the build tree and of an installation.
// Data folder: the files installed with the programs (the demo's template database) lie in
// "../share/thequillon" from the program folder. The build writes its tree in the installation's
// layout, so this one rule holds in the build tree and under every installation prefix (the install
// rules in apps/CMakeLists.txt use the same two folders).
// Personal folder: the demo edition keeps the user's copy of its database in the per-user data
// folder ($XDG_DATA_HOME/TheQuillon, normally ~/.local/share/TheQuillon).
//
// Documents folder: where the save and open dialogs for reports, settings and templates start, so
// that they never open in whatever working folder the program was started from.
//
// Any thread once the application object exists; only QuillonDocumentsFolder looks at the file
// system (whether the folder is there).

#include <QString>

namespace quillon {

// The file name of the demo's database, template and personal copy alike.
inline constexpr char kQuillonDemoDatabaseName[] = "TheQuillonDemo.db";

// The folder of the running program.
QString QuillonProgramFolder();
// The data folder that belongs to a program in ProgramFolder: ProgramFolder/../share/thequillon,
// cleaned (no "..").
QString QuillonDataFolderOf(const QString& ProgramFolder);
// The running program's data folder.
QString QuillonDataFolder();

// The demo edition's program in ProgramFolder, cleaned.
QString QuillonDemoProgramOf(const QString& ProgramFolder);
// The demo edition's program beside the running program.
QString QuillonDemoProgram();

// The demo database's file in Folder.
QString QuillonDemoDatabaseFile(const QString& Folder);
// The folder of the demo's personal copy: "TheQuillon" in the per-user data folder.
QString QuillonDemoPersonalFolder();
// The demo's personal copy: the demo database's file in the personal folder.
QString QuillonDemoPersonalDatabase();

// The user's documents folder when it is there, else the home folder.
QString QuillonDocumentsFolder();
// FileName in the documents folder when it names no folder of its own; otherwise FileName.
QString InQuillonDocumentsFolder(const QString& FileName);

}  // namespace quillon
