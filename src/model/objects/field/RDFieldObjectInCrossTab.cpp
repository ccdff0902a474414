/*
 * Adapts a field object to a grid that owns it: losing the field deletes the owner instead of the
 * object alone. Its records put their own start and end around the body and parts that the base
 * class handles, and reading keeps to the order of writing. Both ways of loading switch off
 * growing.
 */
#include "model/objects/field/RDFieldObjectInCrossTab.h"

#include "fields/RDFieldDefinition.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectRecords.h"
#include "support/NotBuiltYet.h"

namespace zentyr {

void RDFieldObjectInCrossTab::onDependencyChanged(CSObject& sender, Notice notice, NoticeData data)
{
    if (notice == Notice::valueTypeChanged && &sender == getFieldDefinition() && getOwner())
        getOwner()->onDependencyChanged(sender, notice, data);
    // Has to come last: if the field is going, this leads to removeFromReport(), which may destroy
    // this object along with its owner.
    RDFieldObject::onDependencyChanged(sender, notice, data);
}

void RDFieldObjectInCrossTab::removeFromReport()
{
    // Lets go of the field before the owner is deleted. With null, setFieldDefinition() leaves the
    // formulas alone.
    ignoreStatus(setFieldDefinition(nullptr));
    if (RDReportDefinition* report = getReportDefinition(); report && getOwner())
        ignoreStatus(report->deleteObject(*getOwner(), true));
}

Status RDFieldObjectInCrossTab::createFormattedObject(std::unique_ptr<PFFormattedReportObject>&, DSRecordWindow&)
{
    return Status::ok;
}

Status RDFieldObjectInCrossTab::createCellFormattedObject(std::unique_ptr<PFFormattedReportObject>&, DSRecordWindow&,
                                                          DSFieldDataValue*)
{
    return notBuiltYet("PFFormattedFieldObjectInCrossTab");
}

Status RDFieldObjectInCrossTab::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.writeRecord(ObjectFileRecord::fieldInCrossTab, [&] { return writeBody(stream); }));
    RETURN_IF_ERROR(writePartRecords(stream));
    return stream.writeRecord(ObjectFileRecord::fieldInCrossTabEnd);
}

Status RDFieldObjectInCrossTab::readInCrossTab(CSRecordStream& stream, RDSection& section)
{
    std::size_t highlightingCount = 0;
    RETURN_IF_ERROR(stream.readRecord(ObjectFileRecord::fieldInCrossTab,
                                      [&] { return readBody(stream, section, highlightingCount); }));
    RETURN_IF_ERROR(readContentRecords(stream, section, highlightingCount));
    // Set after the content has been read, so that no stored value can turn it on again.
    designObjectFormat().canGrow = false;
    return stream.readRecord(ObjectFileRecord::fieldInCrossTabEnd);
}

Status RDFieldObjectInCrossTab::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDFieldObject::serialize(archive));
    designObjectFormat().canGrow = false;
    return loadOwner(archive);
}

const ObjectKindRow& RDFieldObjectInCrossTab::kind() const
{
    return ObjectKinds::fieldInCrossTab;
}

} // namespace zentyr
