/*
 * Keeps the grouping options of one cross-tab group tied to that group's place in its grid, and
 * carries them through two stored forms. Both new options and a loaded copy pass through the
 * attach step, which gives the options the group's kind, owner index and report. The record form
 * brackets the options between a start and an end record, while the archive form puts a presence
 * word first.
 */
#include "support/errors/ErrorChain.h"
#include "model/crosstab/RDCrossTabGroupCondition.h"

#include "model/areas/LayoutStorage.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/crosstab/CrossTabRecords.h"
#include "model/grid/RDGridGroup.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

namespace {

/// Whether a condition field follows in the copy form.
enum class StoredOptions : std::uint16_t { none = 0, present = 1 };

} // namespace

void RDCrossTabGroupCondition::setGroupOptions(const RDGroupOptions& options)
{
    m_options = options;
    // Replacing the options drops the tie the old ones had to the grid, so an attached condition
    // ties the new ones at once.
    if (m_group)
        attach(*m_group);
}

void RDCrossTabGroupCondition::attach(const RDGridGroup& group)
{
    m_group = &group;
    const RDGridObject* grid = group.getGridObject();
    RDReportDefinition* report = grid ? grid->getReportDefinition() : nullptr;
    const GroupNameKind kind = group.isRow() ? GroupNameKind::rowGroup : GroupNameKind::columnGroup;
    // The owner index names the grid in its high byte and the group in its low one.
    const auto index = static_cast<std::uint16_t>(((grid ? grid->getGridId() : 0) << 8) | group.getPosition());
    // The index is worked out only here: grid 2 with position 3 gives 0x0203, or 515. After a
    // change of position it stays the old one until the next attach.
    m_options.attachToGrid(kind, index, report, report != nullptr);
}

void RDCrossTabGroupCondition::takeLabel(RDReportObject& label)
{
    auto* field = objectCast<RDFieldObject>(&label);
    if (!field)
        return;
    const RDFieldDefinition* shown = field->getFieldDefinition();
    // A label that already shows a group name field keeps it.
    if (shown && shown->isGroupNameField())
        return;
    if (RDGroupNameFieldDefinition* name = m_options.getGroupNameField())
        ignoreStatus(field->setFieldDefinition(name));
}

Status RDCrossTabGroupCondition::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.writeRecord(CrossTabRecord::groupCondition));
    RETURN_IF_ERROR(m_options.writeGroupRecords(stream));
    return stream.writeRecord(CrossTabRecord::groupConditionEnd);
}

Status RDCrossTabGroupCondition::readRecords(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.readRecord(CrossTabRecord::groupCondition));
    RETURN_IF_ERROR(m_options.readGroupRecords(stream, nullptr));
    return stream.readRecord(CrossTabRecord::groupConditionEnd);
}

Status RDCrossTabGroupCondition::store(CSArchive& archive) const
{
    // Without a condition field the word alone is written, and load then leaves its current
    // options as they are.
    if (!m_options.getConditionField())
        return archive.write(asWord(StoredOptions::none));
    RETURN_IF_ERROR(archive.write(asWord(StoredOptions::present)));
    return m_options.writeToArchive(archive);
}

Status RDCrossTabGroupCondition::load(CSArchive& archive)
{
    StoredOptions stored = StoredOptions::none;
    RETURN_IF_ERROR(archive.read(asWord(stored)));
    if (stored == StoredOptions::none)
        return Status::ok;
    const RDGridObject* grid = m_group ? m_group->getGridObject() : nullptr;
    RDFieldManager* fields = grid ? grid->getFieldManager() : nullptr;
    // Stored options can be read only once the group stands in a grid with a field manager.
    if (!fields)
        return reportError(Status::notSupported);
    std::unique_ptr<RDGroupOptions> loaded;
    RETURN_IF_ERROR(createArchivedClass(archive, loaded));
    RETURN_IF_ERROR(loaded->readFromArchive(archive, *fields));
    // The copy's group name field belongs to the report that it came from; attaching makes this report's own.
    loaded->setGroupNameField(nullptr);
    // The member changes only here, so a failed read leaves the earlier options in place.
    setGroupOptions(*loaded);
    return Status::ok;
}

Status RDCrossTabGroupCondition::serialize(CSArchive&)
{
    return reportError(Status::notSupported);
}

} // namespace zentyr
