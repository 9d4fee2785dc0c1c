#pragma once

// The picture of a "File" background, read from a file the user chose: the one way the settings
// panel's choice and the window's stored picture are read, under one set of bounds. Only the formats the picture
// dialog offers are read (PNG, JPEG, WebP, GIF, BMP, told by the file's content, not its name); the
// file's size and the picture's dimensions are checked before it is decoded, and the decoded
// picture's again (a GIF's header gives its first frame, not the screen it decodes to), so a crafted
// or huge file gives no picture instead of exhausting memory. Qt's allocation limit for decoders is
// the program's (set at start-up) and is not changed here.
//
// Threads: any thread (blocking file I/O and a decode of up to several seconds); the window reads a
// stored picture off the main thread, the settings panel a chosen one on it.

#include <QImage>
#include <QString>

namespace quillon {

// Files larger than this, in bytes, are not read.
inline constexpr qint64 kMaxBackgroundFileBytes = 64LL * 1024 * 1024;
// Pictures wider or higher than this, in pixels, are not decoded or not kept.
inline constexpr int kMaxBackgroundImageSide = 16384;
// Pictures whose pixels (four bytes each) would take more than this are not decoded.
inline constexpr qint64 kMaxBackgroundImageBytes = 256LL * 1024 * 1024;

// The decoded picture, or a null image when the file is missing, too large, of a format the dialog
// does not offer, not a picture, or its dimensions (announced or decoded) exceed the bounds.
QImage ReadPresentationBackgroundImage(const QString& FileName);

}  // namespace quillon
