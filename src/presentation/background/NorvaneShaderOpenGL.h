#pragma once

// A background shader text drawn by OpenGL over a full-size quad into an image, where an OpenGL
// context can be made (an offscreen surface of the current platform). The text is compiled as it is
// after preparation (star count set, colours rewritten); the star table is given to the star
// uniforms when their length matches it. Main thread only (it makes a context current).

#include <QImage>
#include <QSize>
#include <QString>

namespace quillon {

struct TNorvaneShaderGLResult {
  QImage Image;
  // Why there is no image: no context could be made, or the compiler's or linker's message.
  QString Error;
  bool ContextMissing = false;
  bool Ok() const { return Error.isEmpty(); }
};

TNorvaneShaderGLResult RenderShaderWithOpenGL(const QString& PreparedShaderText, QSize Size, float Seconds);

}  // namespace quillon
