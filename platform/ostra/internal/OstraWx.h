#pragma once
// wxWidgets for the framework's own sources; precompiled. Never included by a public header.
#include <wx/wx.h>
#include <wx/evtloop.h>
#include <wx/mstream.h>
#include <wx/statline.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/dcbuffer.h>
#include <wx/generic/msgdlgg.h>
