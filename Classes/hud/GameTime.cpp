/*
 * Shows a running clock of minutes and seconds at the top centre of the window. init() places the
 * colon first and hangs the two digit labels on its sides, then schedules changeTime(), which
 * advances the count and rewrites the labels.
 */
#include "hud/GameTime.h"

#include <cstdio>
#include <new>
#include <string>

#include "nodes/Label.h"
#include "scene/Director.h"

using namespace engine;

namespace {

const char* const kDigitFont = "number/u0000.png";
constexpr int kGlyphWidth = 35;
constexpr int kGlyphHeight = 50;
// The map starts at '0'. In ASCII the colon directly follows '9', so it comes from the same image
// as the eleventh glyph.
constexpr int kFirstGlyph = '0';
const char* const kColon = ":";
const char* const kStartDigits = "00";
// From the top of the window to the colon's top edge.
constexpr float kTopMargin = 10;
constexpr float kTickSeconds = 1;
constexpr int kSecondsPerMinute = 60;

// Numbers under ten keep a leading zero.
std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, value > 9 ? "%d" : "0%d", value);
    return text;
}

}  // namespace

GameTime* GameTime::create() {
    auto* clock = new (std::nothrow) GameTime();
    if (clock != nullptr && clock->init()) {
        clock->autorelease();
        return clock;
    }
    delete clock;
    return nullptr;
}

bool GameTime::init() {
    if (!Node::init()) {
        return false;
    }
    const Size window = Director::getInstance()->getWinSize();
    Label* colon = Label::createWithCharMap(kColon, kDigitFont, kGlyphWidth, kGlyphHeight, kFirstGlyph);
    const Size colonSize = colon->getContentSize();
    colon->setPosition(window.width / 2, window.height - colonSize.height / 2 - kTopMargin);
    addChild(colon);
    const Vec2 at = colon->getPosition();
    // Anchored at its right edge, the minutes grow away from the colon when they reach three
    // digits.
    minutesLabel = addDigits(kStartDigits, Vec2(1, 0.5f), Vec2(at.x - colonSize.width / 2, at.y));
    secondsLabel = addDigits(kStartDigits, Vec2(0, 0.5f), Vec2(at.x + colonSize.width / 2, at.y));
    schedule(&GameTime::changeTime, kTickSeconds);
    return true;
}

Label* GameTime::addDigits(const char* text, const Vec2& anchor, const Vec2& position) {
    Label* label = Label::createWithCharMap(text, kDigitFont, kGlyphWidth, kGlyphHeight, kFirstGlyph);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    addChild(label);
    return label;
}

// A long frame hands over more than a second; a step past the minute drops the excess.
void GameTime::changeTime(float dt) {
    ++timeKeeping;
    // The cast drops the fraction at each tick: 5 + 1.02 becomes 6. With 58 + 2.3 the result is
    // 60, so seconds restart at 0 and a minute is added.
    seconds = static_cast<int>(seconds + dt);
    if (seconds > kSecondsPerMinute - 1) {
        seconds = 0;
        ++minutes;
        minutesLabel->setString(twoDigits(minutes));
    }
    secondsLabel->setString(twoDigits(seconds));
}

// Pausing the node stops its scheduled tick, so the shown time stands still.
void GameTime::pauseTime() { pause(); }
