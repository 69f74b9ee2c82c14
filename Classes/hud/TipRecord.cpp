/*
 * Sorts out the tips not yet owned and writes them in one storeChange call, which is skipped when
 * nothing is new.
 */
#include "hud/TipRecord.h"

#include "core/UserInfo.h"
#include "data/MySqlite.h"

namespace {

// A tip's owned-item id.
constexpr int kTipPropBase = 150;

}  // namespace

void TipRecord::record(const std::vector<int>& tipIds) {
    UserInfo* user = UserInfo::getInstance();
    std::vector<int> fresh;
    for (int id : tipIds) {
        if (!user->isTipOwn(id)) {
            user->ownedTips.push_back(id);
            fresh.push_back(id);
        }
    }
    if (fresh.empty()) {
        return;
    }
    MySqlite::getInstance()->storeChange([&fresh] {
        for (int id : fresh) {
            // Tip 66, for example, is stored as item 216.
            MySqlite::getInstance()->insertToProp(kTipPropBase + id);
        }
    });
}
