#pragma once

// The colour style a presentation window opens with: the built-in default document first (so that a
// style lacking an entry still finds the default's), then the style the user chose last, stored in
// the per-user setting "PresentationViewStyle". Main thread only.

#include <QString>

namespace quillon {

class TNorvanePresentationStyle;
class TNorvanePresentationStyleRegistry;

inline constexpr char kDefaultPresentationStyleResource[] = "DefaultStyle_json";
inline constexpr char kPresentationStyleRegistryResource[] = "PresentationStylesMain_json";

// Loads "DefaultStyle_json" into Engine, then the document of the registry's source named
// StoredStyleName when there is one. Returns the name of the source that was loaded last, or an empty
// text when only the default was (no choice stored, or a name the registry no longer lists).
QString LoadStoredPresentationStyle(TNorvanePresentationStyle& Engine, const TNorvanePresentationStyleRegistry& Registry,
                                    const QString& StoredStyleName);

}  // namespace quillon
