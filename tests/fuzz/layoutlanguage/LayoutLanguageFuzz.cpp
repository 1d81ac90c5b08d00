// Fuzz harness of the layout language: any bytes, read as the text of any kind of code
// section, must give tokens, members, references and errors inside the text, and a program
// that runs to its end or to the step limit, without a crash or a hang.
#include "CTemplate.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/ILayoutCompiler.h"
#include "MorvathStudio/ILayoutProgram.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/ObjectFactory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

using namespace MorvathStudio;
using TObj::CPtr;
using TObj::CRect;
using TObj::CUnicodeString;

namespace {

// Aborts in every build, where an assert would vanish under NDEBUG; the abort is what makes
// libFuzzer keep the input as a crash.
void require(bool condition)
{
    if (!condition) std::abort();
}

// A layout with something of everything the language can name.
struct CLayout {
    CPtr<CTemplate> Layout{new CTemplate};
    // Plain pointers that own nothing: they stay usable only while Layout and Constants hold the
    // objects the sections belong to.
    std::vector<const ICodeSectionSupport*> Sections;
    CCodeEvaluationInput Input;
    CPtr<ILayoutCompiler> Compiler = TObj::CreateObject<ILayoutCompiler>(ON_LayoutCompiler);
    CPtr<IConstantsList> Constants; // a constant's section lives with its list

    CLayout()
    {
        auto* root = dynamic_cast<ICompoundElement*>(Layout->GetAlternative(0));
        IElement* title = root->CreateSubElement(ET_StaticText, false, u"Title", -1);
        IElement* items = root->CreateSubElement(ET_Repeatable, false, u"Items", -1);
        // Row repeats inside Items, so an instance of Amount is named by two numbers, as in the
        // {2, 1} of CurrentInstance below.
        IElement* row = dynamic_cast<ICompoundElement*>(items)->CreateSubElement(ET_Repeatable, false, u"Row", -1);
        IElement* amount = dynamic_cast<ICompoundElement*>(row)->CreateSubElement(ET_Currency, false, u"Amount", -1);
        items->GetExternalVariablesCode()->SetText(u"var Gap = 2mm; var Label = \"x\"; var Free;");
        CPtr<IConstantsList>& constants = Constants;
        // The constants are added to a copy of the layout's list, and SetConstants hands that list
        // back once all three are in it.
        Layout->GetConstants()->CopyConstants(constants);
        // Header refers to Margin and Loop refers to itself, so both a dependent constant and a
        // circular one are within reach of the fuzzed text.
        const char16_t* values[][2] = {{u"Margin", u"5mm"}, {u"Header", u"Rect(0, 0, 2550, Margin * 10)"}, {u"Loop", u"Loop + 1"}};
        for (const auto& value : values) {
            INamedConstant* constant = constants->AddConstant(-1);
            dynamic_cast<ITemplateObject*>(constant)->SetName(value[0]);
            constant->GetValue()->SetText(value[1]);
        }
        Layout->GetConstants()->SetConstants(constants);
        IBlock* block = dynamic_cast<IBlocks*>(Layout->GetBlocks())->CreateBlock(BT_Text, true, -1);
        block->GetAlternativeSource(0)->SetSourceElement(CElementReference(dynamic_cast<ITemplateObject*>(amount), {IS_CurrentInstance, IS_LastFound}));

        auto* group = dynamic_cast<IRepeatableElement*>(row);
        // The first input byte picks from this list by index, so reordering or inserting entries
        // changes which section a kept corpus file exercises.
        Sections = {block->GetAlternativeSource(0)->GetRegionExpression(), amount->GetPreSearchCode(), amount->GetPostSearchCode(),
                    group->GetPreSearchCodeForAllInstances(), group->GetPostSearchCodeForAllInstances(),
                    amount->GetExternalVariablesCode(), group->GetExternalVariablesCodeForAllInstances(),
                    static_cast<const INamedConstant*>(dynamic_cast<INamedConstant*>(
                        CPtr<ITemplateObjects>(dynamic_cast<ITemplateObject*>(constants.Ptr())->GetChildren())->GetItem(1)))->GetValue()};

        Input.Page = CRect(0, 0, 2550, 3300);
        Input.SearchArea = {Input.Page};
        Input.PageNumber = 2;
        Input.PageCount = 3;
        Input.CurrentInstance = {2, 1};
        // Bounds each run, so a fuzzed program that loops forever still ends.
        Input.MaxSteps = 20000;
        const ITemplateObject* elements[] = {dynamic_cast<ITemplateObject*>(title), dynamic_cast<ITemplateObject*>(amount)};
        for (int i = 0; i < 6; i++) {
            CCodeHypothesis hypothesis;
            hypothesis.Element = elements[i % 2];
            // Odd entries belong to Amount and get instances {1, 1}, {2, 1} and {3, 1} for i = 1,
            // 3 and 5; the one at i = 3 matches CurrentInstance. Even entries belong to Title and
            // keep the default instance.
            if (i % 2) hypothesis.Instance = {1 + i / 2, 1};
            hypothesis.Region = {CRect(100 * i, 200 * i, 100 * i + 300, 200 * i + 80)};
            hypothesis.Value = u"12.5";
            hypothesis.Quality = 0.5;
            // One Title entry, at i = 4, is null although its region and value are filled in.
            hypothesis.IsNull = i == 4;
            Input.Hypotheses.Add(hypothesis);
        }
    }
};

CUnicodeString decode(const uint8_t* data, size_t size)
{
    // ASCII bytes stand for themselves, so that the fuzzer finds the words; a byte above
    // 0x7F takes the next one with it as any UTF-16 unit, surrogates included.
    CUnicodeString text;
    for (size_t i = 0; i < size; i++) {
        // A high byte at the very end has no partner and stands for itself, so data[i + 1] is
        // never read past the input.
        if (data[i] < 0x80 || i + 1 == size) {
            text += static_cast<char16_t>(data[i]);
        } else {
            // The low seven bits of the first byte move up by nine and the second byte fills the
            // bottom: 0xEC 0x01 gives 0xD800 | 0x01 | 0x80 = 0xD881, a lone high surrogate. The
            // 0x80 keeps the result out of ASCII.
            text += static_cast<char16_t>(((data[i] & 0x7F) << 9) | data[i + 1] | 0x80);
            i++;
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CLayout* layout = new CLayout; // lives for the whole run
    if (size == 0) return 0;
    // With eight sections a first byte of 10 picks index 2, the post-search code of Amount; the
    // remaining bytes are the text.
    const ICodeSectionSupport* section = layout->Sections[data[0] % layout->Sections.size()];
    const CUnicodeString text = decode(data + 1, size - 1);
    const int length = text.Length();

    TObj::CArray<CPtr<ICompilationError>> errors;
    const bool compiled = section->Compile(text, errors);
    bool onlyWarnings = true;
    for (const auto& error : errors) {
        // Both ends are allowed: in a text of 10 units a position may run from -1 to 10, the end
        // of the text.
        require(error->GetPosition() >= -1 && error->GetPosition() <= length);
        require(error->GetSeverity() == ES_Warning || error->GetSeverity() == ES_Error);
        require(!error->GetText().IsEmpty());
        onlyWarnings = onlyWarnings && error->GetSeverity() == ES_Warning;
    }
    // Compiling must succeed exactly when no entry is an error: an empty list or warnings alone
    // mean true, a single ES_Error means false.
    require(compiled == onlyWarnings);

    CPtr<ICodeParseResult> parsed(section->Parse(text));
    TObj::CArray<CPtr<ICodeToken>> tokens;
    parsed->GetTokens(tokens);
    for (const auto& token : tokens) {
        require(token->GetBegin() >= 0 && token->GetBegin() <= token->GetEnd() && token->GetEnd() <= length);
        require(token->GetKind() >= 0 && token->GetKind() <= 9);
    }
    int dots = 0;
    // Members are asked for at the first 64 dots at most, which keeps a long text of nothing but
    // dots from taking too long.
    for (int i = 0; i < length && dots < 64; i++) {
        if (text[i] != u'.') continue;
        dots++;
        TObj::CArray<CPtr<ICodeMember>> members;
        parsed->GetMembers(i, members);
        for (const auto& member : members) require(member->GetKind() == 0 || member->GetKind() == 1);
    }
    CPtr<ITemplateObjects> named(parsed->GetReferencedObjects());
    for (int i = 0; i < named->GetCount(); i++) require(named->GetItem(i) != nullptr);

    // The section leaves a blank text alone; the compiler itself judges it.
    TObj::CArray<CPtr<ICompilationError>> compilerErrors;
    const bool compilerCompiled = layout->Compiler->Compile(section, text, compilerErrors);
    // The two answers may differ in one case only: the section accepts a blank text and the
    // compiler rejects it. A text the section rejects must be rejected by the compiler too.
    require(compilerCompiled == compiled || (compiled && text.Trimmed().IsEmpty()));
    TObj::CArray<CPtr<ICompilationError>> prepareErrors;
    CPtr<ILayoutProgram> program(layout->Compiler->Prepare(section, text, prepareErrors));
    // Prepare must agree with Compile on the same text: a program exactly when it compiled, and
    // the same number of messages either way.
    require((program != nullptr) == compilerCompiled && prepareErrors.Size() == compilerErrors.Size());
    if (program) {
        CCodeHypothesis checked = layout->Input.Hypotheses[1];
        CCodeEvaluationInput input = layout->Input;
        // This points at a local copy, which has to outlive Run; it is the Amount hypothesis of
        // instance {1, 1}.
        input.This = &checked;
        CCodeEvaluationResult result;
        program->Run(input, result);
        // The count may pass the limit by one, so 20001 is still accepted here.
        require(result.Steps <= input.MaxSteps + 1);
        require(result.Succeeded == result.Error.IsEmpty());
        require(result.ErrorPosition >= -1 && result.ErrorPosition <= length);
        // A NaN factor fails this check as well, since both comparisons are then false.
        require(result.QualityFactor >= 0 && result.QualityFactor <= 1);
    }
    return 0;
}

#ifdef LAYOUT_LANGUAGE_FUZZ_REPLAY
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that is empty or can't be opened arrives with size 0 and returns before any byte
        // is read. A failed check aborts here, so that file gets no "ok" and later ones don't run.
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        std::printf("%s: ok\n", argv[i]);
    }
    return 0;
}
#endif
