/*
 * Reads the registry document into three lists and answers lookups by scanning them in document
 * order. Parsing clears all three lists first, then fills styles, backgrounds and banned pairs in
 * that sequence, so an error in one section leaves the following ones empty. Definitions are
 * handed out as shared pointers to const, so one a caller still holds outlives a later parse.
 */
#include "presentation/style/TNorvanePresentationStyleRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "presentation/style/NorvanePresentationStyleReaders.h"

namespace quillon {
namespace {

// The elements of Root[Key] as objects, in order; stops with an error at the first non-object.
template <typename Visit>
void ForEachObject(const QJsonObject& Root, const QString& Key, Visit&& Visitor) {
  // A missing key or a value that is not an array gives an empty array, so that section is simply
  // skipped without an error.
  for (const QJsonValue& Element : Root.value(Key).toArray()) {
    if (!Element.isObject()) throw TNorvanePresentationRegistryError("Invalid class typecast");
    Visitor(Element.toObject());
  }
}

// A missing or unreadable colour becomes 0. Only number texts count here, as there are no
// GlobalDefines to resolve a name.
std::uint32_t ReadIconColor(const QJsonObject& Entry, const QString& Key) {
  return ParseStyleColorNumber(StyleValueText(Entry.value(Key))).value_or(0);
}

}  // namespace

TNorvanePresentationStyleRegistry::TNorvanePresentationStyleRegistry(QObject* Owner) : QObject(Owner) {}

void TNorvanePresentationStyleRegistry::ReadPresentationStyleRegistryFromResource(const QString& ResourceName) {
  ParsePresentationStyleRegistry(ReadPresentationResource(ResourceName));
}

void TNorvanePresentationStyleRegistry::ParsePresentationStyleRegistry(const QByteArray& Text) {
  Sources_.clear();
  Backgrounds_.clear();
  Banned_.clear();
  // A failed parse gives a null document, whose object() is empty, so the three passes below find
  // nothing.
  const QJsonObject Root = QJsonDocument::fromJson(Text).object();
  ForEachObject(Root, QStringLiteral("Styles"), [this](const QJsonObject& Entry) {
    // Only the key's presence is tested; an entry whose "Name" is null is kept under an empty
    // name.
    if (!Entry.contains(QStringLiteral("Name"))) return;
    auto Source = std::make_shared<TNorvanePresentationStyleSource>();
    Source->Name = StyleValueText(Entry.value(QStringLiteral("Name")));
    Source->Resource = StyleValueText(Entry.value(QStringLiteral("Resource")));
    Source->IconPrimaryColor = ReadIconColor(Entry, QStringLiteral("IconPrimaryColor"));
    Source->IconBackgroundColor = ReadIconColor(Entry, QStringLiteral("IconBackgroundColor"));
    Source->IconBackgroundGradient = ReadIconColor(Entry, QStringLiteral("IconBackgroundGradient"));
    Sources_.push_back(std::move(Source));
  });
  ForEachObject(Root, QStringLiteral("Backgrounds"), [this](const QJsonObject& Entry) {
    if (!Entry.contains(QStringLiteral("Name"))) return;
    auto Background = std::make_shared<TNorvanePresentationStyleBackground>();
    Background->Name = StyleValueText(Entry.value(QStringLiteral("Name")));
    Background->Type = StyleValueText(Entry.value(QStringLiteral("Type")));
    Background->Resource = StyleValueText(Entry.value(QStringLiteral("Resource")));
    // Anything but an object leaves CurveDef without a value, which users of the definition can
    // tell from an empty curve object.
    if (Entry.value(QStringLiteral("CurveDef")).isObject()) {
      Background->CurveDef = Entry.value(QStringLiteral("CurveDef")).toObject();
    }
    Backgrounds_.push_back(std::move(Background));
  });
  ForEachObject(Root, QStringLiteral("BannedCombos"), [this](const QJsonObject& Entry) {
    // No key is required here: a pair lacking one is stored with an empty text for that name.
    Banned_.push_back({StyleValueText(Entry.value(QStringLiteral("StyleName"))),
                       StyleValueText(Entry.value(QStringLiteral("BackgroundName")))});
  });
}

std::shared_ptr<const TNorvanePresentationStyleSource> TNorvanePresentationStyleRegistry::GetStyleSource(
    const QString& Name) const {
  for (const auto& Source : Sources_) {
    // With duplicate names the earlier entry wins, and later ones can be reached only through
    // StyleSources().
    if (Source->Name == Name) return Source;
  }
  return nullptr;
}

std::shared_ptr<const TNorvanePresentationStyleBackground> TNorvanePresentationStyleRegistry::GetBackgroundDef(
    const QString& Name) const {
  for (const auto& Background : Backgrounds_) {
    if (Background->Name == Name) return Background;
  }
  // Tried only after the exact match fails. The result has an empty Name and Resource, is not
  // added to Backgrounds_, and is a new object on each call, so two results never compare equal as
  // pointers.
  if (Name.contains(QStringLiteral("Image File"))) {
    auto File = std::make_shared<TNorvanePresentationStyleBackground>();
    File->Type = QStringLiteral("File");
    return File;
  }
  return nullptr;
}

bool TNorvanePresentationStyleRegistry::IsBlacklisted(const QString& StyleName, const QString& BackgroundName) const {
  for (const auto& Item : Banned_) {
    // Both names must match within one pair; a style banned with one background stays allowed with
    // the others.
    if (Item.StyleName == StyleName && Item.BackgroundName == BackgroundName) return true;
  }
  return false;
}

}  // namespace quillon
