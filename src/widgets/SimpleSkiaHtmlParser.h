#pragma once

// Information pages in a small HTML subset (widgets/text/SimpleHtml.h) shown without a browser:
// inside a target widget, one label per block element, one picture per img and one spacer per br,
// stacked from the top in the target's vertical layout (made when the target has none). New
// widgets are appended; the caller clears the target beforehand if needed.
//
// Placeholders "{name}" take the caller's values, escaped, so data can never add markup. Elements
// with an "OnClick" attribute call the target's click handler with the command, but only on
// targets prepared with SimpleSkiaHtmlParser_SetClickHandler before parsing.
//
// Pictures: "#name" is the Qt resource ":/name"; other sources are files in which "{app}" is the
// folder beside the program that holds its start-up files. UI thread only.

#include <QString>

#include <functional>
#include <memory>

#include "widgets/text/SimpleHtml.h"

class QWidget;

namespace quillon {

struct TSimpleSkiaHtmlParser_StyleDef {
  float Size = 0;   // font size in pixels; 0 means not set
  QString Families; // comma-separated font families; empty means not set
};

struct TSimpleSkiaHtmlParser_DefaultStyle {
  QString StyleName;
  TSimpleSkiaHtmlParser_StyleDef p{16, {}};
  TSimpleSkiaHtmlParser_StyleDef h1{24, {}};
  TSimpleSkiaHtmlParser_StyleDef h2{20, {}};
  TSimpleSkiaHtmlParser_StyleDef h3{18, {}};
};

using TSimpleSkiaHtmlParser_OnClickHandler = std::function<void(const QString& command)>;

// Reads a UTF-8 file (at most 4 MiB) and renders it; false without effect when it is missing,
// too large or unreadable.
bool SimpleSkiaHtmlParser_ParseFile(const QString& fileName, QWidget* target, const THtmlReplacements* replacements,
                                    const TSimpleSkiaHtmlParser_DefaultStyle* defaultStyle);
// Renders `text`; false when rendering failed part way (what was built stays).
bool SimpleSkiaHtmlParser_ParseText(const QString& text, QWidget* target, const THtmlReplacements* replacements,
                                    const TSimpleSkiaHtmlParser_DefaultStyle* defaultStyle);
// Renders the Qt resource `resourceName` (":/..."); throws std::runtime_error when it is missing.
bool SimpleSkiaHtmlParser_ParseResource(const QString& resourceName, QWidget* target,
                                        const THtmlReplacements* replacements,
                                        const TSimpleSkiaHtmlParser_DefaultStyle* defaultStyle);

// Makes the target's elements with "OnClick" clickable, calling `callback` with their command.
void SimpleSkiaHtmlParser_SetClickHandler(QWidget* target, TSimpleSkiaHtmlParser_OnClickHandler callback);

// A process-wide named style; the registry keeps it (first registration of a name wins lookups).
void SimpleSkiaHtmlParser_AddDefaultStyle(const QString& name, TSimpleSkiaHtmlParser_DefaultStyle style);
const TSimpleSkiaHtmlParser_DefaultStyle* SimpleSkiaHtmlParser_FindDefaultStyle(const QString& name);

}  // namespace quillon
