#pragma once
// A layout that uses every element type, every element setting with a value other than its
// default, and every other kind of object and record of the model; and a classifier holding
// such layouts. Shared by the text form tests and the project tests.
#include <climits>

#include "CBlock.h"
#include "CClassification.h"
#include "CConstants.h"
#include "CElement.h"
#include "CKeyValueManager.h"
#include "CPreRecognitionParams.h"
#include "CTableElement.h"
#include "CTemplate.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/Types.h"

namespace LayoutText {

using namespace MorvathStudio;
using TObj::CUnicodeString;

// A text that needs every kind of escape: quotes, backslashes, line breaks, a tab, a control
// character, a surrogate without its partner, and letters beyond ASCII.
inline CUnicodeString AwkwardText()
{
    CUnicodeString text(u"Say \"hi\" \\ twice\r\nnext\tline \u00E9\u4E2D \U0001F600 { } # ");
    text += static_cast<char16_t>(0x01);
    text += static_cast<char16_t>(0xD800);
    return text;
}

// A value of the same kind as `value` that differs from it, one rule per kind of setting.
inline CParamValue OtherValue(int id, const CParamValue& value, CElement* target)
{
    switch (value.index()) {
    case 0: {
        if (id == P_Purpose) return int(EP_Stop);
        // Defaults reach INT_MAX ("no limit"): step down from there instead of overflowing.
        const int number = std::get<int>(value);
        return number > INT_MAX - 7 ? number - 7 : number + 7;
    }
    case 1: return !std::get<bool>(value);
    case 2: return std::get<double>(value) * 0.5 + 0.0625;
    case 3: return AwkwardText();
    case 4: return CFuzzyInterval{0.5, 1.25, 3, 1e-7};
    case 5: return TObj::CRect(-3, 4, 500, 600);
    case 6: return CElementReference(target);
    case 7: return CStrings{u"one", AwkwardText(), u""};
    case 8: return TObj::CArray<CAlphabetPart>{{u"ABC", 0.25}, {u"\"0-9\"", 0.75}};
    case 9: return TObj::CArray<TBracketPair>{MakeBracketPair(u'[', u']'), MakeBracketPair(u'"', u'\\')};
    case 10: return TObj::CTime(1987, 2, 28, 13, 14, 15, 16, 17);
    }
    return value;
}

// Gives every setting of `element` a value other than its default.
inline void ChangeEverySetting(CElement* element, CElement* target)
{
    for (const auto& [id, value] : element->Parameters().Values()) element->AssignParam(id, OtherValue(id, value, target));
}

inline CElement* Add(ICompoundElement* parent, int type, const char16_t* name)
{
    return dynamic_cast<CElement*>(parent->CreateSubElement(type, false, name, -1));
}

inline ICompoundElement* Group(CElement* element)
{
    return dynamic_cast<ICompoundElement*>(element);
}

inline const int AllElementTypes[] = {ET_And, ET_Or, ET_FirstFound, ET_StaticText, ET_LetterChain, ET_TextChain,
    ET_Separator, ET_WhiteGap, ET_Barcode, ET_ImageObject, ET_Table, ET_Date, ET_Currency, ET_Telephone, ET_Logo,
    ET_Repeatable, ET_Area};

// Fills `layout` (a new template) with everything the model can hold.
inline void FillTemplate(CTemplate& layout)
{
    layout.SetComment(AwkwardText());
    layout.SetVersion(42);
    layout.SetMinPages(2);
    layout.SetMaxPages(9);
    auto* recognition = dynamic_cast<CPreRecognitionParams*>(layout.GetPreRecognitionParams());
    recognition->SetRecognitionMode(RM_Full);
    recognition->SetTextType(TT_Normal | TT_Matrix);
    recognition->SetTextLanguage({u"German", u"French"});
    recognition->SetExtract2DBarcodes(true);
    recognition->GetPrerecognitionArea()->SetLeftOffset(TObj::rational(1, 3));
    recognition->GetPrerecognitionArea()->SetBottomAnchor(VozeVuzeduva::RA_PageTop);
    recognition->GetPrerecognitionArea()->SetBottomOffset(TObj::rational(7, 2));
    CConstantsList& constants = dynamic_cast<CTemplateConstants*>(layout.GetConstants())->List();
    dynamic_cast<ITemplateObject*>(constants.AddConstant(-1))->SetName(u"Rate");
    dynamic_cast<CNamedConstant*>(constants.ItemList().At(0))->GetValue()->SetText(u"0.19 // \"vat\"");
    constants.AddConstant(-1)->GetValue()->SetText(u"1");
    constants.ItemList().At(1)->SetDisabled(true);

    // Blocks: every type, a group with a block inside, a table block with columns.
    CBlocks* blocks = layout.BlocksContainer();
    for (int type = BT_Text; type <= BT_Unrecognizable; type++) blocks->CreateBlock(type, type == BT_Group, -1);
    auto* group = dynamic_cast<CGroupBlock*>(blocks->ItemList().At(BT_Group - BT_Text));
    group->CreateBlock(BT_Picture, false, -1);
    group->SetComment(u"group of blocks");
    group->SetReadingOrder(RO_RightToLeft);
    dynamic_cast<CBlock*>(blocks->ItemList().At(0))->SetDisabled(true);
    auto* checkmarks = dynamic_cast<IBlocks*>(blocks->ItemList().At(BT_CheckmarkGroup - BT_Text));
    checkmarks->CreateBlock(BT_Checkmark, false, -1);
    auto* tableBlock = dynamic_cast<CTableBlock*>(blocks->ItemList().At(BT_Table - BT_Text));
    tableBlock->CreateColumn(BT_Text, -1);
    tableBlock->CreateColumn(BT_Picture, -1);
    dynamic_cast<CModelObject*>(tableBlock->CreateColumn(BT_Checkmark, -1))->SetDisabled(true);

    // Alternative "Layout": one element of every type inside a repeatable group, each with
    // every setting changed.
    auto* main = dynamic_cast<CElement*>(layout.GetAlternative(0));
    main->SetComment(u"main");
    CElement* anchor = Add(Group(main), ET_StaticText, u"Anchor");
    CElement* items = Add(Group(main), ET_Repeatable, u"Items");
    CElement* row = Add(Group(items), ET_And, u"Row");
    for (int type : AllElementTypes) {
        CElement* element = Add(Group(row), type, (u"E" + CUnicodeString::FromInt(type)).Str().c_str());
        ChangeEverySetting(element, anchor);
        if (element->IsCompound()) Add(Group(element), ET_Area, u"Inner");
    }
    CElement* amount = dynamic_cast<CElement*>(layout.FindElement(u"Items.Row.E13"));
    // Records: relations, excludes, search areas, nearest conditions, code sections.
    amount->Relations().InsertAt(0, CRelation{RT_Below, CElementReference(anchor), RP_Bottom, -15, true});
    amount->Relations().InsertAt(1, CRelation{RT_LeftOf, CElementReference(layout.FindElement(u"Items.Row.E3"), {IS_CurrentInstance}), RP_XCenter, 30, false});
    amount->ExcludedElements().InsertAt(0, CElementReference(layout.FindElement(u"Items.Row.E11"), {IS_LastFound}));
    amount->SetAbsoluteSearchAreas({CAbsoluteSearchArea{PS_Range, {1, 3}, {TObj::CRect(0, 0, 100, 200), TObj::CRect(5, 6, 7, 8)}},
        CAbsoluteSearchArea{PS_Last, {}, {}}});
    amount->SetNearestCondition(CNearestCondition{NK_Element, CElementReference(layout.FindElement(u"Items.Row.E4"), {IS_AllInstances}), 3, 4, true});
    anchor->SetNearestCondition(CNearestCondition{NK_Point, CElementReference(), 120, 340, true});
    anchor->GetPreSearchCode()->SetText(u"if (x) {\n  y;\n}");
    anchor->GetPostSearchCode()->SetText(AwkwardText());
    anchor->GetExternalVariablesCode()->SetText(u"int count;");
    auto* repeatable = dynamic_cast<IRepeatableElement*>(items);
    repeatable->GetPreSearchCodeForAllInstances()->SetText(u"pre all");
    repeatable->GetPostSearchCodeForAllInstances()->SetText(u"post all");
    repeatable->GetExternalVariablesCodeForAllInstances()->SetText(u"vars all");
    anchor->SetDisabled(true);
    anchor->SetHeaderElement(true);

    // A key-value element, expanded, with every part of its state changed.
    auto* keyValue = dynamic_cast<CElement*>(Group(main)->CreateSubElement(ET_And, true, u"Invoice", -1));
    CKeyValueManager* manager = keyValue->KeyValueManager();
    CTextSearchParams key{u"Invoice no.", false, true, true, 3, 0.25, 45, false, true, 0.5, true, 0.75};
    manager->SetKeyText(key);
    manager->SetValuePosition(VP_Below);
    manager->SetValueAlignment(VA_RightOrBottom);
    manager->SetDetectIndent(true);
    manager->SetMinValueIndent(12);
    manager->SetSearchAreaSize(TObj::CSize(321, 123));
    manager->SetValueContentType(VCT_Phone);
    manager->SetFixedVariants(CTextSearchParams{u"A|B", true, true, false, 0, 0.5, 10, true, false, 0.25, false, 0.125});
    manager->SetNumberParams(CNumberValueParams{-5, 500, false, 0.5});
    manager->SetDateParams(CDateValueParams{DF_YearMonthDay, TObj::CTime(2001, 1, 2), TObj::CTime(), 77});
    manager->SetCurrencyNames({u"CHF", u"Fr."});
    manager->SetPhoneParams(CPhoneValueParams{4, 12});
    manager->SetRegularExpressionParams(CRegularExpressionValueParams{u"A{2}N+", 3, 9});
    manager->SetNearestCondition(CNearestCondition{NK_Element, CElementReference(anchor), 1, 2, true});
    manager->ApplyChanges();
    manager->ExpandPreset();

    // A table element over the table block, with column settings, sets and rules.
    auto* table = dynamic_cast<CTableElement*>(Add(Group(main), ET_Table, u"Lines"));
    table->SetTableBlock(tableBlock);
    const CTableColumns columns = *table->GetColumnParameters();
    auto* first = dynamic_cast<CTableElementColumn*>(columns[0].Ptr());
    first->SetHeaderByElement(true);
    first->SetHeaderElement(CElementReference(anchor));
    first->SetHeaderKeywords({u"Qty", u"Quantity"});
    first->SetMissingKeywordPenalty(0.5);
    first->SetWholeWords(false);
    first->SetMultiline(true);
    first->SetCheckContent(true);
    first->SetContentType(TCCT_Number);
    first->SetRegularExpression(u"N+");
    first->SetMissingContentPenalty(0.125);
    first->SetHasAbsoluteConstraints(true);
    first->SetLowerBound(10);
    first->SetUpperBound(20);
    columns[1]->SetIsDisabled(true);
    table->SetRowDetectionColumns({columns[1], columns[0]});
    table->SetFixedColumnSets({CTableColumnSet{u"Both", {columns[0], columns[1]}}, CTableColumnSet{u"None", {}}});
    table->SetColumnOrderRules({{columns[2], columns[0]}});

    // A second alternative, switched off, with a reference into the first one; blocks take
    // their sources from both.
    CElement* other = Add(&layout, ET_And, u"Other");
    other->SetDisabled(true);
    CElement* note = Add(Group(other), ET_TextChain, u"Note");
    note->Relations().InsertAt(0, CRelation{RT_Above, CElementReference(anchor), RP_Whole, 0, true});
    IBlockAlternativeSource* source = dynamic_cast<CBlock*>(blocks->ItemList().At(1))->GetAlternativeSource(0);
    source->SetSourceElementUsed(true);
    source->SetSourceElement(CElementReference(layout.FindElement(u"Items.Row.E8"), {IS_AllInstances}));
    source->GetRegionExpression()->SetText(u"SourceElement.AllInstances.Region");
    dynamic_cast<CBlock*>(blocks->ItemList().At(2))->GetAlternativeSource(1)->SetSourceElement(CElementReference(note));
    layout.SetMatchingAlternative(1);
}

inline TObj::CPtr<CTemplate> MakeFullTemplate()
{
    TObj::CPtr<CTemplate> layout(new CTemplate);
    FillTemplate(*layout);
    return layout;
}

// A classifier with names (one similar to another), a class tree two levels deep whose
// classes hold full layouts, and changed settings of its own.
inline void FillClassifier(CClassificationTree* tree)
{
    tree->SetComment(u"classes");
    tree->SetVersion(5);
    tree->SetClassificationMode(CM_AutoAndTree);
    dynamic_cast<CPreRecognitionParams*>(tree->GetPreRecognitionParams())->SetRecognitionMode(RM_Fast);
    auto* names = dynamic_cast<IClassificationPraxelNames*>(tree->GetPraxelNames());
    IClassificationPraxelName* invoice = names->CreateName(-1);
    IClassificationPraxelName* letter = names->CreateName(-1);
    names->CreateName(-1);
    dynamic_cast<ITemplateObject*>(names->CreateName(-1))->Delete();
    IClassificationPraxelName* receipt = names->CreateName(-1);
    dynamic_cast<ITemplateObject*>(invoice)->SetName(u"Invoice");
    invoice->SetComment(u"bills");
    invoice->SetCheckByTree(true);
    invoice->SetAddSimilar(true);
    invoice->SetSimilarNames({TObj::CPtr<IClassificationPraxelName>(letter), TObj::CPtr<IClassificationPraxelName>(receipt)});
    dynamic_cast<ITemplateObject*>(letter)->SetDisabled(true);
    IClassificationNode* root = tree->GetRootNode();
    IClassificationNode* bills = root->CreateChildNode(-1);
    bills->SetUniqueness(CNU_UniqueInProject);
    bills->SetPraxelName(receipt);
    FillTemplate(*dynamic_cast<CTemplate*>(bills->GetTemplate()));
    IClassificationNode* inner = bills->CreateChildNode(-1);
    inner->SetPraxelName(invoice);
    dynamic_cast<ITemplateObject*>(inner)->SetDisabled(true);
    root->CreateChildNode(-1);
}

inline TObj::CPtr<CClassificationTree> MakeFullClassifier()
{
    TObj::CPtr<CClassificationTree> tree(new CClassificationTree);
    FillClassifier(tree);
    return tree;
}

} // namespace LayoutText
