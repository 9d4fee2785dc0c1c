// The full edition's program block: the application with the program-wide settings, then the
// main window. Until the login form takes over the connection, the window connects with the
// standard PostgreSQL variables (PGHOST, PGPORT, PGDATABASE, PGUSER, PGPASSWORD or ~/.pgpass) as a
// service login.

#include <QString>

#include <cstdlib>

#include "core/accounts/NorvaneCurrentUser.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "core/usersettings/TNorvaneLocalConfig.h"
#include "shell/QuillonCommandLine.h"
#include "shell/TQuillonApplication.h"
#include "shell/TQuillonMainForm.h"
#include "widgets/MessageService.h"

int main(int argc, char** argv)
{
    using namespace quillon;
    TQuillonApplication app(argc, argv);
    PrepareTheQuillon(app, TQuillonEdition::Full);

    TNorvaneLocalConfig settings;
    settings.Load();

    TQuillonMainForm window;
    window.SetLocalConfig(&settings);
    db::ConnectionParams params;
    window.PrepareDataModule(params);
    if (!window.DataModule()->Connect()) {
        ShowOkMessage(TQuillonMessageKind::Error,
                      QStringLiteral("Could not connect to the database: ") +
                          QString::fromStdString(window.DataModule()->ConnectionErrorMsg()));
        return 1;
    }
    const char* user = std::getenv("PGUSER");
    SetCurrentLogin(user != nullptr ? user : qEnvironmentVariable("USER").toStdString(), "", true);

    window.Init(true, false, false);
    if (window.IsTerminating())
        return 0;
    window.Init(false, true, false);
    window.Init(false, false, true);
    window.show();
    ProcessCommandLine(window);
    return app.exec();
}
