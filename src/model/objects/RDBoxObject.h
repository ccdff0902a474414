// A box, which may frame several sections. It is drawn as its border: four sides, a fill, a shadow, rounded corners.
#pragma once

#include "model/objects/RDDrawingObject.h"

namespace zentyr {

class RDBoxObject final : public RDDrawingObject
{
    DECLARE_PERSISTENT_CLASS(RDBoxObject, RDDrawingObject)

public:
    RDBoxObject() = default;
    /// Without a back colour the box is not filled.
    explicit RDBoxObject(const DrawingLayout& layout, bool dropShadow = false,
                         std::optional<COLORREF> backColour = std::nullopt, std::uint16_t boxFlag = 1);

    /// Only stored, word for word, and passed on in the page record as whether it is set.
    std::uint16_t getBoxFlag() const { return m_boxFlag; }
    void setBoxFlag(std::uint16_t flag) { m_boxFlag = flag; }

    LineStyle getLineStyle() const override;
    void setLineStyle(LineStyle style) override;
    const ObjectKindRow& kind() const override;
    Status writePageRecord(CSRecordStream& stream) override { return writeDrawingPageRecord(stream, m_boxFlag != 0); }
    Status writeRecords(CSRecordStream& stream) const override;
    Status readObjectRecords(CSRecordStream& stream, RDSection& section) override;
    Status serialize(CSArchive& archive) override { return loadLegacyForm(archive, m_boxFlag); }
    Status store(CSArchive& archive) const override { return storeCopy(archive, m_boxFlag); }
    Status loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section) override;

private:
    void normalise() override;

    std::uint16_t m_boxFlag = 1;
};

} // namespace zentyr
