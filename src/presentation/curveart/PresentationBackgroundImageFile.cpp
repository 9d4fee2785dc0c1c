#include "presentation/curveart/PresentationBackgroundImageFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace quillon {
namespace {

bool FitsTheBound(const QSize& Size) {
  return Size.isValid() && Size.width() <= kMaxBackgroundImageSide && Size.height() <= kMaxBackgroundImageSide &&
         static_cast<qint64>(Size.width()) * Size.height() * 4 <= kMaxBackgroundImageBytes;
}

// The formats of the picture dialog's filter, as Qt names what it finds in a file's first bytes.
bool IsOfferedFormat(const QByteArray& Format) {
  for (const char* Offered : {"png", "jpeg", "jpg", "webp", "gif", "bmp"})
    if (Format == Offered) return true;
  return false;
}

// A GIF decodes to its logical screen, which its header gives in bytes 6 to 9 (little-endian);
// Qt's reader reports the first frame's size instead. An invalid size for a header cut short.
QSize GifScreenSize(QIODevice& File) {
  const QByteArray Head = File.peek(10);
  if (Head.size() < 10) return {};
  const auto Byte = [&Head](int At) { return static_cast<int>(static_cast<unsigned char>(Head[At])); };
  return {Byte(6) | Byte(7) << 8, Byte(8) | Byte(9) << 8};
}

}  // namespace

QImage ReadPresentationBackgroundImage(const QString& FileName) {
  if (FileName.isEmpty()) return {};
  const QFileInfo Info(FileName);
  if (!Info.isFile() || Info.size() > kMaxBackgroundFileBytes) return {};
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly)) return {};
  // Told by the content alone: an icon file named ".png" stays an icon, and is refused.
  const QByteArray Format = QImageReader::imageFormat(&File);
  if (!IsOfferedFormat(Format)) return {};
  if (Format == "gif" && !FitsTheBound(GifScreenSize(File))) return {};
  QImageReader Reader(&File, Format);
  Reader.setAutoDetectImageFormat(false);
  if (!FitsTheBound(Reader.size())) return {};
  const QImage Picture = Reader.read();
  if (Picture.isNull() || !FitsTheBound(Picture.size())) return {};
  return Picture;
}

}  // namespace quillon
