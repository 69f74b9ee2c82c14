#pragma once

#include <string>

#include "base/Color4B.h"

namespace engine {

// A slot's setup pose: the bone it hangs on and the attachment it shows ("" for none).
struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachmentName;
    Color4B color = Color4B::WHITE;
};

}  // namespace engine
