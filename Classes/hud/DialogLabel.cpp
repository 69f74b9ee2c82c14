#include "hud/DialogLabel.h"

DialogLabel* DialogLabel::create(SPEAK_TYPE type, int textId, bool magic) {
    auto* label = new DialogLabel();
    if (label->init(type, textId, magic)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool DialogLabel::init(SPEAK_TYPE type, int id, bool) {
    if (!Node::init()) {
        return false;
    }
    textId = id;
    speakType = type;
    return true;
}
