#pragma once

#include "scene/Layer.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace engine {
class Ref;
}  // namespace engine

// The tutorial tips already seen, read again: the texts of the owned tips up to 41, in the
// profile's order, separated by dashed lines, in one scrolling cell. It takes every touch and
// pauses nothing.
class LightTipLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    // The list's tag.
    static constexpr int kListTag = 1;
    // Ids above this belong to dialogues, finger hints and one-off notices.
    static constexpr int kLastListedTip = 41;

    static LightTipLayer* create();
    bool init() override;
    ~LightTipLayer() override;

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

    float getContentHeight() const { return contentHeight; }
    engine::Node* getContentNode() const { return contentNode; }

protected:
    LightTipLayer() = default;

private:
    void addPanel();
    void addLightTip();
    void addText(const std::string& text);
    void addList();
    void addCloseButton();
    void swallowTouches();
    void closeCallback(engine::Ref* sender);

    float contentHeight = 0;
    engine::Node* contentNode = nullptr;
};
