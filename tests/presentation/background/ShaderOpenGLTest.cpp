// Both background shaders compiled and drawn by OpenGL where a context can be made, and compared
// with their C++ evaluation.

#include <gtest/gtest.h>


#include <cstdlib>

#include "presentation/background/AuroraShaderStarData.h"
#include "presentation/background/NorvaneAuroraShader.h"
#include "presentation/background/NorvaneShaderOpenGL.h"
#include "presentation/background/NorvaneShaderText.h"
#include "presentation/background/NorvaneWeaveShader.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"

namespace quillon {
namespace {

// The mean difference of the two images over all channels, 0 … 255.
double MeanDifference(const QImage& A, const QImage& B) {
  double Sum = 0;
  for (int Y = 0; Y < A.height(); ++Y) {
    for (int X = 0; X < A.width(); ++X) {
      const QRgb Pa = A.pixel(X, Y);
      const QRgb Pb = B.pixel(X, Y);
      Sum += std::abs(qRed(Pa) - qRed(Pb)) + std::abs(qGreen(Pa) - qGreen(Pb)) + std::abs(qBlue(Pa) - qBlue(Pb));
    }
  }
  return Sum / (3.0 * A.width() * A.height());
}

TEST(ShaderOpenGL, DrawsBothShadersAsTheirCppEvaluationDoes) {
  struct Case {
    const char* Resource;
    bool Aurora;
  };
  const QSize Size(160, 100);
  for (const Case& Row : {Case{"weave_glsl", false}, Case{"aurora_sksl", true}}) {
    SCOPED_TRACE(Row.Resource);
    const QString Prepared =
        WithStarCount(QString::fromUtf8(ReadPresentationResource(QString::fromLatin1(Row.Resource))), kAuroraStarCount);
    const TNorvaneShaderGLResult Drawn = RenderShaderWithOpenGL(Prepared, Size, 7.0f);
    if (Drawn.ContextMissing) GTEST_SKIP() << Drawn.Error.toStdString();
    ASSERT_TRUE(Drawn.Ok()) << Drawn.Error.toStdString();
    const auto Color = ReadShaderVec4Constant(Prepared, QStringLiteral("lineColor"));
    ASSERT_TRUE(Color);
    const QImage Computed =
        Row.Aurora ? RenderAuroraShader(Size, 7.0f, *Color) : RenderWeaveShader(Size, 7.0f, *Color);
    EXPECT_LT(MeanDifference(Drawn.Image, Computed), 3.0);
  }
}

TEST(ShaderOpenGL, ReportsTheCompilersMessage) {
  // Qt also logs the failed compilation; the result carries the message, so the log stays quiet here.
  const QtMessageHandler Previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  const TNorvaneShaderGLResult Drawn = RenderShaderWithOpenGL(QStringLiteral("void main() { nonsense }"), QSize(8, 8), 0);
  qInstallMessageHandler(Previous);
  if (Drawn.ContextMissing) GTEST_SKIP() << Drawn.Error.toStdString();
  EXPECT_FALSE(Drawn.Ok());
  EXPECT_TRUE(Drawn.Image.isNull());
}

}  // namespace
}  // namespace quillon
