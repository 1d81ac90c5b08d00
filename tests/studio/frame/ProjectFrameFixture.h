#pragma once
// A shown main frame that opens projects through the engine's modules.
#include "../StudioProjectSupport.h"
#include "MainFrameFixture.h"

class EngineFrameFixture : public MainFrameFixture {
protected:
    static void SetUpTestSuite()
    {
        MainFrameFixture::SetUpTestSuite();
        StudioProjects::RegisterEngineModules();
    }
};

// The same, where whatever project a test left open is closed without questions after it.
class ProjectFrameFixture : public EngineFrameFixture {
protected:
    void TearDown() override
    {
        if (GetMainFrame()) GetMainFrame()->CloseProject(false);
        MainFrameFixture::TearDown();
    }
};
