/*
 * Turns a Value tree into property list XML. The constructors wrap a map or an array as the root,
 * toXml puts the header and footer around it, and writeValue walks the tree recursively, appending
 * to one string. Both addTo and writeTo render the text afresh and differ only in where it goes.
 */
#include "testing/PlistBuilder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "resources/FileUtils.h"
#include "testing/MemoryFiles.h"
#include "testing/XmlText.h"

namespace engine::testing {

namespace {

const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
const char* const kFooter = "</plist>\n";

void writeValue(const Value& value, const std::string& indent, std::string& out) {
    switch (value.getType()) {
        case Value::Type::NONE:
            // A property list has no null, so an empty string is written; that way a dict key is
            // still followed by a value.
            out += indent + "<string></string>\n";
            break;
        case Value::Type::BOOLEAN:
            out += indent + (value.asBool() ? "<true/>\n" : "<false/>\n");
            break;
        case Value::Type::INTEGER:
            out += indent + "<integer>" + value.asString() + "</integer>\n";
            break;
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            out += indent + "<real>" + value.asString() + "</real>\n";
            break;
        case Value::Type::STRING:
            out += indent + "<string>" + xmlEscaped(value.asString()) + "</string>\n";
            break;
        case Value::Type::VECTOR:
            out += indent + "<array>\n";
            for (const Value& item : value.asValueVector()) {
                writeValue(item, indent + "  ", out);
            }
            out += indent + "</array>\n";
            break;
        case Value::Type::MAP: {
            // Pointers to the values let the sort move only keys and pointers, not whole subtrees.
            std::vector<std::pair<std::string, const Value*>> entries;
            for (const auto& entry : value.asValueMap()) {
                entries.emplace_back(entry.first, &entry.second);
            }
            // Sorting makes the output independent of the map's own iteration order, so tests can
            // compare exact text. The order is by characters, not numbers: "frame10" comes before
            // "frame2".
            std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            out += indent + "<dict>\n";
            for (const auto& entry : entries) {
                out += indent + "  <key>" + xmlEscaped(entry.first) + "</key>\n";
                writeValue(*entry.second, indent + "  ", out);
            }
            out += indent + "</dict>\n";
            break;
        }
    }
}

}  // namespace

PlistBuilder::PlistBuilder(ValueMap root) : _root(std::move(root)) {}

PlistBuilder::PlistBuilder(ValueVector root) : _root(std::move(root)) {}

std::string PlistBuilder::toXml(const Value& root) {
    std::string out = kHeader;
    writeValue(root, "", out);
    out += kFooter;
    return out;
}

const PlistBuilder& PlistBuilder::addTo(const std::string& path) const {
    MemoryFiles::add(path, text());
    return *this;
}

bool PlistBuilder::writeTo(const std::string& fullPath) const {
    return FileUtils::getInstance()->writeStringToFile(text(), fullPath);
}

}  // namespace engine::testing
