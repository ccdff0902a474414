// The field objects of one cross-tab cell: a cell can show several summaries at once, and keeps the objects that show
// them in a small table, either one under the other or side by side, with a margin around each.
//
// The cell owns its grid, and the grid owns its field objects. The reading order of the fields (the flat index that
// several operations take) is row by row, left to right; it is also the order of the cross-tab's summaries. The cell
// forwards its own changes here and measures itself from `getSize` afterwards.
//
//     RDFieldGrid grid(FieldGridArrangement::stacked);
//     RETURN_IF_ERROR(grid.appendField(std::move(sumObject)));
//     grid.placeColumns(cellLeft);
//     grid.placeRows(cellTop);
#pragma once

#include "model/objects/field/RDFieldObjectInCrossTab.h"
#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zentyr {

class CSArchive;
class CSDrawContext;
class CSRecordStream;
class RDSection;

/// Report files store the codes; other values are read but not made.
enum class FieldGridArrangement : std::int32_t {
    stacked = 0,    ///< one field a row, a single column
    sideBySide = 1, ///< all fields in the first row
};

class RDFieldGrid final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDFieldGrid, CSObject)

public:
    using Field = RDFieldObjectInCrossTab;
    using Row = std::vector<std::unique_ptr<Field>>;

    /// Apart from neighbouring fields in a row, which are at least this far apart.
    static constexpr Twips minimumFieldSpacing = 16;

    explicit RDFieldGrid(FieldGridArrangement arrangement = FieldGridArrangement::stacked) : m_arrangement(arrangement)
    {}
    RDFieldGrid(const RDFieldGrid&) = delete;
    RDFieldGrid& operator=(const RDFieldGrid&) = delete;

    FieldGridArrangement getArrangement() const { return m_arrangement; }
    /// Rearranges the fields in their reading order. Only the two known arrangements are accepted.
    Status setArrangement(FieldGridArrangement arrangement);

    Twips getHorizontalMargin() const { return m_horizontalMargin; }
    Twips getVerticalMargin() const { return m_verticalMargin; }
    void setMargins(Twips horizontal, Twips vertical)
    {
        m_horizontalMargin = horizontal;
        m_verticalMargin = vertical;
    }

    // Counting and access. Out of range gives null.

    std::uint16_t getFieldCount() const { return m_fieldCount; }
    std::uint16_t getRowCount() const { return static_cast<std::uint16_t>(m_rows.size()); }
    /// Of the first row; 0 without rows.
    std::uint16_t getColumnCount() const;
    Field* getField(std::size_t row, std::size_t column) const;
    /// By the reading order.
    Field* getFieldAt(std::size_t index) const;
    bool findField(const RDReportObject& field, std::size_t& row, std::size_t& column) const;
    bool containsField(const RDReportObject& field) const;
    /// The reading-order index, if the grid holds the field.
    std::optional<std::size_t> indexOf(const RDReportObject& field) const;

    // Changing the set of fields. What is taken out goes back to the caller.

    Status appendField(std::unique_ptr<Field> field);
    /// At the index of the reading order; past the end appends.
    Status insertField(std::size_t index, std::unique_ptr<Field> field);
    /// The later fields move up one place, so that the reading order stays.
    std::unique_ptr<Field> takeField(std::size_t row, std::size_t column);
    std::unique_ptr<Field> removeField(const RDReportObject& field);
    std::unique_ptr<Field> removeFieldAt(std::size_t index);
    void swapFields(std::size_t indexA, std::size_t indexB);

    // Geometry, in twips.

    /// Gives every field of the column the widest one's width first.
    Twips getColumnWidth(std::size_t column);
    void setColumnWidth(std::size_t column, Twips width);
    Twips getRowHeight(std::size_t row) const;
    void setRowHeight(std::size_t row, Twips height);
    /// Two margins a column and a row; neighbouring columns are at least `minimumFieldSpacing` apart.
    TwipsSize getSize();
    void placeColumns(Twips x);
    void placeRows(Twips y);
    /// The last row and the last column take up what the grid gains or loses to be `size`; no field goes below 0.
    void stretchTo(TwipsSize size);
    /// Gives the field's column the rectangle's width and its row the rectangle's height.
    bool fitFieldToRect(const RDReportObject& field, const TwipsRect& rect, std::size_t& row, std::size_t& column);
    /// Raises `height` to the line height of each font of the row, apart from the excluded field's.
    void getMaxLineHeight(const RDReportObject* excluded, Twips& height, std::size_t row) const;

    /// No field of the grid is selected.
    static constexpr int noSelection = -1;
    /// Each field in reading order, moved by `offset`, all shown as selected when `selectedIndex` names one; the
    /// result of the last.
    Status draw(CSDrawContext& context, TwipsSize offset, int selectedIndex) const;

    // Stored forms

    /// The copy form: margins, counts, then each field's copy with its position and size.
    Status store(CSArchive& archive) const;
    /// Reads what `store` wrote for a grid of the same shape into the fields that are here, which keep their identity.
    Status loadFormats(CSArchive& archive, RDSection& section);
    /// Loads the form of older report files; storing it is not supported.
    Status serialize(CSArchive& archive) override;
    Status writeRecords(CSRecordStream& stream) const override;
    /// The owner lies in its section by now.
    Status readRecords(CSRecordStream& stream, RDReportObject& owner);

private:
    Row& firstRow();
    Status transferLoadedFormats(Field& field, CSArchive& archive, RDSection& section);

    Twips m_horizontalMargin = 0;
    Twips m_verticalMargin = 0;
    std::uint16_t m_fieldCount = 0;
    std::vector<Row> m_rows;
    FieldGridArrangement m_arrangement;
};

} // namespace zentyr
