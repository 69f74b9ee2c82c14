/*
 * Checks reference counting, the autorelease pool, Vector and the retained-slot helpers. Counted
 * objects add to the fixture's deaths when destroyed, so a test sees exactly when the last
 * reference goes. A new object starts with one reference, owned by the test until it is released
 * or handed to the pool.
 */
#include <gtest/gtest.h>

#include "base/AutoreleasePool.h"
#include "base/Ref.h"
#include "base/Vector.h"

namespace {

class Counted : public engine::Ref {
public:
    explicit Counted(int* deaths) : _deaths(deaths) {}
    ~Counted() override { ++*_deaths; }

private:
    // Not owned; the counter must outlive the object, since the destructor writes to it.
    int* _deaths;
};

}  // namespace

class RefTest : public ::testing::Test {
protected:
    // Runs while deaths still exists, so an object left in the pool can count its death, and no
    // entry reaches the next test.
    void TearDown() override { engine::AutoreleasePool::destroyInstance(); }
    int deaths = 0;
};

TEST_F(RefTest, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    auto* kept = static_cast<Counted*>((new Counted(&deaths))->autorelease());
    auto* dropped = static_cast<Counted*>((new Counted(&deaths))->autorelease());
    (void)dropped;
    kept->retain();
    engine::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(RefTest, VectorHoldsAReferencePerEntry) {
    auto* a = new Counted(&deaths);
    auto* b = new Counted(&deaths);
    {
        engine::Vector<Counted*> list;
        list.pushBack(a);
        list.pushBack(b);
        list.pushBack(a);
        // The test's own reference plus one for each of the two entries.
        EXPECT_EQ(a->getReferenceCount(), 3u);
        // Removes the first match only, so a, b, a becomes b, a.
        list.eraseObject(a);
        EXPECT_EQ(list.size(), 2u);
        EXPECT_EQ(list.at(0), b);
        EXPECT_EQ(list.getIndex(a), 1);
        engine::Vector<Counted*> copy = list;
        // One reference each from the test, the list and the copy.
        EXPECT_EQ(b->getReferenceCount(), 3u);
        list.erase(0);
        std::vector<Counted*> backwards(copy.rbegin(), copy.rend());
        EXPECT_EQ(backwards.front(), a);
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    a->release();
    b->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(RefTest, RetainedSlotSwapsReferencesAndSurvivesSelfAssignment) {
    auto* a = new Counted(&deaths);
    auto* b = new Counted(&deaths);
    Counted* slot = nullptr;
    engine::setRetained(slot, a);
    a->release();
    // The slot holds the last reference, so a release before the retain would free it here.
    engine::setRetained(slot, slot);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    // Drops the last reference to a and adds one to b beside the test's own.
    engine::setRetained(slot, b);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(slot, b);
    EXPECT_EQ(b->getReferenceCount(), 2u);
    engine::clearRetained(slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    // Clearing an empty slot does nothing; b keeps its one reference until the release below.
    engine::clearRetained(slot);
    b->release();
    EXPECT_EQ(deaths, 2);
}
