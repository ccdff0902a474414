// A cell of an OLAP grid: the crossing of a row and a column of the innermost dimensions, which shows the cube's value
// through one summary object of the report's OLAP grid summary field. Extra margins add to the base cell's on each
// side. The OLAP grid's definition owns its cells; the cell owns its value object.
#pragma once

#include "model/grid/RDGridCell.h"

#include <memory>

namespace zentyr {

class RDOlapGridCell final : public RDGridCell
{
    DECLARE_PERSISTENT_CLASS(RDOlapGridCell, RDGridCell)

public:
    /// For a reader.
    RDOlapGridCell() = default;
    explicit RDOlapGridCell(RDGridObjectDefinition* definition) : RDGridCell(definition) {}
    ~RDOlapGridCell() override;

    Twips getExtraMarginX() const { return m_extraMarginX; }
    Twips getExtraMarginY() const { return m_extraMarginY; }
    void setExtraMargins(Twips x, Twips y)
    {
        m_extraMarginX = x;
        m_extraMarginY = y;
    }
    RDReportObject* getValueObject() const { return m_valueObject.get(); }

    std::size_t getFieldObjectCount() const override { return m_valueObject ? 1 : 0; }
    /// The value object, whatever the index: the cell shows one.
    RDReportObject* getFieldObject(std::size_t /*index*/) const override { return m_valueObject.get(); }
    /// The value object, for the summary field; a model gives its look and size.
    Status addFieldObject(RDFieldDefinition* field, const ObjectInGridFmtOptions* format,
                          const RDReportObject* model) override;
    void removeFieldObjectAt(std::size_t index) override;
    void setX(Twips x) override;
    void setY(Twips y) override;
    /// The value object's size and twice the margins, the extra ones included.
    void recomputeSize() override;

    /// Record 217 around the base's 214 with a word 1 when there is a value object, its records, then 218.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream) override;
    /// The base's copy, then the value object's with its place and size.
    Status store(CSArchive& archive) const override;
    Status load(CSArchive& archive) override;
    /// The form of older report files, loaded only.
    Status serialize(CSArchive& archive) override;

private:
    Twips horizontalSpace() const { return getHorizontalMargin() + m_extraMarginX; }
    Twips verticalSpace() const { return getVerticalMargin() + m_extraMarginY; }

    Twips m_extraMarginX = 0;
    Twips m_extraMarginY = 0;
    std::unique_ptr<RDReportObject> m_valueObject;
};

} // namespace zentyr
