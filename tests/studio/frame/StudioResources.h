#pragma once
// Loads the studio's resource module from the build's program folder (PRAXEL_BIN_DIR).
#include <gtest/gtest.h>

#include <cstdlib>

#include "ostra/ResourceModule.h"
#include "teppaobj/FileSystem.h"

inline void LoadStudioResources()
{
    const char* bin = std::getenv("PRAXEL_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    ASSERT_TRUE(Ostra::LoadResourceModule(TObj::FileSystem::MergePath(TObj::CUnicodeString(bin), u"PraxelStudioRes.res")));
}
