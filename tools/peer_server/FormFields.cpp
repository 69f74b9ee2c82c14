/*
 * Splits a form body into name and value pairs and decodes them, refusing the whole body at the
 * first irregular byte. Splitting comes before decoding, so an escaped "%26" becomes a '&' inside
 * a value and does not start a new field. Lookups go through the decoded pairs in body order.
 */
#include "FormFields.h"

namespace peer {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    // Tells a non-digit apart from the valid values 0 to 15.
    return -1;
}

bool isUnescaped(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '*' || c == '-' ||
           c == '.' || c == '_';
}

}  // namespace

// On failure, decoded keeps what was read up to the bad byte, so callers must go by the result.
bool FormFields::decode(const std::string& encoded, std::string& decoded) {
    decoded.clear();
    for (size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%') {
            // Both digits must exist: "%4" has size 2, and 0 + 2 >= 2 refuses it.
            if (i + 2 >= encoded.size()) {
                return false;
            }
            const int high = hexValue(encoded[i + 1]);
            const int low = hexValue(encoded[i + 2]);
            if (high < 0 || low < 0) {
                return false;
            }
            // "%41" gives 4 * 16 + 1 = 65, the letter 'A'.
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (isUnescaped(c)) {
            decoded += c;
        } else {
            return false;
        }
    }
    return true;
}

bool FormFields::parse(const std::string& body) {
    _fields.clear();
    // Without this, the loop would see one empty field without '=' and refuse an empty body.
    if (body.empty()) {
        return true;
    }
    size_t start = 0;
    // The bound includes size(), so the empty field after a trailing '&' is looked at and refused:
    // in "a=1&", start becomes 4, equal to the size.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        const std::string field = body.substr(start, end - start);
        const size_t equals = field.find('=');
        std::string name;
        std::string value;
        // The missing '=' is tested first, since the calls after it use its position. A second '='
        // lands in the value, where decode() refuses it.
        if (equals == std::string::npos || !decode(field.substr(0, equals), name) ||
            !decode(field.substr(equals + 1), value)) {
            _fields.clear();
            return false;
        }
        _fields.emplace_back(std::move(name), std::move(value));
        start = end + 1;
    }
    return true;
}

// Tells a field sent empty from one not sent, which get() cannot.
bool FormFields::has(const std::string& name) const {
    for (const auto& field : _fields) {
        if (field.first == name) {
            return true;
        }
    }
    return false;
}

std::string FormFields::get(const std::string& name) const {
    for (const auto& field : _fields) {
        if (field.first == name) {
            return field.second;
        }
    }
    return std::string();
}

}  // namespace peer
