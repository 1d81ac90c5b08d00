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

// How a check of a connection string, and of a query over it, ended.
struct CDatabaseCheck {
    enum TResult { Works, ConnectionFails, QueryRefused, Cancelled };
    TResult Result = ConnectionFails;
    TObj::CUnicodeString Error; // why, for ConnectionFails and QueryRefused
};

// Connects with the string the way the element's query connects (for reading only, so that a
// check neither creates nor changes a database and passes only what the query will pass) and,
// with a query, has the data source compile it and say whether it gives rows, as the element's
// query check does; nothing is run. What keeps the database from being read (a lock another
// program holds, the time-out) fails the connection: nothing was learnt of the query.
//
// A database may keep the check waiting for its time-out, so it runs on a thread of its own:
// the window's thread goes on answering, and once the check takes more than a moment it shows
// the progress window over `owner` (held meanwhile with the main window), whose Cancel stops
// the check within a fraction of a second.
CDatabaseCheck CheckDatabase(const TObj::CUnicodeString& connection, const TObj::CUnicodeString* query, Ostra::CWindow* owner);
