#pragma once

#include <string>

#include "base/Color3B.h"
#include "base/Size.h"
#include "ui/MenuItem.h"

namespace engine {
class Label;
}  // namespace engine

// The game's menu button: it shows any picture node, shrinks while pressed, springs back on
// release, turns grey while disabled; the screen that owns it plays the click sound in its callback.
class MyButton : public engine::MenuItem {
public:
    // Tag of the background picture inside the content node.
    static constexpr int kBackgroundTag = 1;

    // Null when a picture cannot be found.
    static MyButton* create(const std::string& frameName);
    static MyButton* create(const std::string& frameName, const std::string& text, const engine::Size& size,
                            int fontSize, const engine::Color3B& color);
    static MyButton* createWithBuy(const std::string& backgroundFrame, const std::string& iconFrame);
    static MyButton* createWithBuy(int price, const std::string& iconFrame);
    static MyButton* createWithBuy(const std::string& backgroundFrame, int number, const std::string& iconFrame);

    using engine::MenuItem::init;
    virtual bool init(const std::string& frameName);
    virtual bool init(const std::string& frameName, const std::string& text, const engine::Size& size, int fontSize,
                      const engine::Color3B& color);
    virtual bool initWithBuy(const std::string& backgroundFrame, const std::string& iconFrame);
    virtual bool initWithBuy(int price, const std::string& iconFrame);
    virtual bool initWithBuy(const std::string& backgroundFrame, int number, const std::string& iconFrame);

    // The node becomes the content, sized and placed at the button's corner; the node
    // already shown changes nothing, and one that has another parent is refused.
    void setNode(engine::Node* node);
    void setDisabledColor(const engine::Color3B& color) { _disabledColor = color; }
    // Only the text and price forms have a text label.
    void setContent(const std::string& text);
    void setButtonColor(const engine::Color3B& color);
    engine::Node* getButtonBg() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MyButton() = default;

private:
    template <class Init>
    static MyButton* build(Init init);

    bool beginInit();
    bool finishInit(engine::Node* content);
    void runZoom(float scale);

    engine::Color3B _colorBackup = engine::Color3B::WHITE;
    float _restScale = 1;
    engine::Color3B _disabledColor;
    engine::Node* _content = nullptr;
    engine::Label* _textLabel = nullptr;
};
