/*
 * Loads the default document and then the stored choice into the same engine, so that the choice's
 * document is the one left current.
 */
#include "presentation/style/NorvaneStoredPresentationStyle.h"

#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyleRegistry.h"

namespace quillon {

QString LoadStoredPresentationStyle(TNorvanePresentationStyle& Engine, const TNorvanePresentationStyleRegistry& Registry,
                                    const QString& StoredStyleName) {
  Engine.ReadPresentationStyleFromResource(QString::fromLatin1(kDefaultPresentationStyleResource));
  const auto Source = StoredStyleName.isEmpty() ? nullptr : Registry.GetStyleSource(StoredStyleName);
  // A source without a resource counts as no choice, and the default stays loaded.
  if (!Source || Source->Resource.isEmpty()) return {};
  Engine.ReadPresentationStyleFromResource(Source->Resource);
  return Source->Name;
}

}  // namespace quillon
