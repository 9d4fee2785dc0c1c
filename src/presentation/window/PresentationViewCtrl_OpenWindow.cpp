#include "presentation/window/PresentationViewCtrl_OpenWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPointer>
#include <QVBoxLayout>

#include <optional>
#include <thread>
#include <utility>

#include "core/usage/QuillonUIEventLog.h"
#include "core/usersettings/TNorvaneLocalConfig.h"
#include "model/registry/INorvaneModelStore.h"
#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/frame/TPresentationMode_Frame.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyleRegistry.h"
#include "presentation/window/IPresentationFrameLayouts.h"
#include "presentation/curveart/PresentationBackgroundImageFile.h"
#include "presentation/curveart/TNorvaneSvgBackgroundArt.h"
#include "presentation/window/TPresentationMode_Form.h"
#include "presentation/window/TPresentationModeFrameLayouts.h"
#include "presentation/window/TPresentationView_Ctrl.h"
#include "views/overlay/TDescriptionOverlay.h"

namespace quillon {
namespace {

QPointer<TPresentationMode_Form>& TheWindow() {
  static QPointer<TPresentationMode_Form> Window;
  return Window;
}

const char kCaption[] = "The Quillon: Presentation View";
const char kHelpTopic[] = "PresentationMode";

std::function<void(const QString&)>& HelpOpener() {
  static std::function<void(const QString&)> Opener;
  return Opener;
}

// The window acts on a key when it is released (the controller passes it to the frame first); the
// frame's own handling of pressed keys would act on the same key twice, so presses stop at it.
class KeyPressesStopAtFrame final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* Event) override { return Event->type() == QEvent::KeyPress; }
};

void SwitchToPage(TPresentationView_Ctrl& Ctrl, TPresentationViewTab Page) {
  switch (Page) {
    case pvtPrioPoints: Ctrl.ShowPrioPointsPage(); break;
    case pvtPrjReports: Ctrl.ShowPrjReportsPage(); break;
    case pvtTeamOverview: Ctrl.ShowTeamOverviewPage(); break;
    case pvtDefault: break;
  }
}

void PlaceOverMainForm(QWidget& Window, const QWidget* MainForm) {
  if (MainForm != nullptr) Window.setGeometry(MainForm->geometry());
}

// Reads the stored picture on a thread of its own (a large GIF decodes for seconds), under the
// settings panel's bounds, and hands it on the main thread to the background's art, which is put
// in picture mode (as a choice in the panel does), if the background still exists; a file that
// gives no picture leaves the background as it is.
void ShowPictureWhenRead(TNorvaneShaderBackground& Background, const QString& FileName) {
  QPointer<TNorvaneShaderBackground> Guard(&Background);
  std::thread([Guard, FileName] {
    QImage Picture = ReadPresentationBackgroundImage(FileName);
    if (Picture.isNull()) return;
    // Queued on the application object, which outlives every window; the guard tells whether the
    // background still exists when the call runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [Guard, FileName, Picture = std::move(Picture)] {
          TNorvaneShaderBackground* B = Guard.data();
          if (B == nullptr || !B->CurveArt().UsePicture(FileName, Picture)) return;
          B->SetSvgArt(std::nullopt);
          B->UpdateStillImageSize();
        },
        Qt::QueuedConnection);
  }).detach();
}

}  // namespace

TPresentationMode_Form* PresentationViewCtrl_Window() { return TheWindow(); }

bool PresentationViewCtrl_OpenWindow(QWidget* MainForm, TNorvaneLocalConfig* Settings,
                                     TNorvaneScheduler_SchedulerInstance* SchedulerInstance,
                                     std::shared_ptr<INorvaneDataStore> DR, std::shared_ptr<INorvanePTNode> TreeRoot,
                                     TPresentationViewTab Page) {
  LogUIEvent(QVUIE_PresentationView);
  if (TPresentationMode_Form* Window = TheWindow()) {
    if (!Window->isVisible()) PlaceOverMainForm(*Window, MainForm);
    Window->show();
    Window->raise();
    Window->activateWindow();
    SwitchToPage(*Window->ViewCtrl, Page);
    return false;
  }

  auto* Window = new TPresentationMode_Form(MainForm);
  TheWindow() = Window;
  Window->setWindowTitle(QString::fromLatin1(kCaption));
  if (MainForm != nullptr) Window->resize(MainForm->size());

  auto* Ctrl = new TPresentationView_Ctrl(Window, Settings);
  Window->ViewCtrl = Ctrl;
  Ctrl->SchedulerInstance = SchedulerInstance;
  Ctrl->DR = std::move(DR);
  Ctrl->NPTreeRoot = std::move(TreeRoot);

  auto* Background = new TNorvaneShaderBackground(Window);
  Background->setObjectName(QStringLiteral("ShaderBackground"));
  Window->ShaderBackground = Background;
  Ctrl->ShaderBackground = Background;
  TPresentationMode_Frame* Frame = PresentationView_MakeFrame(*Ctrl, *Window, kAllPresentationPages);
  QObject::connect(Frame->PageIcon(TPresentationModeFrame_Pages::PMFP_PrioList),
                   &TNorvanePresentationStyledSvgIcon::clicked, Ctrl, [Ctrl] { Ctrl->ShowPrioPointsPage(); });
  QObject::connect(Frame->PageIcon(TPresentationModeFrame_Pages::PMFP_PrjReport),
                   &TNorvanePresentationStyledSvgIcon::clicked, Ctrl, [Ctrl] { Ctrl->ShowPrjReportsPage(); });
  QObject::connect(Frame->PageIcon(TPresentationModeFrame_Pages::PMFP_TeamOverview),
                   &TNorvanePresentationStyledSvgIcon::clicked, Ctrl, [Ctrl] { Ctrl->ShowTeamOverviewPage(); });
  // The background fills the window.
  auto* Fill = new QVBoxLayout(Window);
  Fill->setContentsMargins(0, 0, 0, 0);
  Fill->addWidget(Background);

  PresentationView_RestoreBackground(*Ctrl);

  Window->show();
  PlaceOverMainForm(*Window, MainForm);
  SwitchToPage(*Ctrl, Page == pvtDefault ? pvtPrjReports : Page);
  auto* Overlay = new TDescriptionOverlay(Background, Ctrl->GetDR(), Ctrl->GetAPTree());
  Ctrl->LocalDescriptionOverlay_ = Overlay;
  return true;
}

void PresentationView_SetHelpOpener(std::function<void(const QString& Topic)> Opener) {
  HelpOpener() = std::move(Opener);
}

void PresentationView_OpenHelp(const QString& Topic) {
  if (HelpOpener()) HelpOpener()(Topic);
}

TPresentationMode_Frame* PresentationView_MakeFrame(TPresentationView_Ctrl& Ctrl, QWidget& Window,
                                                    std::uint8_t Pages) {
  TNorvaneShaderBackground* Background = Ctrl.GetShaderBackground();
  auto* Frame = new TPresentationMode_Frame(Background, Ctrl.GetPresentationStyle(), *Ctrl.StyleRegistry(), Background,
                                            Pages, &Ctrl.Settings());
  Frame->resize(Window.size());
  Frame->SetHostForm(&Window);
  Frame->setFocusPolicy(Qt::NoFocus);
  Frame->installEventFilter(new KeyPressesStopAtFrame(Frame));
  Frame->SetHelpHandler([] { PresentationView_OpenHelp(QString::fromLatin1(kHelpTopic)); });
  auto* Fill = new QVBoxLayout(Background);
  Fill->setContentsMargins(0, 0, 0, 0);
  Fill->addWidget(Frame);
  Ctrl.PresentationMode_Frame = Frame;
  Ctrl.OwnedFrameLayouts = std::make_unique<TPresentationModeFrameLayouts>(*Frame);
  Ctrl.FrameLayouts = Ctrl.OwnedFrameLayouts.get();
  return Frame;
}

void PresentationView_RestoreBackground(TPresentationView_Ctrl& Ctrl) {
  TNorvaneLocalConfig& S = Ctrl.Settings();
  TNorvaneShaderBackground* B = Ctrl.GetShaderBackground();
  if (B == nullptr) return;
  // A stopped animation would start again at its stored position; this background keeps no
  // position of its own, so the stored one is only carried on in the settings.
  std::shared_ptr<const TNorvanePresentationStyleBackground> Found;
  const TNorvanePresentationStyleRegistry& Registry = *Ctrl.StyleRegistry();
  if (!S.PresentationViewBackground.empty()) {
    Found = Registry.GetBackgroundDef(QString::fromStdString(S.PresentationViewBackground));
  } else {
    Found = Registry.GetBackgroundDef(QStringLiteral("Aurora Night"));
    if (Found) S.PresentationViewBackground = "Aurora Night";
    S.PresentationViewAnimated = true;
  }
  if (!Found) {
    B->RunBGShader(S.PresentationViewAnimated);
  } else if (Found->Type == QLatin1String("Shader")) {
    try {
      B->LoadShaderResource(Found->Resource, S.PresentationViewAnimated);
    } catch (const std::exception&) {
      B->RunBGShader(S.PresentationViewAnimated);
    }
  } else if (Found->Type == QLatin1String("Curves")) {
    // The curve art stands still; a definition missing from the registry leaves the shader running.
    if (Found->CurveDef)
      B->SetSvgArt(*Found->CurveDef);
    else
      B->RunBGShader(S.PresentationViewAnimated);
  } else if (Found->Type == QLatin1String("File")) {
    ShowPictureWhenRead(*B, QString::fromStdString(S.PresentationViewImageFile));
  }
  if (Ctrl.GetFrameLayouts() != nullptr) Ctrl.GetFrameLayouts()->UpdatePausePlayIcon(S.PresentationViewAnimated);
  B->SetStyleClass(QStringLiteral("Background"));
  Ctrl.GetPresentationStyle()->AddStyleSubscriber(*B);
}

}  // namespace quillon
