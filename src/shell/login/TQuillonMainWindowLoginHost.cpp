#include "shell/login/TQuillonMainWindowLoginHost.h"

#include <QPointer>

#include "core/datamodule/TNorvaneDataModule.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "shell/QuillonCommandLine.h"
#include "shell/TQuillonMainForm.h"
#include "shell/login/QuillonDatabaseKey.h"
#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "shell/login/TQuillonLoginForm.h"
#include "shell/pages/TQuillonHomeFrame.h"

namespace quillon {

TQuillonMainWindowLoginHost::TQuillonMainWindowLoginHost(TQuillonMainForm& window, TQuillonLoginForm& form)
    : window_(window), form_(form) {}

void TQuillonMainWindowLoginHost::PrepareDataModule(const db::ConnectionParams& params) {
  window_.PrepareDataModule(params);
}

std::shared_ptr<TNorvaneDataModule> TQuillonMainWindowLoginHost::LoginDataModule() { return window_.DataModule(); }

std::shared_ptr<TNorvaneDataRegistry> TQuillonMainWindowLoginHost::LoginDataRegistry() { return window_.Registry(); }

bool TQuillonMainWindowLoginHost::InitMainWindow(TQuillonMainInitStep step) {
  window_.Init(step == TQuillonMainInitStep::StepOne, false, step == TQuillonMainInitStep::StepThree);
  return !window_.IsTerminating();
}

void TQuillonMainWindowLoginHost::ShowMainWindow() {
  window_.SetLocalConfig(form_.LocalConfig());
  window_.show();
  window_.raise();
  window_.activateWindow();
  ProcessCommandLine(window_);
}

void ConnectNewsAgent(TQuillonMainForm& window, TNorvaniaGetNewsAgent& agent) {
  agent.MainWindow = &window;
  QPointer<TNorvaniaGetNewsAgent> news(&agent);
  window.SetHelpHandler([news](const QString& topic, const QString& subtopic) {
    if (news) news->OpenHelpInBrowser(topic, subtopic);
  });
  window.SetNewsRequestHandler([news, &window](bool startUp) {
    if (!news || !news->IsConfigured()) return;
    if (startUp) {
      const db::ConnectionParams& params = window.DataModule()->GetConnection()->Params();
      news->PrepareInformation(*window.Registry(), QString::fromStdString(params.database),
                               QString::fromStdString(params.host));
      news->DatabaseKey = QString::fromStdString(ReadDatabaseIdentityKey(window.DataModule()->GetQuery()));
    }
    news->GetNews(
        [&window](TNorvaniaGetNewsAgent& agent) {
          if (agent.News && window.HomeFrame() != nullptr) window.HomeFrame()->UpdateNews(agent.NewsText);
        },
        startUp);
  });
}

}  // namespace quillon
