/*
 * Answers questions about the toolbar bands from constant tables; the only lasting state is what
 * CSetup keeps. LoadBands starts from GetDefaultBands, lets stored values replace the defaults and
 * sorts the result, while SaveBands writes the same three keys for each band, so both must build
 * section and key names alike. GetSwitch and IsLayoutModeBandShown work from the same switch
 * modes. The remaining functions translate between show modes, command ids and zoom presets, and
 * an argument their tables do not know ends in TOBJ_INTERNAL_ERROR.
 */
#include "Shared/CToolbarBands.h"

#include <algorithm>

#include "CommandIds.h"
#include "teppaobj/CException.h"
#include "teppaobj/CSetup.h"

using namespace TObj;

namespace ToolbarBands {

namespace {

const char16_t* const Section = u"Shell\\Frames\\Toolbar";

struct CBandResourceRow {
    int Band;
    unsigned SmallToolbar, LargeToolbar;
    // Per sub-mode (set, clear): first and second image, then the third; small and large.
    unsigned SmallImage[2], SmallThird[2], LargeImage[2], LargeThird[2];
};

// Only the pairs of bands 4 and 5 differ; the other rows repeat one id, so the lookup needs no
// special case for them.
const CBandResourceRow Resources[] = {
    {2, 223, 238, {193, 193}, {194, 194}, {434, 434}, {435, 435}},
    {3, 227, 241, {235, 235}, {233, 233}, {428, 428}, {429, 429}},
    {4, 230, 244, {203, 200}, {202, 201}, {439, 424}, {440, 425}},
    {5, 170, 242, {414, 393}, {415, 394}, {438, 436}, {423, 437}},
    {6, 234, 243, {391, 391}, {392, 392}, {426, 426}, {427, 427}},
    {7, 231, 195, {286, 286}, {287, 287}, {430, 430}, {431, 431}},
    {8, 237, 192, {441, 441}, {442, 442}, {432, 432}, {433, 433}},
};

// The band styles of the rebar: a row break (0x1), the gripper always shown (0x80), a chevron
// for buttons that do not fit (0x200).
const unsigned BreakGripperChevron = 0x281;
const unsigned GripperChevron = 0x280;

// The prefix brings its own trailing space: key(u"Style ", 4) gives "Style 4".
CUnicodeString key(const char16_t* prefix, int band) { return CUnicodeString(prefix) + CUnicodeString::FromInt(band); }

} // namespace

CToolbarResources GetResources(int band, bool large, bool createElementSubMode)
{
    for (const CBandResourceRow& row : Resources) {
        if (row.Band != band) continue;
        // The pairs are stored as (set, clear), so an active sub-mode picks element 0. Band 4,
        // large, with the sub-mode off takes element 1: toolbar 244 with images 424, 424 and 425.
        const int set = createElementSubMode ? 0 : 1;
        const unsigned image = large ? row.LargeImage[set] : row.SmallImage[set];
        const unsigned third = large ? row.LargeThird[set] : row.SmallThird[set];
        // The normal and hot strips share one image; only the disabled strip has its own.
        return {large ? row.LargeToolbar : row.SmallToolbar, {image, image, third}};
    }
    TOBJ_INTERNAL_ERROR();
}

CArray<CToolbarBandInfo> GetDefaultBands()
{
    // Bands 2 and 3 carry the break bit (0x281 is 0x280 plus 0x1), so the default layout has two
    // rows: 2, 4, 7 and then 3, 8.
    return {{2, BreakGripperChevron, 1, -1}, {4, GripperChevron, 2, -1}, {7, GripperChevron, 3, -1},
        {3, BreakGripperChevron, 4, -1}, {8, GripperChevron, 5, -1}};
}

CArray<CToolbarBandInfo> LoadBands()
{
    CArray<CToolbarBandInfo> bands = GetDefaultBands();
    for (CToolbarBandInfo& band : bands) {
        // Each value falls back to its own default, so a band with only some of its keys stored
        // still gets a complete record.
        band.Style = CSetup<unsigned>(Section, key(u"Style ", band.Band), band.Style).Get();
        band.Position = CSetup<int>(Section, key(u"Index ", band.Band), band.Position).Get();
        band.Width = CSetup<int>(Section, key(u"Size ", band.Band), band.Width).Get();
    }
    // The sort must be stable: bands whose stored positions are equal keep their default order.
    std::stable_sort(bands.begin(), bands.end(),
        [](const CToolbarBandInfo& a, const CToolbarBandInfo& b) { return a.Position < b.Position; });
    return bands;
}

void SaveBands(const CArray<CToolbarBandInfo>& bands)
{
    // Position is written as the record holds it, not as the array is ordered. A caller that moves
    // bands must renumber them first, or LoadBands will sort them back.
    for (const CToolbarBandInfo& band : bands) {
        // The tool bands of training mode and of classifier projects take band 4's place; they
        // are never stored.
        if (band.Band == 5 || band.Band == 6) continue;
        CSetup<unsigned>(Section, key(u"Style ", band.Band), 0).Set(band.Style);
        CSetup<int>(Section, key(u"Index ", band.Band), 0).Set(band.Position);
        CSetup<int>(Section, key(u"Size ", band.Band), -1).Set(band.Width);
    }
}

bool GetSwitch(int mode, bool isTraining, bool isClassifierProject, CToolbarBandSwitch& bandSwitch)
{
    if (mode < SM_TrainingChanged || mode > SM_ProjectOpened) TOBJ_INTERNAL_ERROR();
    // On false, bandSwitch keeps whatever the caller had in it.
    if (mode != SM_TrainingChanged && !isClassifierProject) return false;
    switch (mode) {
    case SM_ProjectClosing: bandSwitch = {ClassifierToolsBand, LayoutToolsBand}; break;
    case SM_ProjectOpened: bandSwitch = {LayoutToolsBand, ClassifierToolsBand}; break;
    default:
        // Entering training replaces band 4 with 5, and leaving it does the reverse. The project
        // kind plays no part in this mode.
        bandSwitch = isTraining ? CToolbarBandSwitch{LayoutToolsBand, TrainingToolsBand}
                                : CToolbarBandSwitch{TrainingToolsBand, LayoutToolsBand};
    }
    return true;
}

bool IsLayoutModeBandShown(int mode, bool isTraining)
{
    return mode == SM_ProjectClosing || (mode == SM_TrainingChanged && !isTraining);
}

unsigned GetLayoutModeCommand(int showMode)
{
    // Indexed by show mode, so the order here is fixed. GetShowModeOfCommand searches this same
    // table to go the other way.
    static const unsigned commands[] = {ID_LAYOUT_MODE_SELECTED, ID_LAYOUT_MODE_BLOCKS, ID_LAYOUT_MODE_ELEMENTS, ID_LAYOUT_MODE_ALL_BOXES};
    if (showMode < 0 || showMode > 3) TOBJ_INTERNAL_ERROR();
    return commands[showMode];
}

const CArray<CComboItem>& GetLayoutModeItems()
{
    // The display order is not the show-mode order: the first item, all boxes, is show mode 3. Go
    // through the command id, not the item's index.
    static const CArray<CComboItem> items = {{"MSG_SH_LAYOUT_MODE_ALL_BOXES", ID_LAYOUT_MODE_ALL_BOXES},
        {"MSG_SH_LAYOUT_MODE_BLOCKS", ID_LAYOUT_MODE_BLOCKS}, {"MSG_SH_LAYOUT_MODE_ELEMENTS", ID_LAYOUT_MODE_ELEMENTS},
        {"MSG_SH_LAYOUT_MODE_SELECTED", ID_LAYOUT_MODE_SELECTED}};
    return items;
}

const CArray<CComboItem>& GetScaleItems()
{
    static const CArray<CComboItem> items = {{"MSG_SH_SCALE_800", ID_SCALE_800}, {"MSG_SH_SCALE_400", ID_SCALE_400},
        {"MSG_SH_SCALE_200", ID_SCALE_200}, {"MSG_SH_SCALE_100", ID_SCALE_100}, {"MSG_SH_SCALE_50", ID_SCALE_50},
        {"MSG_SH_SCALE_25", ID_SCALE_25}, {"MSG_SH_SCALE_10", ID_SCALE_10}, {"MSG_SH_SCALE_FIT_WIDTH", ID_SCALE_FIT_WIDTH},
        {"MSG_SH_SCALE_FIT_HEIGHT", ID_SCALE_FIT_HEIGHT}, {"MSG_SH_SCALE_BEST_FIT", ID_SCALE_BEST_FIT}};
    return items;
}

CScalePreset GetScalePreset(unsigned command)
{
    // A preset has either scale type 0 with a percent, or a fit type 1 to 3 with percent 0.
    static const CScalePreset presets[] = {{ID_SCALE_800, 0, 800}, {ID_SCALE_400, 0, 400}, {ID_SCALE_200, 0, 200}, {ID_SCALE_100, 0, 100},
        {ID_SCALE_50, 0, 50}, {ID_SCALE_25, 0, 25}, {ID_SCALE_10, 0, 10}, {ID_SCALE_FIT_WIDTH, 1, 0}, {ID_SCALE_FIT_HEIGHT, 2, 0}, {ID_SCALE_BEST_FIT, 3, 0}};
    for (const CScalePreset& preset : presets)
        if (preset.Command == command) return preset;
    TOBJ_INTERNAL_ERROR();
}

int GetShowModeOfCommand(unsigned command)
{
    for (int mode = 0; mode <= 3; mode++)
        if (GetLayoutModeCommand(mode) == command) return mode;
    TOBJ_INTERNAL_ERROR();
}

} // namespace ToolbarBands
