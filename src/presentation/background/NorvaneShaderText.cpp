/*
 * Edits and reads shader source by string search and regular expressions, not by parsing GLSL, so
 * the results depend on how the lines are laid out. Recolouring finds a line by its marker and
 * swaps only what stands between the brackets, so the marker survives and the line can be
 * recoloured again. Reading a constant goes by its declared name instead.
 */
#include "presentation/background/NorvaneShaderText.h"

#include <QLocale>
#include <QRegularExpression>

namespace quillon {
namespace {

// The dot does not match a newline, so declaration and marker must share a line. With duplicate
// markers the first match wins.
QRegularExpressionMatch FindColorLine(const QString& ShaderText, const QString& Name) {
  const QRegularExpression Line(QStringLiteral("const vec4.+//#") + QRegularExpression::escape(Name) +
                                    QStringLiteral("#"),
                                QRegularExpression::CaseInsensitiveOption);
  return Line.match(ShaderText);
}

// Positions of the first "=", "(" and ")" of the matched line, when they stand in that order after
// "const vec4".
struct Brackets {
  qsizetype Open;
  qsizetype Close;
};

std::optional<Brackets> FindBrackets(const QString& Matched) {
  const qsizetype Equals = Matched.indexOf(u'=');
  const qsizetype Open = Matched.indexOf(u'(');
  const qsizetype Close = Matched.indexOf(u')');
  // "const vec4" fills indexes 0 to 9, so "=" must be at 10 or later; a missing character gives -1
  // and fails too.
  if (Equals < 10 || Open <= Equals || Close <= Open) return std::nullopt;
  return Brackets{Open, Close};
}

}  // namespace

QString WithStarCount(const QString& ShaderText, int Count) {
  QString Result = ShaderText;
  return Result.replace(QString::fromLatin1(kShaderStarCountLine),
                        QStringLiteral("const int starCount = %1;").arg(Count));
}

QStringList ShaderMarkerNames(const QString& ShaderText) {
  static const QRegularExpression Marker(QStringLiteral("//#[a-zA-Z]+#"), QRegularExpression::CaseInsensitiveOption);
  QStringList Names;
  for (const QRegularExpressionMatch& Match : Marker.globalMatch(ShaderText)) {
    const QString Found = Match.captured();
    // Drops the leading "//#" and the closing "#": "//#Top#" has 7 characters, so 3 are kept from
    // index 3.
    Names << Found.mid(3, Found.size() - 4);
  }
  return Names;
}

QString ShaderColorComponents(std::uint32_t Argb) {
  const auto Component = [Argb](int Shift) {
    // The C locale keeps the decimal point a dot, whatever the user's language; a comma would
    // split the component in two.
    return QLocale::c().toString(static_cast<double>((Argb >> Shift) & 0xFFu) / 256.0, 'g', 15);
  };
  return QStringLiteral("%1, %2, %3, %4").arg(Component(16), Component(8), Component(0), Component(24));
}

std::optional<QString> RewriteShaderColorLine(const QString& ShaderText, const QString& Name, std::uint32_t Argb) {
  const QRegularExpressionMatch Match = FindColorLine(ShaderText, Name);
  if (!Match.hasMatch()) return std::nullopt;
  const auto Found = FindBrackets(Match.captured());
  if (!Found) return std::nullopt;
  QString Result = ShaderText;
  // Bracket positions count from the match, so its start is added. In "const vec4 lineColor =
  // vec4(0.1, 0.2, 0.8, 1.0);" they are 27 and 46, so 18 characters from 28 are replaced.
  const qsizetype Start = Match.capturedStart() + Found->Open + 1;
  Result.replace(Start, Found->Close - Found->Open - 1, ShaderColorComponents(Argb));
  return Result;
}

std::optional<std::array<float, 4>> ReadShaderVec4Constant(const QString& ShaderText, const QString& Constant) {
  const QRegularExpression Line(QStringLiteral("const vec4\\s+") + QRegularExpression::escape(Constant) +
                                QStringLiteral("\\s*=\\s*vec4\\(([^)]*)\\)"));
  const QRegularExpressionMatch Match = Line.match(ShaderText);
  if (!Match.hasMatch()) return std::nullopt;
  const QStringList Parts = Match.captured(1).split(u',');
  if (Parts.size() != 4) return std::nullopt;
  std::array<float, 4> Components{};
  for (int Index = 0; Index < 4; ++Index) {
    bool Ok = false;
    // Each part must be a plain number: "0.5 * 2.0" fails the whole read.
    Components[static_cast<size_t>(Index)] = QLocale::c().toFloat(Parts[Index].trimmed(), &Ok);
    if (!Ok) return std::nullopt;
  }
  return Components;
}

TNorvaneShaderFunction ShaderFunctionOf(const QString& ShaderText) {
  // Without a newline indexOf gives -1, and left then returns the whole text.
  const QStringView FirstLine = QStringView(ShaderText).left(ShaderText.indexOf(u'\n'));
  if (FirstLine.startsWith(u"// Weave of the Norns:")) return TNorvaneShaderFunction::Weave;
  if (FirstLine.startsWith(u"// Aurora Night:")) return TNorvaneShaderFunction::Aurora;
  return TNorvaneShaderFunction::Unknown;
}

}  // namespace quillon
