#pragma once
// What the tests of the source editor and of the pages with code sections share: the studio's
// resource module and the engine, a small layout ("Total" and "Date" under "Layout"), keys,
// and answers to the base library's questions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "../StudioProjectSupport.h"
#include "Dialogs/Code/CSourceEditor.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITemplate.h"
#include "Shared/CShellSettings.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/FileSystem.h"

namespace CodeSectionTests {

// A key pressed on the window with the focus.
inline void Press(Ostra::UINT key, bool ctrl = false) { OstraTest::PressKey(nullptr, key, ctrl); }

inline TObj::CUnicodeString TextOf(CSourceEditor& editor) { return editor.CCodeEditCtrl::GetText(); }

// Answers the base library's questions with the given answers in order (then with each box's
// default), and keeps their texts.
class CAnswers : public TObj::CMessageHandler {
public:
    explicit CAnswers(std::vector<int> answers) : m_answers(std::move(answers)), m_switch(this) {}
    int ShowMessage(const TObj::CUnicodeString& text, unsigned flags) override
    {
        Shown.push_back(text);
        if (OnShow) OnShow();
        if (m_next < m_answers.size()) return m_answers[m_next++];
        return GetDefaultReturnValue(flags);
    }
    std::vector<TObj::CUnicodeString> Shown;
    std::function<void()> OnShow;

private:
    std::vector<int> m_answers;
    size_t m_next = 0;
    TObj::CMessageHandlerSwitcher m_switch;
};

// The resource module beside the program and the engine modules, once per test binary.
inline void LoadStudioAndEngine()
{
    const char* bin = std::getenv("PRAXEL_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    ASSERT_TRUE(Ostra::LoadResourceModule(TObj::FileSystem::MergePath(TObj::CUnicodeString(bin), u"PraxelStudioRes.res")));
    StudioProjects::RegisterEngineModules();
}

// A layout with a currency "Total" and a date "Date" under its alternative "Layout", and the
// shell settings the editors read.
struct CCodeLayout {
    CShellSettings Settings;
    TObj::CPtr<MorvathStudio::ITemplate> Layout;
    MorvathStudio::ICompoundElement* Root = nullptr;
    MorvathStudio::IElement* Total = nullptr;
    MorvathStudio::IElement* Date = nullptr;

    void Make()
    {
        SetShellSettings(&Settings);
        Layout = CreateEngineObject<MorvathStudio::ITemplate>(MorvathStudio::ON_Template);
        auto* top = dynamic_cast<MorvathStudio::ICompoundElement*>(Layout.Ptr());
        if (Layout->GetAlternativeCount() == 0) top->CreateSubElement(MorvathStudio::ET_And, false, u"Layout", 0);
        Root = dynamic_cast<MorvathStudio::ICompoundElement*>(Layout->GetAlternative(0));
        Total = Root->CreateSubElement(MorvathStudio::ET_Currency, false, u"Total", -1);
        Date = Root->CreateSubElement(MorvathStudio::ET_Date, false, u"Date", -1);
        OstraTest::TakeMessages();
    }
    ~CCodeLayout() { SetShellSettings(nullptr); }
};

} // namespace CodeSectionTests
