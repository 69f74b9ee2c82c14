#pragma once

#include <sys/types.h>

#include <array>
#include <string>

#include "base/Size.h"
#include "base/Vector.h"
#include "scene/Layer.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace engine {
class Event;
class Label;
class Menu;
class MenuItem;
class Ref;
class ScrollView;
class Sprite;
class TableView;
class TableViewCell;
class Touch;
}  // namespace engine

class MyButton;

// The shop over the main menu: a cat page and a light page, each a scrolling table with the
// chosen item framed, its description and its price area, and a gold page where diamonds buy
// gold. Four counters along the top show cards, balls, diamonds and gold.
class ShopLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    // Child tags of the shop.
    static constexpr int kCatTabTag = 2;
    static constexpr int kLightTabTag = 3;
    static constexpr int kGoldTabTag = 20;
    static constexpr int kFairyTag = 6;
    static constexpr int kFairyLateTag = 7;
    static constexpr int kCatTableTag = 8;
    static constexpr int kLightTableTag = 9;
    static constexpr int kGoldPageTag = 11;
    static constexpr int kCatMenuTag = 12;
    static constexpr int kLightMenuTag = 13;
    // Children of a table cell.
    static constexpr int kCellPictureTag = 1;
    static constexpr int kCellFrameTag = 14;
    static constexpr int kCatCount = 5;
    static constexpr int kLightCount = 6;
    // Light ids are recorded and described after the cats, from this offset on.
    static constexpr int kLightPropOffset = 10;
    // z-order of the not-enough popup over the shop.
    static constexpr int kNotEnoughZOrder = 9;

    static ShopLayer* create();
    ~ShopLayer() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;

    void startGameCallback(engine::Ref* sender, int cat);
    void backPageCallback(engine::Ref* sender);
    void aheadPageCallback(engine::Ref* sender);
    void changeCat(engine::TableViewCell* cell);
    void changeLight(engine::TableViewCell* cell);
    void changeSpriteFrame(int tag, bool selected);
    void setPropDesc(engine::Label* label, int index);

    // Prices, purchases and the gold page.
    void changeCatDescAndPay(int index);
    void changeLightDescAndPay(int index);
    void costGold(engine::Ref* sender, int price, int id, int kind);
    void costDiamond(engine::Ref* sender, int price, int id, int kind);
    void unlockByBall(engine::Ref* sender, int threshold, int id);
    void unlockByCard(engine::Ref* sender, int threshold, int id);
    void changeMenuToStart(int cat);
    void changeMenu();
    void addBuyGold();
    void buyGoldCallback(engine::Ref* sender, int pack);

    int getCurrentPage() const { return currentPage; }
    int getChosenCat() const { return chosenCat; }
    int getChosenLight() const { return chosenLight; }
    engine::Label* getCatDescLabel() const { return catDescLabel; }
    engine::Label* getLightDescLabel() const { return lightDescLabel; }
    engine::Label* getDiamondLabel() const { return diamondLabel; }
    engine::Label* getGoldLabel() const { return goldLabel; }
    MyButton* getCatLeftButton() const { return catLeftButton; }
    MyButton* getCatRightButton() const { return catRightButton; }
    MyButton* getLightLeftButton() const { return lightLeftButton; }
    MyButton* getLightRightButton() const { return lightRightButton; }
    const char* getDesc(int itemId) const { return descs[itemId - 1].data(); }

protected:
    ShopLayer();

private:
    // Kinds of item a purchase gives.
    static constexpr int kKindCat = 0;
    static constexpr int kKindLight = 1;
    static constexpr size_t kDescCapacity = 500;

    void addBackGround();
    void addCountLabel();
    void addTableView();
    void addpageTurnningMenu();
    void addBackButton();
    void addSmallFairy();
    void listenToTouches();

    engine::TableView* addTable(int tag, int chosen);
    void scrollChosenIntoView(engine::TableView* table, int chosen);
    void keepChosenInView(engine::TableView* table, int chosen);
    void turnPage(int step);
    void refreshPageButtons();
    void showPage(int tag);
    engine::Sprite* tabWithTag(int tag) const;
    engine::TableViewCell* catCell(engine::TableView* table, ssize_t idx);
    engine::TableViewCell* lightCell(engine::TableView* table, ssize_t idx);
    engine::Sprite* addFrame(engine::TableViewCell* cell, bool onFloor);
    void keepFrameOnReusedCell(engine::TableViewCell* cell, bool chosen, engine::Sprite*& frame, bool onFloor);

    engine::Menu* catMenu() const;
    engine::Menu* lightMenu() const;
    engine::MenuItem* addPriceButton(engine::Menu* menu, bool unlock, int amount, float amountScale, const char* icon,
                                     float x);
    engine::MenuItem* addStartButton(int cat);
    void showNotEnough(int kind);
    // The owned-item id under which a bought item of that kind is stored.
    static int ownedPropId(int id, int kind);
    // The bought item into the profile and the report, once it is stored.
    void recordPurchase(int id, int kind, int price);
    void recordUnlock(int cat, int threshold);

    engine::Vector<engine::Sprite*> tabs;
    engine::Sprite* lightTab = nullptr;
    engine::Sprite* catTab = nullptr;
    engine::Sprite* goldTab = nullptr;
    int currentPage = kCatTabTag;
    bool isTouching = false;
    engine::Sprite* catFrame = nullptr;
    engine::Sprite* lightFrame = nullptr;
    int chosenCat = 1;
    int chosenLight = 1;
    engine::Label* catDescLabel = nullptr;
    engine::Label* lightDescLabel = nullptr;
    MyButton* catLeftButton = nullptr;
    MyButton* catRightButton = nullptr;
    MyButton* lightLeftButton = nullptr;
    MyButton* lightRightButton = nullptr;
    engine::Label* diamondLabel = nullptr;
    engine::Label* goldLabel = nullptr;
    std::array<std::array<char, kDescCapacity>, kCatCount + kLightCount> descs{};
};
