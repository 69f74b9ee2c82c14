#pragma once

#include "core/UserInfo.h"
#include "testing/EngineTest.h"

// A fresh engine and a fresh player profile for each test.
class CoreTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UserInfo::destroyInstance();
    }

    void TearDown() override {
        UserInfo::destroyInstance();
        EngineTest::TearDown();
    }

    UserInfo* user() { return UserInfo::getInstance(); }
};
