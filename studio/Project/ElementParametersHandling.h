#pragma once
// The trainable parameters of each element type, compared between an element and the copy the
// engine trained from marked pages: the name and text of every value, which parameters depend on
// which, and how an accepted value is written back through the engine's property interface of
// the type. The review list (TrainingResults.h) shows these rows and applies the checked ones.
#include <memory>
#include <vector>

#include "Project/ParameterValueCheckList.h"
#include "teppaobj/CUnicodeString.h"

namespace MorvathStudio {
class IElement;
}

// One parameter of the comparison, or one alphabet part of a character string.
class CTrainedElementParameterPres : public CChooseParameterValueListItem {
public:
    CTrainedElementParameterPres(int parameter, const TObj::CUnicodeString& name, const TObj::CUnicodeString& oldText,
        const TObj::CUnicodeString& newText, uint32_t dependencies, const TObj::CUnicodeString& letters = {});

    int GetParameterIndex() const { return m_parameter; }
    // Ordinary rows: low 16 bits first+1, high 16 bits last+1 of the parameters depending on
    // this one (0: none). Alphabet-part rows: low half the part's index+1 in the element, high
    // half its index+1 in the trained copy (0 where it has none).
    uint32_t GetDependencies() const { return m_dependencies; }
    // The letters of an alphabet-part row, as they were when the rows were built.
    const TObj::CUnicodeString& GetLetters() const { return m_letters; }

    TObj::CUnicodeString GetName() const override { return m_name; }
    TObj::CUnicodeString GetNewText() const override { return m_newText; }
    TObj::CUnicodeString GetOldText() const override { return m_oldText; }
    // Two values that print alike count as unchanged.
    bool IsChanged() const override { return m_oldText != m_newText; }

private:
    int m_parameter;
    TObj::CUnicodeString m_name, m_oldText, m_newText;
    uint32_t m_dependencies;
    TObj::CUnicodeString m_letters;
};

using CTrainedParameterRows = std::vector<std::unique_ptr<CTrainedElementParameterPres>>;

// The parameter index of a character string's alphabet parts.
constexpr int AlphabetPartsParameter = 2;

// The number of trainable parameters of an element type: static text 16, character string 11,
// text chain 17, separator 9, white gap 6, barcode 2, image object 5; other types are an
// internal error.
int GetTrainableParameterCount(int elementType);
bool IsTrainableElementType(int elementType);
// Four blanks per level of dependence.
TObj::CUnicodeString MakeParameterNameIndent(int level);

// The rows comparing `element` with `trained` (same type, else an internal error), in table order;
// a character string's alphabet parts give one row per part.
void BuildTrainedParameterRows(MorvathStudio::IElement* element, MorvathStudio::IElement* trained, CTrainedParameterRows& rows);
std::unique_ptr<CTrainedElementParameterPres> MakeTrainedParameterRow(int parameter, MorvathStudio::IElement* element,
    MorvathStudio::IElement* trained);
void MakeAlphabetPartRows(MorvathStudio::IElement* element, MorvathStudio::IElement* trained, CTrainedParameterRows& rows);

// Writes the trained copy's value of the row's parameter into the element.
void ApplyTrainedParameter(const CTrainedElementParameterPres& row, MorvathStudio::IElement* element, MorvathStudio::IElement* trained);
void ApplyAlphabetPartRow(const CTrainedElementParameterPres& row, MorvathStudio::IElement* trained, MorvathStudio::IElement* element);
// Every row in the order given; a setter that refuses ends it there (earlier rows stay applied).
void ApplyCheckedTrainedParameters(MorvathStudio::IElement* element, MorvathStudio::IElement* trained,
    const std::vector<const CTrainedElementParameterPres*>& rows);
