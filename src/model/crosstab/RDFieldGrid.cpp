/*
 * Keeps an owned set of field objects in rows, stacked one to a row or side by side in a single
 * row, and measures, places, draws and stores them. A flat index in reading order becomes a row
 * and a column by dividing by the length of the first row, so m_fieldCount and the shape of m_rows
 * have to change together. Measuring is not passive: asking for a column's width makes its fields
 * equally wide, and placing then works from those sizes. The archive copy only transfers formats
 * onto fields already here, while the record form and the older form build the rows themselves.
 */
#include "model/crosstab/RDFieldGrid.h"

#include "model/crosstab/CrossTabRecords.h"
#include "pages/fonts/LogicalFont.h"
#include "support/collections/ArchivedLists.h"
#include "support/streams/CSArchive.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>

namespace zentyr {

namespace {

/// The version word of the form of older report files.
constexpr std::uint16_t legacyVersion = 0x0500;

bool hasIndex(const auto& container, std::size_t index)
{
    return index < container.size();
}

} // namespace

// The first row speaks for all of them, which holds because both arrangements give rows of equal
// length.
std::uint16_t RDFieldGrid::getColumnCount() const
{
    return m_rows.empty() ? 0 : static_cast<std::uint16_t>(m_rows.front().size());
}

RDFieldGrid::Field* RDFieldGrid::getField(std::size_t row, std::size_t column) const
{
    if (!hasIndex(m_rows, row) || !hasIndex(m_rows[row], column))
        return nullptr;
    return m_rows[row][column].get();
}

// Reading order runs along each row, then down: with 3 columns, index 4 is row 1, column 1. The
// pointer is borrowed, and null comes back for an index past the count or a slot that a shorter
// row lacks.
RDFieldGrid::Field* RDFieldGrid::getFieldAt(std::size_t index) const
{
    const std::size_t columns = getColumnCount();
    if (index >= m_fieldCount || columns == 0)
        return nullptr;
    return getField(index / columns, index % columns);
}

// Compares by identity, not by content. When the field is not here, row and column keep the values
// that the caller gave them.
bool RDFieldGrid::findField(const RDReportObject& field, std::size_t& row, std::size_t& column) const
{
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        for (std::size_t c = 0; c < m_rows[r].size(); ++c) {
            if (m_rows[r][c].get() == &field) {
                row = r;
                column = c;
                return true;
            }
        }
    }
    return false;
}

std::optional<std::size_t> RDFieldGrid::indexOf(const RDReportObject& field) const
{
    for (std::size_t i = 0; i < m_fieldCount; ++i) {
        if (getFieldAt(i) == &field)
            return i;
    }
    return std::nullopt;
}

bool RDFieldGrid::containsField(const RDReportObject& field) const
{
    return indexOf(field).has_value();
}

// Side-by-side insertion needs a row to insert into, so an empty grid gets one here.
RDFieldGrid::Row& RDFieldGrid::firstRow()
{
    if (m_rows.empty())
        m_rows.emplace_back();
    return m_rows.front();
}

Status RDFieldGrid::appendField(std::unique_ptr<Field> field)
{
    return insertField(m_fieldCount, std::move(field));
}

Status RDFieldGrid::insertField(std::size_t index, std::unique_ptr<Field> field)
{
    // An index at or past the count means the end, which is how appendField uses it.
    const bool append = index >= m_fieldCount;
    switch (m_arrangement) {
    case FieldGridArrangement::stacked: {
        Row row;
        row.push_back(std::move(field));
        // Each stacked row holds one field, so the field index serves as the row index.
        const auto at = append ? m_rows.end() : m_rows.begin() + static_cast<std::ptrdiff_t>(index);
        m_rows.insert(at, std::move(row));
        break;
    }
    case FieldGridArrangement::sideBySide: {
        Row& row = firstRow();
        const auto at = append ? row.end() : row.begin() + static_cast<std::ptrdiff_t>(std::min(index, row.size()));
        row.insert(at, std::move(field));
        break;
    }
    // The field was passed by value, so it is destroyed with this failure and the count stays as
    // it was.
    default: return reportError(Status::notSupported);
    }
    ++m_fieldCount;
    return Status::ok;
}

// Gives the field to the caller and closes the gap. Taking the first of three stacked fields a, b,
// c empties row 0, moves b up to it and c to row 1, and leaves row 2 empty to be dropped.
std::unique_ptr<RDFieldGrid::Field> RDFieldGrid::takeField(std::size_t row, std::size_t column)
{
    if (!getField(row, column))
        return nullptr;
    std::unique_ptr<Field> taken = std::move(m_rows[row][column]);
    m_rows[row].erase(m_rows[row].begin() + static_cast<std::ptrdiff_t>(column));
    // The first field of each later row moves up to the end of the row before it, so the reading order stays.
    for (std::size_t later = row + 1; later < m_rows.size(); ++later) {
        if (m_rows[later].empty())
            continue;
        m_rows[later - 1].push_back(std::move(m_rows[later].front()));
        m_rows[later].erase(m_rows[later].begin());
    }
    // One field leaves the grid, so at most the last row runs empty; keeping it would make the row
    // count exceed the rows in use.
    if (!m_rows.empty() && m_rows.back().empty())
        m_rows.pop_back();
    --m_fieldCount;
    return taken;
}

std::unique_ptr<RDFieldGrid::Field> RDFieldGrid::removeField(const RDReportObject& field)
{
    std::size_t row = 0;
    std::size_t column = 0;
    return findField(field, row, column) ? takeField(row, column) : nullptr;
}

std::unique_ptr<RDFieldGrid::Field> RDFieldGrid::removeFieldAt(std::size_t index)
{
    const std::size_t columns = getColumnCount();
    if (index >= m_fieldCount || columns == 0)
        return nullptr;
    return takeField(index / columns, index % columns);
}

// Only the slots are exchanged: each object keeps its own position and size, so the fields have to
// be placed again before the new order shows in the layout. Nothing happens unless both indexes
// name a field, and that check also keeps the divisions below from a column count of 0.
void RDFieldGrid::swapFields(std::size_t indexA, std::size_t indexB)
{
    const std::size_t columns = getColumnCount();
    if (!getFieldAt(indexA) || !getFieldAt(indexB))
        return;
    std::swap(m_rows[indexA / columns][indexA % columns], m_rows[indexB / columns][indexB % columns]);
}

Status RDFieldGrid::setArrangement(FieldGridArrangement arrangement)
{
    if (arrangement != FieldGridArrangement::stacked && arrangement != FieldGridArrangement::sideBySide)
        return reportError(Status::notSupported);
    if (arrangement == m_arrangement)
        return Status::ok;
    m_arrangement = arrangement;
    // The fields are moved out in reading order before the rows are cleared, so each keeps its
    // flat index and its object in the new shape.
    std::vector<std::unique_ptr<Field>> fields;
    for (Row& row : m_rows) {
        for (std::unique_ptr<Field>& field : row)
            fields.push_back(std::move(field));
    }
    m_rows.clear();
    if (arrangement == FieldGridArrangement::stacked) {
        for (std::unique_ptr<Field>& field : fields) {
            m_rows.emplace_back();
            m_rows.back().push_back(std::move(field));
        }
    } else if (!fields.empty()) {
        // Without fields no row is made, so an emptied grid has no rows in either arrangement.
        m_rows.emplace_back(std::move(fields));
    }
    return Status::ok;
}

// Geometry

Twips RDFieldGrid::getColumnWidth(std::size_t column)
{
    if (m_fieldCount == 0)
        return 0;
    Twips widest = 0;
    for (const Row& row : m_rows) {
        if (hasIndex(row, column))
            widest = std::max(widest, row[column]->getWidth());
    }
    setColumnWidth(column, widest);
    return widest + 2 * m_horizontalMargin;
}

void RDFieldGrid::setColumnWidth(std::size_t column, Twips width)
{
    for (Row& row : m_rows) {
        if (hasIndex(row, column))
            row[column]->setWidth(width);
    }
}

// The first field's height stands for the whole row, which relies on setRowHeight having made the
// heights of a row equal.
Twips RDFieldGrid::getRowHeight(std::size_t row) const
{
    if (m_fieldCount == 0 || !hasIndex(m_rows, row) || m_rows[row].empty())
        return 0;
    return m_rows[row].front()->getHeight() + 2 * m_verticalMargin;
}

void RDFieldGrid::setRowHeight(std::size_t row, Twips height)
{
    if (!hasIndex(m_rows, row))
        return;
    for (std::unique_ptr<Field>& field : m_rows[row])
        field->setHeight(height);
}

// Because it goes through getColumnWidth, this also makes the fields of each column equally wide,
// which is why it cannot be const.
TwipsSize RDFieldGrid::getSize()
{
    TwipsSize size;
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        size.height += getRowHeight(row);
    const std::size_t columns = getColumnCount();
    for (std::size_t column = 0; column < columns; ++column)
        size.width += getColumnWidth(column);
    if (columns > 0 && minimumFieldSpacing - m_horizontalMargin > 0)
        size.width += static_cast<Twips>(columns - 1) * (minimumFieldSpacing - m_horizontalMargin);
    return size;
}

// The last row and the last column take up the whole difference, and the others keep their sizes.
// If the grid is 1000 high and 1200 is asked for, a last row of 300 becomes 500; when shrinking, a
// size stops at 0.
void RDFieldGrid::stretchTo(TwipsSize size)
{
    if (m_fieldCount == 0 || m_rows.empty() || m_rows.back().empty())
        return;
    const TwipsSize now = getSize();
    const std::size_t lastRow = m_rows.size() - 1;
    const std::size_t lastColumn = getColumnCount() - 1;
    const Twips height = m_rows[lastRow].front()->getHeight();
    // getColumnWidth includes both margins, but setColumnWidth takes the bare field width, so they
    // come off here.
    const Twips width = getColumnWidth(lastColumn) - 2 * m_horizontalMargin;
    setRowHeight(lastRow, std::max<Twips>(height + size.height - now.height, 0));
    setColumnWidth(lastColumn, std::max<Twips>(width + size.width - now.width, 0));
}

void RDFieldGrid::placeColumns(Twips x)
{
    // Together with the margin added below, this makes the gap between neighbours the larger of
    // the margin and minimumFieldSpacing. With a margin of 40 and a spacing of 100, a first field
    // 500 wide starts at x + 40 and the next at x + 640.
    const Twips extra = std::max<Twips>(minimumFieldSpacing - m_horizontalMargin, 0);
    for (Row& row : m_rows) {
        Twips left = x + m_horizontalMargin;
        for (std::unique_ptr<Field>& field : row) {
            field->setLeft(left);
            left += field->getWidth() + m_horizontalMargin + extra;
        }
    }
}

void RDFieldGrid::placeRows(Twips y)
{
    Twips offset = 0;
    for (Row& row : m_rows) {
        // An empty row, which only an older file can give, takes no room.
        if (row.empty())
            continue;
        for (std::unique_ptr<Field>& field : row)
            field->setTop(y + offset + m_verticalMargin);
        // Each row takes its height and a margin above and below: with a margin of 20 and rows 200
        // high, the fields start at y + 20 and y + 260.
        offset += m_verticalMargin + row.back()->getHeight() + m_verticalMargin;
    }
}

// Resizing one field resizes its whole column and row, so that the grid stays regular. The row and
// column found go back to the caller, and nothing changes if the field is not here.
bool RDFieldGrid::fitFieldToRect(const RDReportObject& field, const TwipsRect& rect, std::size_t& row,
                                 std::size_t& column)
{
    if (!findField(field, row, column))
        return false;
    setColumnWidth(column, rect.width());
    setRowHeight(row, rect.height());
    return true;
}

// The height is only ever raised, so the caller's starting value acts as a minimum and several
// rows can be gathered into one result. Fields without a font are passed over.
void RDFieldGrid::getMaxLineHeight(const RDReportObject* excluded, Twips& height, std::size_t row) const
{
    if (!hasIndex(m_rows, row))
        return;
    for (const std::unique_ptr<Field>& field : m_rows[row]) {
        if (field.get() == excluded)
            continue;
        if (const LogicalFont* font = field->getFont()) {
            const FontMetrics& metrics = font->metrics();
            height = std::max(height, metrics.ascent + metrics.descent + metrics.externalLeading);
        }
    }
}

Status RDFieldGrid::draw(CSDrawContext& context, TwipsSize offset, int selectedIndex) const
{
    Status status = Status::ok;
    for (std::size_t i = 0; i < m_fieldCount; ++i) {
        if (Field* field = getFieldAt(i))
            status = field->drawInDesigner(context, offset, selectedIndex != noSelection);
    }
    return status;
}

// The copy form

Status RDFieldGrid::store(CSArchive& archive) const
{
    // The row and column counts tell loadFormats how many field forms follow, so each field's
    // form, position and size must keep this order.
    RETURN_IF_ERROR(archive.write(m_horizontalMargin, m_verticalMargin, m_fieldCount, getRowCount(), getColumnCount()));
    for (const Row& row : m_rows) {
        for (const std::unique_ptr<Field>& field : row) {
            RETURN_IF_ERROR(field->store(archive));
            RETURN_IF_ERROR(archive.writeDWordPair(field->getPosition()));
            RETURN_IF_ERROR(archive.writeDWordPair(field->getSize()));
        }
    }
    return Status::ok;
}

// Reads a complete object from the archive just to take its look, highlighting and margins; the
// object itself is dropped on return. Highlighting is taken only if the loaded object is a field
// object.
Status RDFieldGrid::transferLoadedFormats(Field& field, CSArchive& archive, RDSection& section)
{
    std::unique_ptr<RDReportObject> loaded;
    RETURN_IF_ERROR(RDReportObject::loadCopy(archive, nullptr, section, loaded));
    RETURN_IF_ERROR(field.takeLookOf(*loaded));
    if (const auto* loadedField = objectCast<RDFieldObject>(loaded.get()))
        RETURN_IF_ERROR(field.setHighlightingItems(loadedField->getHighlightingItems()));
    field.setMargins(loaded->getMargins());
    return Status::ok;
}

Status RDFieldGrid::loadFormats(CSArchive& archive, RDSection& section)
{
    std::uint16_t fieldCount = 0;
    std::uint16_t rowCount = 0;
    std::uint16_t columnCount = 0;
    Twips horizontal = 0;
    Twips vertical = 0;
    // The field count is read only to get past it: the number of fields here does not change, and
    // the loops run on the copy's rows and columns.
    RETURN_IF_ERROR(archive.read(horizontal, vertical, fieldCount, rowCount, columnCount));
    m_horizontalMargin = horizontal;
    m_verticalMargin = vertical;
    // The copy was taken of a grid of this shape; a field that is not here takes nothing, but its form is read past.
    for (std::size_t row = 0; row < rowCount; ++row) {
        for (std::size_t column = 0; column < columnCount; ++column) {
            Field* field = getField(row, column);
            TwipsPoint position;
            TwipsSize size;
            if (field) {
                RETURN_IF_ERROR(transferLoadedFormats(*field, archive, section));
            } else {
                std::unique_ptr<RDReportObject> ignored;
                RETURN_IF_ERROR(RDReportObject::loadCopy(archive, nullptr, section, ignored));
            }
            // Read whether or not there is a field to take them, since the next form starts right
            // after them.
            RETURN_IF_ERROR(archive.readDWordPair(position));
            RETURN_IF_ERROR(archive.readDWordPair(size));
            if (field) {
                field->setPosition(position);
                field->setHeight(size.height);
                field->setWidth(size.width);
            }
        }
    }
    return Status::ok;
}

// This form gives no column count: each row is read as a list of its own, so the rows need not be
// equally long.
Status RDFieldGrid::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(legacyVersion));
    std::uint16_t rowCount = 0;
    RETURN_IF_ERROR(archive.read(m_horizontalMargin, m_verticalMargin, m_fieldCount, rowCount));
    for (std::size_t i = 0; i < rowCount; ++i) {
        Row row;
        RETURN_IF_ERROR(serializeObjects(archive, row));
        m_rows.push_back(std::move(row));
    }
    return Status::ok;
}

// The records of report files

Status RDFieldGrid::writeRecords(CSRecordStream& stream) const
{
    // The first word counts the fields and the second is 1, in either arrangement, once there are fields.
    const bool sideBySide = m_arrangement == FieldGridArrangement::sideBySide;
    // Three fields give 3 and 1 whether they are stacked or side by side, so only the arrangement
    // written last tells the two apart.
    const std::uint16_t first = sideBySide ? getColumnCount() : getRowCount();
    const std::uint16_t second = sideBySide ? getRowCount() : getColumnCount();
    RETURN_IF_ERROR(stream.writeRecord(CrossTabRecord::fieldGrid, m_horizontalMargin, m_verticalMargin, m_fieldCount,
                                       first, second, asCompact(static_cast<int>(m_arrangement))));
    for (std::size_t i = 0; i < m_fieldCount; ++i) {
        if (Field* field = getFieldAt(i))
            RETURN_IF_ERROR(field->writeRecords(stream));
    }
    return stream.writeRecord(CrossTabRecord::fieldGridEnd);
}

Status RDFieldGrid::readRecords(CSRecordStream& stream, RDReportObject& owner)
{
    std::uint16_t fieldCount = 0;
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    // Starts from the arrangement held now, which stands if the record ends without one.
    int arrangement = static_cast<int>(m_arrangement);
    RETURN_IF_ERROR(stream.readRecord(CrossTabRecord::fieldGrid, m_horizontalMargin, m_verticalMargin, fieldCount,
                                      first, second, ifMore(asCompact(arrangement))));
    m_arrangement = static_cast<FieldGridArrangement>(arrangement);

    std::size_t rowCount = first;
    std::size_t columnCount = second;
    // For the two known arrangements the shape comes from the field count, not from the two words:
    // 3 fields side by side make 1 row of 3 columns. For another value the words are taken as rows
    // and columns.
    if (m_arrangement == FieldGridArrangement::stacked) {
        rowCount = fieldCount;
        columnCount = 1;
    } else if (m_arrangement == FieldGridArrangement::sideBySide) {
        rowCount = 1;
        columnCount = fieldCount;
    }
    // Destroys the fields held so far, so pointers got earlier from getField or getFieldAt are no
    // longer valid.
    m_rows.clear();
    m_fieldCount = 0;
    for (std::size_t r = 0; r < rowCount; ++r) {
        m_rows.emplace_back();
        for (std::size_t c = 0; c < columnCount; ++c) {
            std::unique_ptr<Field> field;
            RETURN_IF_ERROR(Field::readFieldObjectInCrossTab(stream, owner, field));
            m_rows.back().push_back(std::move(field));
            // Counted as read, so that a failure part-way leaves a grid whose count matches what it holds.
            ++m_fieldCount;
        }
    }
    return stream.readRecord(CrossTabRecord::fieldGridEnd);
}

} // namespace zentyr
