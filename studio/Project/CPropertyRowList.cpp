/*
 * Turns typed values into the texts of property rows and refreshes an edited presentation when its
 * holder goes away. The int, bool and double constructors convert their value and delegate to the
 * one taking a string, so the conversion for each type sits in one place. The adders build such
 * rows and append them in call order.
 */
#include "Project/CPropertyRowList.h"

#include "Project/CPropertyPresentation.h"
#include "teppaobj/CException.h"
#include "Project/DestructorWarning.h"
#include "Project/PropertyTexts.h"

CPropertyRow::CPropertyRow(const TObj::CUnicodeString& name, const TObj::CUnicodeString& value)
    : Name(name), Value(value)
{
}

CPropertyRow::CPropertyRow(const TObj::CMessage& name, const TObj::CUnicodeString& value, const TObj::CMessage& hint)
    : Name(name.UnicodeStr()), Value(value), Hint(hint.UnicodeStr())
{
}

CPropertyRow::CPropertyRow(const TObj::CMessage& name, int value, const TObj::CMessage& hint)
    : CPropertyRow(name, TObj::CUnicodeString::FromInt(value), hint)
{
}

// Booleans and doubles read alike in every row and in every interface language.
CPropertyRow::CPropertyRow(const TObj::CMessage& name, bool value, const TObj::CMessage& hint)
    : CPropertyRow(name, TObj::CUnicodeString(value ? u"true" : u"false"), hint)
{
}

CPropertyRow::CPropertyRow(const TObj::CMessage& name, double value, const TObj::CMessage& hint)
    : CPropertyRow(name, TObj::CUnicodeString::FromDouble(value), hint)
{
}

void CPropertyRowList::AddKeyFuzzyRow(const TObj::CMessage& name, const CFuzzyInterval& value, const TObj::CMessage& hint)
{
    AddRow(CPropertyRow(name, FormatFuzzyInterval(value, true), hint));
}

void CPropertyRowList::AddTextBoolRow(const TObj::CUnicodeString& name, bool value, const TObj::CUnicodeString& hint)
{
    // A temporary row is built just for its Value, so the wording of a boolean stays defined in
    // one constructor.
    AddTextRow(name, CPropertyRow(TObj::CMessage(""), value, TObj::CMessage("")).Value, hint);
}

void CPropertyRowList::AddQualityProperty(const TObj::CMessage& name, double quality, const TObj::CMessage& hint)
{
    AddRow(CPropertyRow(name, FormatQuality(quality), hint));
}

void CPropertyRowList::AddTextDoubleRow(const TObj::CUnicodeString& name, double value, const TObj::CUnicodeString& hint)
{
    AddTextRow(name, TObj::CUnicodeString::FromDouble(value), hint);
}

CPresentationHolder::CPresentationHolder(CPropertyPresentation* presentation, bool refresh)
    : m_presentation(presentation), m_refresh(refresh)
{
    // The destructor calls through this pointer without checking it, so null is refused here.
    if (presentation == nullptr) TOBJ_INTERNAL_ERROR();
}

CPresentationHolder::~CPresentationHolder()
{
    if (!m_refresh) return;
    try {
        // The member reference is dropped only after the destructor body ends, so the presentation
        // is still alive during Update. An exception from it is turned into a warning.
        m_presentation->Update();
    } catch (const TObj::CException& e) {
        WarnWithoutThrowing(e);
    }
}
