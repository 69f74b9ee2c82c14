#pragma once

#include <sys/types.h>

#include <string>

#include "base/Size.h"
#include "scene/Layer.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace engine {
class Label;
class ScrollView;
class TableView;
class TableViewCell;
}  // namespace engine

// The main menu's online ranking: it asks the game server on opening and builds its table of
// names and scores at the first frame that finds the reply's records in the profile.
class RankingListLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kTableTag = 1;
    static constexpr int kRankTag = 1;
    static constexpr int kNameTag = 2;
    static constexpr int kScoreTag = 3;
    static constexpr ssize_t kMaxRows = 20;

    static RankingListLayer* createLayer(const std::string& mode);
    ~RankingListLayer() override;
    virtual bool init(const std::string& mode);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;

    engine::TableView* getTable() const { return table; }

protected:
    RankingListLayer() = default;

private:
    void addBackGround();
    void addCloseButton();
    void addSmallFairy();
    void addRunningRankingList();
    void addHeader(engine::Node* panel);
    static void changeColor(ssize_t record, engine::Label* rank, engine::Label* name, engine::Label* score);

    engine::TableView* table = nullptr;
    // Counted when the table is built: a reply that comes later appends its records to the
    // profile's, and must not move any row onto another record.
    ssize_t shownRows = 0;
};
