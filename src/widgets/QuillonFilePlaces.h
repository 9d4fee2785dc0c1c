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
// Any thread once the application object exists; nothing here touches a file.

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

}  // namespace quillon
