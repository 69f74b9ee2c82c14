#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Size.h"

namespace engine {

// An image known by its path and pixel size; its pixels are never loaded.
class Texture : public Ref {
public:
    static Texture* create(const std::string& path, const Size& pixelSize);
    virtual bool init(const std::string& path, const Size& pixelSize);

    const std::string& getPath() const { return _path; }
    const Size& getContentSize() const { return _pixelSize; }
    int getPixelsWide() const { return static_cast<int>(_pixelSize.width); }
    int getPixelsHigh() const { return static_cast<int>(_pixelSize.height); }

protected:
    Texture() = default;

    std::string _path;
    Size _pixelSize;
};

}  // namespace engine
