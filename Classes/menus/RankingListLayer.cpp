/*
 * Requests the top records of one mode and shows them in a table once they arrive. init() empties
 * the shared rankList in UserInfo and sends the request; update() then watches that list each
 * frame, and the first time it holds records it builds the panel, header and table and stops
 * watching. The table goes on reading its rows from the same shared list, so the list must not
 * shrink while the table is in use.
 */
#include "menus/RankingListLayer.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string>

#include "base/Color3B.h"
#include "base/Color4B.h"
#include "core/Global.h"
#include "core/MyTableView.h"
#include "core/RingBackdrop.h"
#include "core/UserInfo.h"
#include "data/SynchroizeData.h"
#include "hud/PanelParts.h"
#include "menus/SmallFairy.h"
#include "nodes/Label.h"
#include "nodes/NineSliceSprite.h"
#include "scene/Director.h"
#include "ui/MenuItemImage.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

using namespace engine;

namespace {

const char* const kCloseFrame = "u3010.png";
const char* const kClosePressedFrame = "u3009.png";
const Vec2 kClosePosition(103, 1426.5f);

const char* const kPanelFrame = "u3047.png";
const Size kPanelSize(1650, 1020);
constexpr int kPanelZOrder = 2;
// Below the panel, so the fairies fly behind it.
constexpr int kFairyZOrder = 1;
constexpr int kFairyCount = 4;
const char* const kFont = "fonts/JDJYX.TTF";
constexpr float kFontSize = 60;

struct HeaderText {
    const char* text;
    float x;
};
const HeaderText kHeader[] = {{"排名", 100}, {"玩家", 450}, {"分数", 1100}};
constexpr float kHeaderFromTop = 15;
const Color4B kHeaderColor(0, 128, 255, 255);
const Color4B kHeaderOutline(0, 0, 255, 255);
constexpr int kHeaderOutlineWidth = 4;

const Size kTableSize(1450, 860);
const Vec2 kTableInset(100, 30);
// Ten rows of 86 fill the table's height of 860; with up to kMaxRows rows, the others are reached
// by scrolling.
const Size kCellSize(1450, 86);
// Half the cell's height. The labels' anchors are all centred vertically, so this centres the text
// in its row.
constexpr float kCellY = 43;
// These are measured from the cell's left edge, which lies kTableInset.x inside the panel, while
// the kHeader columns are measured from the panel's own edge. The rank at 53 is therefore at 153
// in the panel, and the score's centre at 1170.
constexpr float kRankX = 53;
constexpr float kNameX = 415;
constexpr float kScoreX = 1070;

// The top three records have colours of their own; the rest are white.
const Color3B kTopColors[] = {Color3B(255, 255, 0), Color3B(255, 127, 0), Color3B(0, 255, 0)};
const Color3B kOtherColor(255, 255, 255);

// The text stays empty here. The tag is how tableCellAtIndex() finds the label again, in a new
// cell and in a reused one alike.
Label* cellLabel(TableViewCell* cell, int tag, const Vec2& anchor, float x) {
    Label* label = Label::createWithTTF("", kFont, kFontSize);
    label->setAnchorPoint(anchor);
    label->setPosition(x, kCellY);
    cell->addChild(label, 0, tag);
    return label;
}

}  // namespace

RankingListLayer* RankingListLayer::createLayer(const std::string& mode) {
    auto* layer = new (std::nothrow) RankingListLayer();
    if (layer != nullptr && layer->init(mode)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Every opening waits for a reply of its own.
RankingListLayer::~RankingListLayer() { UserInfo::getInstance()->rankList.clear(); }

// The records are cleared as the request goes, so the list never shows an earlier reply's
// records with this one's appended.
bool RankingListLayer::init(const std::string& mode) {
    if (!Layer::init()) {
        return false;
    }
    UserInfo::getInstance()->rankList.clear();
    SynchroizeData::getInstance()->getUserTop(mode);
    addBackGround();
    scheduleUpdate();
    addCloseButton();
    addSmallFairy();
    return true;
}

void RankingListLayer::onEnter() {
    Layer::onEnter();
    // Undone in onExit(), so the two calls must stay a pair.
    PanelParts::enableStartMenu(false);
}

void RankingListLayer::onExit() {
    Layer::onExit();
    PanelParts::enableStartMenu(true);
}

void RankingListLayer::update(float) {
    // An empty list is the one sign read here, so a reply without records looks the same as no
    // reply yet: the layer keeps watching and shows its backdrop, button and fairies alone.
    if (UserInfo::getInstance()->rankList.empty()) {
        return;
    }
    addRunningRankingList();
    // Without this the next frame would build a second panel and table over the first.
    unscheduleUpdate();
}

void RankingListLayer::addBackGround() { RingBackdrop::addTo(this); }

void RankingListLayer::addCloseButton() {
    if (MenuItemImage* close =
            PanelParts::addButton(this, kCloseFrame, kClosePressedFrame, PanelParts::closeWithSound(this))) {
        close->setPosition(kClosePosition);
    }
}

void RankingListLayer::addSmallFairy() {
    Global::setSrand();
    for (int i = 0; i < kFairyCount; ++i) {
        if (SmallFairy* fairy = SmallFairy::placeOn(this)) {
            fairy->setLocalZOrder(kFairyZOrder);
        }
    }
}

void RankingListLayer::addRunningRankingList() {
    const Size window = Director::getInstance()->getWinSize();
    NineSliceSprite* frame = NineSliceSprite::createWithSpriteFrameName(kPanelFrame);
    // The plain node stands in for a missing frame picture, so the header labels still have a
    // parent and the table a position to start from.
    Node* panel = frame ? static_cast<Node*>(frame) : Node::create();
    panel->setContentSize(kPanelSize);
    panel->setPosition(window.width / 2, window.height / 2);
    addChild(panel, kPanelZOrder);
    addHeader(panel);

    // A list of 35 records gives 20 rows, one of 7 gives 7. This must come before the table is
    // made and loaded, because numberOfCellsInTableView() answers with it.
    shownRows = std::min(static_cast<ssize_t>(UserInfo::getInstance()->rankList.size()), kMaxRows);
    table = MyTableView::create(this, kTableSize, kTableTag);
    addChild(table, kPanelZOrder, kTableTag);
    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setAnchorPoint(Vec2::ZERO);
    // From the window's centre the table's lower left corner is at x = -825 + 100 = -725 and y =
    // -510 + 30 = -480. Its top is then at 380, which leaves 130 below the panel's top edge at 510
    // for the header.
    table->setPosition(panel->getPositionX() - kPanelSize.width / 2 + kTableInset.x,
                       panel->getPositionY() - kPanelSize.height / 2 + kTableInset.y);
    table->setDelegate(this);
    table->reloadData();
    table->setBounceable(false);
}

void RankingListLayer::addHeader(Node* panel) {
    for (const HeaderText& column : kHeader) {
        Label* label = Label::createWithTTF(column.text, kFont, kFontSize);
        // Anchored by the top left corner, so each x is the left edge of its text and the text
        // hangs down from y = 1020 - 15 = 1005.
        label->setAnchorPoint(Vec2(0, 1));
        label->setTextColor(kHeaderColor);
        label->enableOutline(kHeaderOutline, kHeaderOutlineWidth);
        label->setPosition(column.x, kPanelSize.height - kHeaderFromTop);
        panel->addChild(label);
    }
}

void RankingListLayer::scrollViewDidScroll(ScrollView*) {}

void RankingListLayer::scrollViewDidZoom(ScrollView*) {}

void RankingListLayer::tableCellTouched(TableView*, TableViewCell*) {}

Size RankingListLayer::tableCellSizeForIndex(TableView*, ssize_t) { return kCellSize; }

ssize_t RankingListLayer::numberOfCellsInTableView(TableView*) { return shownRows; }

// Cell 0 is the lowest, so the first record, rank 1, fills the top cell. Of a longer reply the
// first records are shown, so the ranks and the top colours still start at the first record.
TableViewCell* RankingListLayer::tableCellAtIndex(TableView* view, ssize_t idx) {
    // With 20 rows, cell 19 at the top gets record 0 and cell 0 gets record 19. The count comes
    // from the rows shown, not from the list's size, which may have grown since.
    const ssize_t record = numberOfCellsInTableView(view) - 1 - idx;
    const MySqlite::UserData& data = UserInfo::getInstance()->rankList[static_cast<size_t>(record)];
    TableViewCell* cell = view->dequeueCell();
    if (!cell) {
        cell = TableViewCell::create();
        cellLabel(cell, kRankTag, Vec2(0, 0.5f), kRankX);
        cellLabel(cell, kNameTag, Vec2(0.5f, 0.5f), kNameX);
        cellLabel(cell, kScoreTag, Vec2(0.5f, 0.5f), kScoreX);
    }
    // From here on new and reused cells are treated alike: a reused one still has the text and
    // colour of another record, so all three labels are written again.
    auto* rank = static_cast<Label*>(cell->getChildByTag(kRankTag));
    auto* name = static_cast<Label*>(cell->getChildByTag(kNameTag));
    auto* score = static_cast<Label*>(cell->getChildByTag(kScoreTag));
    rank->setString(std::to_string(record + 1));
    name->setString(data.name);
    score->setString(std::to_string(data.score));
    changeColor(record, rank, name, score);
    return cell;
}

// Records 0 to 2 take their entry of kTopColors, record 3 and later ones white. White has to be
// set as well, since a reused cell may still have a top colour.
void RankingListLayer::changeColor(ssize_t record, Label* rank, Label* name, Label* score) {
    const Color3B color = record < static_cast<ssize_t>(std::size(kTopColors)) ? kTopColors[record] : kOtherColor;
    for (Label* label : {rank, name, score}) {
        label->setColor(color);
    }
}
