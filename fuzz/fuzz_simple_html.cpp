// The information pages' HTML: any page parses without exhausting the stack into a tree no deeper
// than the bound; attributes, style properties, numbers and colours read or are absent; a colour
// that reads writes back and reads again to the same value; and a placeholder filled with any text
// reads back as that text without changing another attribute.
//
// Input: the first line is a placeholder value, the rest the page.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "widgets/text/SimpleHtml.h"

namespace {

using namespace quillon;

int Depth(const std::vector<TSimpleHtmlElement>& elements) {
  int deepest = 0;
  for (const TSimpleHtmlElement& element : elements) deepest = std::max(deepest, Depth(element.Children));
  return elements.empty() ? 0 : deepest + 1;
}

void ReadValues(const std::vector<TSimpleHtmlElement>& elements) {
  for (const TSimpleHtmlElement& element : elements) {
    for (const char* name : {"style", "OnClick", "hint", "src", "height", "color"}) {
      const std::optional<std::string> value = HtmlAttribute(element.Tag, name);
      if (!value) continue;
      HtmlWholeNumber(*value);
      DecodeHtmlText(*value);
      if (const std::optional<uint32_t> colour = HtmlColour(*value)) {
        char written[16];
        std::snprintf(written, sizeof written, "#%08X", static_cast<unsigned>(*colour));
        if (HtmlColour(written) != colour) std::abort();
      }
      for (const char* property : {"color", "font-size", "text-align"}) HtmlStyleProperty(*value, property);
    }
    ReadValues(element.Children);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = fuzz::AsText(data, size);
  const std::string value(fuzz::TakeField(text));

  const std::vector<TSimpleHtmlElement> tree = ParseSimpleHtml(text);
  if (Depth(tree) > kSimpleHtmlMaxDepth) std::abort();
  ReadValues(tree);

  const std::string filled =
      ApplyHtmlReplacements("<p hint=\"{v}\" OnClick=\"go\" style=\"color:{v}\">{v}</p>", {{"v", value}});
  const std::vector<TSimpleHtmlElement> page = ParseSimpleHtml(filled);
  if (page.size() != 1 || !page[0].Children.empty()) std::abort();
  const std::optional<std::string> hint = HtmlAttribute(page[0].Tag, "hint");
  if (!hint || DecodeHtmlText(*hint) != value) std::abort();
  if (HtmlAttribute(page[0].Tag, "OnClick") != "go") std::abort();
  if (DecodeHtmlText(page[0].Inner) != value) std::abort();
  return 0;
}
