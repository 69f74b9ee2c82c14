#include "core/Global.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveBy.h"
#include "actions/ProgressFromTo.h"
#include "actions/RemoveSelf.h"
#include "actions/Sequence.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "core/GameConstants.h"
#include "core/UserInfo.h"
#include "hud/TipLayer.h"
#include "nodes/Label.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "tilemap/TileLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

// lrand48 draws from [0, 2^31).
constexpr double kRandRange = 2147483648.0;
constexpr int64_t kSeedModulus = 1000000000;

const Color3B kDarkerColor(120, 120, 120);
constexpr float kDarkerScale = 0.8f;
const Color3B kBlackColor(70, 70, 70);
constexpr float kBlackScale = 0.6f;
// A tile flips when randInt(0, kFlipDraws) is at most kFlipMaxDraw: 5 chances in 11.
constexpr int kFlipDraws = 11;
constexpr int kFlipMaxDraw = 4;

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;

struct BallTime {
    int mapId;
    // kAnyLevel matches every level of the map.
    int levelId;
    // Three balls up to this play time, two up to this time plus the margin, one beyond.
    int threeBallSeconds;
    int twoBallMargin;
};
constexpr int kAnyLevel = 0;
constexpr BallTime kBallTimes[] = {
    {1, 1, 150, 90},          {1, 2, 180, 90},          {1, 3, 180, 90},          {1, 4, 215, 90},
    {2, kAnyLevel, 300, 100}, {6, kAnyLevel, 300, 100}, {7, kAnyLevel, 300, 100}, {9, kAnyLevel, 300, 100},
    {3, 6, 480, 100},         {8, 6, 480, 100},         {3, kAnyLevel, 300, 100}, {8, kAnyLevel, 300, 100},
    {4, kAnyLevel, 300, 90},  {5, kAnyLevel, 200, 90},
};
constexpr BallTime kDefaultBallTime = {10, kAnyLevel, 750, 250};

const char* const kNotePicture = "Effect/note.png";
constexpr float kNoteScale = 3.0f;
const Color3B kNoteColor(0, 168, 168);
constexpr int kNoteTag = 3;
constexpr float kNoteLift = 240 + 90;
const char* const kDialFrame = "u0060.png";
constexpr float kDialScale = 16.0f / 45.0f;
constexpr float kDialOffsetDivisor = 6;
constexpr int kDialBackgroundZOrder = -1;
const Color3B kDialBackgroundColor(120, 255, 255);
constexpr float kDialSeconds = 180;

constexpr int kEpochYear = 1900;
// Widths leave room for the terminator in the buffers below, so no field overruns.
const char* const kDateTimeScanFormat = "%9d-%4[0-9]-%4[0-9] %4[0-9]:%4[0-9]:%9[0-9]";
constexpr size_t kShortFieldSize = 5;
constexpr size_t kSecondsFieldSize = 10;
constexpr size_t kTwoDigitSize = 16;

const char* const kToastFrame = "u3047.png";
constexpr int kToastTag = 789;
constexpr int kToastZOrder = 789;
constexpr int kToastLabelTag = 555;
constexpr float kToastFontSize = 60;
const Color3B kToastTextColor(255, 222, 84);
constexpr float kToastMaxLineWidth = 1500;
constexpr float kToastLineHeight = 80;
constexpr float kToastLabelScale = 1.3f;
constexpr float kToastPaddingWidth = 60;
constexpr float kToastPaddingHeight = 35;
constexpr float kToastMoveSeconds = 0.3f;
constexpr float kToastSecondsPerByte = 0.25f;

const char* const kTipsFile = "tips.xml";
const char* const kTipIdKey = "id";
const char* const kTipContentKey = "content";

constexpr int kNoticeTag = 1000;
constexpr int kNoticeZOrder = 1000;

// Tile row of a row counted from the bottom of the map.
int tileRowOf(const TileMap* map, int row) { return static_cast<int>(map->getMapSize().height) - 1 - row; }

void forEachTileInRow(TileMap* map, const std::string& layerName, int row, const std::function<void(Sprite*)>& apply) {
    if (map == nullptr) {
        return;
    }
    TileLayer* layer = map->getLayer(layerName);
    if (layer == nullptr) {
        return;
    }
    const int tileRow = tileRowOf(map, row);
    const int columns = static_cast<int>(map->getMapSize().width);
    for (int column = 0; column < columns; ++column) {
        const Vec2 cell(static_cast<float>(column), static_cast<float>(tileRow));
        if (Sprite* tile = layer->getTileAt(cell)) {
            apply(tile);
        }
    }
}

void forSubtree(Node* node, void (Node::*change)()) {
    if (node == nullptr) {
        return;
    }
    (node->*change)();
    // An override may add or remove children, so the count is read again for each child and
    // the child is kept alive while its own subtree is walked.
    for (size_t index = 0; index < node->getChildrenCount(); ++index) {
        Node* child = node->getChildren().at(index);
        child->retain();
        forSubtree(child, change);
        child->release();
    }
}

std::string twoDigits(int n) {
    char buffer[kTwoDigitSize];
    Global::getTimeFormat(n, buffer, sizeof(buffer));
    return buffer;
}

const BallTime& ballTimeFor(int mapId, int levelId) {
    for (const BallTime& entry : kBallTimes) {
        if (entry.mapId == mapId && (entry.levelId == kAnyLevel || entry.levelId == levelId)) {
            return entry;
        }
    }
    return kDefaultBallTime;
}

void placeDialPart(Node* part) {
    part->setPosition(part->getContentSize().width / kDialOffsetDivisor,
                      part->getContentSize().height / kDialOffsetDivisor);
    part->setScale(kDialScale);
}

std::tm localNow() {
    const Clock* clock = Clock::get();
    return clock->localTime(static_cast<std::time_t>(clock->nowMillis() / 1000));
}

std::string dateOf(const std::tm& local) {
    return std::to_string(local.tm_year + kEpochYear) + "-" + twoDigits(local.tm_mon + 1) + "-" +
           twoDigits(local.tm_mday);
}

std::time_t readDateTime(const std::string& text) {
    int year = 0;
    char month[kShortFieldSize] = "";
    char day[kShortFieldSize] = "";
    char hour[kShortFieldSize] = "";
    char minute[kShortFieldSize] = "";
    char second[kSecondsFieldSize] = "";
    std::sscanf(text.c_str(), kDateTimeScanFormat, &year, month, day, hour, minute, second);
    std::tm local{};
    local.tm_year = year - kEpochYear;
    local.tm_mon = Global::convertTimeToInt(month) - 1;
    local.tm_mday = Global::convertTimeToInt(day);
    local.tm_hour = Global::convertTimeToInt(hour);
    local.tm_min = Global::convertTimeToInt(minute);
    local.tm_sec = Global::convertTimeToInt(second);
    local.tm_isdst = 0;
    return Clock::get()->makeTime(local);
}

int scanInt(const char* text) {
    int value = 0;
    return std::sscanf(text, "%d", &value) == 1 ? value : 0;
}

bool isToastShowing(Scene* scene, const std::string& text) {
    for (Node* child : scene->getChildren()) {
        if (child->getTag() != kToastTag) {
            continue;
        }
        const auto* label = dynamic_cast<Label*>(child->getChildByTag(kToastLabelTag));
        if (label != nullptr && label->getString() == text) {
            return true;
        }
    }
    return false;
}

Label* makeToastLabel(const std::string& text) {
    Label* label =
        Label::createWithTTF(text, GAME_FONT, kToastFontSize, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
    if (label == nullptr) {
        return nullptr;
    }
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->setColor(kToastTextColor);
    label->setMaxLineWidth(kToastMaxLineWidth);
    label->setLineHeight(kToastLineHeight);
    label->setScale(kToastLabelScale);
    return label;
}

// The counter is reset when a scene starts, so a toast that outlives the reset must not
// take it below zero.
void releaseToastSlot() {
    UserInfo* userInfo = UserInfo::getInstance();
    if (userInfo != nullptr && userInfo->toastCount > 0) {
        --userInfo->toastCount;
    }
}

}  // namespace

void Global::setSrand() { srand48(static_cast<long>(Clock::get()->nowMillis() % kSeedModulus)); }

int Global::randInt(int a, int b) {
    if (b < a) {
        return -1;
    }
    if (b == a) {
        return a;
    }
    const int64_t span = static_cast<int64_t>(b) - a;
    return static_cast<int>(a + lrand48() % span);
}

float Global::randFloat(float a, float b) {
    const float r = static_cast<float>(lrand48() / kRandRange);
    const float value = r * (b - a) + a;
    // r rounds up to 1 for the largest draws; the upper bound stays out of the range.
    if (b > a && value >= b) {
        return std::nextafter(b, a);
    }
    return value;
}

Index Global::randIndex(const Index& low, const Index& high) {
    const int i = randInt(low.i, high.i);
    const int j = randInt(low.j, high.j);
    return Index(i, j);
}

Vec2 Global::indexToPos(const Index& cell, int rows, int columns, float top, float bottom, float left, float right) {
    if (rows < 1 || columns < 1) {
        log("indexToPos: a grid of %d rows and %d columns has no cells", rows, columns);
        return Vec2::ZERO;
    }
    const Size window = Director::getInstance()->getWinSize();
    const float cellWidth = (window.width - left - right) / static_cast<float>(columns);
    const float cellHeight = (window.height - top - bottom) / static_cast<float>(rows);
    return Vec2(static_cast<float>(cell.i) * cellWidth + cellWidth / 2,
                static_cast<float>(cell.j) * cellHeight + cellHeight / 2);
}

void Global::darker(TileMap* map, const std::string& layerName, int row) {
    forEachTileInRow(map, layerName, row, [](Sprite* tile) {
        tile->setColor(kDarkerColor);
        tile->setScale(kDarkerScale);
    });
}

void Global::black(TileMap* map, const std::string& layerName, int row) {
    forEachTileInRow(map, layerName, row, [](Sprite* tile) {
        tile->setColor(kBlackColor);
        tile->setScale(kBlackScale);
    });
}

void Global::flip(TileMap* map, const std::string& layerName, int row) {
    forEachTileInRow(map, layerName, row, [](Sprite* tile) {
        if (randInt(0, kFlipDraws) <= kFlipMaxDraw) {
            tile->setFlippedX(true);
        }
    });
}

void Global::scale(TileMap* map, const std::string& layerName, float factor, int row) {
    forEachTileInRow(map, layerName, row, [factor](Sprite* tile) { tile->setScale(factor); });
}

void Global::pause(Node* node) { forSubtree(node, &Node::pause); }

void Global::resume(Node* node) { forSubtree(node, &Node::resume); }

std::string Global::convertSecond(int seconds) {
    const int hours = seconds / kSecondsPerHour;
    const int minutes = seconds / kSecondsPerMinute;
    if (hours < 1 && minutes < 1) {
        return "00:00:" + twoDigits(seconds);
    }
    if (hours < 1) {
        return "00:" + twoDigits(minutes) + ":" + twoDigits(seconds % kSecondsPerMinute);
    }
    return twoDigits(hours) + ":" + twoDigits(seconds % kSecondsPerHour / kSecondsPerMinute) + ":" +
           twoDigits(seconds % kSecondsPerMinute);
}

int Global::playTimeConvertToBall(int seconds, int mapId, int levelId) {
    const BallTime& limit = ballTimeFor(mapId, levelId);
    if (seconds <= limit.threeBallSeconds) {
        return 3;
    }
    if (seconds <= limit.threeBallSeconds + limit.twoBallMargin) {
        return 2;
    }
    return 1;
}

Sprite* Global::addProgressMusicTime() {
    Sprite* note = Sprite::create(kNotePicture);
    if (note == nullptr) {
        return nullptr;
    }
    note->setScale(kNoteScale);
    note->setColor(kNoteColor);
    note->setPosition(0, note->getContentSize().width / 2 + kNoteLift);
    note->setTag(kNoteTag);

    if (Sprite* background = Sprite::createWithSpriteFrameName(kDialFrame)) {
        placeDialPart(background);
        background->setColor(kDialBackgroundColor);
        note->addChild(background, kDialBackgroundZOrder);
    }
    if (Sprite* face = Sprite::createWithSpriteFrameName(kDialFrame)) {
        if (ProgressTimer* dial = ProgressTimer::create(face)) {
            dial->setType(ProgressTimer::Type::RADIAL);
            dial->setReverseDirection(true);
            placeDialPart(dial);
            note->addChild(dial);
            dial->runAction(
                ProgressFromTo::create(kDialSeconds, ProgressTimer::kMaxPercentage, ProgressTimer::kMinPercentage));
        }
    }
    return note;
}

std::string Global::getCurrentDate() {
    const std::tm now = localNow();
    const int year = now.tm_year + kEpochYear;
    log("year = %d", year);
    char text[32];
    std::snprintf(text, sizeof(text), "%d%02d%02d", year, now.tm_mon + 1, now.tm_mday);
    return text;
}

std::string Global::getCurrentTime() { return dateOf(localNow()); }

std::string Global::getCompleteCurrentTime() {
    const std::tm now = localNow();
    return dateOf(now) + " " + twoDigits(now.tm_hour) + ":" + twoDigits(now.tm_min) + ":" + twoDigits(now.tm_sec);
}

int Global::compareDate(const std::string& a, const std::string& b) {
    const std::time_t first = readDateTime(a);
    const std::time_t second = readDateTime(b);
    if (first > second) {
        return 1;
    }
    return first == second ? 0 : -1;
}

int Global::getSecCompareDate(const std::string& a, const std::string& b) {
    const int64_t difference = static_cast<int64_t>(readDateTime(b)) - static_cast<int64_t>(readDateTime(a));
    const int64_t lowest = std::numeric_limits<int>::min();
    const int64_t highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(difference, lowest, highest));
}

void Global::getTimeFormat(int n, char* buffer, size_t bufferSize) {
    if (buffer == nullptr || bufferSize == 0) {
        return;
    }
    std::snprintf(buffer, bufferSize, n < 10 ? "0%d" : "%d", n);
}

int Global::convertTimeToInt(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        return 0;
    }
    char field[3] = "";
    if (text[0] == '0') {
        field[0] = text[1];
    } else {
        field[0] = text[0];
        field[1] = text[1];
    }
    return scanInt(field);
}

void Global::showInfo(std::string text) {
    if (text.empty()) {
        return;
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    UserInfo* userInfo = UserInfo::getInstance();
    if (scene == nullptr || userInfo == nullptr || isToastShowing(scene, text)) {
        return;
    }
    NineSliceSprite* panel = NineSliceSprite::createWithSpriteFrameName(kToastFrame);
    Label* label = makeToastLabel(text);
    if (panel == nullptr || label == nullptr) {
        return;
    }
    panel->addChild(label);
    const Rect labelBox = label->getBoundingBox();
    panel->setContentSize(Size(labelBox.size.width + kToastPaddingWidth, labelBox.size.height + kToastPaddingHeight));
    const Size panelSize = panel->getContentSize();
    label->setPosition(panelSize.width / 2, panelSize.height / 2);
    label->setTag(kToastLabelTag);

    const Size window = Director::getInstance()->getWinSize();
    panel->setPosition(window.width / 2, -panelSize.height / 2);
    scene->addChild(panel, kToastZOrder, kToastTag);

    const int stacked = std::max(0, userInfo->toastCount);
    const Vec2 rise(0, panelSize.height * static_cast<float>(stacked + 1));
    panel->runAction(Sequence::create(
        DelayTime::create(static_cast<float>(stacked)), MoveBy::create(kToastMoveSeconds, rise),
        DelayTime::create(kToastSecondsPerByte * static_cast<float>(text.size())),
        MoveBy::create(kToastMoveSeconds, -rise), CallFunc::create(releaseToastSlot), RemoveSelf::create()));
    userInfo->toastCount = stacked + 1;
}

std::string Global::readXml(int id) {
    const ValueVector entries = FileUtils::getInstance()->getValueVectorFromFile(kTipsFile);
    for (const Value& entry : entries) {
        const ValueMap& fields = entry.asValueMap();
        const auto idField = fields.find(kTipIdKey);
        const int entryId = idField == fields.end() ? 0 : idField->second.asInt();
        if (entryId != id) {
            continue;
        }
        const auto content = fields.find(kTipContentKey);
        return content == fields.end() ? std::string() : content->second.asString();
    }
    return std::string();
}

void Global::getTip(int kind) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return;
    }
    TipLayer* notice = TipLayer::create(kind, nullptr, 0, 0, 0);
    if (notice == nullptr) {
        return;
    }
    scene->addChild(notice);
    notice->setLocalZOrder(kNoticeZOrder);
    notice->setTag(kNoticeTag);
    notice->pause();
    notice->moveIn();
}
