/*
 * Builds an autoreleased texture from a path and a size alone; a failed init() would delete the
 * object and give null.
 */
#include "resources/Texture.h"

namespace engine {

Texture* Texture::create(const std::string& path, const Size& pixelSize) {
    auto* texture = new Texture();
    if (texture->init(path, pixelSize)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

bool Texture::init(const std::string& path, const Size& pixelSize) {
    _path = path;
    _pixelSize = pixelSize;
    return true;
}

}  // namespace engine
