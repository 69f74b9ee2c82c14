/*
 * Finds the level's cat card each frame and moves it along by simulated touches until it leaves
 * the map. A step compares the card's state with the one remembered from the step before, prints a
 * change, and taps when the card rests or is shown. Once a card that was followed is no longer
 * found, the user's data in memory and the saved profile are printed together and the player is
 * released from its rest.
 */
#include "CardWatch.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "HudPlayer.h"
#include "SavedProfile.h"
#include "core/UserInfo.h"
#include "engine.h"
#include "mechanisms/CatCard.h"
#include "stage/MapLayer.h"

namespace {

// Apart from the HUD player's three fingers.
constexpr int kCardFinger = 4;
// A card's stored item is its id plus this.
constexpr int kCardItemOffset = 30;
constexpr int kTraceEvery = 10;
// By the card's state.
const char* const kStateNames[] = {"falling", "resting", "growing", "shown"};

const char* stateName(int state) {
    return state >= 0 && state < static_cast<int>(std::size(kStateNames)) ? kStateNames[state] : "in an unknown state";
}

CatCard* firstCard(MapLayer* level) {
    for (engine::Node* child : level->getMap()->getChildren()) {
        if (auto* card = dynamic_cast<CatCard*>(child)) {
            return card;
        }
    }
    return nullptr;
}

void tapAt(const engine::Vec2& point) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(kCardFinger, point);
    dispatcher->dispatchTouchEnded(kCardFinger, point);
}

}  // namespace

void CardWatch::step(int frame, MapLayer* level, HudPlayer& player) {
    CatCard* card = firstCard(level);
    if (!card) {
        // Only a card seen in an earlier step is reported here; clearing the flag makes this
        // happen once for its leaving.
        if (_watching) {
            traceRecording(frame);
            _watching = false;
            player.setResting(false);
        }
        return;
    }
    _watching = true;
    _cardId = card->getCardId();
    // The remembered state starts at -1, so a card first seen falling already counts as a change.
    if (card->getState() != _state) {
        _state = card->getState();
        std::printf("%5d  card %d %s at (%.1f, %.1f) scale %.2f\n", frame, _cardId, stateName(_state),
                    card->getPositionX(), card->getPositionY(), card->getScale());
    } else if (_state == CatCard::STATE_MOVING && frame % kTraceEvery == 0) {
        std::printf("%5d  card %d falling at (%.1f, %.1f)\n", frame, _cardId, card->getPositionX(),
                    card->getPositionY());
    }
    // The tap is repeated in each step while the state lasts. The card's position is in the map's
    // coordinates, but touches are dispatched in world coordinates.
    if (_state == CatCard::STATE_RESTING) {
        tapAt(level->getMap()->convertToWorldSpace(card->getPosition()));
    } else if (_state == CatCard::STATE_SHOWN) {
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        tapAt(engine::Vec2(window.width / 2, window.height / 2));
    }
}

void CardWatch::traceRecording(int frame) const {
    const UserInfo* user = UserInfo::getInstance();
    MySqlite::UserData record;
    const bool read = SavedProfile::read(&record);
    // Card 3, for example, is looked for as item 33; a profile that cannot be read counts as not
    // holding it.
    const int item = _cardId + kCardItemOffset;
    const bool stored =
        read && std::find(record.propsIds.begin(), record.propsIds.end(), item) != record.propsIds.end();
    std::printf("%5d  card %d in the book: owned %s, card count %d, stored item %d %s\n", frame, _cardId,
                user->isCardOwn(_cardId) ? "yes" : "no", user->getCardNum(), item, stored ? "yes" : "no");
}
