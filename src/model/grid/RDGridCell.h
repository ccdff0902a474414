// A cell of a grid: the crossing of a row and a column, which shows the summary objects of that crossing. The base
// keeps the cell's place, size and margins and its row and column; the kinds keep the summary objects and answer for
// them through the virtual operations below.
//
// The definition owns its cells and links them into its rows and columns; a group lists its cells but never deletes
// them. The cell is stored as record 214 of report files, inside the kind's records.
#pragma once

#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zentyr {

class CSArchive;
class CSDrawContext;
class CSRecordStream;
class LogicalFont;
class ObjectInGridFmtOptions;
class RDFieldDefinition;
class RDGridColumn;
class RDGridObjectDefinition;
class RDGridRow;
class RDReportObject;
class RDSection;

/// The space between a cell's edge and its objects that a new cell has.
inline constexpr Twips defaultGridCellMargin = 100;

class RDGridCell : public CSObject
{
    DECLARE_CLASS(RDGridCell, CSObject)

public:
    RDGridCell(const RDGridCell&) = delete;
    RDGridCell& operator=(const RDGridCell&) = delete;
    ~RDGridCell() override;

    RDGridObjectDefinition* getDefinition() const { return m_definition; }
    void setDefinition(RDGridObjectDefinition* definition) { m_definition = definition; }
    RDGridRow* getRow() const { return m_row; }
    RDGridColumn* getColumn() const { return m_column; }
    void setRow(RDGridRow* row) { m_row = row; }
    void setColumn(RDGridColumn* column) { m_column = column; }

    // Geometry, inside the grid object

    TwipsPoint getPosition() const { return m_position; }
    TwipsSize getSize() const { return m_size; }
    TwipsRect getRect() const { return TwipsRect::at(m_position, m_size); }
    virtual void setX(Twips x) { m_position.x = x; }
    virtual void setY(Twips y) { m_position.y = y; }
    /// Lays the objects out again for the size; without a size, for the rectangle's.
    virtual void setSize(const TwipsRect& rect, bool passOn);
    void setSizeOnly(TwipsSize size) { m_size = size; }

    Twips getHorizontalMargin() const { return m_horizontalMargin; }
    Twips getVerticalMargin() const { return m_verticalMargin; }
    void setHorizontalMargin(Twips margin) { m_horizontalMargin = margin; }
    void setVerticalMargin(Twips margin) { m_verticalMargin = margin; }
    /// What the borders of the cell's objects add around them, which the layout computes.
    virtual Twips getHorizontalInset() const { return m_horizontalInset; }
    virtual Twips getVerticalInset() const { return m_verticalInset; }
    virtual void setHorizontalInset(Twips inset) { m_horizontalInset = inset; }
    virtual void setVerticalInset(Twips inset) { m_verticalInset = inset; }

    // The summary objects, which the kinds keep

    virtual std::size_t getFieldObjectCount() const = 0;
    virtual RDReportObject* getFieldObject(std::size_t index) const = 0;
    /// The objects of the cell's first column, top to bottom, and of its first row, left to right. A kind that does
    /// not arrange its objects holds them in one column.
    virtual std::vector<RDReportObject*> getFirstColumnObjects() const;
    virtual std::vector<RDReportObject*> getFirstRowObjects() const;
    /// A summary object for the field with the format (or the default look without one), or a copy of `model`.
    virtual Status addFieldObject(RDFieldDefinition* field, const ObjectInGridFmtOptions* format,
                                  const RDReportObject* model) = 0;
    virtual void removeFieldObjectAt(std::size_t index) = 0;
    bool containsObject(const RDReportObject& object) const;
    /// Lays out the objects and takes the size that they need.
    virtual void recomputeSize() {}
    /// Whether the cell holds the object and takes the rectangle; `size` is then what the cell becomes, by default its
    /// own size changed by as much as the object's.
    virtual bool resizeObject(const RDReportObject& object, const TwipsRect& rect, TwipsSize& size);
    /// The limit on the size of an object of the cell, if the cell has one.
    virtual void getObjectSizeLimit(const RDReportObject& object, std::int32_t& limit) const;
    virtual Status draw(CSDrawContext& context, TwipsPoint origin, int mode);

    /// The font of new summary objects: the default one of summary fields.
    virtual LogicalFont* getSummaryFont() const;
    /// A field object for a summary, as the group makes its label; the kind adds it to its list.
    Status createSummaryObject(RDFieldDefinition& summary, std::unique_ptr<RDReportObject>& object,
                               const ObjectInGridFmtOptions* format) const;
    /// The object's position less the cell's.
    TwipsSize getObjectOffset(const RDReportObject& object) const;
    /// Tells every summary object the section that holds the grid.
    Status setSection(RDSection* section);

    // Stored forms. Each gives the first failure of its stream and stops there.

    /// Record 214, with the matrix positions of the row and column.
    Status writeRecords(CSRecordStream& stream) const override;
    /// Reads record 214 and links the cell into the row and column that its positions name.
    virtual Status readRecords(CSRecordStream& stream);
    virtual Status store(CSArchive& archive) const;
    virtual Status load(CSArchive& archive);
    /// The form of older report files, loaded only.
    Status serialize(CSArchive& archive) override;

protected:
    RDGridCell() = default;
    explicit RDGridCell(RDGridObjectDefinition* definition) : m_definition(definition) {}

private:
    RDGridObjectDefinition* m_definition = nullptr;
    TwipsSize m_size;
    TwipsPoint m_position;
    Twips m_horizontalMargin = defaultGridCellMargin;
    Twips m_verticalMargin = defaultGridCellMargin;
    Twips m_horizontalInset = 0;
    Twips m_verticalInset = 0;
    RDGridRow* m_row = nullptr;
    RDGridColumn* m_column = nullptr;
};

} // namespace zentyr
