#pragma once

#include <string>
#include <utility>
#include <vector>

namespace peer {

// The fields of an application/x-www-form-urlencoded body, decoded strictly: a byte that a
// correct encoder would have escaped refuses the whole body, so a sloppy client shows up.
class FormFields {
public:
    // False for a field without '=', a '%' without two hexadecimal digits after it, or a
    // byte outside letters, digits, "*-._", '+', '%', '&' and '='.
    bool parse(const std::string& body);
    bool has(const std::string& name) const;
    // The first field of that name; "" when there is none.
    std::string get(const std::string& name) const;

    static bool decode(const std::string& encoded, std::string& decoded);

private:
    std::vector<std::pair<std::string, std::string>> _fields;
};

}  // namespace peer
