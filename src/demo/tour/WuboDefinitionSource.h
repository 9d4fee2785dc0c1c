#pragma once

// Where the tour's definition text comes from: the definition embedded in the program (the Qt
// resource ":/demo/tour/wubo.json"), or, for the tour's author only, "wubo.json" beside the
// executable. The shipped start-up never asks for the file.
//
// Main thread or any thread (reads a resource or a file, blocking).

#include <optional>
#include <string>

namespace quillon {

// The embedded definition; empty when the program was built without it.
std::string WuboEmbeddedDefinition();

// The text of the file (a UTF-8 byte-order mark dropped); nullopt when it is missing, unreadable or
// larger than 4 MiB.
std::optional<std::string> WuboDefinitionFromFile(const std::string& FileName);

}  // namespace quillon
