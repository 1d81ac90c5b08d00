#pragma once
// A shown main frame that opens projects through the engine's modules; whatever project a test
// left open is closed without questions after it.
#include "../StudioProjectSupport.h"
#include "MainFrameFixture.h"

class ProjectFrameFixture : public MainFrameFixture {
protected:
    static void SetUpTestSuite()
    {
        MainFrameFixture::SetUpTestSuite();
        StudioProjects::RegisterEngineModules();
    }
    void TearDown() override
    {
        if (GetMainFrame()) GetMainFrame()->CloseProject(false);
        MainFrameFixture::TearDown();
    }
};
