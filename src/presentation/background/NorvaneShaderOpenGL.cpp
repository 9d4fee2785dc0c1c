/*
 * Runs a GLSL fragment shader once, off screen, and reads the picture back. Each call builds its
 * own context, surface, framebuffer and program, so no OpenGL state carries over between calls.
 * Failing to get a current context sets ContextMissing, while a compile or link failure leaves it
 * false and passes on the program's log.
 */
#include "presentation/background/NorvaneShaderOpenGL.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>

#include "presentation/background/AuroraShaderStarData.h"

namespace quillon {
namespace {

// The shader texts use the desktop language of OpenGL 2.1 (gl_FragColor, uniform arrays).
constexpr char kVersionLine[] = "#version 120\n";

constexpr char kQuadVertexShader[] =
    "#version 120\n"
    "attribute vec2 corner;\n"
    "void main() { gl_Position = vec4(corner, 0.0, 1.0); }\n";

}  // namespace

TNorvaneShaderGLResult RenderShaderWithOpenGL(const QString& PreparedShaderText, QSize Size, float Seconds) {
  TNorvaneShaderGLResult Result;
  QOpenGLContext Context;
  if (!Context.create()) {
    Result.ContextMissing = true;
    Result.Error = QStringLiteral("No OpenGL context can be made on this platform");
    return Result;
  }
  QOffscreenSurface Surface;
  // The surface takes the format the context really got, since makeCurrent needs the two to be
  // compatible.
  Surface.setFormat(Context.format());
  Surface.create();
  if (!Surface.isValid() || !Context.makeCurrent(&Surface)) {
    Result.ContextMissing = true;
    Result.Error = QStringLiteral("No OpenGL surface can be made current on this platform");
    return Result;
  }
  {
    // The block closes before the last doneCurrent, so after a draw both objects are destroyed
    // with their context still current.
    QOpenGLFramebufferObject Target(Size);
    QOpenGLShaderProgram Program;
    if (!Program.addShaderFromSourceCode(QOpenGLShader::Vertex, kQuadVertexShader) ||
        !Program.addShaderFromSourceCode(QOpenGLShader::Fragment,
                                         QByteArray(kVersionLine) + PreparedShaderText.toUtf8()) ||
        !Program.link()) {
      Result.Error = Program.log();
      Context.doneCurrent();
      return Result;
    }
    Target.bind();
    Program.bind();
    QOpenGLFunctions* Gl = Context.functions();
    Gl->glViewport(0, 0, Size.width(), Size.height());
    Program.setUniformValue("iResolution", QVector3D(static_cast<float>(Size.width()), static_cast<float>(Size.height()), 0));
    Program.setUniformValue("iTime", Seconds);
    const auto SetStars = [&Program](const char* Name, const std::array<float, kAuroraStarCount>& Values) {
      const int Location = Program.uniformLocation(Name);
      // The location is -1 when the linked program has no such active uniform, as in a shader
      // without stars.
      if (Location >= 0) Program.setUniformValueArray(Location, Values.data(), kAuroraStarCount, 1);
    };
    SetStars("starMagnitude", starMagnitude);
    SetStars("starPosX", starPosX);
    SetStars("starPosY", starPosY);
    static const GLfloat Corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    const int Corner = Program.attributeLocation("corner");
    Program.enableAttributeArray(Corner);
    // Only the pointer is stored here; the corners are read at the draw call, so the array must
    // live until then.
    Program.setAttributeArray(Corner, Corners, 2);
    Gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    Program.disableAttributeArray(Corner);
    Program.release();
    Target.release();
    // Reading the pixels back needs the current context; RGB32 then drops the shader's alpha.
    Result.Image = Target.toImage().convertToFormat(QImage::Format_RGB32);
  }
  Context.doneCurrent();
  return Result;
}

}  // namespace quillon
