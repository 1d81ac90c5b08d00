#pragma once
// What the properties pane shows of the current presentation: {name, value, hint} rows and a
// title. Presentations fill a list through the typed adders, so that a value of a kind reads
// the same in every presentation.
#include "teppaobj/CArray.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

class CPropertyPresentation;
struct CFuzzyInterval;

struct CPropertyRow {
    CPropertyRow() = default;
    // A ready name and value; no hint.
    CPropertyRow(const TObj::CUnicodeString& name, const TObj::CUnicodeString& value);
    CPropertyRow(const TObj::CUnicodeString& name, const TObj::CUnicodeString& value, const TObj::CUnicodeString& hint)
        : Name(name), Value(value), Hint(hint) {}
    // Name and hint are the texts of their keys at the time the row is made.
    CPropertyRow(const TObj::CMessage& name, const TObj::CUnicodeString& value, const TObj::CMessage& hint);
    CPropertyRow(const TObj::CMessage& name, int value, const TObj::CMessage& hint);
    CPropertyRow(const TObj::CMessage& name, bool value, const TObj::CMessage& hint);
    CPropertyRow(const TObj::CMessage& name, double value, const TObj::CMessage& hint);
    // A C string is a text, never a bool.
    CPropertyRow(const TObj::CMessage& name, const char16_t* value, const TObj::CMessage& hint)
        : CPropertyRow(name, TObj::CUnicodeString(value), hint) {}

    friend bool operator==(const CPropertyRow&, const CPropertyRow&) = default;

    TObj::CUnicodeString Name;
    TObj::CUnicodeString Value;
    TObj::CUnicodeString Hint;
};

class CPropertyRowList {
public:
    void AddRow(const CPropertyRow& row) { m_rows.Add(row); }
    void AddStringProperty(const TObj::CMessage& name, const TObj::CUnicodeString& value, const TObj::CMessage& hint)
    {
        AddRow(CPropertyRow(name, value, hint));
    }
    void AddIntProperty(const TObj::CMessage& name, int value, const TObj::CMessage& hint) { AddRow(CPropertyRow(name, value, hint)); }
    void AddBoolProperty(const TObj::CMessage& name, bool value, const TObj::CMessage& hint) { AddRow(CPropertyRow(name, value, hint)); }
    void AddDoubleProperty(const TObj::CMessage& name, double value, const TObj::CMessage& hint)
    {
        AddRow(CPropertyRow(name, value, hint));
    }
    // A quality, in the form FormatQuality gives.
    void AddQualityProperty(const TObj::CMessage& name, double quality, const TObj::CMessage& hint);
    // A row whose label is the text of a key, with a value and no hint.
    void AddKeyRow(const TObj::CMessage& name, const TObj::CUnicodeString& value)
    {
        AddRow(CPropertyRow(name.UnicodeStr(), value));
    }
    void AddKeyBoolRow(const TObj::CMessage& name, bool value) { AddRow(CPropertyRow(name, value, TObj::CMessage(""))); }
    // The interval in its readable form: unbounded ends as the "unlimited" text.
    void AddKeyFuzzyRow(const TObj::CMessage& name, const CFuzzyInterval& value, const TObj::CMessage& hint);
    // Rows whose name and hint are texts made by the caller (computed names, parameters filled).
    void AddTextRow(const TObj::CUnicodeString& name, const TObj::CUnicodeString& value, const TObj::CUnicodeString& hint)
    {
        AddRow(CPropertyRow{name, value, hint});
    }
    void AddTextBoolRow(const TObj::CUnicodeString& name, bool value, const TObj::CUnicodeString& hint);
    void AddTextDoubleRow(const TObj::CUnicodeString& name, double value, const TObj::CUnicodeString& hint);

    int Size() const { return m_rows.Size(); }
    const CPropertyRow& operator[](int index) const { return m_rows[index]; }
    const TObj::CArray<CPropertyRow>& GetRows() const { return m_rows; }

    // Shown in the pane's caption; the filling presentation sets it.
    TObj::CUnicodeString Title;

private:
    TObj::CArray<CPropertyRow> m_rows;
};

// A counted reference to a presentation that a property page or sheet edits. With the refresh
// flag, letting go of it updates the presentation first, so its tree node and, when current,
// the properties pane show the edit.
class CPresentationHolder {
public:
    // A null presentation is an internal error.
    CPresentationHolder(CPropertyPresentation* presentation, bool refresh);
    ~CPresentationHolder();
    CPresentationHolder(const CPresentationHolder&) = delete;
    CPresentationHolder& operator=(const CPresentationHolder&) = delete;

    CPropertyPresentation* GetPresentation() const { return m_presentation; }
    bool GetRefresh() const { return m_refresh; }

private:
    TObj::CPtr<CPropertyPresentation> m_presentation;
    bool m_refresh;
};
