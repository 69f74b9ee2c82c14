#include "mechanisms/PuzzleLayer.h"

#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "scene/Director.h"

using namespace engine;

PuzzleLayer* PuzzleLayer::create(const std::string& puzzleName, StonePuzzle* stone) {
    auto* layer = new PuzzleLayer();
    if (layer->init(puzzleName, stone)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool PuzzleLayer::init(const std::string& name, StonePuzzle* puzzleStone) {
    if (!Layer::init()) {
        return false;
    }
    puzzleName = name;
    stone = puzzleStone;
    // The jigsaw is modal: nothing below it hears a touch while it is open.
    auto* listener = TouchListener::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->setSwallowTouches(true);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}
