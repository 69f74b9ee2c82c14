#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "storage/BackgroundFileWriter.h"

namespace engine {

// The game's saved settings: one XML file, settings.xml in the writable folder, read on
// first use. Sets change memory only; flush() has everything written to a temporary file
// beside the store, synced and renamed over the old one, so neither a crash nor a power cut
// mid-write leaves half a file. The writing happens on a thread of its own, so a flush costs
// its frame no wait for the disk. A value that does not parse as the asked type reads as the default.
class KeyValueStore {
public:
    static constexpr const char* kFileName = "settings.xml";
    static constexpr const char* kTemporarySuffix = ".tmp";
    static constexpr const char* kCorruptSuffix = ".corrupt";

    static KeyValueStore* getInstance();
    // Unflushed changes are lost, as when the process dies; flushed ones are written first.
    static void destroyInstance();

    bool getBoolForKey(std::string_view key, bool defaultValue = false);
    int getIntegerForKey(std::string_view key, int defaultValue = 0);
    float getFloatForKey(std::string_view key, float defaultValue = 0);
    double getDoubleForKey(std::string_view key, double defaultValue = 0);
    std::string getStringForKey(std::string_view key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    void flush();
    // Waits until every flush so far is on the disk; false, with the file as the last write
    // that worked left it, when one since the last wait could not be written.
    bool waitForWrites();

    // The store's file; known once the store has been read.
    const std::string& getPath() const { return _path; }
    bool isLoaded() const { return _loaded; }

private:
    KeyValueStore() = default;

    void load();
    void parse(const std::string& text);
    void setAside(const std::string& why);
    std::string serialize() const;
    // The stored text, or null when the key is missing.
    const std::string* find(std::string_view key);
    void store(const std::string& key, const std::string& text);

    bool _loaded = false;
    std::string _path;
    // Ordered for the file; looked up by any text without making a string of it.
    std::map<std::string, std::string, std::less<>> _entries;
    std::unique_ptr<BackgroundFileWriter> _writer;
};

}  // namespace engine
