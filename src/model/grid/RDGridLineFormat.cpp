/*
 * Keeps the width and style of one grid line consistent, and stores and reloads the format. Both
 * loading paths fill a temporary and pass its width through `setWidth`, so a failed read leaves
 * the object unchanged.
 */
#include "model/grid/RDGridLineFormat.h"

#include "model/grid/GridRecords.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {

// Clamping comes first: 500 becomes 360, and -5 becomes 0, which leaves the style alone.
void RDGridLineFormat::setWidth(std::int32_t width)
{
    m_width = std::clamp(width, narrowestWidth, widestWidth);
    if (m_width > 0)
        m_style = GridLineStyle::single;
}

bool RDGridLineFormat::setStyle(GridLineStyle style)
{
    m_style = style;
    // Even style `none` drops the width; the result tells the caller to clear lines that share it.
    if (m_width > 0 && style != GridLineStyle::single) {
        m_width = 0;
        return true;
    }
    return false;
}

Status RDGridLineFormat::writeRecord(CSRecordStream& stream) const
{
    return stream.writeRecord(GridRecord::lineFormat, m_width, asCompact(m_style), asDWord(m_colour), asWord(m_drawn));
}

Status RDGridLineFormat::readRecord(CSRecordStream& stream, std::uint16_t stopTag)
{
    RDGridLineFormat read;
    RecordType type = GridRecord::lineFormat;
    type.stopTag = stopTag;
    RETURN_IF_ERROR(
        stream.readRecord(type, read.m_width, asCompact(read.m_style), asDWord(read.m_colour), asWord(read.m_drawn)));
    // A stored width keeps the setter's rules: a damaged one would overflow the grid's sums.
    read.setWidth(read.m_width);
    *this = read;
    return Status::ok;
}

Status RDGridLineFormat::writePageRecord(CSRecordStream& stream) const
{
    return stream.writeRecord(GridRecord::lineStylePage, asCompact(m_style), asDWord(m_colour));
}

Status RDGridLineFormat::store(CSArchive& archive) const
{
    return archive.write(asDWord(m_width), asShort(m_style), asLong(m_colour), asWord(m_drawn));
}

Status RDGridLineFormat::load(CSArchive& archive)
{
    RDGridLineFormat read;
    RETURN_IF_ERROR(
        archive.read(asDWord(read.m_width), asShort(read.m_style), asLong(read.m_colour), asWord(read.m_drawn)));
    // A stored width of 40 with a dashed style loads as 40 and single, because `setWidth` resets
    // the style.
    read.setWidth(read.m_width);
    *this = read;
    return Status::ok;
}

} // namespace zentyr
