#include "shell/TQuillonApplication.h"

#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <clocale>
#include <exception>

#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "shell/MainTabSVGIcons.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "shell/TQuillonMainForm.h"
#include "widgets/AlternateSystemFontService.h"
#include "widgets/GlobalStateGlow.h"
#include "widgets/KeyBoardUtils.h"
#include "widgets/KeyboardFocusMark.h"
#include "widgets/PlatformQuirks.h"
#include "widgets/QuillonLook.h"
#include "widgets/QtFormatSettings.h"
#include "widgets/QtMainThreadDispatcher.h"

namespace quillon {
namespace {

constexpr int kImageDecodeLimitMegabytes = 256;

}  // namespace

TQuillonApplication::TQuillonApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // QApplication set the C library's locale from the session; numbers the C library prints or
    // reads (printf, strtod) keep the point, so no file, SQL text or stored setting takes a comma.
    // Texts for people follow the format settings, which do not look at the C library.
    std::setlocale(LC_NUMERIC, "C");
}

bool TQuillonApplication::notify(QObject* Receiver, QEvent* Event)
{
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const std::exception& e) {
        TQuillonMainForm::ApplicationException(e);
    } catch (...) {
        TQuillonMainForm::ApplicationException(QStringLiteral("Unknown exception"));
    }
    return false;
}

QIcon ApplicationIcon()
{
    // The planning-board drawing in white on a rounded plate of the product's violet.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(0xFFB88AC6));
        painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
        TMainTabIconStyle board = ZephraTabIconStyle();
        board.Colour = Qt::white;
        PaintMainTabIcon(painter, board, QRectF(size * 0.16, size * 0.16, size * 0.68, size * 0.68));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QString QuillonStyleSheet()
{
    QFile styleSheet(QStringLiteral(":/shell/quillon.qss"));
    return styleSheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(styleSheet.readAll()) : QString();
}

void PrepareTheQuillon(QApplication& App, TQuillonEdition Edition)
{
    // The running time of the usage log counts from here.
    UIEventLog();
    SetGraphicsSwitches(ReadGraphicsSwitches(App.arguments(), Edition == TQuillonEdition::Demo));
    PlatformQuirksSetApplicationId(QStringLiteral("norvania.thequillon"));
    App.setApplicationName(Edition == TQuillonEdition::Demo ? QStringLiteral("TheQuillonDemo")
                                                            : QStringLiteral("TheQuillon"));
    // No display name: the platform would append it to every window title, and the titles already
    // say "The Quillon".
    App.setOrganizationName(QStringLiteral("Norvania"));
    // Qt's bound on what one image decode may allocate holds for the whole process: set once, here,
    // to what the largest pictures the program reads need (a presentation background of 8192 × 8192
    // and the curve art's picture, at four bytes a pixel), rather than by whichever reader ran last.
    QImageReader::setAllocationLimit(kImageDecodeLimitMegabytes);
    ApplyQuillonLook(App, QuillonStyleSheet());
    App.setWindowIcon(ApplicationIcon());
    // Both editions start from the database-wide settings' defaults; logging in reads the stored rows.
    InitSystemConfigDefaults();
    InstallQtMainThreadDispatcher();
    InstallQtGlobalStateGlow();
    InstallKeyStateTracker();
    InstallKeyboardFocusMark();
    InstallLocaleFormatSettings();
    InstallAlternateSystemFont();
    NorvaneCalcTimeDist_InstallTreeHook();
}

}  // namespace quillon
