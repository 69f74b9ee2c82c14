/*
 * Checks how a view keeps its design resolution and frame size, and how the director reports them.
 * Each test starts with the view that the fixture has already installed, and one test replaces it
 * with its own. Changes are made on the view and read back from both the view and the director.
 */
#include <gtest/gtest.h>

#include "platform/app/View.h"
#include "scene/Director.h"
#include "testing/EngineTest.h"

using engine::Director;
using engine::ResolutionPolicy;
using engine::Size;
using engine::View;

class ViewTest : public engine::testing::EngineTest {};

TEST_F(ViewTest, FixtureInstallsAHeadlessDesignSizedView) {
    View* view = Director::getInstance()->getView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getDesignResolutionSize().width, 2048);
    EXPECT_EQ(view->getDesignResolutionSize().height, 1536);
    EXPECT_EQ(view->getFrameSize().width, 2048);
}

TEST_F(ViewTest, DesignResolutionDrivesTheDirectorAndTheDefaultFrame) {
    View* view = View::create("Lumivar");
    ASSERT_NE(view, nullptr);
    Director::getInstance()->setView(view);
    // Draining the pool drops what only the pool was keeping, so the later uses of view rely on
    // the director holding it.
    drainPool();
    EXPECT_EQ(Director::getInstance()->getView()->getTitle(), "Lumivar");

    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::NO_BORDER);
    EXPECT_EQ(Director::getInstance()->getWinSize().width, 1024);
    EXPECT_EQ(Director::getInstance()->getVisibleSize().height, 768);
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::NO_BORDER);
    // No frame size has been set on this view yet, so the frame follows the design size. Once 1920
    // by 1080 is set explicitly below, a new design size no longer changes it.
    EXPECT_EQ(view->getFrameSize().width, 1024);
    EXPECT_EQ(view->getFrameSize().height, 768);

    view->setFrameSize(1920, 1080);
    view->setDesignResolutionSize(2048, 1536, ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(view->getFrameSize().width, 1920);
    EXPECT_EQ(view->getFrameSize().height, 1080);
}

TEST_F(ViewTest, NonPositiveSizesAreRefused) {
    View* view = Director::getInstance()->getView();
    // One bad side is enough to refuse the whole size, here a zero width and then a negative
    // height. The fixture's 2048 by 1536 stays in force.
    view->setDesignResolutionSize(0, 768, ResolutionPolicy::EXACT_FIT);
    view->setFrameSize(640, -1);
    EXPECT_EQ(view->getDesignResolutionSize().width, 2048);
    EXPECT_EQ(Director::getInstance()->getWinSize().width, 2048);
    EXPECT_EQ(view->getFrameSize().height, 1536);
    EXPECT_TRUE(logCapture().contains("view: design resolution must be positive"));
    EXPECT_TRUE(logCapture().contains("view: frame size must be positive"));
}

TEST_F(ViewTest, ContextAttributesAreShared) {
    // The attributes are set and read through static functions, so they belong to no single view.
    // The fifth value, 24, is the depth.
    View::setContextAttributes({8, 8, 8, 8, 24, 8});
    const engine::ContextAttributes attributes = View::getContextAttributes();
    EXPECT_EQ(attributes.red, 8);
    EXPECT_EQ(attributes.alpha, 8);
    EXPECT_EQ(attributes.depth, 24);
    EXPECT_EQ(attributes.stencil, 8);
}
