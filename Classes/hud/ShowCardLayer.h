#pragma once

#include <string>

#include "scene/Layer.h"

// The full-window page of a collected card over the open magic book. It freezes the other
// layers of its scene while it is shown; closing it hands the card on to the book.
class ShowCardLayer : public engine::Layer {
public:
    static ShowCardLayer* create(const std::string& picture, int textId, engine::Node* owner);
    virtual bool init(const std::string& picture, int textId, engine::Node* owner);
    ~ShowCardLayer() override;

    void onEnter() override;
    void onExit() override;

    int getTextId() const { return textId; }
    void closeCallback(engine::Ref* sender);

protected:
    ShowCardLayer() = default;

private:
    template <class Change>
    void forOtherLayers(Change change);

    int textId = 0;
    // Held, so that a card gone from the level meanwhile is still safe to hand on.
    engine::Node* owner = nullptr;
};
