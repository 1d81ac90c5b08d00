#pragma once
// A relation added on a Relations tab as the user adds one: the Add editor, the reference typed,
// the relation chosen by its picture, OK.
#include <gtest/gtest.h>

#include <functional>

#include "Dialogs/Relations/ChooseRelationByPictureDialog.h"
#include "Dialogs/Relations/RelationControlIds.h"
#include "Dialogs/Relations/RelationEditor.h"
#include "Dialogs/Relations/Relations.h"
#include "ostra/testing/GuiTestSupport.h"

// `type` and `row` pick the picture; `beforeOK` runs in the editor once the picture is chosen
// (an offset typed, a picture taken).
inline void AddRelationByPicture(CRelationsPP& page, const char16_t* reference, int type, int row,
    const std::function<void(CRelationEditor&)>& beforeOK = {})
{
    CRelationEditor* adding = page.OpenAddEditor();
    ASSERT_NE(adding, nullptr);
    adding->SetDlgItemText(IDC_RELATION_REFERENCE, reference);
    OstraTest::RunSoon([type, row] {
        CChooseRelationByPictureDialog* chooser = CChooseRelationByPictureDialog::GetOpenChooser();
        ASSERT_NE(chooser, nullptr);
        chooser->SetActivePage(chooser->FindPage(type));
        OstraTest::ProcessEvents();
        chooser->SetRelation(type, row);
        chooser->PressButton(IDOK);
    });
    adding->OnChooseByPicture();
    OstraTest::ProcessEvents();
    if (beforeOK) beforeOK(*adding);
    OstraTest::ClickButton(adding, IDOK);
    OstraTest::ProcessEvents();
}
