// A horizontal line, which stays in its section, or a vertical one, which may run through several. It is drawn as the
// top or the left side of its border.
#pragma once

#include "model/objects/RDDrawingObject.h"

namespace zentyr {

class RDLineObject final : public RDDrawingObject
{
    DECLARE_PERSISTENT_CLASS(RDLineObject, RDDrawingObject)

public:
    RDLineObject() = default;
    /// The line is horizontal if it ends in its own section at the height at which it starts.
    explicit RDLineObject(const DrawingLayout& layout);

    bool isHorizontal() const { return m_isHorizontal != 0; }
    /// The line keeps its style.
    void setHorizontal(bool horizontal);

    LineStyle getLineStyle() const override;
    void setLineStyle(LineStyle style) override;
    const ObjectKindRow& kind() const override;
    bool allowsWidthChange() const override { return isHorizontal() && allowsMove(); }
    bool allowsHeightChange() const override { return !isHorizontal() && allowsMove(); }
    Status writePageRecord(CSRecordStream& stream) override { return writeDrawingPageRecord(stream, isHorizontal()); }
    Status writeRecords(CSRecordStream& stream) const override;
    Status readObjectRecords(CSRecordStream& stream, RDSection& section) override;
    Status serialize(CSArchive& archive) override { return loadLegacyForm(archive, m_isHorizontal); }
    Status store(CSArchive& archive) const override { return storeCopy(archive, m_isHorizontal); }
    Status loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section) override;

private:
    void normalise() override;
    bool reachesDown() const override { return !isHorizontal(); }

    /// A word in the stored forms, kept as it was read.
    std::uint16_t m_isHorizontal = 0;
};

} // namespace zentyr
