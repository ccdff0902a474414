// Sets, changes or takes away one link of a subreport object as an undoable command named "Change Subreport Link",
// with the edits of the subreport's selection formulas that go with it. The command names its fields and finds them
// again every time it runs, so that a parameter that a later command of the same group deletes and its undo makes
// again is found as well; the subreport object is found by its document, which may be placed after the command is
// built.
#pragma once

#include "designer/RDEditFormulaCommand.h"
#include "designer/ReportCommand.h"
#include "designer/commands/MemorySnapshots.h"
#include "support/Status.h"

#include <memory>
#include <optional>
#include <string>

namespace zentyr {

class RDDeleteParameterCommand;
class RDFieldDefinition;
class RDPromptingVarFieldDefinition;
class RDSubreportObject;
class SubreportRole;

namespace SubreportLinkCommandText {

DEFINE_STRING(changeSubreportLink, 16880, "Change Subreport Link");
DEFINE_STRING(changeSubreportLinks, 16881, "Change Subreport Links");

} // namespace SubreportLinkCommandText

class RDSubreportLinkCommand final : public ReportCommand
{
    DECLARE_CLASS(RDSubreportLinkCommand, ReportCommand)

public:
    /// Links `parameter` of `subreport` to `mainField` of the containing report, selecting on `selectField` (may be
    /// null); the edits (may be null) run after the link is set, in their order.
    RDSubreportLinkCommand(RDReportDocument& document, const RDPromptingVarFieldDefinition& parameter,
                           const RDFieldDefinition& mainField, const RDFieldDefinition* selectField,
                           RDReportDocument& subreport, std::unique_ptr<RDEditFormulaCommand> edit1,
                           std::unique_ptr<RDEditFormulaCommand> edit2);
    /// Takes away the object's link of `parameter`.
    RDSubreportLinkCommand(RDReportDocument& document, RDSubreportObject& object,
                           const RDPromptingVarFieldDefinition& parameter);
    ~RDSubreportLinkCommand() override;

    /// The parameter was made for this link as the command was built: undo takes it away again, and redo makes it
    /// again before it links.
    void ownsParameter() { m_ownsParameter = true; }

    bool canUndo() const override { return true; }
    /// Status::notSupported when the subreport, its object or one of the named fields cannot be found.
    Status prepare() override;
    Status execute() override;
    Status undo() override;

    bool isRemoval() const { return !m_main; }
    const std::wstring& getParameterName() const { return m_parameter; }
    const std::optional<std::wstring>& getMainFieldName() const { return m_main; }
    const std::wstring& getSelectFieldName() const { return m_select; }

private:
    /// One link as names: no main field for no link; an empty select field for none.
    struct Link
    {
        std::optional<std::wstring> main;
        std::wstring select;
        /// Its place among the object's links, which a link given back takes again; -1 for the last.
        std::ptrdiff_t place = -1;
    };

    /// The fields of a link kept as their sectioned records: a field that has gone since, with its last use, is made
    /// again from them.
    struct KeptFields
    {
        HeapSnapshot main;
        HeapSnapshot select;
    };

    SubreportRole* findObject() const;
    Status resolve(SubreportRole*& object, RDPromptingVarFieldDefinition*& parameter) const;
    void keepFields(const RDFieldDefinition* main, const RDFieldDefinition* select, KeptFields& kept) const;
    Status setLink(const Link& link, KeptFields& kept);

    RDReportDocument* m_subreport;
    std::wstring m_parameter; ///< Stored name in the subreport.
    std::optional<std::wstring> m_main;
    std::wstring m_select;
    std::unique_ptr<RDEditFormulaCommand> m_edits[2];
    KeptFields m_kept;
    Link m_previous;
    KeptFields m_previousKept;
    bool m_ownsParameter = false;
    /// After undo, the removal of the parameter that the link made, whose undo gives it back.
    std::unique_ptr<RDDeleteParameterCommand> m_parameterRemoval;
};

} // namespace zentyr
