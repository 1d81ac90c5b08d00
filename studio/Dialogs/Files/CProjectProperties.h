#pragma once
// The page of the open project's facts, with its comment.
#include "MorvathStudio/IProject.h"
#include "ostra/CEdit.h"
#include "ostra/CPropertyPage.h"

class CProjectProperties : public Ostra::CPropertyPage {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // A null project is an internal error.
    explicit CProjectProperties(MorvathStudio::IProject* project);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnApply() override;

    const TObj::CUnicodeString& GetComment() const { return m_comment; }
    void OnCommentChanged();

private:
    TObj::CPtr<MorvathStudio::IProject> m_project;
    TObj::CUnicodeString m_comment;
    Ostra::CEdit m_commentEdit;
    // Set while the page writes its own controls, whose change notes are no edit of the user's.
    bool m_filling = false;
};
