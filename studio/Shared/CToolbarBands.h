#pragma once
// The rows of bars under the menu: which toolbar each band shows, in which state of the studio,
// with which resources, and the band layout the settings keep ("Shell\Frames\Toolbar", keys
// "Style n", "Index n" and "Size n" for the movable bands 2, 3, 4, 7 and 8). The frame lays the
// bands out from this model; the model knows no window.
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

struct CToolbarBandInfo {
    int Band = 0;
    unsigned Style = 0;
    int Position = 0;
    int Width = -1; // -1: not set
    friend bool operator==(const CToolbarBandInfo&, const CToolbarBandInfo&) = default;
};

// The resources of one band's toolbar: the buttons and its three image strips (normal, hot,
// disabled).
struct CToolbarResources {
    unsigned Toolbar;
    unsigned Images[3];
};

// The tool band that leaves and the one that comes when the studio changes state.
struct CToolbarBandSwitch {
    int Source = 0;
    int Target = 0;
};

namespace ToolbarBands {

enum { MenuBand = 1, GeneralBand = 2, GeneralBand2 = 3, LayoutToolsBand = 4, TrainingToolsBand = 5,
    ClassifierToolsBand = 6, ScaleBand = 7, LayoutModeBand = 8 };
// Switch modes: after training mode changed, when a project closes, when one has opened.
enum { SM_TrainingChanged = 0, SM_ProjectClosing = 1, SM_ProjectOpened = 2 };

// A band number outside 2-8 is an internal error. Bands 4 and 5 have two image sets, chosen by
// the image view's create-element sub-mode.
CToolbarResources GetResources(int band, bool large, bool createElementSubMode);
// Bands 2, 4, 7, 3, 8 in their default order.
TObj::CArray<CToolbarBandInfo> GetDefaultBands();
// The stored layout over the defaults, sorted by position.
TObj::CArray<CToolbarBandInfo> LoadBands();
void SaveBands(const TObj::CArray<CToolbarBandInfo>& bands);
// False when nothing changes (a layout project opening or closing keeps band 4). Another mode
// is an internal error.
bool GetSwitch(int mode, bool isTraining, bool isClassifierProject, CToolbarBandSwitch& bandSwitch);
// The layout-mode band shows after a switch of mode 1, or of mode 0 outside training mode.
bool IsLayoutModeBandShown(int mode, bool isTraining);

// The layout-mode combo's item for an image-view show mode 0-3; another is an internal error.
unsigned GetLayoutModeCommand(int showMode);

struct CComboItem {
    const char* TextKey;
    unsigned Command;
};
// The items of the layout-mode and scale combo boxes, in their order.
const TObj::CArray<CComboItem>& GetLayoutModeItems();
const TObj::CArray<CComboItem>& GetScaleItems();

// A zoom preset of the scale combo: the fit type (TLayoutScaleType) and the percent it stores.
struct CScalePreset {
    unsigned Command;
    int ScaleType;
    int Percent;
};
// The preset of a command 40452-40461; another id is an internal error.
CScalePreset GetScalePreset(unsigned command);
// The show mode a layout-mode command 40518-40521 stands for; another id is an internal error.
int GetShowModeOfCommand(unsigned command);

} // namespace ToolbarBands
