/*
 * Supplies tests with levels that contain bridge sites and with a way to find the bridges that
 * have grown. SetUp registers the images first, then startWithSites writes each site into the map
 * as two objects, and canes later reads the result back from the map's children.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MechanismTest.h"
#include "mechanisms/Cane.h"
#include "testing/ParticlePlistBuilder.h"

// Levels with bridge sites: each site is a "left" and a "right" end with its source.
class VineTest : public MechanismTest {
public:
    struct Site {
        float leftX, leftY, rightX, rightY;
        std::string source;
    };

protected:
    void SetUp() override {
        MechanismTest::SetUp();
        for (const char* frame : {"m0014.png", "m0127.png", "m0241.png", "m0919.png", "m0324.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(200, 90));
        }
        engine::testing::registerSpriteFrame("m0015.png", engine::Size(60, 60));
        engine::testing::ParticlePlistBuilder().addTo("Effect/004.plist");
    }

    // Site i of the list is bridge index i.
    MapLayer* startWithSites(int mapId, const std::vector<Site>& sites,
                             const std::function<void(engine::testing::TmxBuilder&)>& more = {}) {
        // The lambda holds sites and more by reference, so it has to run before this call returns.
        return startLevel(mapId, [&](engine::testing::TmxBuilder& builder) {
            builder.objectGroup("bridge");
            for (size_t i = 0; i < sites.size(); ++i) {
                // The shared name ties the two ends together: both ends of site 0 are called "0".
                // Objects added by more land in the same group unless it opens another, and need a
                // name not used here.
                const std::string name = std::to_string(i);
                addObject(builder, name, "left", sites[i].leftX, sites[i].leftY, {{"source", sites[i].source}});
                addObject(builder, name, "right", sites[i].rightX, sites[i].rightY, {{"source", sites[i].source}});
            }
            if (more) {
                more(builder);
            }
        });
    }

    // Looks at the map's direct children only. The pointers are borrowed, so call this again after
    // stepping the clock instead of keeping the list.
    std::vector<Cane*> canes() const {
        std::vector<Cane*> found;
        for (engine::Node* child : level->getMap()->getChildren()) {
            if (auto* cane = dynamic_cast<Cane*>(child)) {
                found.push_back(cane);
            }
        }
        return found;
    }
};
