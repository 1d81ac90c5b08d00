/*
 * Builds a small element tree inside an engine template and keeps a pointer to each element, so
 * that a test can name its target directly. The struct can be used alone, on a new template or on
 * one passed in; the fixture adds the engine modules and shell settings in dots. The setup order
 * matters: modules and settings come first, then the layout, and the teardown detaches the
 * settings again.
 */
#pragma once
// A small layout for the tests of references, relations and excludes:
//   Layout { Header { Date }, Items (repeatable) { Row (repeatable) { Amount } }, Total }
#include <gtest/gtest.h>

#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/EngineAccess.h"
#include "Shared/CShellSettings.h"
#include "StudioProjectSupport.h"

// Only the template is held by a smart pointer. The element pointers are raw and stay null until
// BuildReferenceLayout has run.
struct CReferenceLayout {
    TObj::CPtr<MorvathStudio::ITemplate> layout;
    MorvathStudio::ITemplateObject* root = nullptr;
    MorvathStudio::ITemplateObject* header = nullptr;
    MorvathStudio::ITemplateObject* date = nullptr;
    MorvathStudio::ITemplateObject* items = nullptr;
    MorvathStudio::ITemplateObject* row = nullptr;
    MorvathStudio::ITemplateObject* amount = nullptr;
    MorvathStudio::ITemplateObject* total = nullptr;

    // Builds the layout in `made` (a new template when null).
    void BuildReferenceLayout(MorvathStudio::ITemplate* made = nullptr)
    {
        layout = made ? TObj::CPtr<MorvathStudio::ITemplate>(made) : NewLayout();
        // A template that already has an alternative keeps it, whatever its name; otherwise one is
        // made, because GetAlternative(0) below needs it.
        if (layout->GetAlternativeCount() == 0)
            EngineObjectAs<MorvathStudio::ICompoundElement>(layout.Ptr())->CreateSubElement(MorvathStudio::ET_And, false, u"Layout", 0);
        root = layout->GetAlternative(0);
        // Parents are added before their children, since each call takes the parent's pointer from
        // an earlier one.
        header = Add(MorvathStudio::ET_And, u"Header", root);
        date = Add(MorvathStudio::ET_Date, u"Date", header);
        items = Add(MorvathStudio::ET_Repeatable, u"Items", root);
        row = Add(MorvathStudio::ET_Repeatable, u"Row", items);
        amount = Add(MorvathStudio::ET_Currency, u"Amount", row);
        total = Add(MorvathStudio::ET_Currency, u"Total", root);
    }
    // A template with one alternative, "Layout".
    static TObj::CPtr<MorvathStudio::ITemplate> NewLayout()
    {
        auto made = CreateEngineObject<MorvathStudio::ITemplate>(MorvathStudio::ON_Template);
        if (made->GetAlternativeCount() == 0)
            EngineObjectAs<MorvathStudio::ICompoundElement>(made.Ptr())->CreateSubElement(MorvathStudio::ET_And, false, u"Layout", 0);
        return made;
    }
    static MorvathStudio::ITemplateObject* Add(int type, const char16_t* name, MorvathStudio::ITemplateObject* parent)
    {
        // The parent must be a compound element; both the plain groups and the repeatable ones are
        // used as parents here.
        auto* compound = EngineObjectAs<MorvathStudio::ICompoundElement>(parent);
        return EngineObjectAs<MorvathStudio::ITemplateObject>(compound->CreateSubElement(type, false, name, 1000));
    }
};

class ReferenceLayoutFixture : public ::testing::Test, public CReferenceLayout {
protected:
    // The shell settings are set by address, so this has to be a member that lives until TearDown
    // and not a local of SetUp.
    CShellSettings settings;

    void SetUp() override
    {
        // Creating the template asks the engine for an object, so its modules have to be
        // registered before.
        StudioProjects::RegisterEngineModules();
        settings.UserUnitsType = UUT_Dot;
        SetShellSettings(&settings);
        BuildReferenceLayout();
    }
    void TearDown() override { SetShellSettings(nullptr); }
};
