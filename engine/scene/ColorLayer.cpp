/*
 * Makes layers whose fill is the node's own colour and opacity. The create() overloads all end in
 * initWithColor(), which splits the four channels between those two and sets the size.
 */
#include "scene/ColorLayer.h"

#include "scene/Director.h"

namespace engine {

ColorLayer* ColorLayer::create() { return create(Color4B(0, 0, 0, 0)); }

ColorLayer* ColorLayer::create(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* layer = new ColorLayer();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Starts fully transparent at window size; Layer::init() is not needed, since initWithColor() sets
// the size itself.
bool ColorLayer::init() {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

}  // namespace engine
