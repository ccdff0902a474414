// The commands of the formula workshop for custom functions: "New Custom Function", "Edit Custom Function", "Edit
// Custom Function Properties", "Rename Custom Function", "Delete Custom Function" and "Disconnect Custom Functions".
// Each keeps names, texts and descriptions only, and finds its function again by name every time it runs, since a
// deletion and its undo put another object in the place of the one it was made for.
#pragma once

#include "designer/ReportCommand.h"
#include "fields/RDCustomFunctionInfo.h"
#include "model/ViewHint.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zentyr {

class RDCustomFunctionFieldDefinition;
enum class FormulaSyntax : std::int32_t;

namespace CustomFunctionCommandText {

DEFINE_STRING(editCustomFunction, 18108, "Edit Custom Function");
DEFINE_STRING(deleteCustomFunction, 18109, "Delete Custom Function");
DEFINE_STRING(renameCustomFunction, 18110, "Rename Custom Function");
DEFINE_STRING(newCustomFunction, 18111, "New Custom Function");
DEFINE_STRING(editCustomFunctionProperties, 18125, "Edit Custom Function Properties");
DEFINE_STRING(disconnectCustomFunctions, 46636, "Disconnect Custom Functions");

} // namespace CustomFunctionCommandText

/// The base of the custom function commands: the lookup by name, and the end of each step.
class RDCustomFunctionCommand : public ReportCommand
{
    DECLARE_CLASS(RDCustomFunctionCommand, ReportCommand)

public:
    bool canUndo() const override { return true; }

protected:
    using ReportCommand::ReportCommand;

    /// Null when the report has no custom function of that name.
    RDCustomFunctionFieldDefinition* find(std::wstring_view name) const;
    /// Tells the views with the hint, when there is one, and marks the document modified.
    void finish(std::optional<ViewHint> hint = std::nullopt);
};

/// A new text and syntax for a custom function.
class RDEditCustomFunctionCommand final : public RDCustomFunctionCommand
{
    DECLARE_CLASS(RDEditCustomFunctionCommand, RDCustomFunctionCommand)

public:
    RDEditCustomFunctionCommand(RDReportDocument& document, const RDCustomFunctionFieldDefinition& function,
                                std::wstring newText, FormulaSyntax newSyntax);

    Status execute() override;
    Status undo() override;

private:
    std::wstring m_functionName;
    std::wstring m_oldText;
    std::wstring m_newText;
    FormulaSyntax m_oldSyntax;
    FormulaSyntax m_newSyntax;
    /// Whether the function counted as changed since it was last stored in the repository, before the edit.
    bool m_wasModified;
};

/// A new description of a custom function. A change of whether it shows in the experts alone does not count as a
/// change of the function since it was last stored in the repository.
class RDEditCustomFunctionPropertiesCommand final : public RDCustomFunctionCommand
{
    DECLARE_CLASS(RDEditCustomFunctionPropertiesCommand, RDCustomFunctionCommand)

public:
    RDEditCustomFunctionPropertiesCommand(RDReportDocument& document, const RDCustomFunctionFieldDefinition& function,
                                          RDCustomFunctionInfo newInfo);

    Status execute() override;
    Status undo() override;

private:
    std::wstring m_functionName;
    RDCustomFunctionInfo m_oldInfo;
    RDCustomFunctionInfo m_newInfo;
};

/// Cuts a custom function's tie to the repository; one that has none is left as it is.
class RDDisconnectCustomFunctionCommand final : public RDCustomFunctionCommand
{
    DECLARE_CLASS(RDDisconnectCustomFunctionCommand, RDCustomFunctionCommand)

public:
    RDDisconnectCustomFunctionCommand(RDReportDocument& document, const RDCustomFunctionFieldDefinition& function);

    Status execute() override;
    Status undo() override;

private:
    std::wstring m_functionName;
    /// The tie as it stood before the do: the repository's id and version.
    std::wstring m_repositoryId;
    std::int32_t m_repositoryVersion = 0;
};

/// Takes a custom function that nothing uses out of the report; undo makes it again from its name, text, syntax and
/// description, in the place that it had among the custom functions.
class RDDeleteCustomFunctionCommand final : public RDCustomFunctionCommand
{
    DECLARE_CLASS(RDDeleteCustomFunctionCommand, RDCustomFunctionCommand)

public:
    RDDeleteCustomFunctionCommand(RDReportDocument& document, std::wstring functionName, std::wstring text,
                                  FormulaSyntax syntax, RDCustomFunctionInfo info);

    Status execute() override;
    Status undo() override;

private:
    std::wstring m_functionName;
    std::wstring m_text;
    FormulaSyntax m_syntax;
    RDCustomFunctionInfo m_info;
    std::uint16_t m_indexInKind = 0;
};

/// A "Delete Custom Function" of a function of the report, keeping what undo needs to make it again.
std::unique_ptr<RDDeleteCustomFunctionCommand>
makeDeleteCustomFunctionCommand(RDReportDocument& document, const RDCustomFunctionFieldDefinition& function);

/// Renames a custom function, which disconnects it from the repository; undo gives back the name and the description.
class RDRenameCustomFunctionCommand final : public RDCustomFunctionCommand
{
    DECLARE_CLASS(RDRenameCustomFunctionCommand, RDCustomFunctionCommand)

public:
    RDRenameCustomFunctionCommand(RDReportDocument& document, std::wstring oldName, std::wstring newName);

    Status execute() override;
    Status undo() override;

private:
    std::wstring m_oldName;
    std::wstring m_newName;
    RDCustomFunctionInfo m_savedInfo;
};

/// Makes a custom function of a name, text and syntax; undo takes it away.
class RDNewCustomFunctionCommand final : public RDCustomFunctionCommand
{
    DECLARE_CLASS(RDNewCustomFunctionCommand, RDCustomFunctionCommand)

public:
    RDNewCustomFunctionCommand(RDReportDocument& document, std::wstring functionName, std::wstring text,
                               FormulaSyntax syntax);

    Status execute() override;
    Status undo() override;

private:
    std::wstring m_functionName;
    std::wstring m_text;
    FormulaSyntax m_syntax;
};

} // namespace zentyr
