/*
 * Turns the bytes of an XML property list into a tree of Value objects. tinyxml2 builds the
 * element tree first; Reader then walks it recursively, with readValue choosing by tag name and
 * handing containers to readDict and readArray, which call readValue again for their children. The
 * first failure stops the walk: its reason stays in the reader's error while false passes up to
 * parse, which logs it and clears the result. parseMap and parseVector sit on top and each accept
 * a single kind of root.
 */
#include "resources/PlistParser.h"

#include <tinyxml2.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/Log.h"

namespace engine {

namespace {

// Deeper documents are refused rather than risk the stack.
constexpr int kMaxDepth = 200;

using tinyxml2::XMLElement;

// A null text, which GetText gives for an element without text, counts as empty, and text of
// nothing but whitespace trims to "".
std::string trimmed(const char* text) {
    std::string s = text ? text : "";
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// Each digit shifts six bits in, and once eight or more are waiting the top eight leave as a byte.
// For "TWFu", T (19) leaves 6 bits waiting, W (22) makes 12 with the value 1238, and 1238 >> 4 is
// 77, 'M', with 4 bits left over. Bytes are appended, so the caller passes an empty string.
bool decodeBase64(const char* text, std::string& bytes) {
    unsigned int bits = 0;
    int bitCount = 0;
    bool padding = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            continue;
        }
        if (c == '=') {
            padding = true;
            continue;
        }
        const int digit = base64Digit(c);
        // After the first '=' only whitespace and further '=' may follow.
        if (digit < 0 || padding) {
            return false;
        }
        // At most 6 bits wait before a digit comes in, so the 24 kept here hold every bit still
        // needed.
        bits = ((bits << 6) | static_cast<unsigned int>(digit)) & 0xffffffu;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<char>((bits >> bitCount) & 0xffu));
        }
    }
    // Bits short of a full byte are dropped: "TQ==" yields 'M' and leaves four behind.
    return true;
}

bool parseInteger(const char* text, Value& out) {
    const std::string s = trimmed(text);
    if (s.empty()) {
        out = Value(0);
        return true;
    }
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would be
    // taken for this number's.
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(s.c_str(), &end, 10);
    // The text is already trimmed, so a remainder means it is not a plain number: "12px" stops at
    // 'p' and is refused.
    if (*end != '\0') {
        return false;
    }
    // Integers beyond int keep their magnitude as a double.
    if (errno == ERANGE || n < INT_MIN || n > INT_MAX) {
        // Read again from the text because strtoll clamps on overflow; 3000000000 becomes the
        // double 3000000000.0.
        out = Value(std::strtod(s.c_str(), nullptr));
    } else {
        out = Value(static_cast<int>(n));
    }
    return true;
}

bool parseReal(const char* text, Value& out) {
    const std::string s = trimmed(text);
    if (s.empty()) {
        out = Value(0.0);
        return true;
    }
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (*end != '\0') {
        return false;
    }
    out = Value(d);
    return true;
}

class Reader {
public:
    bool readValue(const XMLElement* element, Value& out, int depth);
    std::string error;

private:
    bool readDict(const XMLElement* element, Value& out, int depth);
    bool readArray(const XMLElement* element, Value& out, int depth);
    bool fail(const std::string& why) {
        error = why;
        return false;
    }
};

// Sets out only on success. The containers build their result in a local and move it over at the
// end, so a failure deep inside leaves no half-filled dict or array.
bool Reader::readValue(const XMLElement* element, Value& out, int depth) {
    if (depth > kMaxDepth) {
        return fail("nested too deeply");
    }
    const char* name = element->Name();
    if (std::strcmp(name, "dict") == 0) {
        return readDict(element, out, depth);
    }
    if (std::strcmp(name, "array") == 0) {
        return readArray(element, out, depth);
    }
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
        // GetText is null for an empty string element, which is valid and reads as "".
        const char* text = element->GetText();
        out = Value(text ? text : "");
        return true;
    }
    if (std::strcmp(name, "integer") == 0) {
        return parseInteger(element->GetText(), out) || fail("bad integer");
    }
    if (std::strcmp(name, "real") == 0) {
        return parseReal(element->GetText(), out) || fail("bad real");
    }
    if (std::strcmp(name, "true") == 0) {
        out = Value(true);
        return true;
    }
    if (std::strcmp(name, "false") == 0) {
        out = Value(false);
        return true;
    }
    if (std::strcmp(name, "data") == 0) {
        std::string bytes;
        if (!decodeBase64(element->GetText(), bytes)) {
            return fail("bad base64 data");
        }
        out = Value(bytes);
        return true;
    }
    return fail(std::string("unknown element <") + name + ">");
}

bool Reader::readDict(const XMLElement* element, Value& out, int depth) {
    ValueMap map;
    for (const XMLElement* key = element->FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (std::strcmp(key->Name(), "key") != 0) {
            return fail(std::string("<") + key->Name() + "> where a key belongs");
        }
        const XMLElement* valueElement = key->NextSiblingElement();
        if (!valueElement) {
            return fail("key without a value");
        }
        Value value;
        if (!readValue(valueElement, value, depth + 1)) {
            return false;
        }
        const char* keyText = key->GetText();
        // A repeated key overwrites the earlier value, and an empty key element is stored under
        // "".
        map[keyText ? keyText : ""] = std::move(value);
        // Keys and values alternate as siblings, so the loop's own step must start from the value
        // to land on the next key.
        key = valueElement;
    }
    out = Value(std::move(map));
    return true;
}

bool Reader::readArray(const XMLElement* element, Value& out, int depth) {
    ValueVector vector;
    for (const XMLElement* item = element->FirstChildElement(); item; item = item->NextSiblingElement()) {
        Value value;
        if (!readValue(item, value, depth + 1)) {
            return false;
        }
        vector.push_back(std::move(value));
    }
    out = Value(std::move(vector));
    return true;
}

}  // namespace

bool PlistParser::parse(const char* data, size_t size, Value& root) {
    root = Value();
    if (!data || size == 0) {
        log("plist: empty document");
        return false;
    }
    tinyxml2::XMLDocument document;
    if (document.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        log("plist: malformed XML: %s", document.ErrorStr() ? document.ErrorStr() : "unknown error");
        return false;
    }
    const XMLElement* top = document.RootElement();
    // The plist wrapper is optional, and only its first child element is read.
    if (top && std::strcmp(top->Name(), "plist") == 0) {
        top = top->FirstChildElement();
    }
    if (!top) {
        log("plist: no root object");
        return false;
    }
    Reader reader;
    if (!reader.readValue(top, root, 0)) {
        log("plist: malformed property list: %s", reader.error.c_str());
        root = Value();
        return false;
    }
    return true;
}

ValueMap PlistParser::parseMap(const char* data, size_t size) {
    Value root;
    if (!parse(data, size, root)) {
        return ValueMap();
    }
    if (root.getType() != Value::Type::MAP) {
        log("plist: the root is not a dict");
        return ValueMap();
    }
    return std::move(root.asValueMap());
}

ValueVector PlistParser::parseVector(const char* data, size_t size) {
    Value root;
    if (!parse(data, size, root)) {
        return ValueVector();
    }
    if (root.getType() != Value::Type::VECTOR) {
        log("plist: the root is not an array");
        return ValueVector();
    }
    return std::move(root.asValueVector());
}

}  // namespace engine
