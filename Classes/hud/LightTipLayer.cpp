/*
 * Builds a window-covering list of tips as one tall node that scrolls inside a single table cell.
 * init() first stacks the texts into contentNode while adding up contentHeight, then creates the
 * list, whose data source callbacks hand out that node and that height. The layer keeps its own
 * reference to contentNode from addLightTip() until the destructor, because the node can move from
 * one cell to another. The close button removes the layer.
 */
#include "hud/LightTipLayer.h"

#include <new>
#include <string>

#include "core/Global.h"
#include "core/MyTableView.h"
#include "core/UserInfo.h"
#include "hud/PanelParts.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "nodes/Label.h"
#include "nodes/NineSliceSprite.h"
#include "ui/MenuItemImage.h"
#include "ui/TableViewCell.h"

using namespace engine;

namespace {

const char* const kPanelFrame = "u3047.png";
const Size kPanelSize(960, 760);
// Leaves 30 of the panel free on each side: (960 - 900) / 2 and (760 - 700) / 2.
const Size kListSize(900, 700);
const char* const kCloseFrame = "u0052.png";
const char* const kClosePressedFrame = "u0053.png";
// From the window's top right corner to the close button's lower right one.
const Vec2 kCloseInset(470, 440);
constexpr float kCloseScale = 1.5f;
const char* const kButtonSound = "sound/s024.mp3";

const char* const kFont = "fonts/JDJYX.TTF";
constexpr float kFontSize = 45;
constexpr float kLineWidth = 890;
constexpr float kLineHeight = 65;
constexpr float kTextGap = 35;
const char* const kSeparator = "--------------------------------";
constexpr int kFirstTip = 1;
}  // namespace

LightTipLayer* LightTipLayer::create() {
    auto* layer = new (std::nothrow) LightTipLayer();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LightTipLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    PanelParts::addDimmer(this);
    addPanel();
    // The texts must be laid out before addList(), whose reloadData() needs contentHeight and
    // contentNode.
    addLightTip();
    addList();
    addCloseButton();
    swallowTouches();
    return true;
}

LightTipLayer::~LightTipLayer() {
    // Null when init() stopped before addLightTip(); otherwise this gives back the reference taken
    // there.
    if (contentNode) {
        contentNode->release();
    }
}

void LightTipLayer::addPanel() {
    NineSliceSprite* panel = NineSliceSprite::createWithSpriteFrameName(kPanelFrame);
    if (!panel) {
        return;
    }
    const Size window = Director::getInstance()->getWinSize();
    panel->setContentSize(kPanelSize);
    panel->setPosition(window.width / 2, window.height / 2);
    addChild(panel);
}

void LightTipLayer::addLightTip() {
    contentNode = Node::create();
    contentNode->retain();
    contentHeight = 0;
    for (int id : UserInfo::getInstance()->ownedTips) {
        if (id > kLastListedTip) {
            // Nothing here relies on ascending ids: a later one may still be in range, so the loop
            // goes on.
            continue;
        }
        // The dashed line goes by the id, not by the position in the list: tip 1 gets none above
        // it.
        if (id != kFirstTip) {
            addText(kSeparator);
        }
        addText(Global::readXml(id));
    }
}

void LightTipLayer::addText(const std::string& text) {
    Label* label = Label::createWithTTF(text, kFont, kFontSize);
    label->setMaxLineWidth(kLineWidth);
    label->setLineHeight(kLineHeight);
    label->setAnchorPoint(Vec2(0, 1));
    label->setPosition(0, -contentHeight);
    contentNode->addChild(label);
    contentHeight += label->getContentSize().height + kTextGap;
}

void LightTipLayer::addList() {
    const Size window = Director::getInstance()->getWinSize();
    MyTableView* list = MyTableView::create(this, kListSize, kListTag);
    list->setDirection(ScrollView::Direction::VERTICAL);
    list->setBounceable(false);
    list->setDelegate(this);
    list->setPosition(window.width / 2 - kListSize.width / 2, window.height / 2 - kListSize.height / 2);
    addChild(list);
    list->reloadData();
}

void LightTipLayer::addCloseButton() {
    if (MenuItemImage* close = PanelParts::addButton(this, kCloseFrame, kClosePressedFrame,
                                                     [this](Ref* sender) { closeCallback(sender); })) {
        PanelParts::placeTopRight(close, Vec2(1, 0), kCloseInset, kCloseScale);
    }
}

void LightTipLayer::swallowTouches() {
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        PanelParts::swallowAllListener(), this);
}

Size LightTipLayer::tableCellSizeForIndex(TableView*, ssize_t) { return Size(kListSize.width, contentHeight); }

TableViewCell* LightTipLayer::tableCellAtIndex(TableView* table, ssize_t) {
    if (TableViewCell* reused = table->dequeueCell()) {
        return reused;
    }
    TableViewCell* cell = TableViewCell::create();
    // A node has one parent at a time, so it leaves an earlier cell first; the layer's reference
    // keeps it alive in between. Raised by contentHeight, the downward stack starts at the cell's
    // top edge.
    contentNode->removeFromParent();
    contentNode->setPosition(0, contentHeight);
    cell->addChild(contentNode);
    return cell;
}

// One cell, however many tips there are; with none listed its height is 0.
ssize_t LightTipLayer::numberOfCellsInTableView(TableView*) { return 1; }

void LightTipLayer::tableCellTouched(TableView*, TableViewCell*) {}

void LightTipLayer::scrollViewDidScroll(ScrollView*) {}

void LightTipLayer::scrollViewDidZoom(ScrollView*) {}

void LightTipLayer::closeCallback(Ref*) {
    Global::playEffect(kButtonSound);
    removeFromParent();
}
