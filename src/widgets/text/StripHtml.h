#pragma once

// HTML to plain text with line breaks, for the body of a mail message dropped onto a markdown
// memo. No markup survives; "<br>", "</div>" and "</p>" become line breaks (CR LF), "</a>" a blank,
// blank runs collapse, and the named character references of a fixed table (HtmlEntityTable.inc,
// made by make_html_entity_table.py) are resolved; numeric and unknown references stay as written.
// UTF-8 in and out. Pure function.

#include <string>
#include <string_view>

namespace quillon {

std::string StripHtmlTags(std::string_view html);

// The number of rows of the character-reference table (360).
size_t HtmlEntityTableSize();

}  // namespace quillon
