// The presentation's "File" background picture: any file either gives no picture or a picture
// within the side bound, decoded without undefined behaviour and without the decoder allocating
// past the program's limit; reading never changes that process-wide limit.

#include <QImage>
#include <QImageReader>
#include <QtGlobal>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "FuzzInput.h"
#include "presentation/window/PresentationBackgroundImageFile.h"

namespace {

// The program's start-up sets the same.
constexpr int kImageDecodeLimitMegabytes = 256;

std::string FilePath() {
  static const std::string path = "/tmp/fuzz_background_picture_" + std::to_string(getpid());
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  QImageReader::setAllocationLimit(kImageDecodeLimitMegabytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  {
    std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const QImage picture = ReadPresentationBackgroundImage(QString::fromStdString(FilePath()));
  if (!picture.isNull() && (picture.width() > kMaxBackgroundImageSide || picture.height() > kMaxBackgroundImageSide))
    std::abort();
  if (QImageReader::allocationLimit() != kImageDecodeLimitMegabytes) std::abort();
  return 0;
}
