#pragma once

#include <string>

#include "base/Rect.h"
#include "scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

// A picture node: a rectangle of a texture, or a sprite frame. It is centred on its
// position and passes its opacity and colour on to its children. Its size is the frame's
// original size, the image's or the rectangle's.
class Sprite : public Node {
public:
    // An empty sprite of size 0.
    static Sprite* create();
    // Null when the file is missing.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    // Null (and a log line) when there is no frame of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The whole texture, or a rectangle of it; null for a null texture.
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);

    ~Sprite() override;

    // A missing name logs and leaves the sprite as it is.
    virtual void setSpriteFrame(const std::string& name);
    virtual void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    // "" for a sprite made from a file or a texture.
    const std::string& getSpriteFrameName() const { return _spriteFrameName; }

    // Keeps the rectangle, unless the sprite showed nothing yet: then the whole texture.
    virtual void setTexture(Texture* texture);
    virtual void setTexture(const std::string& file);
    Texture* getTexture() const { return _texture; }
    // Also sets the content size to the rectangle's.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    // Mirror the picture only; the node's transform stays as it is.
    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

protected:
    Sprite();

    void replaceTexture(Texture* texture);
    void replaceSpriteFrame(SpriteFrame* frame);

    Texture* _texture = nullptr;
    SpriteFrame* _spriteFrame = nullptr;
    std::string _spriteFrameName;
    Rect _rect;
    bool _rectRotated = false;
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace engine
