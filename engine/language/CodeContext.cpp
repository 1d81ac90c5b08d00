/*
 * Gathers the names that a piece of layout code can refer to. BuildCodeContext starts from the
 * section's owner and lets the section kind decide which constants and external variables are
 * parsed and added. Externals are collected from the innermost element outwards, and the hiding of
 * outer names depends on that order. Entries share ownership of the parsed text whose nodes they
 * point to.
 */
#include "CodeContext.h"

#include "CodeParser.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ILayoutCompiler.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"

using namespace MorvathStudio;

std::shared_ptr<CParsedCode> ParseCode(const std::u16string& text, bool expression)
{
    auto parsed = std::make_shared<CParsedCode>();
    parsed->Text = text;
    // The parser keeps pointers into Words, so Words must be filled first and stay unchanged until
    // parsing ends. Both lexical and syntax faults end up in Faults.
    parsed->Words = LexCode(parsed->Text);
    CCodeParser parser(parsed->Text, parsed->Words, parsed->Faults);
    parsed->Tree = expression ? parser.ParseExpressionSection() : parser.ParseStatements();
    return parsed;
}

std::vector<const ITemplateObject*> RepeatableGroupsOf(const ITemplateObject* element)
{
    std::vector<const ITemplateObject*> groups;
    for (const ITemplateObject* at = element; at && at->GetType() == TOT_Element; at = at->GetParent()) {
        auto* asElement = dynamic_cast<const IElement*>(at);
        // The walk goes from inner to outer, so inserting at the front puts the outermost group
        // first: group B inside group A gives A, B.
        if (asElement && asElement->GetElementType() == ET_Repeatable) groups.insert(groups.begin(), at);
    }
    return groups;
}

const ITemplateObject* FindChildElement(const ITemplateObject* parent, std::u16string_view name)
{
    if (!parent) return nullptr;
    TObj::CPtr<ITemplateObjects> items(parent->GetItems());
    if (!items) return nullptr;
    for (int i = 0; i < items->GetCount(); i++) {
        const ITemplateObject* item = items->GetItem(i);
        // The first match wins when two children share a name.
        if (item && item->GetType() == TOT_Element && SameCodeName(item->GetName().View(), name)) return item;
    }
    return nullptr;
}

namespace {

void addConstants(const ITemplateObject* list, CCodeContext& context, const ITemplateObject* own)
{
    if (!list) return;
    TObj::CPtr<ITemplateObjects> children(list->GetChildren());
    if (!children) return;
    for (int i = 0; i < children->GetCount(); i++) {
        ITemplateObject* child = children->GetItem(i);
        auto* constant = dynamic_cast<INamedConstant*>(child);
        if (!constant) continue;
        // Taken before the push below, so the size is the index this constant is about to get: 2
        // when two are already listed.
        if (child == own) context.OwnConstant = static_cast<int>(context.Constants.size());
        const ICodeSectionSupport* value = static_cast<const INamedConstant*>(constant)->GetValue();
        // A constant without a value is parsed as empty text: it keeps its name and place in the
        // list, but its Tree is null.
        context.Constants.push_back({child->GetName().Str(), ParseCode(value ? value->GetText().Str() : std::u16string(), true)});
    }
}

// Declarations of one external-variables section; a name declared nearer the code (added
// earlier) hides the same name further out.
void addExternals(const ICodeSectionSupport* section, CCodeContext& context)
{
    if (!section) return;
    auto parsed = ParseCode(section->GetText().Str(), false);
    if (!parsed->Tree) return;
    for (const PNode& statement : parsed->Tree->Children) {
        // Only top-level declarations count; one inside a nested block is passed over, as is a
        // broken one that got no name.
        if (statement->Kind != TNode::Declare || statement->Name.empty()) continue;
        bool hidden = false;
        for (const CCodeExternal& known : context.Externals) hidden = hidden || SameCodeName(known.Name, statement->Name);
        // Sharing parsed keeps the tree alive, since the entry also holds a raw pointer to a node
        // in it.
        if (!hidden) context.Externals.push_back({statement->Name, parsed, statement.get()});
    }
}

void addElementExternals(const ITemplateObject* element, CCodeContext& context)
{
    for (const ITemplateObject* at = element; at && at->GetType() == TOT_Element; at = at->GetParent()) {
        // The element's own section goes first, so at the same level its names hide those declared
        // for all instances.
        if (auto* asElement = dynamic_cast<const IElement*>(at)) addExternals(asElement->GetExternalVariablesCode(), context);
        if (auto* repeatable = dynamic_cast<const IRepeatableElement*>(at))
            addExternals(repeatable->GetExternalVariablesCodeForAllInstances(), context);
    }
}

const ITemplateObject* alternativeOf(const ITemplateObject* element)
{
    const ITemplateObject* root = element;
    while (root) {
        const ITemplateObject* parent = root->GetParent();
        // Stops at the topmost element of the chain, the one whose parent is missing or is not an
        // element.
        if (!parent || parent->GetType() != TOT_Element) break;
        root = parent;
    }
    return root;
}

} // namespace

CCodeContext BuildCodeContext(const ICodeSectionSupport* section)
{
    CCodeContext context;
    if (!section) return context;
    auto* info = dynamic_cast<const ICodeSectionContext*>(section);
    // A section that does not tell its context is treated as pre-search code with no alternative.
    context.SectionKind = info ? info->GetSectionKind() : SSK_PreSearch;
    const int alternative = info ? info->GetAlternativeIndex() : -1;
    const ITemplateObject* owner = section->GetOwner();
    context.Owner = owner;
    if (!owner) return context;

    if (context.SectionKind == CodeSectionConstantValue) {
        // Code of a constant sees just the constants of its own list and no external variables;
        // passing owner lets OwnConstant be set.
        addConstants(owner->GetParent(), context, owner);
        return context;
    }
    if (auto* layout = dynamic_cast<const ITemplate*>(owner->GetTemplate())) {
        if (ITemplateConstants* constants = layout->GetConstants()) {
            TObj::CPtr<IConstantsList> copy;
            constants->CopyConstants(copy);
            // The entries hold their own strings and trees, so they outlive this copy. No constant
            // is the section's own here, and OwnConstant stays -1.
            addConstants(dynamic_cast<const ITemplateObject*>(copy.Ptr()), context, nullptr);
        }
    }
    if (context.SectionKind == SSK_RegionExpression) {
        auto* layout = dynamic_cast<const ITemplate*>(owner->GetTemplate());
        // An index outside the range leaves Alternative null, and addElementExternals then adds
        // nothing.
        if (layout && alternative >= 0 && alternative < layout->GetAlternativeCount())
            context.Alternative = layout->GetAlternative(alternative);
        if (auto* block = dynamic_cast<const IBlock*>(owner)) {
            if (const IBlockAlternativeSource* source = block->GetAlternativeSource(alternative))
                context.SourceElement = source->GetSourceElement();
        }
        addElementExternals(context.Alternative, context);
        return context;
    }
    if (owner->GetType() == TOT_Element) {
        context.Element = owner;
        context.Alternative = alternativeOf(owner);
        // The variables of an external-variables section are those of its own text: only
        // those of the groups above count as already declared.
        if (context.SectionKind == SSK_ExternalVariables || context.SectionKind == SSK_ExternalVariablesForAllInstances)
            addElementExternals(owner->GetParent(), context);
        else
            addElementExternals(owner, context);
    }
    return context;
}
