#pragma once

#include <sys/types.h>

#include "base/Size.h"
#include "scene/Layer.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace engine {
class ScrollView;
class TableView;
class TableViewCell;
}  // namespace engine

// The credits, opened over the settings panel, which stays inert beneath them: one credits
// picture in a scrolling table on a framed panel.
class ProducerLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    enum Tag {
        // Under the running scene.
        TAG_IN_SCENE = 6,
        // The table, under the credits.
        TAG_TABLE = 1,
    };

    static ProducerLayer* create();
    ~ProducerLayer() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;

protected:
    ProducerLayer() = default;

private:
    void addBackGround();
    void addProducer();
    void addCloseButton();
    void addSmallFairy();
};
