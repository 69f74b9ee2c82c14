#pragma once

#include <string>

#include "scene/Layer.h"

namespace engine {
class Event;
class Sprite;
class Touch;
class TouchListener;
}  // namespace engine

// A picked-up diary page or a new spell card full screen on the open book, the level and the
// HUD standing still meanwhile. Its close button hands the item back to the node it came
// from, which then flies into the book.
class ShowCardLayer : public engine::Layer {
public:
    // The book and the picture centred on the screen.
    static ShowCardLayer* create(const std::string& image, engine::Node* source);
    // The book at the top of the screen and the guide's help panel of the text below it.
    static ShowCardLayer* create(const std::string& image, int textId, engine::Node* source);
    virtual bool init(const std::string& image, engine::Node* source);
    virtual bool init(const std::string& image, int textId, engine::Node* source);
    ~ShowCardLayer() override;

    void onEnter() override;
    void onExit() override;
    // Every touch is taken; only one on the close button closes the view.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    int getTextId() const { return textId; }
    engine::Sprite* getCloseButton() const { return closeButton; }

protected:
    ShowCardLayer() = default;

private:
    static constexpr int kNoText = -1;

    bool build(const std::string& image, int textId, engine::Node* source);
    static engine::Sprite* bookHalf();
    void addHelpPanel();
    void addTouchListener();
    void removeTouchListener();
    void handBack();

    // Held while the view exists, so the item may leave the level meanwhile and still be handed back.
    engine::Node* sourceNode = nullptr;
    engine::TouchListener* touchListener = nullptr;
    engine::Sprite* closeButton = nullptr;
    int textId = kNoText;
};
