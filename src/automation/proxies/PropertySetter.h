// The one protocol by which a proxy's property setter changes a report. Every setter of every proxy is a row of a
// table (SetterRule) and the few steps of its own (SetterSteps); runSetter takes them in this order:
//
//     1  request-edit gate, when the row has it at entry: a host's sink that refuses leaves all as it was, with S_OK
//     2  target: a proxy whose object has gone answers E_POINTER
//     3  permission: the edit state must have a bit of the row's permission, or E_ACCESSDENIED
//     4  request-edit gate, when the row has it after the checks
//     5  the setter's validation
//     6  no-change test: a value that is already there, with no formula to override it, ends the call with S_OK
//     7  history entry, when the row has it before the change
//     8  the change
//     9  history entry, when the row has it after the change
//    10  the setter's announcement to the views, and the modified mark, in the order of the row
//
// While the section is being formatted a change reaches only the run-time copy; the row says which of steps 7 to 10
// still happen then. The first step that fails ends the call; a failing history entry leaves a change that was made.
//
//     constexpr SetterRule suppressRule{sectionSuppressId, EditPermission::designOrFormatting, EditGate::afterChecks,
//                                       HistoryEntry::afterChange, WhileFormatting::unrecorded};
//     return call([&] {
//         return runSetter(suppressRule, setterContext(), {
//             .isUnchanged = [&] { return options.visible == !suppress && !options.hasFormula(visibility); },
//             .apply = [&] { return section.setSectionOptions(copy); },
//             .announce = [&] { sendSectionFormatChange(section, true); },
//         });
//     });
#pragma once

#include "support/com/AutomationCall.h"

#include <windows.h>

#include <oaidl.h>

#include <cstdint>
#include <functional>

namespace zentyr {

class CSDoc;

/// The edit state of a section, as bits: what it is doing now.
enum class EditState : std::uint8_t {
    design = 1,     ///< Every property may change.
    locked = 2,     ///< A report is running.
    formatting = 4, ///< The section's Format event is running: changes go to its run-time copies.
};

/// The edit states in which a setter may change its property.
enum class EditPermission : std::uint8_t {
    unchecked = 0,
    design = 1,
    designOrFormatting = 5,
};

/// Where the setter asks the host's property sinks whether the property may change.
enum class EditGate : std::uint8_t { none, atEntry, afterChecks };

/// Where the change enters the document's history, which empties it: automation changes cannot be undone.
enum class HistoryEntry : std::uint8_t { none, beforeChange, afterChange };

/// What of the bookkeeping still happens while the section is being formatted.
enum class WhileFormatting : std::uint8_t {
    recorded,    ///< All of it.
    historyOnly, ///< The history entry, but no announcement and no modified mark.
    unrecorded,  ///< None of it: the change is to this formatting only.
};

/// Which the document hears first: the views' announcement or the modified mark.
enum class ModifiedMark : std::uint8_t { afterViews, beforeViews, none };

/// Where the permission is checked: as step 3, or only once the value is known to change (after step 6).
enum class PermissionOrder : std::uint8_t { beforeValidation, afterNoChangeTest };

struct SetterRule
{
    DISPID member;
    EditPermission permission;
    EditGate gate;
    HistoryEntry history;
    WhileFormatting formatting = WhileFormatting::recorded;
    ModifiedMark modified = ModifiedMark::afterViews;
    PermissionOrder permissionOrder = PermissionOrder::beforeValidation;
};

/// What a setter's object gives the protocol. The proxy makes it for each call.
struct SetterContext
{
    /// Null once the object has gone.
    const void* target = nullptr;
    EditState state = EditState::design;
    /// Asks the host's sinks; empty when nobody can be asked.
    std::function<bool(DISPID)> allowsEdit;
    /// Whose history the change enters and which is marked as modified. Null: neither.
    CSDoc* document = nullptr;
    /// The interface under which errors are raised.
    IID interfaceId = IID_NULL;
};

/// A setter's own steps. Each may be left out.
struct SetterSteps
{
    std::function<AutomationResult()> validate;
    std::function<bool()> isUnchanged;
    std::function<AutomationResult()> apply;
    std::function<void()> announce;
};

/// Runs the protocol above. To be called in an automation call's body. Gives what the change gave on success, which
/// may be S_FALSE.
AutomationResult runSetter(const SetterRule& rule, const SetterContext& context, const SetterSteps& steps);

/// The row of `member` in a proxy's table; null when it has none.
template <std::size_t count>
const SetterRule* findSetterRule(const SetterRule (&rules)[count], DISPID member)
{
    for (const SetterRule& rule : rules) {
        if (rule.member == member)
            return &rule;
    }
    return nullptr;
}

/// Whether a setter of that permission may change the property in that state.
constexpr bool isEditAllowed(EditPermission permission, EditState state)
{
    return permission == EditPermission::unchecked ||
           (static_cast<std::uint8_t>(permission) & static_cast<std::uint8_t>(state)) != 0;
}

/// Enters a change in the document's history: one that cannot be undone, so the lists of undo and redo are emptied.
HRESULT recordChangeInHistory(CSDoc& document, REFIID interfaceId) noexcept;

} // namespace zentyr
