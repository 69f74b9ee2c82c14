#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "core/Global.h"
#include "data/MySqlite.h"

class N02Phantom;

// Who the player is and what is being played. Setters change memory only: whoever changes
// the profile also writes it through MySqlite.
class UserInfo : public engine::Ref {
public:
    struct StrategyInfo {
        int mapId = 0;
        int levelId = 0;

        bool operator==(const StrategyInfo& other) const { return mapId == other.mapId && levelId == other.levelId; }
    };

    enum GAME_MODE {
        // The shop was opened from the main menu; also the mode after readUserData.
        MODE_NONE = 0,
        // The shop was opened on the way to play.
        MODE_SHOP_TO_PLAY = 1,
        MODE_RUNNING = 2,
        MODE_RISK = 3,
    };

    static UserInfo* getInstance();
    static void destroyInstance();

    // Resets the play context; loads the known player's profile once per run.
    void readUserData();
    // Creates and loads the profile of a new player. When the profile cannot be created
    // nothing else is stored, so the next start asks for a nickname again.
    void readUserData(const std::string& nickname);

    bool isCardOwn(int cardId) const;
    bool isMagicMaster(Global::MAGIC_TYPE magic) const;
    bool isPlayerOwn(int catId) const;
    bool isLightOwn(int lightId) const;
    bool isDiaryOwn(int diaryId) const;
    bool isTipOwn(int tipId) const;
    bool isStrategyOwn(int mapId, int levelId) const;

    std::vector<StrategyInfo> analyzeStrategyInfo(const std::string& text) const;
    std::string convertStrategeListToString() const;

    int getGold() const { return gold; }
    void setGold(int value) { gold = value; }
    int getDiamond() const { return diamond; }
    void setDiamond(int value) { diamond = value; }
    int getBall() const { return ball; }
    void setBall(int value) { ball = value; }
    int getPlayMapId() const { return playMapId; }
    void setPlayMapId(int value) { playMapId = value; }
    int getPlayLevelId() const { return playLevelId; }
    void setPlayLevelId(int value) { playLevelId = value; }
    const std::string& getPlayFloor() const { return playFloor; }
    void setPlayFloor(const std::string& value);
    // Rises with every change of the play floor, and no two infos share one, so what was found
    // by the floor's name stands while the stamp does.
    uint64_t getPlayFloorStamp() const { return playFloorStamp; }
    std::string getPlayDoor() const { return playDoor; }
    void setPlayDoor(const std::string& value) { playDoor = value; }
    int getPlayCatType() const { return playCatType; }
    void setPlayCatType(int value) { playCatType = value; }
    int getPlayLightType() const { return playLightType; }
    void setPlayLightType(int value) { playLightType = value; }
    GAME_MODE getGameMode() const { return gameMode; }
    void setGameMode(GAME_MODE value) { gameMode = value; }
    int getCardNum() const { return cardNum; }
    void setCardNum(int value) { cardNum = value; }
    std::string getUid() const { return uid; }

    // Settings kept in the engine's key-value store; each write is flushed at once.
    bool isPlayBgMusic() const;
    void setPlayBgMusic(bool on);
    bool isPlayEffectMusic() const;
    void setPlayEffectMusic(bool on);
    int getCatPlayIdFromXml() const;
    void setCatPlayIdToXml(int catId);
    int getlightPlayIdFromXml() const;
    void setlightPlayIdToXml(int lightId);
    bool isComment() const;
    void setComment(bool commented);
    bool isShared() const;
    void setShared(bool shared);
    std::string getPlayDate() const;
    void setPlayDate(const std::string& date);

    std::string uid;
    std::string name;
    int gold = 0;
    int diamond = 0;
    int ball = 0;
    int score = 0;
    std::vector<int> ownedCards;
    std::vector<Global::MAGIC_TYPE> masteredMagics;
    std::vector<int> ownedPlayers;
    std::vector<int> ownedLights;
    std::vector<int> ownedDiaries;
    std::vector<int> ownedTips;
    std::vector<StrategyInfo> ownedStrategies;
    int playMapId = 0;
    int playLevelId = 0;
    std::string playDoor;
    int playCatType = 0;
    int playLightType = 0;
    GAME_MODE gameMode = MODE_NONE;
    int catType = 0;
    int haveAD = 0;
    int cardNum = 0;
    std::vector<MySqlite::UserData> rankList;
    bool isDataRead = false;
    int toastCount = 0;
    int shareType = 2;
    int buyStrategyTimes = 0;
    std::string lastBuyStrategyTime;
    int watchAdsTimes = 0;
    std::string lastWatchAdsTime;
    int winRewardTimes = 0;
    std::string lastWinRewardTime;
    // Not owned; the level scene clears it when it goes.
    N02Phantom* guidePhantom = nullptr;

private:
    UserInfo() = default;

    static uint64_t nextPlayFloorStamp();

    void resetPlayContext();
    void readPlayChoicesFromSettings();

    std::string playFloor;
    uint64_t playFloorStamp = nextPlayFloorStamp();

    static UserInfo* _userInfo;
};
