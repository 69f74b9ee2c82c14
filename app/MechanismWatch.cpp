/*
 * Samples a running level's mechanisms for the trace. The constructor picks one moving platform
 * and one button among the map's children and keeps them, while the vine is searched anew on each
 * reading because it grows during play. changed compares a fresh State with the one kept by the
 * call before and replaces it; print takes its own reading and leaves the kept one alone.
 */
#include "MechanismWatch.h"

#include <cstdio>

#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "mechanisms/ButtonFloor.h"
#include "mechanisms/Cane.h"
#include "mechanisms/CastleButton.h"
#include "mechanisms/MoveFloor.h"
#include "mechanisms/MoveFloorInfo.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

namespace {

// The first vine of the level, once one grows.
const Cane* firstVine(MapLayer* level) {
    for (engine::Node* child : level->getMap()->getChildren()) {
        if (const auto* vine = dynamic_cast<const Cane*>(child)) {
            return vine;
        }
    }
    return nullptr;
}

}  // namespace

// Platform position and vine percentage are left out, since they can differ from frame to frame; a
// field added to State has to be compared here to count as a change.
bool MechanismWatch::State::operator!=(const State& other) const {
    return pressed != other.pressed || inDoor != other.inDoor || inTransit != other.inTransit ||
           riding != other.riding || vineGrowing != other.vineGrowing || onBridge != other.onBridge ||
           mazeSteps != other.mazeSteps || mazeSolved != other.mazeSolved;
}

MechanismWatch::MechanismWatch(MapLayer* level) : _level(level) {
    for (engine::Node* child : level->getMap()->getChildren()) {
        auto* group = dynamic_cast<MoveFloorInfo*>(child);
        // Only a group's first child is tried, and a group whose first child is no MoveFloor
        // leaves the search open for the next.
        if (!_moveFloor && group && group->getChildrenCount() > 0) {
            _moveFloor = dynamic_cast<MoveFloor*>(group->getChildren().at(0));
        }
        if (!_button) {
            _button = dynamic_cast<CastleButton*>(child);
        }
    }
    // Without this first reading, a level whose state differs from State's defaults would count as
    // changed on the first call.
    _last = read();
}

MechanismWatch::State MechanismWatch::read() const {
    const Cat* cat = _level->getCat();
    const Cane* vine = firstVine(_level);
    State state;
    state.vineGrowing = vine && vine->getPercentage() < vine->grownPercent();
    state.onBridge = cat->isOnBridge();
    state.mazeSteps = _level->typedOrder.size();
    state.mazeSolved = _level->mazeSolved;
    state.pressed = _button && _button->isStepOnButton();
    state.inDoor = cat->isInDoor();
    state.inTransit = cat->inTransit;
    state.riding = _moveFloor && _moveFloor->isFloorBlockedDown(cat);
    return state;
}

bool MechanismWatch::changed() {
    const State state = read();
    const bool moved = state != _last;
    _last = state;
    return moved;
}

void MechanismWatch::print() const {
    const State state = read();
    if (_moveFloor || _button) {
        printFloorButtonAndPortal(state);
    }
    printVineAndMaze(state);
}

void MechanismWatch::printFloorButtonAndPortal(const State& state) const {
    if (_moveFloor) {
        // The blanks are as wide as " ridden", which keeps the columns after it aligned.
        std::printf("  floor (%7.1f, %6.1f)%s", _moveFloor->getPositionX(), _moveFloor->getPositionY(),
                    state.riding ? " ridden" : "       ");
    }
    if (_button) {
        const ButtonFloor* floor = _button->getFloors().empty() ? nullptr : _button->getFloors().at(0);
        std::printf("  button %s", state.pressed ? "pressed " : "released");
        if (floor) {
            std::printf(" its floor y %6.1f", floor->getPositionY());
        }
    }
    // Transit is tested first, so it wins when the hero is also in a door.
    std::printf("  portal %s", state.inTransit ? "transit" : (state.inDoor ? "inside " : "outside"));
}

void MechanismWatch::printVineAndMaze(const State& state) const {
    if (const Cane* vine = firstVine(_level)) {
        std::printf("  vine %s %3.0f%%%s", vine->getCaneType().c_str(), vine->getPercentage(),
                    state.onBridge ? " crossed" : "");
    }
    if (!_level->targetOrder.empty()) {
        std::printf("  maze \"%s\" of \"%s\"%s on %s", _level->typedOrder.c_str(), _level->targetOrder.c_str(),
                    state.mazeSolved ? " solved" : "", UserInfo::getInstance()->getPlayFloor().c_str());
    }
}
