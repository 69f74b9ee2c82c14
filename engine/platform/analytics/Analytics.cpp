/*
 * Turns each game event into a record in a bounded history and one line in the engine log. The
 * three level events share one helper, while bonus and buy fill in amounts and prices themselves.
 * The instance is created on first use, and nothing here locks, so calls must not overlap across
 * threads.
 */
#include "platform/analytics/Analytics.h"

#include "base/Log.h"

namespace engine {

namespace {

Analytics* sAnalytics = nullptr;

}  // namespace

Analytics* Analytics::getInstance() {
    if (!sAnalytics) {
        sAnalytics = new Analytics();
    }
    return sAnalytics;
}

void Analytics::destroyInstance() {
    delete sAnalytics;
    // Resetting the pointer lets the next getInstance() build a fresh instance with an empty
    // history.
    sAnalytics = nullptr;
}

void Analytics::level(Kind kind, const char* name, const std::string& key) {
    // Level events carry only a key, so amount, price and source stay 0.
    _records.add(Record{kind, key, 0, 0, 0});
    log("analytics: %s %s", name, key.c_str());
}

void Analytics::startLevel(const std::string& key) { level(Kind::START_LEVEL, "startLevel", key); }

void Analytics::finishLevel(const std::string& key) { level(Kind::FINISH_LEVEL, "finishLevel", key); }

void Analytics::failLevel(const std::string& key) { level(Kind::FAIL_LEVEL, "failLevel", key); }

void Analytics::bonus(const std::string& item, int amount, double price, int source) {
    _records.add(Record{Kind::BONUS, item, amount, price, source});
    log("analytics: bonus %s amount %d price %g source %d", item.c_str(), amount, price, source);
}

void Analytics::buy(const std::string& item, int amount, double price) {
    _records.add(Record{Kind::BUY, item, amount, price, 0});
    log("analytics: buy %s amount %d price %g", item.c_str(), amount, price);
}

}  // namespace engine
