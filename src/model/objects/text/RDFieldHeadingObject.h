// The text above a field object's column. It remembers the name of that object, and is deleted together with it.
#pragma once

#include "model/objects/text/RDTextObject.h"

namespace zentyr {

class RDFieldHeadingObject final : public RDTextObject
{
    DECLARE_PERSISTENT_CLASS(RDFieldHeadingObject, RDTextObject)

public:
    RDFieldHeadingObject() = default;
    RDFieldHeadingObject(RDSection* section, std::wstring fieldName)
        : RDTextObject(section), m_fieldName(std::move(fieldName))
    {}

    /// In the font and colour that the options give new headings.
    static std::unique_ptr<RDFieldHeadingObject> createFieldHeading(std::wstring fieldName, RDSection& section,
                                                                    std::wstring_view text);

    /// The first heading in the report whose field name is exactly the object's name, or null.
    static RDFieldHeadingObject* findHeadingOf(const RDReportObject& fieldObject);

    /// The name that the field object had when the heading was made.
    const std::wstring& getFieldName() const { return m_fieldName; }
    /// When the field object that it heads is renamed.
    void setFieldName(std::wstring name) { m_fieldName = std::move(name); }
    const ObjectKindRow& kind() const override;
    bool canGrowApplies() const override { return false; }
    bool hasObjectFormatText(std::wstring& text) const override;

    Status store(CSArchive& archive) const override;
    Status loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section) override;

private:
    Status writeHeadingRecord(CSRecordStream& stream) const override;
    Status readHeadingRecord(CSRecordStream& stream) override;

    std::wstring m_fieldName;
};

} // namespace zentyr
