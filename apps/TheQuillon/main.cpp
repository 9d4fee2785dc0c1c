// The full edition's program block: the application with the program-wide settings, the hidden
// main window with its news agent, and the login form, which logs the user in and hands the
// application over to the main window.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include "shell/TQuillonApplication.h"
#include "shell/TQuillonMainForm.h"
#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "shell/login/TQuillonLoginForm.h"
#include "shell/login/TQuillonMainWindowLoginHost.h"

int main(int argc, char** argv)
{
    using namespace quillon;
    TQuillonApplication app(argc, argv);
    PrepareTheQuillon(app, TQuillonEdition::Full);
    // The name under which desktops find this program's entry (share/applications/thequillon.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("thequillon"));

    TQuillonLoginFormOptions options;
    options.Arguments = QCoreApplication::arguments().mid(1);
    options.WebService = LoadQuillonWebServiceSettings();
    TQuillonLoginForm login(options);

    // Made hidden by the form's start-up, alive until the program ends.
    std::unique_ptr<TQuillonMainForm> window;
    std::unique_ptr<TNorvaniaGetNewsAgent> news;
    std::unique_ptr<TQuillonMainWindowLoginHost> host;
    login.SetHostFactory([&]() -> IQuillonLoginHost* {
        window = std::make_unique<TQuillonMainForm>();
        news = std::make_unique<TNorvaniaGetNewsAgent>(options.WebService);
        ConnectNewsAgent(*window, *news);
        host = std::make_unique<TQuillonMainWindowLoginHost>(*window, login, *news);
        return host.get();
    });
    login.show();
    const int result = app.exec();
    news.reset();
    window.reset();
    return result;
}
