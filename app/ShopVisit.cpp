/*
 * Works the shop by taps at screen positions and reads the results back from the layer's nodes. A
 * visit borrows the ShopLayer that open found under the menu, so it must not be used further once
 * close has removed that layer. The purchase walks through the lights, reads the price of each and
 * walks back to the cheapest; it expects the light page to be showing already. Each tap is
 * followed by the same number of settling frames, because the code then looks at what the tap
 * changed.
 */
#include "ShopVisit.h"

#include <cstdio>
#include <cstdlib>

#include "LevelRun.h"
#include "MenuButton.h"
#include "SceneFrames.h"
#include "core/MyButton.h"
#include "engine.h"
#include "menus/StartScene.h"
#include "shop/ShopLayer.h"

namespace {

// What the player sees and touches: the main menu's shop button and the shop's tabs, close
// button and currency icons.
const char* const kShopButtonFrame = "shopBtn.png";
// Tab positions are fixed points in world coordinates, the kind tap expects, and not looked up
// from the nodes.
const engine::Vec2 kLightTab(1060, 1290);
const engine::Vec2 kGoldTab(1800, 1290);
const char* const kGoldIconFrame = "u3008.png";
const struct {
    int tag;
    const char* name;
} kPages[] = {{ShopLayer::kCatTabTag, "cat"}, {ShopLayer::kLightTabTag, "light"}, {ShopLayer::kGoldTabTag, "gold"}};
// Frames for a popup or a page to settle after a touch.
constexpr int kSettleFrames = 30;

// Takes the first visible button of the price menu for the chosen light's. Null when there is no
// such menu or no button in it is visible.
engine::Node* shownPriceButton(const ShopLayer* shop) {
    const engine::Node* prices = shop->getChildByTag(ShopLayer::kLightMenuTag);
    if (!prices) {
        return nullptr;
    }
    for (engine::Node* button : prices->getChildren()) {
        if (button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace

ShopLayer* ShopVisit::open(SceneFrames& frames, StartScene* menu) {
    engine::Vec2 button;
    if (!MenuButton::find(menu, kShopButtonFrame, &button)) {
        std::fprintf(stderr, "the main menu shows no shop button\n");
        return nullptr;
    }
    std::printf("%5d  tap the main menu's shop button\n", frames.frame());
    frames.tap(button);
    frames.step(kSettleFrames);
    ShopLayer* shop = SceneFrames::childOf<ShopLayer>(menu);
    if (!shop) {
        std::fprintf(stderr, "the shop did not open from the main menu\n");
    }
    return shop;
}

void ShopVisit::openGoldTab() { openTab(kGoldTab, "gold"); }

void ShopVisit::openLightTab() { openTab(kLightTab, "light"); }

void ShopVisit::openTab(const engine::Vec2& tab, const char* name) {
    _frames.tap(tab);
    _frames.step(kSettleFrames);
    std::printf("%5d  %s tab touched: the %s page shows\n", _frames.frame(), name, pageName(_shop));
}

// An arrow that does not move the choice stops the walk, so a missing arrow cannot hold it.
void ShopVisit::goToLight(int light) {
    // The direction is worked out anew on each turn. The walk may stop short of the light, so a
    // caller that depends on the choice has to check it afterwards.
    while (_shop->getChosenLight() != light) {
        const bool right = _shop->getChosenLight() < light;
        const int before = _shop->getChosenLight();
        _frames.tap(SceneFrames::worldPosition(right ? _shop->getLightRightButton() : _shop->getLightLeftButton()));
        _frames.step(kSettleFrames);
        if (_shop->getChosenLight() == before) {
            return;
        }
    }
}

bool ShopVisit::readPrice(Price* price) const {
    engine::Node* button = shownPriceButton(_shop);
    if (!button) {
        return false;
    }
    const engine::Label* amount = SceneFrames::childOf<engine::Label>(button);
    if (!amount) {
        return false;
    }
    // Text that does not begin with a number gives an amount of 0.
    price->amount = std::atoi(amount->getString().c_str());
    price->inGold = false;
    // One sprite with the gold icon among the button's children is enough to make the price a gold
    // one; without it the trace calls the currency diamonds.
    for (const engine::Node* child : button->getChildren()) {
        const auto* icon = dynamic_cast<const engine::Sprite*>(child);
        price->inGold = price->inGold || (icon && icon->getSpriteFrameName() == kGoldIconFrame);
    }
    return true;
}

int ShopVisit::buyCheapestGoldLight() {
    int cheapest = 0;
    Price cheapestPrice;
    for (int light = 1; light <= ShopLayer::kLightCount; ++light) {
        goToLight(light);
        Price price;
        // When the walk stopped short, the visible price belongs to another light, so the search
        // ends here and keeps the cheapest found so far.
        if (_shop->getChosenLight() != light) {
            break;
        }
        if (!readPrice(&price)) {
            std::printf("%5d  light %d: no price shown (owned)\n", _frames.frame(), light);
            continue;
        }
        std::printf("%5d  light %d: %d %s\n", _frames.frame(), light, price.amount, price.inGold ? "gold" : "diamonds");
        // Prices in diamonds are passed over, whatever their amount. With gold prices of 500, 300
        // and 300 for lights 1 to 3, cheapest becomes 1, then 2, and stays 2, since an equal price
        // does not replace the earlier light.
        if (price.inGold && (cheapest == 0 || price.amount < cheapestPrice.amount)) {
            cheapest = light;
            cheapestPrice = price;
        }
    }
    if (cheapest == 0) {
        std::printf("%5d  no light is sold for gold\n", _frames.frame());
        return 0;
    }
    // The search leaves the last light it reached chosen, and shownPriceButton returns whichever
    // button is visible, so the choice has to go back before the tap.
    goToLight(cheapest);
    std::printf("%5d  light %d chosen, the cheapest for gold: tap its price, %d gold\n", _frames.frame(), cheapest,
                cheapestPrice.amount);
    _frames.tap(SceneFrames::worldPosition(shownPriceButton(_shop)));
    _frames.step(kSettleFrames);
    LevelRun::awaitReplies();
    // The light whose price was tapped, whether or not the gold sufficed; the caller learns that
    // from the popup.
    return cheapest;
}

const char* ShopVisit::pageName(const ShopLayer* shop) {
    for (const auto& page : kPages) {
        if (page.tag == shop->getCurrentPage()) {
            return page.name;
        }
    }
    return "unknown";
}

bool ShopVisit::close(StartScene* menu) {
    std::printf("%5d  tap the shop's close button\n", _frames.frame());
    _frames.tap(MenuButton::kPopupClose);
    _frames.step(kSettleFrames);
    // Looks only through the menu's children and leaves _shop alone, as the layer may no longer
    // exist.
    return SceneFrames::childOf<ShopLayer>(menu) == nullptr;
}
