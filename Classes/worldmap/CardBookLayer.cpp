/*
 * Stacks a backdrop, the tabbed collection book and a close button in one layer, built in that
 * order by init. The start menu is switched off when the layer enters the stage and switched on
 * again when it leaves, so onEnter and onExit must stay a matching pair.
 */
#include "worldmap/CardBookLayer.h"

#include <new>

#include "core/RingBackdrop.h"
#include "hud/PanelParts.h"
#include "nodes/Sprite.h"
#include "ui/MenuItemImage.h"
#include "worldmap/CardLayer.h"

using namespace engine;

namespace {

const char* const kCloseFrame = "u3010.png";
const char* const kClosePressedFrame = "u3009.png";
const Vec2 kClosePosition(103, 1426.5f);

}  // namespace

CardBookLayer* CardBookLayer::create() {
    auto* layer = new (std::nothrow) CardBookLayer();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool CardBookLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    addHaloBackGround();
    addBook();
    addCloseButton();
    return true;
}

void CardBookLayer::onEnter() {
    Layer::onEnter();
    PanelParts::enableStartMenu(false);
}

void CardBookLayer::onExit() {
    Layer::onExit();
    PanelParts::enableStartMenu(true);
}

void CardBookLayer::addHaloBackGround() { RingBackdrop::addTo(this); }

void CardBookLayer::addBook() {
    // A book that can't be created is left out, and the layer still opens with its close button.
    if (CardLayer* book = CardLayer::create(CardLayer::kOpenOnCards)) {
        addChild(book);
    }
}

void CardBookLayer::addCloseButton() {
    if (MenuItemImage* close =
            PanelParts::addButton(this, kCloseFrame, kClosePressedFrame, PanelParts::closeWithSound(this))) {
        close->setPosition(kClosePosition);
    }
}
