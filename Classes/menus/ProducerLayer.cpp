/*
 * Puts together a popup in init(): a ring backdrop, a framed panel with a one-cell table, a close
 * button and a few fairies. The table then pulls its content back out of this class through the
 * data source methods at the end. From onEnter() to onExit() the settings panel underneath is
 * switched off, so those two must stay a pair.
 */
#include "menus/ProducerLayer.h"

#include <new>

#include "base/Vec2.h"
#include "core/Global.h"
#include "core/MyTableView.h"
#include "core/RingBackdrop.h"
#include "hud/PanelParts.h"
#include "menus/MusicLayer.h"
#include "menus/SmallFairy.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/MenuItemImage.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

using namespace engine;

namespace {

const char* const kCloseFrame = "u3010.png";
const char* const kClosePressedFrame = "u3009.png";
const Vec2 kClosePosition(103, 1426.5f);

const char* const kPanelFrame = "u3047.png";
const Size kPanelSize(1070, 1130);
const Size kTableSize(774, 1090);
const Vec2 kTableInset(148, 20);
const Size kCellSize(774, 460);
const char* const kCreditsFrame = "u3044.png";
constexpr int kFairyCount = 4;
constexpr int kFairyZOrder = 1;

// The panel is looked up afresh by tag on each call and no pointer to it is kept. With no running
// scene, no child under that tag or a child of another type, the result is null and the call does
// nothing.
void enableSettingsPanel(bool enabled) {
    Scene* running = Director::getInstance()->getRunningScene();
    auto* panel =
        running != nullptr ? dynamic_cast<MusicLayer*>(running->getChildByTag(MusicLayer::TAG_IN_MENU)) : nullptr;
    if (panel != nullptr) {
        panel->setMenuEnable(enabled);
    }
}

}  // namespace

ProducerLayer* ProducerLayer::create() {
    auto* layer = new (std::nothrow) ProducerLayer();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    // Reached with a null layer as well as after a failed init(); deleting null has no effect.
    delete layer;
    return nullptr;
}

ProducerLayer::~ProducerLayer() = default;

bool ProducerLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    addBackGround();
    addProducer();
    addCloseButton();
    addSmallFairy();
    return true;
}

void ProducerLayer::onEnter() {
    Layer::onEnter();
    enableSettingsPanel(false);
}

void ProducerLayer::onExit() {
    Layer::onExit();
    enableSettingsPanel(true);
}

void ProducerLayer::addCloseButton() {
    if (MenuItemImage* close =
            PanelParts::addButton(this, kCloseFrame, kClosePressedFrame, PanelParts::closeWithSound(this))) {
        close->setPosition(kClosePosition);
    }
}

void ProducerLayer::addBackGround() { RingBackdrop::addTo(this); }

void ProducerLayer::addProducer() {
    const Size window = Director::getInstance()->getWinSize();
    NineSliceSprite* frame = NineSliceSprite::createWithSpriteFrameName(kPanelFrame);
    // Without the frame picture a plain node stands in, so the table below still has a panel
    // position to work from.
    Node* panel = frame ? static_cast<Node*>(frame) : Node::create();
    panel->setContentSize(kPanelSize);
    panel->setPosition(window.width / 2, window.height / 2);
    addChild(panel);

    MyTableView* table = MyTableView::create(this, kTableSize, TAG_TABLE);
    addChild(table, 0, TAG_TABLE);
    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setAnchorPoint(Vec2::ZERO);
    // The panel's position is taken as its centre, and the table is placed by its lower left
    // corner, hence the zero anchor. Measured from the window's centre that corner is at x = -535
    // + 148 = -387 and y = -565 + 20 = -545.
    table->setPosition(panel->getPositionX() - kPanelSize.width / 2 + kTableInset.x,
                       panel->getPositionY() - kPanelSize.height / 2 + kTableInset.y);
    table->setDelegate(this);
    table->reloadData();
    table->setBounceable(false);
}

void ProducerLayer::addSmallFairy() {
    Global::setSrand();
    for (int i = 0; i < kFairyCount; ++i) {
        if (SmallFairy* fairy = SmallFairy::placeOn(this)) {
            // Above the panel and the table, which both have order 0, so the fairies fly in front
            // of the credits.
            fairy->setLocalZOrder(kFairyZOrder);
        }
    }
}

void ProducerLayer::scrollViewDidScroll(ScrollView*) {}

void ProducerLayer::scrollViewDidZoom(ScrollView*) {}

void ProducerLayer::tableCellTouched(TableView*, TableViewCell*) {}

Size ProducerLayer::tableCellSizeForIndex(TableView*, ssize_t) { return kCellSize; }

ssize_t ProducerLayer::numberOfCellsInTableView(TableView*) { return 1; }

// The one cell holds the credits picture with its lower left corner at the cell's origin.
TableViewCell* ProducerLayer::tableCellAtIndex(TableView* table, ssize_t) {
    // A reused cell still carries its picture, and there is one kind of cell, so it goes back as
    // it is.
    if (TableViewCell* reused = table->dequeueCell()) {
        return reused;
    }
    TableViewCell* cell = TableViewCell::create();
    if (Sprite* credits = Sprite::createWithSpriteFrameName(kCreditsFrame)) {
        const Size size = credits->getContentSize();
        // A sprite is placed by its centre: a picture of 700 by 400 goes to (350, 200).
        credits->setPosition(size.width / 2, size.height / 2);
        cell->addChild(credits);
    }
    return cell;
}
