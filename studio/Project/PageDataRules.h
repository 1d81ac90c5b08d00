#pragma once
// What the page-data, assembling and header/footer dialogs and the commands that open them
// compute, apart from the windows: which kinds of page data a check box stands for, which layers
// of the image view a change of kinds touches, the header and footer states of selected pages,
// and the page count typed into the assembling dialog.
#include "MorvathStudio/IBatch.h"
#include "teppaobj/CUnicodeString.h"

// ---- Deleting page data ----

// The page-data kinds (engine bits) of each check box of the delete-page-data dialog, in the
// dialog's order: image objects, matching result, reference layout, and the kind offered only in
// layout projects.
constexpr int PageDataBoxKinds[] = {0x01, 0x04 | 0x10, 0x02 | 0x08, 0x20};
constexpr int PageDataBoxCount = 4;
constexpr int LayoutOnlyPageDataKinds = 0x20;
// A box shows checked when any of its kinds is in the mask; checking or clearing it sets or
// clears all of them.
bool IsPageDataBoxChecked(int mask, int kinds);
int SetPageDataBox(int mask, int kinds, bool checked);
// The image-view layers (1 blocks, 2 elements, 4 image objects, 8 hypotheses) to build again
// after the page data of `kinds` changed.
int GetLayersOfPageDataKinds(int kinds);

// ---- Header and footer marks ----

// The state of the header (or footer) marks over the selected pages concerned.
enum THeaderFooterState {
    HFS_None = 0,         // none of the pages concerned carries the mark
    HFS_Mixed = 1,        // some do
    HFS_All = 2,          // all do
    HFS_NotConcerned = 3, // no selected page is the first (last) page of its reference document
};
// The check of a box for a state (0 unchecked, 1 checked, 2 indeterminate) and back; a box of
// a page set not concerned keeps its state.
int GetHeaderFooterCheck(int state);
int GetHeaderFooterState(int check, int previous);

// The selected pages that begin and that end their reference documents, with the states of
// their header and footer marks.
struct CHeaderFooterPages {
    MorvathStudio::CPageItems FirstPages;
    MorvathStudio::CPageItems LastPages;
    int HeaderState = HFS_NotConcerned;
    int FooterState = HFS_NotConcerned;
};
CHeaderFooterPages GetHeaderFooterPages(const MorvathStudio::CPageItems& selected);
// Whether any of the pages begins or ends its reference document (the command applies).
bool HasDocumentEdgePage(const MorvathStudio::CPageItems& pages);

// Applies the states the dialog returned: the header marks of the first pages change only when
// the header state changed (set when it is now "all", cleared otherwise); likewise the footer
// marks of the last pages. True when anything was asked of the batch.
bool ApplyHeaderFooterStates(MorvathStudio::IBatch& batch, const CHeaderFooterPages& pages, int header, int footer);

// ---- Assembling ----

// The assembling dialog's page count as typed: a number above `pageCount` becomes `pageCount`;
// a number below 1, an empty text or text that is not a number becomes 1. True, with the
// value to put back, when the text must change.
bool ClampAssemblingPageCount(const TObj::CUnicodeString& text, int pageCount, int& value);

// Assembles the pages into documents: with `byPageCount` runs of `pagesPerDocument` pages, else
// one document per source document; then clears the header and footer marks the caller does
// not keep.
void AssemblePages(MorvathStudio::IBatch& batch, const MorvathStudio::CPageItems& pages, bool byPageCount,
    int pagesPerDocument, bool keepHeaders, bool keepFooters);
