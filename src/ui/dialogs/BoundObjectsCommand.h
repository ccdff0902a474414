// The one command that a dialog or page over report objects makes at OK from its table of bindings: every row that
// the user changed is written to each of the objects as one step of the history, and its undo gives each object back
// the value that it had. A row left indeterminate, and a read-only row, changes nothing. The command keeps the
// objects' places in the report, never pointers, and finds them again each time it runs.
//
//     BoundControls<RDSubreportObject> controls(subreportRows);
//     controls.load(objects);
//     ... the dialog runs, OK ...
//     std::unique_ptr<CSCommand> command = makeBoundCommand(document, ObjectCommandText::formatObject, controls,
//                                                           objects);
//     if (command) RETURN_IF_ERROR(document.history().doCommand(std::move(command)));   // null: nothing changed
//
// A dialog whose OK changes more than its rows (a font, a formula, a name that other objects follow) builds its own
// command from the bound values instead.
#pragma once

#include "designer/ReportCommand.h"
#include "document/RDReportDocument.h"
#include "model/ViewHint.h"
#include "model/changes/ObjectChanges.h"
#include "model/objects/RDReportObject.h"
#include "ui/dialogs/ControlBindings.h"

#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace zentyr::ui {

template <class Object>
class BoundObjectsCommand final : public ReportCommand
{
    static_assert(std::is_base_of_v<RDReportObject, Object>);

public:
    using Change = typename BoundControls<Object>::Change;

    /// Keeps each object's place and its values of the changed rows.
    BoundObjectsCommand(RDReportDocument& document, StringId nameId, std::vector<Change> changes,
                        std::span<Object* const> objects)
        : ReportCommand(document, nameId), m_changes(std::move(changes))
    {
        for (Object* object : objects) {
            Kept kept;
            if (!makeObjectLocator(*object, kept.locator))
                continue;
            for (const Change& change : m_changes)
                kept.before.push_back(change.access.get(*object));
            m_objects.push_back(std::move(kept));
        }
    }

    bool canUndo() const override { return true; }
    Status execute() override { return apply(true); }
    Status undo() override { return apply(false); }

private:
    struct Kept
    {
        RDObjectLocator locator;
        std::vector<BoundValue> before;
    };

    Status apply(bool after)
    {
        for (const Kept& kept : m_objects) {
            auto* object = dynamic_cast<Object*>(findObjectByLocator(kept.locator));
            if (!object)
                return Status::notSupported;
            const bool wasLayoutVariable = object->isLayoutVariable();
            for (std::size_t at = 0; at < m_changes.size(); ++at) {
                const BoundValue& value = after ? m_changes[at].value : kept.before[at];
                m_changes[at].access.set(*object, {.number = value.number, .text = value.text});
            }
            RDObjectFormatChange change(*object, wasLayoutVariable);
            getReportDocument().updateViews(ViewHint::objectFormat, &change);
        }
        getReportDocument().setModified();
        return Status::ok;
    }

    std::vector<Change> m_changes;
    std::vector<Kept> m_objects;
};

/// The command of what OK changed in the objects, named `nameId`; null when it changes nothing.
template <class Object>
std::unique_ptr<CSCommand> makeBoundCommand(RDReportDocument& document, StringId nameId,
                                            const BoundControls<Object>& controls,
                                            std::type_identity_t<std::span<Object* const>> objects)
{
    std::vector<const Object*> models(objects.begin(), objects.end());
    std::vector<typename BoundControls<Object>::Change> changes = controls.changesFrom(models);
    if (changes.empty())
        return nullptr;
    return std::make_unique<BoundObjectsCommand<Object>>(document, nameId, std::move(changes), objects);
}

} // namespace zentyr::ui
