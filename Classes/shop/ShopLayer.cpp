/*
 * Builds the shop's cat, light and gold pages in one layer and keeps track of the open page and
 * the chosen cat and light. init works in a fixed order, because later steps fetch tables and
 * labels that earlier ones added. A tab touch goes through onTouchBegan to showPage, which
 * switches visibility and z-order. A cell touch or an arrow moves the frame and hands the new
 * choice to the description and price methods. The tables build their cells from chosenCat and
 * chosenLight, so both must be set before a table loads or reloads.
 */
#include "shop/ShopLayer.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "core/Global.h"
#include "core/MyButton.h"
#include "core/MyTableView.h"
#include "core/RingBackdrop.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hud/PanelParts.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "menus/RunningOrRisk.h"
#include "menus/SmallFairy.h"
#include "nodes/Label.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"
#include "ui/TableViewCell.h"

using namespace engine;

namespace {

const char* const kButtonSound = "sound/s024.mp3";

const char* const kCounterPanelFrame = "u3023_1660x108.png";
const Size kCounterPanelSize(365, 108);
// Panel centres run from 550 in steps of 420: 550, 970, 1390 and 1810.
constexpr float kCounterPanelX = 550;
constexpr float kCounterPanelStep = 420;
constexpr float kCounterY = 1445;
const char* const kNumberFont = "number/u0000.png";
constexpr int kNumberWidth = 35;
constexpr int kNumberHeight = 50;
// The number image starts at the character '0', so a minus sign, which comes before it, has no
// glyph.
constexpr int kNumberFirst = '0';

// x is the centre of the icon, and offset is the distance from there to the left edge of the
// number: the card number starts at 380 + 46 = 426.
struct Counter {
    const char* icon;
    float x;
    float offset;
};
const Counter kCardCounter{"u3005.png", 380, 46};
const Counter kBallCounter{"u3006.png", 794, 52};
const Counter kDiamondCounter{"u3007.png", 1205, 47};
const Counter kGoldCounter{"u3008.png", 1636, 47};

const char* const kPageFrame = "u3024_1465x974.png";
const Size kPageFrameSize(1465, 974);
// Centred here, the 1465 by 974 frame covers x 533 to 1998 and y 265 to 1239. The table, 1387 wide
// from x 572, ends at 1959 and so keeps 39 units free on both sides.
const Vec2 kPageFramePosition(1265.5f, 752);
// Shared by the page frame and the tables. The values in kTabOrders are chosen around it, so
// changing one means checking the other.
constexpr int kPageZOrder = 4;
const Size kTableViewSize(1387, 660);
const Vec2 kTablePosition(572, 480);
// At 512 wide, two whole cells and part of a third fit into the 1387 of the view.
const Size kCellSize(512, 660);

struct TabLook {
    int tag;
    const char* selected;
    const char* unselected;
    Vec2 position;
};
const TabLook kCatTabLook{ShopLayer::kCatTabTag, "choosecat02.png", "choosecat01.png", Vec2(690, 1290)};
const TabLook kLightTabLook{ShopLayer::kLightTabTag, "chooselight02.png", "chooselight01.png", Vec2(1060, 1290)};
const TabLook kGoldTabLook{ShopLayer::kGoldTabTag, "choosegold02.png", "choosegold01.png", Vec2(1800, 1290)};
const TabLook* const kTabLooks[] = {&kCatTabLook, &kLightTabLook, &kGoldTabLook};

// z-orders of the cat, light and gold tabs while a page is open.
struct TabOrder {
    int page;
    int cat;
    int light;
    int gold;
};
// The open page's tab gets 5 and so lies above the page frame at 4, while the other two stay below
// 4 and are tucked behind it.
const TabOrder kTabOrders[] = {
    {ShopLayer::kCatTabTag, 5, 3, 1}, {ShopLayer::kLightTabTag, 3, 5, 1}, {ShopLayer::kGoldTabTag, 1, 2, 5}};

constexpr int kMenuZOrder = 6;
const char* const kCatPictureFormat = "u30%d.png";
// The cell index is added to this: index 0 gives u3027.png and index 4 gives u3031.png.
constexpr int kFirstCatPicture = 27;
constexpr float kPictureInset = 15;
const char* const kLightSkeletonFormat = "light/light%d/light%d";
const char* const kLightAnimation = "light";
constexpr float kLightScale = 2;
// Below zero because the skeleton is placed by its own origin, which goes under the floor of the
// cell.
constexpr float kLightY = -135;
const char* const kCellFrame = "u3040.png";
const char* const kLeftButtonFrame = "leftbtn.png";
const char* const kRightButtonFrame = "rightbtn.png";
constexpr float kLeftButtonGap = 20;
constexpr float kRightButtonGap = 10;

const char* const kBackFrame = "u3010.png";
const char* const kBackPressedFrame = "u3009.png";
const Vec2 kBackPosition(103, 1426.5f);
const char* const kEdgeFrame = "u3026.png";
constexpr float kEdgeY = 688;

const char* const kDescFont = "fonts/JDJYX.TTF";
constexpr float kDescFontSize = 45;
const Vec2 kDescPosition(580, 435);
constexpr float kDescLineWidth = 1370;
constexpr float kDescLineHeight = 65;
constexpr int kDescZOrder = 5;
constexpr int kChooserZOrder = 7;
// The first half of the fairies keep the default z-order, the rest fly above the descriptions.
constexpr int kFairyHalf = 3;
constexpr int kLateFairyZOrder = 5;

// Meant for values from zero up, since the glyphs begin at '0'.
Label* makeNumber(int value) {
    return Label::createWithCharMap(std::to_string(value), kNumberFont, kNumberWidth, kNumberHeight, kNumberFirst);
}

}  // namespace

// Returns an autoreleased shop, so the caller must add it to a parent to keep it. If init fails
// the object is deleted here and null comes back.
ShopLayer* ShopLayer::create() {
    auto* shop = new (std::nothrow) ShopLayer();
    if (shop != nullptr && shop->init()) {
        shop->autorelease();
        return shop;
    }
    delete shop;
    return nullptr;
}

// Descriptions are read once for the life of the shop; an item without a row shows no text.
ShopLayer::ShopLayer() {
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    // The pointers lead straight into descs, so the texts land in the shop's own storage, up to
    // kDescCapacity for one item. setPropDesc reads slots 0 to 4 as cats and 5 to 10 as lights.
    std::array<char*, kCatCount + kLightCount> buffers{};
    for (size_t i = 0; i < buffers.size(); ++i) {
        buffers[i] = descs[i].data();
    }
    db->catAndLightDesc(buffers.data(), kDescCapacity);
    db->closeSqlite();
}

ShopLayer::~ShopLayer() = default;

// Switches the start menu off while the shop is on stage. onExit is the counterpart, and without
// it the menu would stay off after the shop closes.
void ShopLayer::onEnter() {
    Layer::onEnter();
    PanelParts::enableStartMenu(false);
}

void ShopLayer::onExit() {
    Layer::onExit();
    PanelParts::enableStartMenu(true);
}

bool ShopLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    // These menus must exist before addTableView, because its showPage call finds them by tag to
    // hide the light one. A menu added later would stay visible on the cat page.
    for (int tag : {kCatMenuTag, kLightMenuTag}) {
        Menu* menu = Menu::create();
        menu->setPosition(Vec2::ZERO);
        addChild(menu, kMenuZOrder, tag);
    }
    addBackGround();
    addCountLabel();
    addTableView();
    addpageTurnningMenu();
    // Both labels are still null here, which makes setPropDesc create them. The light index
    // carries the offset, so light 1 is passed as 11.
    setPropDesc(catDescLabel, chosenCat);
    setPropDesc(lightDescLabel, chosenLight + kLightPropOffset);
    // showPage already ran inside addTableView, before this label existed, so it has to be hidden
    // by hand while the cat page is open.
    lightDescLabel->setVisible(false);
    addBackButton();
    if (Sprite* edge = Sprite::createWithSpriteFrameName(kEdgeFrame)) {
        // Half its own width as x puts the left side of the picture at x 0.
        edge->setPosition(edge->getContentSize().width / 2, kEdgeY);
        addChild(edge);
    }
    addSmallFairy();
    listenToTouches();
    return true;
}

void ShopLayer::addBackGround() { RingBackdrop::addTo(this); }

void ShopLayer::addSmallFairy() {
    Global::setSrand();
    for (int i = 0; i < 2 * kFairyHalf; ++i) {
        SmallFairy* fairy = SmallFairy::placeOn(this);
        if (!fairy) {
            continue;
        }
        // Indexes 0 to 2 are the early half and 3 to 5 the late one. A fairy that could not be
        // made is skipped and its index is not used again.
        const bool late = i >= kFairyHalf;
        fairy->setTag(late ? kFairyLateTag : kFairyTag);
        if (late) {
            fairy->setLocalZOrder(kLateFairyZOrder);
        }
    }
}

// Lays down the four panels first and the icons and numbers after them, so that these are drawn on
// top. The values are read once, at building time.
void ShopLayer::addCountLabel() {
    for (int i = 0; i < 4; ++i) {
        if (NineSliceSprite* panel = NineSliceSprite::createWithSpriteFrameName(kCounterPanelFrame)) {
            panel->setContentSize(kCounterPanelSize);
            panel->setPosition(kCounterPanelX + kCounterPanelStep * i, kCounterY);
            addChild(panel);
        }
    }
    const UserInfo* user = UserInfo::getInstance();
    const std::pair<const Counter*, int> counters[] = {{&kCardCounter, static_cast<int>(user->ownedCards.size())},
                                                       {&kBallCounter, user->getBall()},
                                                       {&kDiamondCounter, user->getDiamond()},
                                                       {&kGoldCounter, user->getGold()}};
    for (const auto& [counter, value] : counters) {
        if (Sprite* icon = Sprite::createWithSpriteFrameName(counter->icon)) {
            icon->setPosition(counter->x, kCounterY);
            addChild(icon);
        }
        Label* number = makeNumber(value);
        // Anchored at its left middle, a number grows to the right when it gains digits and its
        // start stays beside the icon.
        number->setAnchorPoint(Vec2(0, 0.5f));
        number->setPosition(counter->x + counter->offset, kCounterY);
        addChild(number);
        // The diamond and gold numbers are kept in members so that they can be changed later; the
        // card and ball labels are not.
        if (counter == &kDiamondCounter) {
            diamondLabel = number;
        } else if (counter == &kGoldCounter) {
            goldLabel = number;
        }
    }
}

void ShopLayer::addTableView() {
    if (NineSliceSprite* frame = NineSliceSprite::createWithSpriteFrameName(kPageFrame)) {
        frame->setContentSize(kPageFrameSize);
        frame->setPosition(kPageFramePosition);
        addChild(frame, kPageZOrder);
    }
    const UserInfo* user = UserInfo::getInstance();
    lightTab = Sprite::createWithSpriteFrameName(kLightTabLook.unselected);
    // Must come before addTable, which loads the cells at once: lightCell compares against
    // chosenLight to decide which cell gets the frame. The same holds for chosenCat below.
    chosenLight = user->getlightPlayIdFromXml();
    addTable(kLightTableTag, chosenLight)->setVisible(false);
    catTab = Sprite::createWithSpriteFrameName(kCatTabLook.selected);
    currentPage = kCatTabTag;
    chosenCat = user->getCatPlayIdFromXml();
    addTable(kCatTableTag, chosenCat);
    goldTab = Sprite::createWithSpriteFrameName(kGoldTabLook.unselected);
    // The order here becomes the order of tabs, which onTouchBegan searches from the front. Where
    // two tabs overlap, light wins over cat and cat over gold, whatever their z-order.
    const std::pair<Sprite*, const TabLook*> placed[] = {
        {lightTab, &kLightTabLook}, {catTab, &kCatTabLook}, {goldTab, &kGoldTabLook}};
    for (const auto& [tab, look] : placed) {
        if (tab) {
            tab->setPosition(look->position);
            addChild(tab, 0, look->tag);
            tabs.pushBack(tab);
        }
    }
    // The arrows and description labels do not exist yet, and showPage skips null ones. init deals
    // with them in its later steps.
    showPage(kCatTabTag);
    addBuyGold();
    addStartButton(chosenCat);
}

// Creates a table, loads it and scrolls to the chosen item. The shop serves as data source and
// delegate for both tables and tells them apart by tag, so the tag has to be set before reloadData
// asks for cells.
TableView* ShopLayer::addTable(int tag, int chosen) {
    MyTableView* table = MyTableView::create(this, kTableViewSize, tag);
    table->setDirection(ScrollView::Direction::HORIZONTAL);
    table->setAnchorPoint(Vec2::ZERO);
    table->setPosition(kTablePosition);
    table->setDelegate(this);
    addChild(table, kPageZOrder, tag);
    table->reloadData();
    scrollChosenIntoView(table, chosen);
    return table;
}

// Tests just the right side, as a newly loaded table starts at its first cell. From offset 0, item
// 2 ends at 1024 and nothing moves; item 3 ends at 1536, past 1387, so the offset becomes 1387 -
// 1536 = -149.
void ShopLayer::scrollChosenIntoView(TableView* table, int chosen) {
    const float cell = tableCellSizeForIndex(table, 0).width;
    const float view = table->getViewSize().width;
    if (table->getContentOffset().x + chosen * cell >= view) {
        table->setContentOffset(Vec2(view - chosen * cell, 0), true);
    }
}

// Brings the whole cell of the chosen item into view, from whichever side it stands out.
void ShopLayer::keepChosenInView(TableView* table, int chosen) {
    const float cell = tableCellSizeForIndex(table, 0).width;
    const float view = table->getViewSize().width;
    const float offset = table->getContentOffset().x;
    // The right edge of the item is at offset + chosen * cell. When it reaches or passes the
    // view's width, the new offset makes the cell end exactly at the right border.
    if (offset + chosen * cell >= view) {
        table->setContentOffset(Vec2(view - chosen * cell, 0), true);
    } else if (offset + (chosen - 1) * cell < 0) {
        // The left edge was outside the view. At offset -1173, item 2 begins at -1173 + 512 =
        // -661, so the offset becomes -512 and the cell starts at the left border.
        table->setContentOffset(Vec2((1 - chosen) * cell, 0), true);
    }
}

// Needs both tables in place, since it fetches them by tag without a null check and takes the
// arrow positions from them.
void ShopLayer::addpageTurnningMenu() {
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu, kMenuZOrder);
    // Pairs a table with the address of the member for its left arrow; the right one is picked by
    // tag at the end of the loop.
    const std::pair<int, MyButton**> sides[] = {{kCatTableTag, &catLeftButton}, {kLightTableTag, &lightLeftButton}};
    for (const auto& [tag, left] : sides) {
        auto* table = static_cast<TableView*>(getChildByTag(tag));
        const float y = table->getPositionY() + table->getViewSize().height / 2;
        MyButton* back = MyButton::create(kLeftButtonFrame);
        MyButton* ahead = MyButton::create(kRightButtonFrame);
        // A page gets both arrows or neither. The members then stay null, which refreshPageButtons
        // allows for.
        if (!back || !ahead) {
            continue;
        }
        // With the table at x 572 this gives 552, and the right arrow gets 572 + 1387 + 10 = 1969.
        // Both sit at half the table's height, y 810.
        back->setPosition(table->getPositionX() - kLeftButtonGap, y);
        back->setCallback([this](Ref* sender) { backPageCallback(sender); });
        ahead->setPosition(table->getPositionX() + table->getViewSize().width + kRightButtonGap, y);
        ahead->setCallback([this](Ref* sender) { aheadPageCallback(sender); });
        menu->addChild(back);
        menu->addChild(ahead);
        *left = back;
        (tag == kCatTableTag ? catRightButton : lightRightButton) = ahead;
    }
    // The earlier call from showPage found no arrows, so their first visibility is decided here.
    refreshPageButtons();
}

void ShopLayer::addBackButton() {
    if (MenuItemImage* back =
            PanelParts::addButton(this, kBackFrame, kBackPressedFrame, PanelParts::closeWithSound(this), kMenuZOrder)) {
        back->setPosition(kBackPosition);
    }
}

// A touch the engine cancels ends like a lifted finger, or the tabs would refuse every later one.
void ShopLayer::listenToTouches() {
    auto* listener = TouchListener::create();
    // A touch that onTouchBegan accepts goes no further; one it refuses passes on to the listeners
    // behind.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    // Binding the listener to this node ends it together with the shop, which matters because the
    // callbacks capture this.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// Claims a touch if it lands on a tab and no other tab touch is in progress. Touching the open
// page's tab is claimed too, with the sound but no page change.
bool ShopLayer::onTouchBegan(Touch* touch, Event*) {
    if (isTouching) {
        return false;
    }
    const Vec2 location = convertTouchToNodeSpace(touch);
    Sprite* touched = nullptr;
    for (size_t i = 0; i < tabs.size() && !touched; ++i) {
        if (tabs.at(i)->getBoundingBox().containsPoint(location)) {
            touched = tabs.at(i);
        }
    }
    if (!touched) {
        return false;
    }
    Global::playEffect(kButtonSound);
    isTouching = true;
    if (touched->getTag() != currentPage) {
        // Has to run before showPage, which overwrites currentPage; afterwards the tab to deselect
        // would no longer be known.
        changeSpriteFrame(currentPage, false);
        changeSpriteFrame(touched->getTag(), true);
        showPage(touched->getTag());
    }
    return true;
}

void ShopLayer::onTouchMoved(Touch*, Event*) {}

void ShopLayer::onTouchEnded(Touch*, Event*) { isTouching = false; }

// Makes the page with this tab tag the current one. A tag that is neither cat nor light shows the
// gold page. Children, labels and tabs that are missing are skipped, so it can run while the shop
// is still being built.
void ShopLayer::showPage(int tag) {
    currentPage = tag;
    const bool cats = tag == kCatTabTag;
    const bool lights = tag == kLightTabTag;
    const std::pair<int, bool> pages[] = {{kCatMenuTag, cats},
                                          {kLightMenuTag, lights},
                                          {kCatTableTag, cats},
                                          {kLightTableTag, lights},
                                          {kGoldPageTag, !cats && !lights}};
    for (const auto& [child, shown] : pages) {
        if (Node* node = getChildByTag(child)) {
            node->setVisible(shown);
        }
    }
    if (catDescLabel) {
        catDescLabel->setVisible(cats);
    }
    if (lightDescLabel) {
        lightDescLabel->setVisible(lights);
    }
    refreshPageButtons();
    for (const TabOrder& order : kTabOrders) {
        if (order.page != tag) {
            continue;
        }
        const std::pair<Sprite*, int> orders[] = {{catTab, order.cat}, {lightTab, order.light}, {goldTab, order.gold}};
        for (const auto& [tab, z] : orders) {
            if (tab) {
                tab->setLocalZOrder(z);
            }
        }
    }
}

// A page's arrows show only on its own page, and only towards items that exist.
void ShopLayer::refreshPageButtons() {
    const std::pair<MyButton*, bool> buttons[] = {
        {catLeftButton, currentPage == kCatTabTag && chosenCat != 1},
        {catRightButton, currentPage == kCatTabTag && chosenCat != kCatCount},
        {lightLeftButton, currentPage == kLightTabTag && chosenLight != 1},
        {lightRightButton, currentPage == kLightTabTag && chosenLight != kLightCount}};
    for (const auto& [button, shown] : buttons) {
        if (button) {
            button->setVisible(shown);
        }
    }
}

// Swaps a tab between its two pictures; a tag without an entry or without a sprite changes
// nothing.
void ShopLayer::changeSpriteFrame(int tag, bool selected) {
    for (const TabLook* look : kTabLooks) {
        if (look->tag != tag) {
            continue;
        }
        if (Sprite* tab = tabWithTag(tag)) {
            tab->setSpriteFrame(selected ? look->selected : look->unselected);
        }
    }
}

Sprite* ShopLayer::tabWithTag(int tag) const {
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (tabs.at(i)->getTag() == tag) {
            return tabs.at(i);
        }
    }
    return nullptr;
}

// Cat descriptions take indexes 1 to 5; light descriptions come as the light's id + 10.
void ShopLayer::setPropDesc(Label* label, int index) {
    // Slots are counted from 1. Light 1 comes as 11 and becomes slot 11 - 5 = 6, read from
    // descs[5]; light 6 comes as 16 and becomes slot 11. The clamp keeps a stray index within its
    // own kind.
    const bool light = index > kCatCount;
    const int buffer = std::clamp(light ? index - kCatCount : index, light ? kCatCount + 1 : 1,
                                  light ? kCatCount + kLightCount : kCatCount);
    const char* text = descs[buffer - 1].data();
    Label*& target = light ? lightDescLabel : catDescLabel;
    // An existing label gets the new text. A null label creates one if the member is still empty;
    // any other combination leaves everything as it is.
    if (label && label == target) {
        label->setString(text);
        return;
    }
    if (target) {
        return;
    }
    target = Label::createWithTTF(text, kDescFont, kDescFontSize);
    // Anchored at the top left, so longer texts wrap and grow downwards from a fixed first line.
    target->setAnchorPoint(Vec2(0, 1));
    target->setPosition(kDescPosition);
    target->setMaxLineWidth(kDescLineWidth);
    target->setLineHeight(kDescLineHeight);
    addChild(target, kDescZOrder);
}

void ShopLayer::scrollViewDidScroll(ScrollView*) {}

void ShopLayer::scrollViewDidZoom(ScrollView*) {}

// Cell counts, sizes and cells are all chosen by the table's tag; an unknown table gets no cells,
// a zero size and null.
ssize_t ShopLayer::numberOfCellsInTableView(TableView* table) {
    switch (table->getTag()) {
        case kCatTableTag:
            return kCatCount;
        case kLightTableTag:
            return kLightCount;
        default:
            return 0;
    }
}

Size ShopLayer::tableCellSizeForIndex(TableView* table, ssize_t) {
    const int tag = table->getTag();
    return tag == kCatTableTag || tag == kLightTableTag ? kCellSize : Size::ZERO;
}

TableViewCell* ShopLayer::tableCellAtIndex(TableView* table, ssize_t idx) {
    switch (table->getTag()) {
        case kCatTableTag:
            return catCell(table, idx);
        case kLightTableTag:
            return lightCell(table, idx);
        default:
            return nullptr;
    }
}

// Provides the cell for a zero-based index, while chosenCat counts from 1. A recycled cell keeps
// its picture sprite and position and just swaps the image; a new one is built from scratch.
TableViewCell* ShopLayer::catCell(TableView* table, ssize_t idx) {
    char name[32];
    std::snprintf(name, sizeof name, kCatPictureFormat, kFirstCatPicture + static_cast<int>(idx));
    const bool chosen = chosenCat == idx + 1;
    TableViewCell* cell = table->dequeueCell();
    if (cell) {
        if (auto* picture = dynamic_cast<Sprite*>(cell->getChildByTag(kCellPictureTag))) {
            picture->setSpriteFrame(name);
        }
        keepFrameOnReusedCell(cell, chosen, catFrame, false);
        return cell;
    }
    cell = TableViewCell::create();
    if (Sprite* picture = Sprite::createWithSpriteFrameName(name)) {
        const Size size = picture->getContentSize();
        picture->setPosition(size.width / 2 + kPictureInset, size.height / 2 + kPictureInset);
        cell->addChild(picture, 0, kCellPictureTag);
    }
    // Comes after the picture was added, because addFrame takes its position from the picture.
    if (chosen) {
        catFrame = addFrame(cell, false);
    }
    return cell;
}

// Unlike a cat picture, a skeleton is bound to its own files, so a recycled cell drops the old one
// and gets a new one. Index 0 loads light/light1/light1 with .json and .atlas.
TableViewCell* ShopLayer::lightCell(TableView* table, ssize_t idx) {
    const bool chosen = chosenLight == idx + 1;
    TableViewCell* cell = table->dequeueCell();
    const bool reused = cell != nullptr;
    if (reused) {
        cell->removeChildByTag(kCellPictureTag);
    } else {
        cell = TableViewCell::create();
    }
    char files[64];
    std::snprintf(files, sizeof files, kLightSkeletonFormat, static_cast<int>(idx) + 1, static_cast<int>(idx) + 1);
    const std::string base(files);
    if (SkeletonNode* light = SkeletonNode::createWithFiles(base + ".json", base + ".atlas", kLightScale)) {
        light->setAnimation(0, kLightAnimation, true);
        cell->addChild(light, 0, kCellPictureTag);
        // Applies the first pose without advancing time, so that the bounding box measured on the
        // next line belongs to the started animation.
        light->update(0);
        light->setPosition(light->getBoundingBox().size.width / 2 + kPictureInset, kLightY);
    }
    if (reused) {
        keepFrameOnReusedCell(cell, chosen, lightFrame, true);
    } else if (chosen) {
        lightFrame = addFrame(cell, true);
    }
    return cell;
}

// A cell that scrolled away may come back showing another item: the frame follows the
// chosen item, not the cell.
void ShopLayer::keepFrameOnReusedCell(TableViewCell* cell, bool chosen, Sprite*& frame, bool onFloor) {
    // Two of the four cases need work: a chosen cell without a frame gets one, and a cell that is
    // no longer chosen loses its frame.
    Node* shown = cell->getChildByTag(kCellFrameTag);
    if (chosen && !shown) {
        frame = addFrame(cell, onFloor);
    } else if (!chosen && shown) {
        // The member may already point to a frame on another cell, so it is cleared just when it
        // is this one. Otherwise changeCat or changeLight would later use a frame that is gone.
        if (shown == frame) {
            frame = nullptr;
        }
        cell->removeChildByTag(kCellFrameTag);
    }
}

// A cat frame sits on the picture; a light frame stands on the cell's floor under the skeleton.
Sprite* ShopLayer::addFrame(TableViewCell* cell, bool onFloor) {
    Sprite* frame = Sprite::createWithSpriteFrameName(kCellFrame);
    if (!frame) {
        return nullptr;
    }
    const Node* picture = cell->getChildByTag(kCellPictureTag);
    // Without a picture the frame falls back to the cell's origin.
    const Vec2 at = picture ? picture->getPosition() : Vec2::ZERO;
    frame->setPosition(at.x, onFloor ? frame->getContentSize().height / 2 : at.y);
    cell->addChild(frame, 0, kCellFrameTag);
    return frame;
}

// Cell indexes start at 0 and item ids at 1. Touching the item already chosen plays the sound but
// leaves frame, description and price alone.
void ShopLayer::tableCellTouched(TableView* table, TableViewCell* cell) {
    Global::playEffect(kButtonSound);
    const int item = static_cast<int>(cell->getIdx()) + 1;
    if (table->getTag() == kCatTableTag && item != chosenCat) {
        changeCat(cell);
    } else if (table->getTag() == kLightTableTag && item != chosenLight) {
        changeLight(cell);
    }
    refreshPageButtons();
}

// Moves the frame to the given cell, which must be on display, and records its item as chosen. The
// old frame is removed first, as catFrame holds one at a time. The follow-up method takes a
// zero-based index, hence the - 1.
void ShopLayer::changeCat(TableViewCell* cell) {
    if (catFrame) {
        catFrame->removeFromParent();
        catFrame = nullptr;
    }
    chosenCat = static_cast<int>(cell->getIdx()) + 1;
    catFrame = addFrame(cell, false);
    changeCatDescAndPay(chosenCat - 1);
}

// The light page's twin of changeCat; its frame stands on the floor of the cell.
void ShopLayer::changeLight(TableViewCell* cell) {
    if (lightFrame) {
        lightFrame->removeFromParent();
        lightFrame = nullptr;
    }
    chosenLight = static_cast<int>(cell->getIdx()) + 1;
    lightFrame = addFrame(cell, true);
    changeLightDescAndPay(chosenLight - 1);
}

void ShopLayer::backPageCallback(Ref*) {
    Global::playEffect(kButtonSound);
    turnPage(-1);
}

void ShopLayer::aheadPageCallback(Ref*) {
    Global::playEffect(kButtonSound);
    turnPage(1);
}

// A chosen cell that is not displayed is framed by tableCellAtIndex when the scroll brings
// it into view.
void ShopLayer::turnPage(int step) {
    // The gold page has no table to turn, so a step there is ignored.
    const bool cats = currentPage == kCatTabTag;
    if (!cats && currentPage != kLightTabTag) {
        return;
    }
    // A reference, so the assignment below changes the member itself.
    int& chosen = cats ? chosenCat : chosenLight;
    const int next = chosen + step;
    // Guards the range independently of the arrows' visibility: a step back from item 1 or forward
    // from the last one does nothing.
    if (next < 1 || next > (cats ? kCatCount : kLightCount)) {
        return;
    }
    // Set before any reload, because the cells compare against it to decide which one is framed.
    chosen = next;
    refreshPageButtons();
    auto* table = static_cast<TableView*>(getChildByTag(cats ? kCatTableTag : kLightTableTag));
    // Null when the cell is not on display, and then there is nothing to put a frame on yet.
    if (TableViewCell* cell = table->cellAtIndex(chosen - 1)) {
        cats ? changeCat(cell) : changeLight(cell);
    } else {
        // Reloading passes the displayed cells through tableCellAtIndex again, which takes the
        // frame off the old choice. The offset is saved and put back so that the scroll below
        // starts from where the player was.
        const Vec2 offset = table->getContentOffset();
        table->reloadData();
        table->setContentOffset(offset);
        cats ? changeCatDescAndPay(chosen - 1) : changeLightDescAndPay(chosen - 1);
    }
    // Runs last in both branches, from the current offset, and leaves the table alone if the
    // chosen cell is already fully in view.
    keepChosenInView(table, chosen);
}

// Stores the cat as the saved choice, which addTableView reads the next time a shop is built, and
// as the type to play. Both are set before the chooser opens above the shop.
void ShopLayer::startGameCallback(Ref*, int cat) {
    Global::playEffect(kButtonSound);
    UserInfo* user = UserInfo::getInstance();
    user->setCatPlayIdToXml(cat);
    user->setPlayCatType(cat);
    if (RunningOrRisk* chooser = RunningOrRisk::create()) {
        addChild(chooser, kChooserZOrder);
    }
}
