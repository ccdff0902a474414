// The question for the values of some parameters: the dialog lets the user give or change them, then answers.
//
//     ParameterValuesPrompt prompt(document, values);
//     RETURN_IF_ERROR(promptUser(prompt)); // Status::userCancelled when the user does not confirm
//
// The values stay the asker's; the dialog changes them in place.
#pragma once

#include "support/user/UserInterface.h"

#include <span>

namespace zentyr {

class DSPromptingVarValue;
class RDReportDocument;

class ParameterValuesPrompt final : public UserPrompt
{
public:
    ParameterValuesPrompt(RDReportDocument* document, std::span<DSPromptingVarValue* const> values)
        : document(document), values(values)
    {}

    std::string_view subject() const override { return "parameter values"; }
    bool hasDialog() const override { return true; }

    /// Whose parameters they are; null outside a report.
    RDReportDocument* document;
    std::span<DSPromptingVarValue* const> values;
};

} // namespace zentyr
