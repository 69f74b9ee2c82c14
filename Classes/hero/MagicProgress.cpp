#include "hero/MagicProgress.h"

#include <new>

MagicProgress* MagicProgress::create(ProgressType progressType) {
    auto* progress = new (std::nothrow) MagicProgress();
    if (progress != nullptr && progress->init(progressType)) {
        progress->autorelease();
        return progress;
    }
    delete progress;
    return nullptr;
}

bool MagicProgress::init(ProgressType progressType) {
    if (!Node::init()) {
        return false;
    }
    type = progressType;
    return true;
}
