#pragma once
// A checked code section ready to run: walks its tree against what the matcher has found.
#include "CodeContext.h"
#include "MorvathStudio/ILayoutProgram.h"

#include <memory>

class CLayoutProgram : public MorvathStudio::ILayoutProgram {
public:
    // `code` was checked in `context`; both stay with the program.
    CLayoutProgram(std::shared_ptr<CParsedCode> code, std::shared_ptr<CCodeContext> context);

    bool Run(const MorvathStudio::CCodeEvaluationInput& input, MorvathStudio::CCodeEvaluationResult& result) const override;

private:
    std::shared_ptr<CParsedCode> m_code;
    std::shared_ptr<CCodeContext> m_context;
    std::vector<const MorvathStudio::ITemplateObject*> m_codeGroups; // repeatable groups of the code's element
};

// How a number reads in prints: whole numbers without decimals, others to three decimals.
std::u16string FormatCodeNumber(double value);
