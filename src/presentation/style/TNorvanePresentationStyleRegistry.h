#pragma once

// The colour styles and backgrounds a presentation window offers, and the pairs of them that must not
// be combined, read from the registry document (built in: "PresentationStylesMain_json"). Owned by
// the window's controller; main thread only. Names compare exactly, letter case included.

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quillon {

struct TNorvanePresentationStyleSource {
  QString Name;
  // Resource name of the style document, for example "DefaultStyle_json".
  QString Resource;
  std::uint32_t IconPrimaryColor = 0;
  std::uint32_t IconBackgroundColor = 0;
  std::uint32_t IconBackgroundGradient = 0;
};

struct TNorvanePresentationStyleBackground {
  QString Name;
  // "Shader", "Curves" or "File".
  QString Type;
  // Resource name of a shader text; empty for the built-in shader.
  QString Resource;
  // The curve definition of a "Curves" background.
  std::optional<QJsonObject> CurveDef;
};

struct TNorvanePresentationStyleComboBlacklistItem {
  QString StyleName;
  QString BackgroundName;
};

// An element of "Styles", "Backgrounds" or "BannedCombos" that is not a JSON object.
class TNorvanePresentationRegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TNorvanePresentationStyleRegistry final : public QObject {
  Q_OBJECT

 public:
  explicit TNorvanePresentationStyleRegistry(QObject* Owner = nullptr);

  // Throws TNorvanePresentationResourceNotFound for an unknown name.
  void ReadPresentationStyleRegistryFromResource(const QString& ResourceName);
  // Empties the three lists and fills them in document order; elements without "Name" are skipped.
  // Text that is not JSON leaves them empty. Throws TNorvanePresentationRegistryError at an element
  // that is not an object; the elements before it stay.
  void ParsePresentationStyleRegistry(const QByteArray& Text);

  // The first source or background of that name, or null.
  std::shared_ptr<const TNorvanePresentationStyleSource> GetStyleSource(const QString& Name) const;
  // As above; a name containing "Image File" that matches nothing yields a new "File" definition.
  std::shared_ptr<const TNorvanePresentationStyleBackground> GetBackgroundDef(const QString& Name) const;
  bool IsBlacklisted(const QString& StyleName, const QString& BackgroundName) const;

  const std::vector<std::shared_ptr<const TNorvanePresentationStyleSource>>& StyleSources() const { return Sources_; }
  const std::vector<std::shared_ptr<const TNorvanePresentationStyleBackground>>& Backgrounds() const {
    return Backgrounds_;
  }
  const std::vector<TNorvanePresentationStyleComboBlacklistItem>& BannedCombos() const { return Banned_; }

 private:
  std::vector<std::shared_ptr<const TNorvanePresentationStyleSource>> Sources_;
  std::vector<std::shared_ptr<const TNorvanePresentationStyleBackground>> Backgrounds_;
  std::vector<TNorvanePresentationStyleComboBlacklistItem> Banned_;
};

}  // namespace quillon
