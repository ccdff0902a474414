// A picture from a database BLOB field: each formatted instance shows the picture that the field holds for its
// record. In the designer it shows a sample picture kept in the report file, or the field's name when there is none.
// The object goes away with its field.
//
// Stored form: record 177 { record 174; the field reference; compact pair naturalSize; long blobId }, the part
// records, then the empty record 178. The sample picture is packed into the document stream "BLOB <blobId>l".
#pragma once

#include "fields/FieldRef.h"
#include "framework/Handles.h"
#include "model/objects/picture/RDGraphicObject.h"

namespace zentyr {

class CSPicture;
class StreamDocument;

class RDBlobFieldObject final : public RDGraphicObject
{
    DECLARE_PERSISTENT_CLASS(RDBlobFieldObject, RDGraphicObject)

public:
    RDBlobFieldObject();
    /// Takes a new sample-picture number from the document; with a section the object gets a unique name.
    RDBlobFieldObject(RDSection* section, RDFieldDefinition* field);
    ~RDBlobFieldObject() override;

    Status setFieldDefinition(RDFieldDefinition* field);
    std::uint32_t getBlobId() const { return m_blobId; }
    /// The sample picture's bytes; null when there is none.
    HGLOBAL getPictureData() const { return m_pictureData.get(); }
    void setPictureData(GlobalMemory data);

    void setNaturalSize(TwipsSize size) override { m_naturalSize = size; }
    /// Record 177, read after its header has been peeked.
    static Status readBlobFieldObject(CSRecordStream& stream, RDSection& section,
                                      std::unique_ptr<RDReportObject>& object);
    const ObjectKindRow& kind() const override;
    bool canGrowApplies() const override { return true; }
    bool releaseResources() override;
    std::optional<TwipsSize> getNaturalSize() const override { return m_naturalSize; }
    RDFieldDefinition* getFieldDefinition() const override { return m_field.get(); }
    void collectFieldReferences(FieldCollector& collector) const override;
    bool hasObjectFormatText(std::wstring& text) const override;
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;
    Status drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour) override;
    Status createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow& window) override;
    Status writePageRecord(CSRecordStream& stream) override;
    Status writeRecords(CSRecordStream& stream) const override;
    Status readObjectRecords(CSRecordStream& stream, RDSection& section) override;
    Status serialize(CSArchive& archive) override;
    Status store(CSArchive& archive) const override;
    Status loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section) override;
    Status copyToDataSource(DataObject& data, std::optional<POINT> dragPoint) const override;

private:
    std::wstring getBaseName() const override;

    /// Packs the sample picture into its stream; a failure to pack fails the save.
    Status saveSamplePicture(StreamDocument& document) const;
    /// No stream is no picture.
    Status loadSamplePicture(StreamDocument& document);

    FieldRef<> m_field{this};
    TwipsSize m_naturalSize{1440, 1440};
    GlobalMemory m_pictureData;
    mutable std::unique_ptr<CSPicture> m_picture;
    std::uint32_t m_blobId = 0;
};

} // namespace zentyr
