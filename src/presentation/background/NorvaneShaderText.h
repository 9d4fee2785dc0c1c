#pragma once

// Rewriting a background shader's text before it is compiled: the star count line and the colour
// constants the colour style recolours. A colour line declares a four-component constant and ends
// with the marker comment "//#Name#":
//   const vec4 lineColor = vec4(0.1, 0.2, 0.8, 1.0); //#ShaderMainColor#
// Pure functions; any thread.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace quillon {

// The line a shader declares its star count with; replaced by the star table's length.
inline constexpr char kShaderStarCountLine[] = "const int starCount = 100;";

// Every "const int starCount = 100;" replaced by "const int starCount = <Count>;".
QString WithStarCount(const QString& ShaderText, int Count);

// The names of the "//#Name#" markers in the text, in order (letter case ignored when finding them).
QStringList ShaderMarkerNames(const QString& ShaderText);

// The colour as the four components red, green, blue, alpha, each 8-bit component divided by 256
// (255 gives 0.99609375): "0.1015625, 0.26171875, 0.8125, 0.99609375" for $FF1A43D0.
QString ShaderColorComponents(std::uint32_t Argb);

// The text with the components of the constant marked Name replaced by those of Argb; nothing when
// there is no such line, or its "=", "(" and ")" are not in that order after "const vec4".
std::optional<QString> RewriteShaderColorLine(const QString& ShaderText, const QString& Name, std::uint32_t Argb);

// The four components of the constant "const vec4 <Constant> = vec4(r, g, b, a);", or nothing when
// the text has no such line.
std::optional<std::array<float, 4>> ReadShaderVec4Constant(const QString& ShaderText, const QString& Constant);

// The built-in shader functions, each written in C++ (the window evaluates its shader text by them).
enum class TNorvaneShaderFunction { Unknown, Weave, Aurora };

// Which function a text is, by its first line ("// Weave of the Norns: ...", "// Aurora Night: ...").
TNorvaneShaderFunction ShaderFunctionOf(const QString& ShaderText);

}  // namespace quillon
