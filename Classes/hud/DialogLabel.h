#pragma once

#include "scene/Node.h"

class DialogLabel : public engine::Node {
public:
    enum SPEAK_TYPE {
        SPEAK_PLAIN = 0,
        SPEAK_GUIDE = 1,
    };

    static DialogLabel* create(SPEAK_TYPE type, int textId, bool magic);
    virtual bool init(SPEAK_TYPE type, int textId, bool magic);

    int getTextId() const { return textId; }

protected:
    DialogLabel() = default;

private:
    int textId = 0;
    SPEAK_TYPE speakType = SPEAK_PLAIN;
};
