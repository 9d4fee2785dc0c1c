// The demo edition: the start form first; once it has started the model on the chosen database,
// the portfolio window shows it.

#include <QApplication>
#include <QMetaObject>
#include <QStyleFactory>

#include <memory>

#include "DemoPortfolioWindow.h"
#include "core/LogPrint.h"
#include "core/MainThreadDispatcher.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "demo/QuillonDemo.h"
#include "demo/TQuillonDemoStartup.h"

namespace {

// Queues each call on the application object, so it runs on the main thread's event loop.
class QtMainThreadDispatcher final : public quillon::MainThreadDispatcher {
 public:
  void post(std::function<void()> call) override {
    QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("TheQuillonDemo"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  quillon::InitSystemConfigDefaults();
  quillon::MainThreadDispatcher::Install(std::make_shared<QtMainThreadDispatcher>());

  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  // Switched on before the start form, so that the start itself can be followed.
  if (quillon::HasParam(arguments, QStringLiteral("-log"))) quillon::EnableLogPrintFromSwitch();
  std::unique_ptr<quillon::DemoPortfolioWindow> window;
  quillon::TForm1 form(quillon::TQuillonDemoPlaces::Default(), arguments);
  QObject::connect(&form, &quillon::TForm1::TerminateRequested, &app, [] { QApplication::exit(1); });
  QObject::connect(&form, &quillon::TForm1::Started, &app, [&window](std::shared_ptr<quillon::TQuillonDemoStartup> startup) {
    window = std::make_unique<quillon::DemoPortfolioWindow>(std::move(startup));
    window->resize(1280, 800);
    window->show();
    window->Schedule();
  });
  if (form.CanStart()) form.show();
  return QApplication::exec();
}
