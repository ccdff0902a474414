// A field object that a cross-tab or another grid owns for a cell or a label. When its field goes, the grid goes too.
#pragma once

#include "model/objects/GridMember.h"
#include "model/objects/field/RDFieldObject.h"

namespace zentyr {

class RDFieldObjectInCrossTab final : public GridMember<RDFieldObject>
{
    DECLARE_PERSISTENT_CLASS(RDFieldObjectInCrossTab, RDFieldObject)

public:
    RDFieldObjectInCrossTab() = default;
    RDFieldObjectInCrossTab(RDSection* section, RDFieldDefinition& field, const FieldObjectStyle& style,
                            RDReportObject& owner)
        : GridMember(owner, section, field, style, false)
    {}
    const ObjectKindRow& kind() const override;
    /// The owner hears of a new value type first, as if it watched the field itself.
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    FieldFormatterKind chooseCellFormatter() const { return formatterForType(); }
    /// Makes nothing: the grid lays out its cells.
    Status createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow& window) override;
    Status createCellFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow& window,
                                     DSFieldDataValue* value) override;

    Status writeRecords(CSRecordStream& stream) const override;
    /// The owner lies in its section by now.
    static Status readFieldObjectInCrossTab(CSRecordStream& stream, RDReportObject& owner,
                                            std::unique_ptr<RDFieldObjectInCrossTab>& object)
    {
        return readMember(stream, owner, object);
    }
    Status serialize(CSArchive& archive) override;

private:
    void removeFromReport() override;
    Status readInCrossTab(CSRecordStream& stream, RDSection& section) override;
};

} // namespace zentyr
