#pragma once

#include <string>

#include "base/Rect.h"
#include "base/Ref.h"
#include "base/Size.h"
#include "base/Vec2.h"

namespace engine {

class Texture;

// A rectangle of a texture that a sprite shows. The original size is the picture's size
// before trimming; the offset moves the trimmed rectangle within it.
class SpriteFrame : public Ref {
public:
    // Null when the texture cannot be loaded.
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect);
    // The texture may be null (a sheet whose image is missing).
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    virtual bool initWithTexture(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize);
    ~SpriteFrame() override;

    SpriteFrame* clone() const;

    Texture* getTexture() const { return _texture; }
    void setTexture(Texture* texture);
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }
    // The name the frame cache first knew it by; "" for a frame never cached.
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

protected:
    SpriteFrame() = default;

    Texture* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
    std::string _name;
};

}  // namespace engine
