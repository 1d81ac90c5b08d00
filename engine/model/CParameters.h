#pragma once
// The search settings of an element, kept by setting id. Settings that several element types
// share have one id, so a conversion keeps every value the new type can hold.
#include "MorvathStudio/LayoutRecords.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CException.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CTime.h"
#include "teppaobj/CUnicodeString.h"

#include <initializer_list>
#include <map>
#include <utility>
#include <variant>

using CStrings = TObj::CArray<TObj::CUnicodeString>;

using CParamValue = std::variant<int, bool, double, TObj::CUnicodeString, CFuzzyInterval, TObj::CRect, CElementReference,
    CStrings, TObj::CArray<CAlphabetPart>, TObj::CArray<TBracketPair>, TObj::CTime>;

enum TParam {
    // Every element.
    P_Comment,
    P_Purpose,
    P_NullHypothesisQuality,
    P_NullHypothesisCrQuality,
    P_MaxHypothesesCount,
    P_UseAbsoluteSearchArea,
    P_IsHeader,
    P_IsFooter,
    // Compound elements.
    P_MinSubElementsCount,
    // Text search, shared by static texts, letter chains, text chains, dates, amounts, phones.
    P_MaxGapInLine,
    P_WholeWords,
    P_MatchCase,
    P_AllowForSpaces,
    P_HasMaxErrorCount,
    P_MaxErrorCount,
    P_MaxErrorPart,
    P_MultilineAllowed,
    P_LineBreakPenalty,
    P_WordOmissionAllowed,
    P_WordOmissionPenalty,
    // Static text.
    P_SearchTextType,
    P_Text,
    P_DbConnectionString,
    P_DbQueryString,
    P_FileName,
    // Letter chain.
    P_DivisionMode,
    P_AlphabetParts,
    P_NonAlphabetPart,
    P_ChainLength,
    P_RegularExpressionUsed,
    P_RegularExpression,
    P_AutoWordDetection,
    P_MinInterwordSpace,
    P_WordsCount,
    // Text chain.
    P_MaxInterlineSpace,
    P_MaxRelInterlineSpace,
    P_MinLineHeight,
    P_MaxLineHeight,
    P_MinLineWidth,
    P_MaxLineWidth,
    P_MinLineCount,
    P_MaxLineCount,
    P_Alignment,
    P_MaxAlignmentError,
    P_AllowIndent,
    P_AlignmentIndent,
    P_AllowHangingLine,
    P_ShouldFilterStamp,
    P_IgnoreSeparators,
    // Separators and white gaps.
    P_Direction,
    P_MinRelativeLength,
    P_MinLength,
    P_MaxLength,
    P_LengthPenalty,
    P_MaxGapLength,
    P_MaxGapRelLength,
    P_MaxOrtogonalDistance,
    P_WithinSearchArea,
    P_RelGapLevel,
    P_MaxGapLevel,
    P_MinGapLevel,
    P_MinGapBreadth,
    // Image objects (also the kinds a white gap may cross), barcodes, logos.
    P_ImageObjectType,
    P_MinObjHeight,
    P_MaxObjHeight,
    P_MinObjWidth,
    P_MaxObjWidth,
    P_BarcodeType,
    P_BarcodeOrientation,
    P_LogoNames,
    // Dates.
    P_DateFormat,
    P_DayFormat,
    P_MonthFormat,
    P_YearFormat,
    P_DateLanguage,
    P_DateSeparators,
    P_MinDate,
    P_MaxDate,
    // Amounts.
    P_CurrencyNames,
    P_CurrencyPositionType,
    P_MissingNamePenalty,
    P_MinimalCurrencyValue,
    P_MaximalCurrencyValue,
    P_PossibleSeparators,
    P_CanOmitSeparator,
    P_CanOmitFractionalPart,
    // Telephone numbers.
    P_PhoneCodePrefix,
    P_PhoneCodePrefixOmissionPenalty,
    P_PhoneCodeMinimumDigits,
    P_PhoneCodeMaximumDigits,
    P_PhoneCodePossibleSeparators,
    P_PhoneCodeCanOmitBrackets,
    P_PhoneCodeBracketsList,
    // Repeatable groups.
    P_MinRepetitions,
    P_MaxRepetitions,
    P_HasMinRepetitionsPerPage,
    P_MinRepetitionsPerPage,
    P_MaxRepetitionsPerPage,
    // Tables.
    P_SearchHeader,
    P_IsHeaderOptional,
    P_NullHeaderHypothesisQuality,
    P_MaxHeaderHypothesis,
    P_IsHeaderOnEachPage,
    P_HasHeaderSearchArea,
    P_HeaderSearchArea,
    P_SearchFooter,
    P_IsFooterOptional,
    P_NullFooterHypothesisQuality,
    P_IsFooterElement,
    P_FooterElement,
    P_FooterKeywords,
    P_FooterWholeWordMode,
    P_HasFooterSearchArea,
    P_FooterSearchArea,
    P_IsFooterOnEachPage,
    P_DetectRowsByColumns,
    P_RowCorrespondsLine,
    P_RowCorrespondsLineByColumns,
    P_MasterColumnTextAlignment,
    P_StopWords,
    P_IsFixedColumnOrder,
    P_UsePreviousInstances
};

// 2147483647: no limit.
inline constexpr int Unlimited = 2147483647;

class CParameters {
public:
    // Adds settings with their defaults; a setting declared twice keeps the later default.
    void Declare(std::initializer_list<std::pair<int, CParamValue>> defaults)
    {
        for (const auto& [id, value] : defaults) m_values[id] = value;
    }
    bool Has(int id) const { return m_values.count(id) != 0; }

    template <class T>
    const T& Get(int id) const
    {
        auto it = m_values.find(id);
        TOBJ_PRESUME(it != m_values.end() && std::holds_alternative<T>(it->second));
        return std::get<T>(it->second);
    }
    // Answers whether the value changed.
    template <class T>
    bool Set(int id, const T& value)
    {
        auto it = m_values.find(id);
        TOBJ_PRESUME(it != m_values.end() && std::holds_alternative<T>(it->second));
        if (std::get<T>(it->second) == value) return false;
        it->second = value;
        return true;
    }

    // Takes over the values of `other` for every setting both declare with the same kind.
    void CopyCommonFrom(const CParameters& other)
    {
        for (auto& [id, value] : m_values) {
            auto it = other.m_values.find(id);
            if (it != other.m_values.end() && it->second.index() == value.index()) value = it->second;
        }
    }

    // Every declared setting with its value, by id (the text form walks them).
    const std::map<int, CParamValue>& Values() const { return m_values; }
    // Sets a declared setting to a value of its kind; false when the setting is not declared
    // or the value is of another kind.
    bool Assign(int id, const CParamValue& value)
    {
        auto it = m_values.find(id);
        if (it == m_values.end() || it->second.index() != value.index()) return false;
        it->second = value;
        return true;
    }

    void CollectReferences(TObj::CArray<CElementReference*>& references)
    {
        for (auto& [id, value] : m_values)
            if (auto* reference = std::get_if<CElementReference>(&value)) references.Add(reference);
    }

private:
    std::map<int, CParamValue> m_values;
};

// Accessor pairs of the element interfaces, over the element's settings.
#define MODEL_PARAM(T, Getter, Setter, Id)                                                   \
    T Getter() const override { return Param<T>(Id); }                                       \
    void Setter(T value) override { SetParam<T>(Id, value); }
#define MODEL_PARAM_REF(T, Getter, Setter, Id)                                               \
    T Getter() const override { return Param<T>(Id); }                                       \
    void Setter(const T& value) override { SetParam<T>(Id, value); }
#define MODEL_PARAM_OUT(Getter, Setter, Id)                                                  \
    void Getter(TObj::CUnicodeString& value) const override { value = Param<TObj::CUnicodeString>(Id); } \
    void Setter(const TObj::CUnicodeString& value) override { SetParam<TObj::CUnicodeString>(Id, value); }
#define MODEL_STRING_LIST(Getter, Setter, Id)                                                \
    MorvathStudio::IStringList* Getter() const override { return new CStringList(Param<CStrings>(Id)); } \
    void Setter(const CStrings& value) override { SetParam<CStrings>(Id, value); }
#define MODEL_STRING_ARRAY(Getter, Setter, Id)                                               \
    void Getter(CStrings& value) const override { value = Param<CStrings>(Id); }            \
    void Setter(const CStrings& value) override { SetParam<CStrings>(Id, value); }
