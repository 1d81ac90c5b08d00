#pragma once
// The type page of a static text: the searched text typed in, read from a text file or returned
// by a database query, the error tolerances and the rules for spaces, line breaks and omitted
// words.
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "MorvathStudio/ITextElements.h"

class CStaticTextGeneralPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CStaticTextGeneralPP(CPresentationHolder* holder);

    MorvathStudio::IStaticTextElement* GetStaticText() const;
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override;
    bool OnApply() override;

    void OnEditText();
    void OnEditQuery();
    void OnChooseDataSource();
    void OnBrowseFile();
    // Selects the whole text when it is still the default one.
    void OnTextSetFocus();

    // Whether the query is one the element can run over the connection string. The element's
    // own connection string is set only for the check and put back afterwards, and the layout
    // is not marked modified by it.
    bool CheckQuery(const TObj::CUnicodeString& connection, const TObj::CUnicodeString& query) const;

    int SearchTextType = 0;
    TObj::CUnicodeString Text;
    TObj::CUnicodeString ConnectionString;
    TObj::CUnicodeString Query;
    TObj::CUnicodeString FileName;
    bool HasMaxErrorCount = false;
    int MaxErrorCount = 0;
    double MaxErrorPart = 0;
    bool AllowForSpaces = false;
    bool MultilineAllowed = false;
    double LineBreakPenalty = 0;
    bool WordOmissionAllowed = false;
    double WordOmissionPenalty = 0;
    int MaxGapInLine = 0;
    bool WholeWords = false;
    bool MatchCase = false;

private:
    CTextEdit m_textEdit, m_queryEdit;
    CIntEdit m_errorCountEdit;
    CFloatEdit m_errorPartEdit, m_lineBreakEdit, m_omissionEdit;
    CUserUnitsEdit m_gapEdit;

    TObj::CUnicodeString typedText() const;
    void validateSource(Ostra::CDataExchange* dx);
    void exchangeMaxErrorCount(Ostra::CDataExchange* dx);
    bool ask(const TObj::CUnicodeString& question);
};

// Opens a connection with the string to see that it works; false with the reason otherwise.
bool TestConnectionString(const TObj::CUnicodeString& connection, TObj::CUnicodeString& error);
