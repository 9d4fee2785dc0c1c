/*
 * Supplies the base behaviour of a page: shortcut and key handlers that do nothing, a painted
 * heading that can be switched off, and a background reload that answers through a callback.
 * Derived pages override the handlers they need. The reload allows for the page being destroyed
 * before its answer arrives.
 */
#include "widgets/TQuillonPageFrame.h"
#include "widgets/FontSize.h"

#include "core/GlobalStates.h"
#include "model/registry/INorvaneModelStore.h"

#include <QPainter>
#include <QPointer>

namespace quillon {

TQuillonPageFrame::TQuillonPageFrame(const QString& Title, QWidget* Parent) : QWidget(Parent), title_(Title)
{
    setAccessibleName(Title);
}

void TQuillonPageFrame::HandleShortCut(const QString&) {}

bool TQuillonPageFrame::KeyDownHandler(QKeyEvent*)
{
    return false;
}

QString TQuillonPageFrame::GetTopic() const
{
    return {};
}

void TQuillonPageFrame::SetShowsTitle(bool Shows)
{
    showsTitle_ = Shows;
    update();
}

void TQuillonPageFrame::ReloadFromStorage(INorvaneDataStore& DR, std::function<void(bool Success)> Done)
{
    // The registry calls back on the main thread, after the fresh rows are in place.
    QPointer<TQuillonPageFrame> self(this);
    DR.UpdateFromStorageNonBlocking(
        [self, Done = std::move(Done)](bool Success) {
            // The page was destroyed while the read ran. Done may refer to it and is not called,
            // so the loading flag is lowered here; for a living page this function leaves the flag
            // alone.
            if (!self) {
                SetGlobalState(NorvaneGlobalState_LOADING, false);
                return;
            }
            Done(Success);
        },
        {});
}

void TQuillonPageFrame::paintEvent(QPaintEvent*)
{
    if (!showsTitle_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A white sheet with rounded corners on the window's grey, the page name as its heading.
    const QRectF sheet = QRectF(rect()).adjusted(12, 12, -16, -16);
    painter.setPen(QColor(0, 0, 0, 14));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(sheet, 10, 10);
    QFont heading = ResizedFont(font(), 2);
    heading.setWeight(QFont::DemiBold);
    heading.setLetterSpacing(QFont::PercentageSpacing, 104);
    painter.setFont(heading);
    painter.setPen(QColor(0x76, 0x70, 0x63));
    // Measured from the widget's corner, the heading starts at (40, 34) and the short line under
    // it runs from x = 40 to 88.
    const QRectF header = sheet.adjusted(28, 22, -28, 0);
    painter.drawText(header, Qt::AlignLeft | Qt::AlignTop, title_);
    const double underline = header.top() + QFontMetricsF(heading).height() + 10;
    painter.setPen(QPen(QColor(0xB8, 0x8A, 0xC6), 2));
    painter.drawLine(QPointF(header.left(), underline), QPointF(header.left() + 48, underline));
}

}  // namespace quillon
