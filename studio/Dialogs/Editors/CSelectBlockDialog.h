#pragma once
// The chooser of one block out of those the caller offers (the table block of a table element):
// each block's full name with its objects-tree picture, the full name also as the row's tip.
// OK, or a double click on a row, chooses the selected block.
#include "Frame/CAlphaImageList.h"
#include "MorvathStudio/IBlock.h"
#include "ostra/CDialog.h"
#include "ostra/CListCtrl.h"
#include "teppaobj/CArray.h"

class CBlockListCtrl : public Ostra::CListCtrl {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Subclasses the dialog's list and fills it with the offered blocks, the first selected.
    void Initialize(Ostra::CWindow* dialog, const TObj::CArray<MorvathStudio::IBlock*>* blocks);
    // The block of the selected row, null without one.
    MorvathStudio::IBlock* GetSelectedBlock() const;
    // The tip of a row: the block's full name, cut to the buffer and always terminated.
    void OnGetInfoTip(Ostra::NMHDR* header, Ostra::LRESULT* result);

private:
    CAlphaImageList m_images;
    const TObj::CArray<MorvathStudio::IBlock*>* m_blocks = nullptr;
};

class CSelectBlockDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // `blocks` (not owned, not empty: an empty one is an internal error) outlives the dialog;
    // the dialog's parent is the main frame and its caption `caption`.
    CSelectBlockDialog(const TObj::CArray<MorvathStudio::IBlock*>* blocks, const TObj::CUnicodeString& caption);

    // After OK: the chosen block.
    MorvathStudio::IBlock* GetChosenBlock() const { return m_chosen; }
    CBlockListCtrl& GetList() { return m_list; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnIdleUpdate() override;
    void OnDoubleClick(Ostra::NMHDR* header, Ostra::LRESULT* result);

private:
    TObj::CPtr<MorvathStudio::IBlock> m_chosen;
    const TObj::CArray<MorvathStudio::IBlock*>* m_blocks;
    TObj::CUnicodeString m_caption;
    CBlockListCtrl m_list;
};
