#pragma once

// Printing a picture of a view on one page: landscape, 1200 dots per inch, scaled by the smaller
// of the page's width and height over the picture's so that it fits whole, anchored at the top-left
// corner of the page. The planning board, resource view, priority list, work schedule, scenario and
// settings pages pass a screenshot of themselves.
//
// Main thread. The picture stays the caller's.

#include <QImage>
#include <QRectF>

class QPrinter;
class QWidget;

namespace quillon {

// Where a picture of ImageSize goes on a page of PageSize (both in the printer's device pixels).
QRectF PrintPlacement(const QSizeF& PageSize, const QSizeF& ImageSize);

// Prints the picture on the printer as one document (orientation and resolution set as above).
// False when painting on the printer failed or the picture is empty.
bool PrintImage(QPrinter& Printer, const QImage& Bitmap);

// Shows the print dialog and prints the picture unless the user cancels. True when printed.
bool PrintControl(const QImage& Bitmap, QWidget* Parent = nullptr);

}  // namespace quillon
