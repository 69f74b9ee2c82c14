/*
 * Looks up the shown attachment's name, falling back on a lasting empty string.
 */
#include "skeleton/Slot.h"

namespace engine {

const std::string& Slot::getAttachmentName() const {
    static const std::string kNone;
    return _attachment ? _attachment->name : kNone;
}

}  // namespace engine
