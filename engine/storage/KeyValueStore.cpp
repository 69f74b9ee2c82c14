/*
 * Keeps every setting as text in an ordered map and converts it to or from the asked type at each
 * get and set. Gets, sets and flushes all pass through load(), which on its first call makes the
 * writer and reads the file into the map; a file that is not a store is set aside. flush() turns
 * the whole map into XML on the calling thread and hands over that text, so later sets cannot
 * change what is being written.
 */
#include "storage/KeyValueStore.h"

#include <tinyxml2.h>

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Log.h"
#include "base/Value.h"
#include "resources/FileUtils.h"

namespace engine {

namespace {

KeyValueStore* sStore = nullptr;

const char* const kRootElement = "store";
const char* const kEntryElement = "entry";
const char* const kKeyAttribute = "key";
const char* const kTrueText = "true";
const char* const kFalseText = "false";

// True at the end of the text as well, so a number with nothing after it passes.
bool onlySpaceFrom(const char* text) {
    while (*text) {
        // The cast matters: isspace is undefined for a negative char other than EOF.
        if (!std::isspace(static_cast<unsigned char>(*text))) {
            return false;
        }
        ++text;
    }
    return true;
}

// Takes "42" and "42 " but refuses "42x", blank text and numbers outside int, leaving out
// untouched. The INT_MIN and INT_MAX tests are needed where long is wider than int, since ERANGE
// speaks only for long.
bool parseInteger(const std::string& text, int& out) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || !onlySpaceFrom(end) || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// The same rules as for integers, with strtod's range; "inf" and "nan" are numbers to strtod and
// pass.
bool parseDouble(const std::string& text, double& out) {
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !onlySpaceFrom(end) || errno == ERANGE) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

KeyValueStore* KeyValueStore::getInstance() {
    if (!sStore) {
        sStore = new KeyValueStore();
    }
    return sStore;
}

void KeyValueStore::destroyInstance() {
    // Deleting the store destroys its writer, which joins its thread, so this can block on the
    // disk. The next getInstance() starts unloaded and reads the file again.
    delete sStore;
    sStore = nullptr;
}

void KeyValueStore::load() {
    if (_loaded) {
        return;
    }
    // Set whatever the read brings, so a bad file is not tried again at each get.
    _loaded = true;
    FileUtils* files = FileUtils::getInstance();
    _path = files->getWritablePath() + kFileName;
    // Runs on the writer's thread, so it holds its own copy of the path and touches no member of
    // the store. It does use FileUtils, which must therefore outlive the store.
    _writer = std::make_unique<BackgroundFileWriter>([files, path = _path](const std::string& text) {
        if (!files->replaceFileWithString(text, path, path + kTemporarySuffix)) {
            log("store: %s keeps its previous contents", path.c_str());
            return false;
        }
        return true;
    });
    const std::string text = files->getStringFromFile(_path);
    // Empty text simply means an empty store; nothing is set aside.
    if (!text.empty()) {
        parse(text);
    }
}

void KeyValueStore::parse(const std::string& text) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        setAside(document.ErrorStr());
        return;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root || std::strcmp(root->Name(), kRootElement) != 0) {
        setAside("no store element");
        return;
    }
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(kEntryElement); entry;
         entry = entry->NextSiblingElement(kEntryElement)) {
        const char* key = entry->Attribute(kKeyAttribute);
        // An entry without a key is skipped, and of two with the same key the later one wins.
        if (!key) {
            continue;
        }
        const char* value = entry->GetText();
        // GetText() is null for an element without text, which is how an empty string comes back.
        _entries[key] = value ? value : "";
    }
}

// A damaged file is kept for inspection instead of being overwritten by the next flush.
void KeyValueStore::setAside(const std::string& why) {
    const std::string corruptPath = _path + kCorruptSuffix;
    if (std::rename(_path.c_str(), corruptPath.c_str()) == 0) {
        log("store: %s is unreadable (%s); moved to %s, starting empty", _path.c_str(), why.c_str(),
            corruptPath.c_str());
    } else {
        log("store: %s is unreadable (%s) and could not be moved: %s; starting empty", _path.c_str(), why.c_str(),
            std::strerror(errno));
    }
}

std::string KeyValueStore::serialize() const {
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration());
    // The document owns the nodes it makes, so none is deleted here.
    tinyxml2::XMLElement* root = document.NewElement(kRootElement);
    document.InsertEndChild(root);
    for (const auto& entry : _entries) {
        tinyxml2::XMLElement* element = document.NewElement(kEntryElement);
        element->SetAttribute(kKeyAttribute, entry.first.c_str());
        tinyxml2::XMLText* text = document.NewText(entry.second.c_str());
        // The parser drops text made only of white space unless it is character data.
        text->SetCData(!entry.second.empty() && onlySpaceFrom(entry.second.c_str()));
        element->InsertEndChild(text);
        root->InsertEndChild(element);
    }
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // CStrSize() counts the terminating null, which must not get into the file.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

void KeyValueStore::flush() {
    // Without this, a flush before any get or set would have no writer and would not know the
    // saved entries.
    load();
    _writer->hand(serialize());
}

// Without a writer nothing was ever flushed, so there is nothing to wait for and no failure to
// report.
bool KeyValueStore::waitForWrites() { return !_writer || _writer->wait(); }

// The pointer leads into the map, so a later set of the same key changes the text behind it.
const std::string* KeyValueStore::find(std::string_view key) {
    load();
    auto found = _entries.find(key);
    return found == _entries.end() ? nullptr : &found->second;
}

void KeyValueStore::store(const std::string& key, const std::string& text) {
    // Loading has to come first: a later load would put the file's old value over the new one.
    load();
    _entries[key] = text;
}

// Only the exact words count; a stored "1" or "True" gives the default.
bool KeyValueStore::getBoolForKey(std::string_view key, bool defaultValue) {
    const std::string* text = find(key);
    if (text && *text == kTrueText) {
        return true;
    }
    if (text && *text == kFalseText) {
        return false;
    }
    return defaultValue;
}

int KeyValueStore::getIntegerForKey(std::string_view key, int defaultValue) {
    const std::string* text = find(key);
    int value = 0;
    return text && parseInteger(*text, value) ? value : defaultValue;
}

float KeyValueStore::getFloatForKey(std::string_view key, float defaultValue) {
    const std::string* text = find(key);
    double value = 0;
    // Checked as a double, before narrowing: 1e39 is beyond FLT_MAX and gives the default, while a
    // stored infinity passes through.
    if (!text || !parseDouble(*text, value) || (std::isfinite(value) && std::fabs(value) > FLT_MAX)) {
        return defaultValue;
    }
    return static_cast<float>(value);
}

double KeyValueStore::getDoubleForKey(std::string_view key, double defaultValue) {
    const std::string* text = find(key);
    double value = 0;
    return text && parseDouble(*text, value) ? value : defaultValue;
}

std::string KeyValueStore::getStringForKey(std::string_view key, const std::string& defaultValue) {
    const std::string* text = find(key);
    return text ? *text : defaultValue;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) { store(key, value ? kTrueText : kFalseText); }

void KeyValueStore::setIntegerForKey(const std::string& key, int value) { store(key, std::to_string(value)); }

void KeyValueStore::setFloatForKey(const std::string& key, float value) { store(key, Value(value).asString()); }

void KeyValueStore::setDoubleForKey(const std::string& key, double value) { store(key, Value(value).asString()); }

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) { store(key, value); }

}  // namespace engine
