// The commands that insert, reorder and re-option a report's groups. A group's options travel between the report and
// a command only in their stored form, so that a command never shares them with the group it changes.
//
//     auto insert = std::make_unique<RDInsertGroupCommand>(document, options, GroupValues{}, true);
//     RETURN_IF_ERROR(document.doCommand(std::move(insert)));
#pragma once

#include "designer/ReportCommand.h"
#include "designer/commands/objects/MemorySnapshots.h"
#include "support/drawing/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zentyr {

enum class FormulaSyntax : std::int32_t;

class RDAnalysisInstancesCommand;
class RDGroupAreaPair;
class RDGroupOptions;
class RDInsertFieldCommand;

/// The group area pair at that index of the report's list of area pairs, or null.
RDGroupAreaPair* groupPairAt(const RDReportDefinition& report, std::size_t pairIndex);

/// The stored form of a group's options, and the options again from it.
Status storeGroupOptions(const RDGroupOptions& options, HeapSnapshot& snapshot);
Status loadGroupOptions(const HeapSnapshot& snapshot, RDReportDefinition& report, RDGroupOptions& options);

/// The three values that a group's area pair keeps beside its options.
struct GroupValues
{
    bool repeatHeader = false;
    bool keepTogether = false;
    Twips indent = 0;

    static GroupValues of(const RDGroupAreaPair& pair);
    void applyTo(RDGroupAreaPair& pair) const;
    bool operator==(const GroupValues&) const = default;
};

/// "Insert Group": a new innermost group, with a field of its name in its header when the new-object options ask for
/// one.
class RDInsertGroupCommand final : public ReportCommand
{
    DECLARE_CLASS(RDInsertGroupCommand, ReportCommand)

public:
    RDInsertGroupCommand(RDReportDocument& document, const RDGroupOptions& options, const GroupValues& values,
                         bool addNameField);
    ~RDInsertGroupCommand() override;

    bool canUndo() const override { return true; }
    /// Fails when the options could not be stored.
    Status prepare() override { return m_status; }
    Status execute() override;
    Status undo() override;
    Status redo() override;

    bool hasNameField() const { return m_nameFieldCommand != nullptr; }

private:
    Status insertPair();
    Status prepareNameField(RDGroupAreaPair& pair);
    /// Deletes the pair that this command inserted, leaving alone what was in the report before it.
    void removeInsertedPair(RDGroupAreaPair& pair);
    void keepReusedOrderFormula();
    void restoreReusedOrderFormula();

    Status m_status = Status::ok;
    GroupValues m_values;
    bool m_addNameField;
    HeapSnapshot m_options;
    std::unique_ptr<RDInsertFieldCommand> m_nameFieldCommand;
    /// The text of an order formula of the new group's name that was there before, which the group takes over and
    /// rewrites (one that a deleted group's undo keeps, say).
    std::optional<std::pair<std::wstring, FormulaSyntax>> m_reusedOrderText;
};

/// "Reorder Group": the groups in a new order of the same groups.
class RDReorderGroupCommand final : public ReportCommand
{
    DECLARE_CLASS(RDReorderGroupCommand, ReportCommand)

public:
    RDReorderGroupCommand(RDReportDocument& document, std::vector<const RDGroupAreaPair*> newOrder);
    ~RDReorderGroupCommand() override;

    bool canUndo() const override { return true; }
    /// Fails unless the new order holds each group once.
    Status prepare() override;
    Status execute() override;
    Status undo() override;

private:
    Status arrange(bool forwards);

    std::vector<const RDGroupAreaPair*> m_newOrder;
    /// The group that goes to each place, by its place before.
    std::vector<std::size_t> m_permutation;
    std::unique_ptr<RDAnalysisInstancesCommand> m_instances;
};

/// "Change Group Options": new options and values for one group.
class RDChangeGroupOptionsCommand final : public ReportCommand
{
    DECLARE_CLASS(RDChangeGroupOptionsCommand, ReportCommand)

public:
    RDChangeGroupOptionsCommand(RDReportDocument& document, const RDGroupAreaPair& pair,
                                const RDGroupOptions& newOptions, const GroupValues& newValues);
    ~RDChangeGroupOptionsCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override { return apply(m_newBlock, m_newValues, true); }
    Status undo() override { return apply(m_oldBlock, m_oldValues, false); }

private:
    RDGroupAreaPair* findPair() const;
    Status apply(const HeapSnapshot& block, const GroupValues& values, bool forwards);

    std::uint16_t m_pairIndex;
    std::unique_ptr<RDGroupOptions> m_newOptions;
    GroupValues m_oldValues;
    GroupValues m_newValues;
    HeapSnapshot m_oldBlock;
    HeapSnapshot m_newBlock;
    /// When the groups of charts and maps change with the options.
    std::unique_ptr<RDAnalysisInstancesCommand> m_instances;
};

/// A group as the Group Expert leaves it: the group that it was edited from, or null for a new one.
struct EditedGroup
{
    const RDGroupAreaPair* from = nullptr;
    const RDGroupOptions* options = nullptr;
    GroupValues values;
};

/// "Change groups": the Group Expert's whole new list of groups. Groups that the list no longer has are deleted and new
/// ones inserted as it is prepared; the others take their new options, and all then take the list's order.
class RDChangeGroupsCommand final : public ReportCommand
{
    DECLARE_CLASS(RDChangeGroupsCommand, ReportCommand)

public:
    /// The options are copied at once.
    RDChangeGroupsCommand(RDReportDocument& document, std::span<const EditedGroup> groups);
    ~RDChangeGroupsCommand() override;

    bool canUndo() const override { return true; }
    /// Deletes and inserts groups; a failure takes those back.
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

    std::size_t deleteCount() const { return m_deletes.size(); }
    std::size_t insertCount() const { return m_inserts.size(); }
    std::size_t optionChangeCount() const { return m_optionChanges.size(); }
    bool reorders() const { return m_reorder != nullptr; }

private:
    struct Entry
    {
        const RDGroupAreaPair* owner;
        std::unique_ptr<RDGroupOptions> options;
        GroupValues values;
    };

    Status prepareGroups();
    void takeBack();

    std::vector<Entry> m_entries;
    std::vector<std::unique_ptr<CSCommand>> m_deletes;
    std::vector<std::unique_ptr<CSCommand>> m_inserts;
    std::vector<std::unique_ptr<CSCommand>> m_optionChanges;
    std::unique_ptr<CSCommand> m_reorder;
};

} // namespace zentyr
