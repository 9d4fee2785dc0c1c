#include "demo/tour/WuboDefinitionSource.h"

#include <QFile>
#include <QString>

namespace quillon {
namespace {

// Far above the shipped definition (about 120 KB): a file beyond it is not a tour definition.
constexpr qint64 kMaxDefinitionBytes = 4 * 1024 * 1024;

std::optional<std::string> ReadDefinition(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxDefinitionBytes) return std::nullopt;
  std::string text = file.read(kMaxDefinitionBytes + 1).toStdString();
  if (text.size() > static_cast<size_t>(kMaxDefinitionBytes)) return std::nullopt;
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

}  // namespace

std::string WuboEmbeddedDefinition() {
  return ReadDefinition(QStringLiteral(":/demo/tour/wubo.json")).value_or(std::string());
}

std::optional<std::string> WuboDefinitionFromFile(const std::string& FileName) {
  return ReadDefinition(QString::fromStdString(FileName));
}

}  // namespace quillon
