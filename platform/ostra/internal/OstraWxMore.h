#pragma once
// The wxWidgets headers of the controls, drawing extras, clipboard and dialogs.
#include "ostra/internal/OstraWx.h"

#include <wx/checklst.h>
#include <wx/clipbrd.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/dirdlg.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/headerctrl.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/renderer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/tglbtn.h>
#include <wx/tooltip.h>
#include <wx/treectrl.h>
#include <wx/bmpbuttn.h>
