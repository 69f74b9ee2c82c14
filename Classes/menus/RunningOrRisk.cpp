#include "menus/RunningOrRisk.h"

#include <new>

RunningOrRisk* RunningOrRisk::create() {
    auto* chooser = new (std::nothrow) RunningOrRisk();
    if (chooser != nullptr && chooser->init()) {
        chooser->autorelease();
        return chooser;
    }
    delete chooser;
    return nullptr;
}
