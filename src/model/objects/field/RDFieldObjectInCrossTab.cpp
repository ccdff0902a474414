#include "model/objects/field/RDFieldObjectInCrossTab.h"
#include "pages/formatted/PFFormattedOtherFieldObject.h"
#include "pages/formatted/PFFormattedStringFieldObject.h"
#include "records/window/DSRecordWindow.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/field/RDFieldFormatInstance.h"
#include "formula/runtime/FLEvaluator.h"

#include "fields/RDFieldDefinition.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectRecords.h"

namespace zentyr {

void RDFieldObjectInCrossTab::onDependencyChanged(CSObject& sender, Notice notice, NoticeData data)
{
    if (notice == Notice::valueTypeChanged && &sender == getFieldDefinition() && getOwner())
        getOwner()->onDependencyChanged(sender, notice, data);
    RDFieldObject::onDependencyChanged(sender, notice, data);
}

void RDFieldObjectInCrossTab::removeFromReport()
{
    ignoreStatus(setFieldDefinition(nullptr));
    if (RDReportDefinition* report = getReportDefinition(); report && getOwner())
        ignoreStatus(report->deleteObject(*getOwner(), true));
}

Status RDFieldObjectInCrossTab::createFormattedObject(std::unique_ptr<PFFormattedReportObject>&, DSRecordWindow&)
{
    return Status::ok;
}

Status RDFieldObjectInCrossTab::createCellFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted,
                                                          DSRecordWindow& window, DSFieldDataValue* value)
{
    formatted.reset();
    const ValueType type = getValueType();
    const auto code = static_cast<std::int32_t>(type);
    const bool isText = type == ValueType::string || type == ValueType::persistentMemo;
    const bool isValue =
        (code >= 0 && code <= 10) || code == 12 || code == 14 || code == 15 || (code >= 20 && code <= 24);
    if (!isText && !isValue)
        return Status::notSupported;

    // The cell's own value decides the conditions of the field format.
    FLFormatContext context;
    context.currentField = value;
    RefPtr<const RDFieldFormatInstance> format;
    RETURN_IF_ERROR(getFieldFormatOptions()->evaluateConditions(&window, type, format, context));

    std::unique_ptr<PFFormattedFieldObject> object;
    if (isText)
        object = std::make_unique<PFFormattedStringFieldObject>(*this, nullptr);
    else
        object = std::make_unique<PFFormattedOtherFieldObject>(*this, nullptr);
    // A cell repeats no earlier value, so only a blank value is left out.
    const void* bytes = nullptr;
    const bool shown = value && succeeded(value->getValue(bytes)) && !isBlankValue(bytes, *format);
    object->setValue(shown ? value : nullptr, format.get());
    formatted = std::move(object);
    return Status::ok;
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
