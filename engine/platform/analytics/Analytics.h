#pragma once

#include <string>
#include <vector>

#include "base/RecentRecords.h"

namespace engine {

// The game's analytics events. Nothing is sent anywhere: each event is recorded and
// logged as one line.
class Analytics {
public:
    enum class Kind { START_LEVEL, FINISH_LEVEL, FAIL_LEVEL, BONUS, BUY };

    struct Record {
        Kind kind;
        // The level key, or the item for bonus and buy.
        std::string key;
        int amount = 0;
        double price = 0;
        int source = 0;
    };

    static Analytics* getInstance();
    static void destroyInstance();

    void setJavaVM(void* vm) { _javaVM = vm; }
    void* getJavaVM() const { return _javaVM; }

    void startLevel(const std::string& key);
    void finishLevel(const std::string& key);
    void failLevel(const std::string& key);
    void bonus(const std::string& item, int amount, double price, int source);
    void buy(const std::string& item, int amount, double price);

    // The latest events, at least the last kKeptRecords.
    const std::vector<Record>& getRecords() const { return _records.records(); }
    // Since the last clear, whether or not the records still show them.
    size_t getRecordCount() const { return _records.total(); }
    void clearRecords() { _records.clear(); }

    static constexpr size_t kKeptRecords = 1000;

private:
    Analytics() = default;

    void level(Kind kind, const char* name, const std::string& key);

    void* _javaVM = nullptr;
    RecentRecords<Record> _records{kKeptRecords};
};

}  // namespace engine
