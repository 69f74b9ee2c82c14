/*
 * Holds the player's profile, possessions and current play choices in one shared object. Reading
 * user data resets the play context, takes the chosen cat and light from the key-value store, and
 * lets MySqlite fill in the rest from the save files. The walkthrough list is turned from stored
 * text into map and level pairs and back. Sound, sharing and similar settings bypass the members
 * and go to the key-value store directly.
 */
#include "core/UserInfo.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "scene/Director.h"
#include "storage/KeyValueStore.h"

namespace {

// Levels of maps 1 to 10; the walkthrough text has one group of this many characters per map.
constexpr int kLevelsPerMap[] = {4, 5, 6, 4, 6, 5, 5, 6, 5, 8};
constexpr int kMapCount = static_cast<int>(std::size(kLevelsPerMap));
constexpr char kGroupSeparator = '/';
constexpr char kOwned = '1';
constexpr char kNotOwned = '0';

const char* const kDefaultPlayFloor = "floor";
const char* const kDefaultPlayDoor = "door";

const char* const kKeyPlayBgMusic = "isPlayBgMusic";
const char* const kKeyPlayEffectMusic = "isPlayEffectMusic";
const char* const kKeyCatPlayId = "catPlayId";
const char* const kKeyLightPlayId = "lightPlayId";
const char* const kKeyComment = "isComment";
const char* const kKeyShared = "isShared";
const char* const kKeyPlayDate = "playDate";

constexpr bool kDefaultPlayBgMusic = true;
constexpr bool kDefaultPlayEffectMusic = true;
constexpr int kDefaultCatPlayId = 1;
constexpr int kDefaultLightPlayId = 1;
// The stored choices index tables of five cats and six lights; a hand-edited file must not
// reach past them.
constexpr int kLastCatPlayId = 5;
constexpr int kLastLightPlayId = 6;
constexpr bool kDefaultComment = false;
constexpr bool kDefaultShared = false;
const char* const kDefaultPlayDate = "19700101";

template <class T>
bool contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }

}  // namespace

UserInfo* UserInfo::_userInfo = nullptr;

UserInfo* UserInfo::getInstance() {
    if (_userInfo == nullptr) {
        _userInfo = new (std::nothrow) UserInfo();
        if (_userInfo == nullptr) {
            engine::Director::getInstance()->end();
        }
    }
    return _userInfo;
}

void UserInfo::destroyInstance() {
    if (_userInfo != nullptr) {
        // The object is reference counted, so this gives up the singleton's reference instead of
        // deleting it outright.
        _userInfo->release();
        _userInfo = nullptr;
    }
}

void UserInfo::readUserData() {
    resetPlayContext();
    // The item lists are filled by appending, so a second load would list each item twice. Later
    // calls therefore only reset the play context.
    if (isDataRead) {
        return;
    }
    isDataRead = true;
    readPlayChoicesFromSettings();

    MySqlite* db = MySqlite::getInstance();
    db->openStrategySqlite();
    // Opens nothing itself: the main file must already be opened by the caller, since the call
    // above leaves only the walkthrough file open. It also sets uid, which the next lines use.
    db->initUserInfoFromDB();
    if (!db->isExistStrategyData(uid)) {
        db->initStrategyDB(uid);
    }
    db->initUserInfoFromStrategyDB();
    db->sendDataToServer();
    db->closeStrategySqlite();
}

void UserInfo::readUserData(const std::string& nickname) {
    resetPlayContext();
    readPlayChoicesFromSettings();
    isDataRead = true;

    MySqlite* db = MySqlite::getInstance();
    db->openStrategySqlite();
    if (!db->initDB(nickname)) {
        db->closeStrategySqlite();
        return;
    }
    db->initUserInfoFromDB();
    // Comes after the profile read, because uid is the new player's only once that row has been
    // loaded.
    db->initStrategyDB(uid);
    db->initUserInfoFromStrategyDB();
    db->sendDataToServer();
    db->closeStrategySqlite();
}

uint64_t UserInfo::nextPlayFloorStamp() {
    // Shared by all infos and raised before use, so the first stamp is 1 and 0 is never handed out
    // at the start. Setting the same floor name again still gives a new stamp.
    static uint64_t stamps = 0;
    return ++stamps;
}

void UserInfo::setPlayFloor(const std::string& value) {
    playFloor = value;
    playFloorStamp = nextPlayFloorStamp();
}

void UserInfo::resetPlayContext() {
    playMapId = 0;
    playLevelId = 0;
    // Goes through the setter, not the member, so the stamp changes with the floor.
    setPlayFloor(kDefaultPlayFloor);
    playDoor = kDefaultPlayDoor;
    gameMode = MODE_NONE;
}

void UserInfo::readPlayChoicesFromSettings() {
    playCatType = getCatPlayIdFromXml();
    playLightType = getlightPlayIdFromXml();
}

bool UserInfo::isCardOwn(int cardId) const { return contains(ownedCards, cardId); }

bool UserInfo::isMagicMaster(Global::MAGIC_TYPE magic) const { return contains(masteredMagics, magic); }

bool UserInfo::isPlayerOwn(int catId) const { return contains(ownedPlayers, catId); }

bool UserInfo::isLightOwn(int lightId) const { return contains(ownedLights, lightId); }

bool UserInfo::isDiaryOwn(int diaryId) const { return contains(ownedDiaries, diaryId); }

bool UserInfo::isTipOwn(int tipId) const { return contains(ownedTips, tipId); }

bool UserInfo::isStrategyOwn(int mapId, int levelId) const {
    return contains(ownedStrategies, StrategyInfo{mapId, levelId});
}

std::vector<UserInfo::StrategyInfo> UserInfo::analyzeStrategyInfo(const std::string& text) const {
    std::vector<StrategyInfo> result;
    int mapId = 0;
    size_t groupStart = 0;
    // Walks the groups between slashes, counting maps from 1. The text 0100/10000 gives map 1
    // level 2 and map 2 level 1; an empty text is one empty group and gives nothing.
    while (true) {
        const size_t separator = text.find(kGroupSeparator, groupStart);
        const size_t groupEnd = separator == std::string::npos ? text.size() : separator;
        ++mapId;
        for (size_t position = groupStart; position < groupEnd; ++position) {
            if (text[position] == kOwned) {
                result.push_back(StrategyInfo{mapId, static_cast<int>(position - groupStart) + 1});
            }
        }
        // The last group has no slash after it, so the test for the end comes after its characters
        // have been read.
        if (separator == std::string::npos) {
            return result;
        }
        groupStart = separator + 1;
    }
}

std::string UserInfo::convertStrategeListToString() const {
    std::vector<std::string> groups;
    for (int levels : kLevelsPerMap) {
        // Starts with every level marked as not owned, four zeros for map 1, five for map 2 and so
        // on, so the text has its full length even for an empty list.
        groups.emplace_back(levels, kNotOwned);
    }
    // The list also comes from stored text, which may name maps or levels the game does not
    // have; those have no place in the text and are left out.
    for (const StrategyInfo& strategy : ownedStrategies) {
        if (strategy.mapId < 1 || strategy.mapId > kMapCount) {
            continue;
        }
        std::string& group = groups[strategy.mapId - 1];
        if (strategy.levelId < 1 || strategy.levelId > static_cast<int>(group.size())) {
            continue;
        }
        // Ids count from 1 and places from 0: map 1 level 2 alone turns the first group into 0100.
        group[strategy.levelId - 1] = kOwned;
    }
    std::string text;
    for (size_t index = 0; index < groups.size(); ++index) {
        // The slash goes between groups only; one at the end would read back as an eleventh, empty
        // map.
        if (index > 0) {
            text += kGroupSeparator;
        }
        text += groups[index];
    }
    return text;
}

bool UserInfo::isPlayBgMusic() const { return store()->getBoolForKey(kKeyPlayBgMusic, kDefaultPlayBgMusic); }

void UserInfo::setPlayBgMusic(bool on) {
    store()->setBoolForKey(kKeyPlayBgMusic, on);
    store()->flush();
}

bool UserInfo::isPlayEffectMusic() const {
    return store()->getBoolForKey(kKeyPlayEffectMusic, kDefaultPlayEffectMusic);
}

void UserInfo::setPlayEffectMusic(bool on) {
    store()->setBoolForKey(kKeyPlayEffectMusic, on);
    store()->flush();
}

int UserInfo::getCatPlayIdFromXml() const {
    // A value outside the table is moved to its nearest end: 9 is read as 5 and 0 as 1. The stored
    // number itself stays as it is.
    return std::clamp(store()->getIntegerForKey(kKeyCatPlayId, kDefaultCatPlayId), 1, kLastCatPlayId);
}

void UserInfo::setCatPlayIdToXml(int catId) {
    store()->setIntegerForKey(kKeyCatPlayId, catId);
    store()->flush();
}

int UserInfo::getlightPlayIdFromXml() const {
    return std::clamp(store()->getIntegerForKey(kKeyLightPlayId, kDefaultLightPlayId), 1, kLastLightPlayId);
}

void UserInfo::setlightPlayIdToXml(int lightId) {
    store()->setIntegerForKey(kKeyLightPlayId, lightId);
    store()->flush();
}

bool UserInfo::isComment() const { return store()->getBoolForKey(kKeyComment, kDefaultComment); }

void UserInfo::setComment(bool commented) {
    store()->setBoolForKey(kKeyComment, commented);
    store()->flush();
}

bool UserInfo::isShared() const { return store()->getBoolForKey(kKeyShared, kDefaultShared); }

void UserInfo::setShared(bool shared) {
    store()->setBoolForKey(kKeyShared, shared);
    store()->flush();
}

std::string UserInfo::getPlayDate() const { return store()->getStringForKey(kKeyPlayDate, kDefaultPlayDate); }

void UserInfo::setPlayDate(const std::string& date) {
    store()->setStringForKey(kKeyPlayDate, date);
    store()->flush();
}
