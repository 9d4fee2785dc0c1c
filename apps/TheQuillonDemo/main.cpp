// The demo edition's program block: the application with the program-wide settings, then the start
// form; once the form has started the demo, its main window is the program's window.

#include <QGuiApplication>
#include <QStringList>

#include <memory>

#include "core/LogPrint.h"
#include "demo/QuillonDemo.h"
#include "shell/QuillonCommandLine.h"
#include "shell/TQuillonApplication.h"
#include "shell/TQuillonMainForm.h"

int main(int argc, char** argv) {
  using namespace quillon;
  TQuillonApplication app(argc, argv);
  PrepareTheQuillon(app, TQuillonEdition::Demo);
  // The name under which desktops find this program's entry (share/applications/thequillon-demo.desktop).
  QGuiApplication::setDesktopFileName(QStringLiteral("thequillon-demo"));

  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  // Switched on before the start form, so that the start itself can be followed.
  if (HasParam(arguments, QStringLiteral("-log"))) EnableLogPrintFromSwitch();

  std::unique_ptr<TQuillonMainForm> window;
  TForm1 form(TQuillonDemoPlaces::Default(), arguments);
  QObject::connect(&form, &TForm1::TerminateRequested, &app, [] { QApplication::exit(1); });
  QObject::connect(&form, &TForm1::Started, &app, [&window, &form](TQuillonMainForm* started) {
    window.reset(started);
    window->SetLocalConfig(form.LocalConfig());
    window->show();
    ProcessCommandLine(*window);
  });
  if (form.CanStart()) form.show();
  const int result = QApplication::exec();
  window.reset();
  return result;
}
