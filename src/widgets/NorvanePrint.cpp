/*
 * PrintControl lets the user choose a printer, PrintImage sets it up and paints, and
 * PrintPlacement works out the target rectangle.
 */
#include "widgets/NorvanePrint.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace quillon {

QRectF PrintPlacement(const QSizeF& PageSize, const QSizeF& ImageSize)
{
    // Keeps a zero width or height out of the divisions below.
    if (ImageSize.isEmpty())
        return {};
    // A 600 by 200 picture on a 1200 by 800 page gives min(2, 4) = 2, hence 1200 by 400.
    const double scale = std::min(PageSize.width() / ImageSize.width(), PageSize.height() / ImageSize.height());
    return QRectF(0, 0, scale * ImageSize.width(), scale * ImageSize.height());
}

bool PrintImage(QPrinter& Printer, const QImage& Bitmap)
{
    if (Bitmap.isNull())
        return false;
    // Orientation and resolution must be set before the painter begins, and the page rectangle
    // below depends on both.
    Printer.setPageOrientation(QPageLayout::Landscape);
    Printer.setResolution(1200);
    QPainter painter;
    if (!painter.begin(&Printer))
        return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(1.0);
    const QRect page = Printer.pageLayout().paintRectPixels(Printer.resolution());
    painter.drawImage(PrintPlacement(page.size(), Bitmap.size()), Bitmap);
    return painter.end();
}

bool PrintControl(const QImage& Bitmap, QWidget* Parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, Parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return PrintImage(printer, Bitmap);
}

}  // namespace quillon
