/*
 * Makes, deletes, edits and renames running totals, each in a form that can be undone. Making and
 * deleting share one pair of moves: remove archives the total and takes it out of the field
 * manager, and restore reads it back and returns it to its old index, so a restore needs a remove
 * before it. The making and editing commands change the report in their constructors; execute then
 * tells the views and, for an edit, adjusts the percent format and saves the new state for redo.
 * An edit keeps two archived sets of parts, old and new, and undo and redo apply one or the other.
 */
#include "designer/commands/formulas/RunningTotalCommands.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/SummaryKey.h"
#include "fields/kinds/RDRunningTotalCondition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "formats/field/PercentFormat.h"
#include "formats/field/RDFieldFormat.h"
#include "model/RDReportDefinition.h"
#include "model/objects/field/RDFieldObject.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

// RDRunningTotalPresenceCommand

namespace {

/// How a removed total is kept. Its stored form needs the field that it sums up; a total that sums nothing yet, as a
/// host's new one, is kept by its name, its parameter and its conditions, which are all that it has.
enum class KeptTotal : std::uint16_t { bare = 0, stored = 1 };

// The tag goes first, since loadTotal picks its reader by it. The bare form then holds name,
// parameter, reset condition, evaluate condition, and loadTotal must read them in just that order.
Status storeTotal(const RDRunningTotalFieldDefinition& total, CSArchive& archive)
{
    if (total.getSummarizedField()) {
        RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(KeptTotal::stored)));
        return total.store(archive);
    }
    RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(KeptTotal::bare)));
    RETURN_IF_ERROR(archive.write(total.getStoredName()));
    RETURN_IF_ERROR(archive.write(total.getOperationParameter()));
    RETURN_IF_ERROR(total.getResetCondition().store(archive));
    return total.getEvaluateCondition().store(archive);
}

// On failure the caller's pointer stays as it was; it is set only once the total is complete.
Status loadTotal(RDFieldManager& fields, CSArchive& archive, RDFieldDefinition*& total)
{
    std::uint16_t kept = 0;
    RETURN_IF_ERROR(archive.read(kept));
    if (kept == static_cast<std::uint16_t>(KeptTotal::stored))
        return fields.readFieldDefinition(archive, total);
    std::wstring name;
    std::uint16_t parameter = 0;
    RefPtr<RDRunningTotalCondition> reset;
    RefPtr<RDRunningTotalCondition> evaluate;
    RETURN_IF_ERROR(archive.read(name));
    RETURN_IF_ERROR(archive.read(parameter));
    RETURN_IF_ERROR(RDRunningTotalCondition::load(archive, fields, reset));
    RETURN_IF_ERROR(RDRunningTotalCondition::load(archive, fields, evaluate));
    RDRunningTotalFieldDefinition* made = nullptr;
    // The empty key matches a total that sums nothing, so the parameter has to be set apart,
    // below. The two RefPtrs hold the conditions at least until this function returns.
    RETURN_IF_ERROR(fields.addRunningTotalField(name, SummaryKey{}, reset.get(), evaluate.get(), made));
    made->setOperationParameter(parameter);
    total = made;
    return Status::ok;
}

} // namespace

// Null when no running total has the name; the callers here turn that into Status::notSupported.
RDRunningTotalFieldDefinition* RDRunningTotalPresenceCommand::find() const
{
    return getReport().getFieldManager()->findRunningTotalField(m_totalName);
}

Status RDRunningTotalPresenceCommand::remove(ViewHint hint)
{
    RDRunningTotalFieldDefinition* total = find();
    if (!total)
        return reportError(Status::notSupported);
    // The archive is written while the total still exists, and a failure here returns with the
    // total still in the report.
    RETURN_IF_ERROR(m_savedTotal.write([&](CSArchive& archive) { return storeTotal(*total, archive); }));
    RDFieldManager& fields = *getReport().getFieldManager();
    // Read before the removal, while the total still has a place to report. The third running
    // total, say, has to come back as the third.
    m_indexInKind = fields.getFieldIndexInKind(*total);
    // Its dependents are told of the removal as it goes.
    fields.removeField(*total);
    finish(hint);
    return Status::ok;
}

// Reads what the last remove saved. A failed read returns before the views are told or the
// document is marked as modified.
Status RDRunningTotalPresenceCommand::restore(ViewHint hint)
{
    RDFieldManager& fields = *getReport().getFieldManager();
    RDFieldDefinition* total = nullptr;
    RETURN_IF_ERROR(m_savedTotal.read([&](CSArchive& archive) { return loadTotal(fields, archive, total); }));
    // Back in its place, where the saved references to running totals count it.
    if (total)
        fields.moveFieldInKind(*total, m_indexInKind);
    finish(hint);
    return Status::ok;
}

void RDRunningTotalPresenceCommand::finish(ViewHint hint)
{
    RDReportDocument& document = getReportDocument();
    document.updateViews(hint);
    document.setModified();
}

// RDDeleteRunningTotalCommand

Status RDDeleteRunningTotalCommand::execute()
{
    const RDRunningTotalFieldDefinition* total = find();
    if (!total)
        return reportError(Status::notSupported);
    // The objects that show the total are cleared while it is still there for them to refer to. If
    // the removal then fails, these clears are taken back, so that the total does not stay behind
    // without its objects.
    RETURN_IF_ERROR(m_clears.clearShowing(getReportDocument(), *total));
    const Status status = remove(ViewHint::runningTotalRemoved);
    if (failed(status))
        m_clears.takeBack();
    return status;
}

// The reverse of execute: the total must exist again before the objects that show it return.
Status RDDeleteRunningTotalCommand::undo()
{
    RETURN_IF_ERROR(restore(ViewHint::runningTotalRemoved));
    return m_clears.undo();
}

Status RDDeleteRunningTotalCommand::redo()
{
    RETURN_IF_ERROR(m_clears.redo());
    return remove(ViewHint::runningTotalRemoved);
}

// RDNewRunningTotalCommand

namespace {

// The two conditions are no part of the key; the constructor passes them beside it.
SummaryKey keyOf(const RunningTotalSettings& settings)
{
    return {.field = settings.summarizedField,
            .operation = settings.summaryType,
            .secondField = settings.secondField,
            .parameter = settings.parameter,
            .isPercentage = settings.isPercentage};
}

} // namespace

RDNewRunningTotalCommand::RDNewRunningTotalCommand(RDReportDocument& document, std::wstring totalName,
                                                   const RunningTotalSettings& settings)
    : RDRunningTotalPresenceCommand(document, RunningTotalCommandText::newRunningTotal, totalName)
{
    // Asked before the call below, after which the name would be found either way. The answer
    // decides whether undo and redo do anything. The base took a copy of the name, so it can still
    // be read here.
    RDFieldManager& fields = *getReport().getFieldManager();
    // Asked for a name that a total has, the field manager hands that total back.
    m_madeTotal = fields.findRunningTotalField(totalName) == nullptr;
    RDRunningTotalFieldDefinition* total = nullptr;
    m_createStatus = fields.addRunningTotalField(totalName, keyOf(settings), settings.resetCondition,
                                                 settings.evaluateCondition, total);
}

Status RDNewRunningTotalCommand::execute()
{
    // The constructor made it.
    finish(ViewHint::runningTotalAdded);
    return Status::ok;
}

// RDEditRunningTotalCommand

RDEditRunningTotalCommand::RDEditRunningTotalCommand(RDReportDocument& document, std::wstring totalName,
                                                     const RunningTotalSettings& newSettings)
    : ReportCommand(document, RunningTotalCommandText::editRunningTotal),
      m_totalName(std::move(totalName)),
      m_new{newSettings.summaryType, newSettings.parameter, newSettings.isPercentage}
{
    RDRunningTotalFieldDefinition* total = find();
    if (!total) {
        m_captureStatus = Status::notSupported;
        return;
    }
    // The old values and parts must be taken before the first setter below runs, or undo would
    // give back the new settings. If the parts cannot be kept, the total is left unchanged and
    // prepare reports the failure.
    m_old = {total->getOperation(), total->getOperationParameter(), total->isPercentageFlagSet()};
    m_captureStatus = saveParts(*total, m_oldParts);
    if (failed(m_captureStatus))
        return;
    total->setSummarizedField(newSettings.summarizedField);
    total->setOperation(newSettings.summaryType, false);
    total->setEvaluateCondition(newSettings.evaluateCondition);
    total->setResetCondition(newSettings.resetCondition);
    total->setSecondSummarizedField(newSettings.secondField);
    total->setOperationParameter(newSettings.parameter);
    // The settings carry no percentage level, so the total's own is passed back to it.
    total->setPercentage(newSettings.isPercentage, total->getPercentageLevel());
}

RDRunningTotalFieldDefinition* RDEditRunningTotalCommand::find() const
{
    return getReport().getFieldManager()->findRunningTotalField(m_totalName);
}

// The evaluate condition comes before the reset condition here, the other way round from
// storeTotal. applyParts reads in this same order.
Status RDEditRunningTotalCommand::saveParts(const RDRunningTotalFieldDefinition& total, GlobalSnapshot& parts)
{
    RDFieldManager& fields = *getReport().getFieldManager();
    return parts.write([&](CSArchive& archive) {
        RETURN_IF_ERROR(fields.writeFieldRef(total.getSummarizedField(), archive));
        RETURN_IF_ERROR(total.getEvaluateCondition().store(archive));
        RETURN_IF_ERROR(total.getResetCondition().store(archive));
        return fields.writeFieldRef(total.getSecondSummarizedField(), archive);
    });
}

Status RDEditRunningTotalCommand::applyParts(RDRunningTotalFieldDefinition& total, GlobalSnapshot& parts,
                                             const Values& values)
{
    RDFieldManager& fields = *getReport().getFieldManager();
    RDFieldDefinition* summarized = nullptr;
    RDFieldDefinition* second = nullptr;
    RefPtr<RDRunningTotalCondition> evaluate;
    RefPtr<RDRunningTotalCondition> reset;
    // All parts are read into locals before the total is touched, so a failed read leaves it as it
    // was.
    RETURN_IF_ERROR(parts.read([&](CSArchive& archive) {
        RETURN_IF_ERROR(fields.readFieldRefByIndex(summarized, archive));
        RETURN_IF_ERROR(RDRunningTotalCondition::load(archive, fields, evaluate));
        RETURN_IF_ERROR(RDRunningTotalCondition::load(archive, fields, reset));
        return fields.readFieldRefByIndex(second, archive);
    }));
    total.setSummarizedField(summarized);
    total.setOperation(values.summaryType, false);
    total.setEvaluateCondition(evaluate.get());
    total.setResetCondition(reset.get());
    total.setSecondSummarizedField(second);
    total.setOperationParameter(values.parameter);
    total.setPercentage(values.isPercentage, total.getPercentageLevel());
    return Status::ok;
}

RDFieldObject* RDEditRunningTotalCommand::shownBy(const RDRunningTotalFieldDefinition& total) const
{
    // A cast of null gives null, so no object, an object of another kind and one without format
    // options all end as null.
    auto* object = dynamic_cast<RDFieldObject*>(getReport().findObjectShowingField(total));
    return object && object->getFieldFormatOptions() ? object : nullptr;
}

Status RDEditRunningTotalCommand::adjustPercentFormat(const RDRunningTotalFieldDefinition& total, bool forward)
{
    RDFieldObject* object = shownBy(total);
    // An empty m_oldFormat means that the forward run changed no format, so there is nothing to
    // give back.
    if (!forward)
        return object && !m_oldFormat.empty() ? m_oldFormat.giveBack(*getReport().getFieldManager(), {&object, 1})
                                              : Status::ok;
    // Cleared on each forward run, so that a redo never leaves a format from an earlier run for
    // the next undo. For an edit from isPercentage false to true, the present format is kept and
    // percent formats are set; from true to true, nothing is kept and undo leaves the format
    // alone.
    m_oldFormat.clear();
    if (!object || m_old.isPercentage == m_new.isPercentage)
        return Status::ok;
    // Kept before the change; if that fails, the object's format is not touched.
    RETURN_IF_ERROR(m_oldFormat.keep(*getReport().getFieldManager(), {&object, 1}));
    return setFieldObjectPercentFormat(*object, m_new.isPercentage);
}

void RDEditRunningTotalCommand::finish()
{
    RDReportDocument& document = getReportDocument();
    document.updateViews(ViewHint::runningTotal);
    document.setModified();
}

Status RDEditRunningTotalCommand::execute()
{
    RDRunningTotalFieldDefinition* total = find();
    if (!total)
        return reportError(Status::notSupported);
    // The constructor gave it the new settings.
    total->setOperation(m_new.summaryType);
    // The total has its new settings already: a format that cannot be kept fails nothing.
    ignoreStatus(adjustPercentFormat(*total, true));
    finish();
    // Redo works from this archive, as the command keeps no pointers to the fields and conditions
    // it was given.
    return saveParts(*total, m_newParts);
}

Status RDEditRunningTotalCommand::undo()
{
    return reapply(false);
}

Status RDEditRunningTotalCommand::redo()
{
    return reapply(true);
}

// The parts and the values must come from the same side of the edit. What follows them repeats the
// steps of execute: the operation, the percent format, then the views. Going forward needs the
// parts that execute saved.
Status RDEditRunningTotalCommand::reapply(bool after)
{
    RDRunningTotalFieldDefinition* total = find();
    if (!total)
        return reportError(Status::notSupported);
    const Values& values = after ? m_new : m_old;
    RETURN_IF_ERROR(applyParts(*total, after ? m_newParts : m_oldParts, values));
    total->setOperation(values.summaryType);
    ignoreStatus(adjustPercentFormat(*total, after));
    finish();
    return Status::ok;
}

// RDRenameRunningTotalCommand

RDFieldDefinition* RDRenameRunningTotalCommand::find(std::wstring_view name) const
{
    // Returned as a plain field, the type that the rename command shared with other kinds of field
    // works on.
    return getReport().getFieldManager()->findRunningTotalField(name);
}

void RDRenameRunningTotalCommand::renameField(RDFieldDefinition& field, std::wstring name)
{
    // Renamed through the report and not on the field itself.
    getReport().renameRunningTotal(field, std::move(name));
}

} // namespace zentyr
