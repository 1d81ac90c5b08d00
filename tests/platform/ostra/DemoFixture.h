/*
 * Gives each test a fresh demo frame, created and shown before the test body and destroyed after
 * it, with events processed both times.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "DemoFrame.h"
#include "ostra/CMenu.h"
#include "ostra/testing/GuiTestSupport.h"

// A shown demo frame per test.
class DemoFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = std::make_unique<CDemoFrame>();
        // A fatal failure here makes gtest skip the test body but still run TearDown.
        ASSERT_TRUE(frame->Create());
        frame->ShowWindow(SW_SHOW);
        EXPECT_TRUE(OstraTest::WaitForWindowSize(frame.get()));
        OstraTest::ProcessEvents();
        OstraTest::TakeMessages();
    }
    void TearDown() override
    {
        frame.reset();
        OstraTest::ProcessEvents();
    }
    Ostra::CMenu& menu() { return *frame->GetMenu(); }

    std::unique_ptr<CDemoFrame> frame;
};
