#pragma once
// The engine's side of a long operation in tests: reports go through the studio's listener;
// the page notifications mean nothing here.
#include "MorvathStudio/IPage.h"
#include "Project/CProgressListener.h"

class CTestProgressListener : public CProgressListener {
public:
    void OnPageProcessed(MorvathStudio::IPageItem*) override {}
    void OnPageChanged(MorvathStudio::IPageItem*) override {}
    void OnPageDeleted(MorvathStudio::IPageItem*) override {}
};
