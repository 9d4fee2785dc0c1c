#include "presentation/window/PresentationBackgroundImageFile.h"

#include <QFileInfo>
#include <QImageReader>

namespace quillon {

QImage ReadPresentationBackgroundImage(const QString& FileName) {
  if (FileName.isEmpty()) return {};
  const QFileInfo Info(FileName);
  if (!Info.isFile() || Info.size() > kMaxBackgroundFileBytes) return {};
  QImageReader Reader(FileName);
  // Megabytes the decoder may allocate: the largest picture allowed, four bytes a pixel.
  Reader.setAllocationLimit(static_cast<int>(4LL * kMaxBackgroundImageSide * kMaxBackgroundImageSide / (1024 * 1024)));
  const QSize Size = Reader.size();
  if (!Size.isValid() || Size.width() > kMaxBackgroundImageSide || Size.height() > kMaxBackgroundImageSide) return {};
  return Reader.read();
}

}  // namespace quillon
