/*
 * Checks the game's short messages: toasts that rise from below the screen, texts looked up by id
 * in tips.xml, and a notice that freezes the scene behind it. Toast tests find the panels in the
 * scene by tag, step the clock and compare heights along with user()->toastCount, which goes up
 * when a toast is requested and down when it leaves. The lookup tests mostly write their own
 * tips.xml in memory. The notice test compares which nodes are paused.
 */
#include <string>
#include <vector>

#include "CoreTest.h"
#include "core/Global.h"
#include "hud/TipLayer.h"
#include "nodes/Label.h"
#include "resources/FileUtils.h"
#include "scene/Scene.h"
#include "testing/MemoryFiles.h"
#include "testing/PlistBuilder.h"
#include "testing/RegisterResources.h"

using engine::Node;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr int kToastTag = 789;
constexpr int kToastLabelTag = 555;
// The test window is 2048 x 1536.
constexpr float kWindowWidth = 2048;
constexpr float kWindowHeight = 1536;

ValueMap tip(int id, const std::string& content) { return ValueMap{{"id", Value(id)}, {"content", Value(content)}}; }

}  // namespace

class ToastTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::testing::registerSpriteFrame("u3047.png", engine::Size(40, 40));
    }

    // The panels are not retained, so a pointer from here may dangle once its toast has left. A
    // test that needs a panel after that has to retain it.
    std::vector<Node*> toasts() const {
        std::vector<Node*> found;
        for (Node* child : scene()->getChildren()) {
            if (child->getTag() == kToastTag) {
                found.push_back(child);
            }
        }
        return found;
    }
};

TEST_F(ToastTest, PanelFitsTheScaledLabelAndStartsBelowTheScreen) {
    Global::showInfo("Hello");
    ASSERT_EQ(toasts().size(), 1u);
    Node* panel = toasts()[0];
    EXPECT_EQ(panel->getLocalZOrder(), 789);
    auto* label = dynamic_cast<engine::Label*>(panel->getChildByTag(kToastLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_FLOAT_EQ(label->getScale(), 1.3f);
    EXPECT_EQ(label->getColor(), engine::Color3B(255, 222, 84));

    // Five ASCII glyphs of half the 60 px font on one 80 px line, scaled by 1.3.
    EXPECT_NEAR(panel->getContentSize().width, 150 * 1.3f + 60, 0.01);
    // The label takes 195 x 104 after scaling. Adding 60 and 35 gives a panel of 255 x 139.
    EXPECT_NEAR(panel->getContentSize().height, 80 * 1.3f + 35, 0.01);
    const float height = panel->getContentSize().height;
    EXPECT_EQ(label->getPosition(), engine::Vec2(panel->getContentSize().width / 2, height / 2));
    // For a height of 139 this is y -69.5, which puts the top edge of a panel anchored at its
    // middle exactly on the lower edge of the screen.
    EXPECT_EQ(panel->getPosition(), engine::Vec2(kWindowWidth / 2, -height / 2));
    EXPECT_EQ(user()->toastCount, 1);
}

TEST_F(ToastTest, ToastRisesStaysByItsLengthAndSinks) {
    // Six three-byte characters: 18 bytes, 4.5 s at the top.
    Global::showInfo("\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c\xe6\x9c\x8b\xe5\x8f\x8b");
    Node* panel = toasts().at(0);
    // The toast leaves the scene during the test, and the panel is still asked for its parent
    // afterwards.
    panel->retain();
    const float height = panel->getContentSize().height;
    const float bottom = -height / 2;

    stepSeconds(0.35f);
    EXPECT_NEAR(panel->getPositionY(), bottom + height, 0.01);
    // This is 4.75 s after the call and the panel is still up. At 4.95 s it is sinking and at 5.15
    // s it is gone. The stay is a quarter of a second per byte, so 18 bytes give 4.5 s, where
    // counting the six characters would give 1.5 s.
    stepSeconds(4.4f);
    EXPECT_NEAR(panel->getPositionY(), bottom + height, 0.01);
    EXPECT_EQ(user()->toastCount, 1);
    stepSeconds(0.2f);
    EXPECT_LT(panel->getPositionY(), bottom + height - 1);
    stepSeconds(0.2f);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(user()->toastCount, 0);
    panel->release();
}

TEST_F(ToastTest, LaterToastsWaitAndRiseAboveTheEarlierOnes) {
    // Twenty bytes each: every toast stays 5 s at its top.
    Global::showInfo("the first toast text");
    Global::showInfo("the second one shows");
    Global::showInfo("and a third as well");
    const std::vector<Node*> panels = toasts();
    ASSERT_EQ(panels.size(), 3u);
    EXPECT_EQ(user()->toastCount, 3);
    const float height = panels[0]->getContentSize().height;
    const float bottom = -height / 2;

    // The second toast has not moved at 0.5 s and is up by 1.5 s, when the third still waits; that
    // one is up by 2.5 s. The first stays about 5 s, so all three are on screen together, stacked
    // one, two and three panel heights above the start.
    stepSeconds(0.5f);
    EXPECT_NEAR(panels[0]->getPositionY(), bottom + height, 0.01);
    EXPECT_NEAR(panels[1]->getPositionY(), bottom, 0.01);
    stepSeconds(1.0f);
    EXPECT_NEAR(panels[1]->getPositionY(), bottom + 2 * height, 0.01);
    EXPECT_NEAR(panels[2]->getPositionY(), bottom, 0.01);
    stepSeconds(1.0f);
    EXPECT_NEAR(panels[2]->getPositionY(), bottom + 3 * height, 0.01);

    // 8.5 s in total: the third toast is up by 2.5 s and stays 5 s, which leaves time for it to
    // sink.
    stepSeconds(6);
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(user()->toastCount, 0);
}

TEST_F(ToastTest, ATextAlreadyShowingOrEmptyShowsNothing) {
    Global::showInfo("");
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(user()->toastCount, 0);

    Global::showInfo("same");
    Global::showInfo("same");
    EXPECT_EQ(toasts().size(), 1u);
    EXPECT_EQ(user()->toastCount, 1);

    // Four bytes stay 1 s, so rise, stay and sink fit into 2 s. The same text may then show again,
    // because only toasts still in the scene block it.
    stepSeconds(2);
    EXPECT_TRUE(toasts().empty());
    Global::showInfo("same");
    EXPECT_EQ(toasts().size(), 1u);
}

TEST_F(ToastTest, APanelWithoutItsLabelIsPassedOver) {
    // This node has the toast tag but no label to compare texts with, so the search for a text
    // already showing has to skip it. It was not made by showInfo, hence two tagged nodes but a
    // count of 1.
    scene()->addChild(Node::create(), 0, kToastTag);
    Global::showInfo("still shown");
    EXPECT_EQ(toasts().size(), 2u);
    EXPECT_EQ(user()->toastCount, 1);
}

TEST_F(ToastTest, AResetCounterIsNeverTakenBelowZero) {
    Global::showInfo("first");
    // The counter is reset while a toast is still up. When that toast leaves, the count has to
    // stay at 0; at -1, the next toast would bring it only to 0 instead of 1.
    user()->toastCount = 0;
    stepSeconds(2);
    EXPECT_EQ(user()->toastCount, 0);
    Global::showInfo("second");
    EXPECT_EQ(user()->toastCount, 1);
}

class ReadXmlTest : public CoreTest {};

TEST_F(ReadXmlTest, FindsTheFirstEntryWithTheId) {
    engine::testing::PlistBuilder(ValueVector{Value(tip(3, "three")), Value(tip(7, "seven")),
                                              Value(tip(7, "later seven")),
                                              Value(ValueMap{{"content", Value("no id")}}), Value(tip(0, "zero"))})
        .addTo("tips.xml");
    EXPECT_EQ(Global::readXml(3), "three");
    EXPECT_EQ(Global::readXml(7), "seven");
    // An entry without an id reads as id 0, and it stands before the real entry 0, so its text is
    // the one found.
    EXPECT_EQ(Global::readXml(0), "no id");
    EXPECT_FALSE(logCapture().contains("has no text"));
    // An unknown id gives empty text and a log line, whereas the lookups above must log nothing.
    EXPECT_EQ(Global::readXml(99), "");
    EXPECT_TRUE(logCapture().contains("texts: tips.xml has no text 99"));
}

TEST_F(ReadXmlTest, EntryWithoutContentOrAMissingFileGivesEmptyText) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Points the asset search away from the shipped tips.xml, so the first read finds no file at
    // all.
    files->setAssetRoot(files->getWritablePath());
    EXPECT_EQ(Global::readXml(1), "");
    engine::testing::PlistBuilder(ValueVector{Value(ValueMap{{"id", Value(4)}})}).addTo("tips.xml");
    EXPECT_EQ(Global::readXml(4), "");
    // The plist breaks off inside its first entry, so it cannot be parsed.
    engine::testing::MemoryFiles::add("tips.xml", std::string("<plist><array><dict>"));
    EXPECT_EQ(Global::readXml(4), "");
}

TEST_F(ReadXmlTest, ShippedTipsFileIsReadable) {
    // With the files in memory gone, the read goes to the shipped tips.xml.
    engine::testing::MemoryFiles::clear();
    EXPECT_FALSE(Global::readXml(1).empty());
    EXPECT_FALSE(Global::readXml(88).empty());
}

class GetTipTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::testing::registerSpriteFrame("surebtn.png", engine::Size(200, 90));
    }
};

TEST_F(GetTipTest, NoticeFreezesTheSceneExceptItselfAndTheWaitPanel) {
    Node* layer = Node::create();
    Node* layerChild = Node::create();
    layer->addChild(layerChild);
    Node* waitPanel = Node::create();
    scene()->addChild(layer, 2, 2);
    scene()->addChild(waitPanel, 1000, 1000);

    Global::getTip(3);
    TipLayer* notice = nullptr;
    // The wait panel has tag 1000 as well, so a lookup by tag could return it. The search goes by
    // type instead.
    for (Node* child : scene()->getChildren()) {
        if (auto* found = dynamic_cast<TipLayer*>(child)) {
            notice = found;
        }
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getTag(), 1000);
    EXPECT_EQ(notice->getLocalZOrder(), 1000);
    EXPECT_TRUE(layer->isPaused());
    // The freeze has to reach children of the scene's layers, not just the layers themselves.
    EXPECT_TRUE(layerChild->isPaused());
    EXPECT_FALSE(waitPanel->isPaused());
    EXPECT_FALSE(notice->isPaused());

    Node* panel = notice->getPanelHolder();
    // The holder starts one window height up and slides down to 0 within half a second. It can
    // move only because the notice is left out of the freeze.
    EXPECT_FLOAT_EQ(panel->getPositionY(), kWindowHeight);
    stepSeconds(0.5f);
    EXPECT_NEAR(panel->getPositionY(), 0, 0.01);
}
