#pragma once

#include "scene/Layer.h"

// The collection book: mode 0 opens it on the card book, 1 on the magic book.
class CardLayer : public engine::Layer {
public:
    static CardLayer* create(int mode);
    virtual bool init(int mode);

    int getMode() const { return mode; }

protected:
    CardLayer() = default;

private:
    int mode = 0;
};
