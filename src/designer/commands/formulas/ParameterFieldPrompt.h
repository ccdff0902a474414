// The parameter field dialog, asked through the user seam: it makes a parameter (no field given) or edits one, and
// answers with the command that does it, for the asker to run through the document's history. Cancel answers
// Status::userCancelled and leaves the command null; the dialog itself never changes the report.
//
//     ParameterFieldPrompt prompt(document, nullptr);
//     RETURN_IF_ERROR(promptUser(prompt));
//     history.doCommand(std::move(prompt.command));
#pragma once

#include "support/commands/CSCommand.h"
#include "support/user/UserInterface.h"

#include <memory>
#include <string>

namespace zentyr {

class RDPromptingVarFieldDefinition;
class RDReportDocument;

class ParameterFieldPrompt final : public UserPrompt
{
public:
    ParameterFieldPrompt(RDReportDocument& document, const RDPromptingVarFieldDefinition* field)
        : document(document), field(field)
    {}

    std::string_view subject() const override { return "the parameter field dialog"; }
    bool hasDialog() const override { return true; }

    RDReportDocument& document;
    /// The parameter edited; null to make one.
    const RDPromptingVarFieldDefinition* field;

    /// Out: the parameter's name, and the command that makes or changes it.
    std::wstring name;
    std::unique_ptr<CSCommand> command;
};

} // namespace zentyr
