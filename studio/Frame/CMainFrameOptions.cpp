// The main frame's global options command.
#include "Dialogs/Program/GlobalOptionPages.h"
#include "Frame/CMainFrame.h"

void CMainFrame::OnGlobalOptions()
{
    SetGlobalOptionPagesFactory(&CreateGlobalOptionPages);
    // The sheet runs modally and never joins the open sheets: closing all sheets leaves it.
    // Unless cancelled, the properties pane and every open sheet show the new settings.
    m_propertySheets.RunGlobalOptions(m_globalOptions);
}
