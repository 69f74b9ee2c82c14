#pragma once

#include <string>

namespace engine::testing {

// Text made safe for an XML element or a double-quoted attribute, as the builders of test
// files write both.
std::string xmlEscaped(const std::string& text);

}  // namespace engine::testing
