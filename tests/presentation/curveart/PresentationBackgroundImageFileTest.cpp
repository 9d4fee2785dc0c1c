// The "File" background's picture reader over small crafted files: the formats it reads (told by
// the content), the sizes it refuses before and after decoding, and that reading leaves Qt's
// process-wide decode limit alone.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <functional>
#include <string>

#include "presentation/curveart/PresentationBackgroundImageFile.h"

namespace quillon {
namespace {

QByteArray Le16(int Value) {
  return QByteArray(1, static_cast<char>(Value & 0xFF)) + QByteArray(1, static_cast<char>((Value >> 8) & 0xFF));
}

QByteArray Le32(quint32 Value) { return Le16(static_cast<int>(Value & 0xFFFF)) + Le16(static_cast<int>(Value >> 16)); }

// A GIF whose logical screen is Width × Height and whose only frame is one pixel: Qt reports the
// frame's size before decoding and decodes the whole screen.
QByteArray Gif(int Width, int Height) {
  QByteArray Data("GIF89a");
  Data += Le16(Width) + Le16(Height);
  Data += QByteArray::fromHex("800000");        // a global table of two colours follows
  Data += QByteArray::fromHex("000000ffffff");  // black, white
  Data += QByteArray::fromHex("2c") + Le16(0) + Le16(0) + Le16(1) + Le16(1) + QByteArray::fromHex("00");
  Data += QByteArray::fromHex("0202440100");  // the one pixel, LZW-coded
  Data += QByteArray::fromHex("3b");
  return Data;
}

QByteArray Encoded(const QImage& Picture, const char* Format) {
  QByteArray Data;
  QBuffer Buffer(&Data);
  Buffer.open(QIODevice::WriteOnly);
  Picture.save(&Buffer, Format);
  return Data;
}

QByteArray Png(int Width, int Height) {
  QImage Picture(Width, Height, QImage::Format_Mono);
  Picture.fill(0);
  return Encoded(Picture, "PNG");
}

// An icon whose directory says 16 × 16 and whose one entry holds Entry (a PNG of any size).
QByteArray Icon(const QByteArray& Entry) {
  QByteArray Data = Le16(0) + Le16(1) + Le16(1);
  Data += QByteArray::fromHex("10100000") + Le16(1) + Le16(32) + Le32(static_cast<quint32>(Entry.size())) + Le32(22);
  return Data + Entry;
}

struct PictureCase {
  const char* name;
  const char* fileName;
  std::function<QByteArray()> content;
  QSize read;  // invalid: no picture
};

class BackgroundPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(BackgroundPictureTest, ReadsOnlyOfferedPicturesWithinTheBound) {
  const PictureCase& c = GetParam();
  QTemporaryDir Folder;
  const QString Path = Folder.filePath(QString::fromLatin1(c.fileName));
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(c.content());
  File.close();
  const int LimitBefore = QImageReader::allocationLimit();
  const QImage Picture = ReadPresentationBackgroundImage(Path);
  EXPECT_EQ(Picture.isNull(), !c.read.isValid());
  if (c.read.isValid()) EXPECT_EQ(Picture.size(), c.read);
  EXPECT_EQ(QImageReader::allocationLimit(), LimitBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BackgroundPictureTest,
    ::testing::Values(
        PictureCase{"Png", "a.png", [] { return Png(4, 3); }, QSize(4, 3)},
        PictureCase{"PngAtTheBound", "a.png", [] { return Png(kMaxBackgroundImageSide, 2); }, QSize(kMaxBackgroundImageSide, 2)},
        PictureCase{"PngOverTheBound", "a.png", [] { return Png(kMaxBackgroundImageSide + 1, 2); }, QSize()},
        PictureCase{"BmpUnderAnotherName", "a.png", [] { return Encoded(QImage(5, 2, QImage::Format_RGB32), "BMP"); }, QSize(5, 2)},
        PictureCase{"GifDecodesToItsScreen", "a.gif", [] { return Gif(3, 2); }, QSize(3, 2)},
        PictureCase{"GifScreenOverTheBound", "a.gif", [] { return Gif(kMaxBackgroundImageSide + 1, 2); }, QSize()},
        PictureCase{"GifScreenOverTheByteBound", "a.gif", [] { return Gif(16384, 4097); }, QSize()},
        PictureCase{"IconHoldingALargePng", "a.ico", [] { return Icon(Png(16384, 4096)); }, QSize()},
        PictureCase{"IconNamedLikeAPng", "a.png", [] { return Icon(Png(16, 16)); }, QSize()},
        PictureCase{"NotAPicture", "a.png", [] { return QByteArray("not a picture"); }, QSize()},
        PictureCase{"Empty", "a.png", [] { return QByteArray(); }, QSize()}),
    [](const auto& Info) { return std::string(Info.param.name); });

TEST(BackgroundPictureFile, AFileOverTheSizeBoundIsNotRead) {
  QTemporaryDir Folder;
  const QString Path = Folder.filePath(QStringLiteral("large.png"));
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(Png(4, 3));
  ASSERT_TRUE(File.resize(kMaxBackgroundFileBytes + 1));
  File.close();
  EXPECT_TRUE(ReadPresentationBackgroundImage(Path).isNull());
  EXPECT_TRUE(ReadPresentationBackgroundImage(Folder.filePath(QStringLiteral("missing.png"))).isNull());
}

}  // namespace
}  // namespace quillon
