#include <gtest/gtest.h>

#include "Project/CPropertySheetRegistry.h"

using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;

namespace {

struct CSheet {
    int Id;
};
struct CObject : TObj::IObject {};

} // namespace

TEST(PropertySheetRegistry, OneSheetPerObjectAndMisuseIsAnInternalError)
{
    CPropertySheetRegistry<CSheet> registry;
    CObject a, b;
    CSheet sa{1}, sb{2};
    registry.Register(&a, &sa);
    registry.Register(&b, &sb);
    EXPECT_EQ(registry.Find(&a), &sa);
    EXPECT_EQ(registry.GetCount(), 2);
    EXPECT_THROW(registry.Register(&a, &sb), TObj::CInternalException);

    registry.Unregister(&a);
    EXPECT_EQ(registry.Find(&a), nullptr);
    EXPECT_THROW(registry.Unregister(&a), TObj::CInternalException);

    // A sheet that goes away takes its entry; a stranger changes nothing.
    CSheet stranger{3};
    registry.OnSheetDestroyed(&stranger);
    EXPECT_EQ(registry.GetCount(), 1);
    registry.OnSheetDestroyed(&sb);
    EXPECT_EQ(registry.GetCount(), 0);
}

TEST(PropertySheetRegistry, ClosingCollectsTheSheetsBeforeAnyEntryGoes)
{
    CPropertySheetRegistry<CSheet> registry;
    CObject objects[4];
    CSheet sheets[4] = {{0}, {1}, {2}, {3}};
    for (int i = 0; i < 4; i++) registry.Register(&objects[i], &sheets[i]);

    // Closing each sheet removes its entry while the walk goes on: every sheet is still closed.
    const std::vector<CSheet*> odd = registry.Collect([&](const TObj::IObject* o) {
        return o == &objects[1] || o == &objects[3];
    });
    for (CSheet* sheet : odd) registry.OnSheetDestroyed(sheet);
    EXPECT_EQ(registry.GetCount(), 2);
    for (CSheet* sheet : registry.Collect()) registry.OnSheetDestroyed(sheet);
    EXPECT_EQ(registry.GetCount(), 0);
}

TEST(PropertySheetRegistry, ASheetCascadesOneCaptionFromTheLastOnlyWhileItEndsInsideTheFrame)
{
    const CRect frame(0, 0, 1000, 800);
    const CSize sheet(400, 300);
    EXPECT_EQ(CascadeSheetPosition(frame, 20, sheet, CPoint(100, 100)), CPoint(120, 120));
    // Near the bottom-right edge the shifted sheet would leave the frame: it stays put.
    EXPECT_EQ(CascadeSheetPosition(frame, 20, sheet, CPoint(590, 100)), std::nullopt);
    EXPECT_EQ(CascadeSheetPosition(frame, 20, sheet, CPoint(100, 490)), std::nullopt);
    EXPECT_EQ(CascadeSheetPosition(frame, 20, sheet, CPoint(579, 479)), CPoint(599, 499));
}
