#pragma once

// The picture of a "File" background, read from a file the user chose: the file's size and the
// picture's dimensions are checked before it is decoded, so a crafted or huge file gives no picture
// instead of exhausting memory. Main thread (blocking file I/O).

#include <QImage>
#include <QString>

namespace quillon {

// Files larger than this, in bytes, are not read.
inline constexpr qint64 kMaxBackgroundFileBytes = 32LL * 1024 * 1024;
// Pictures wider or higher than this, in pixels, are not decoded.
inline constexpr int kMaxBackgroundImageSide = 8192;

// The decoded picture, or a null image when the file is missing, too large, not a picture, or its
// dimensions exceed the bound.
QImage ReadPresentationBackgroundImage(const QString& FileName);

}  // namespace quillon
