/*
 * Copies the text byte by byte and swaps four markup characters for entities; a single quote
 * passes unchanged, and the ampersand of an entity already present is escaped again.
 */
#include "testing/XmlText.h"

namespace engine::testing {

std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace engine::testing
