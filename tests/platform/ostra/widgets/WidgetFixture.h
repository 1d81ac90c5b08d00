/*
 * Test base that drains pending window events before and after each test body.
 */
#pragma once
#include <gtest/gtest.h>

#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"

// Loads the control tests' resource module once.
class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A function static: later tests reuse the first result, including a failure.
        static const bool loaded = Ostra::LoadResourceModule(TObj::CUnicodeString::FromUtf8(OSTRA_WIDGET_MODULE));
        ASSERT_TRUE(loaded);
        OstraTest::ProcessEvents();
    }
    void TearDown() override { OstraTest::ProcessEvents(); }
};
