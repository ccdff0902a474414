/*
 * Counts the holders of a style, looks up the default format of a cell, exchanges row and column
 * options, and archives the options. store() and load() name the same items in the same order, and
 * the two lists must change together.
 */
#include "model/grid/RDGridStyle.h"

#include "support/streams/CSArchive.h"

#include <memory>

namespace zentyr {

RDGridStyle::~RDGridStyle() = default;

void RDGridStyle::release()
{
    if (m_holders > 0)
        --m_holders;
    // Also reached when nothing held the style, since the count is then 0 already. The object is
    // gone when this statement ends, so nothing after it may use a member.
    if (m_holders == 0)
        std::unique_ptr<RDGridStyle> last(this);
}

const ObjectInGridFmtOptions* RDGridStyle::getCellFormat(int rowPosition, int columnPosition,
                                                         const std::vector<const ObjectInGridFmtOptions*>& formats)
{
    // Tested before the casts, which would turn -1 into a huge unsigned position.
    if (rowPosition < 0 || columnPosition < 0)
        return nullptr;
    const std::size_t index =
        gridCellFormatIndex(static_cast<std::size_t>(rowPosition), static_cast<std::size_t>(columnPosition));
    return index < formats.size() ? formats[index] : nullptr;
}

void RDGridStyle::transpose()
{
    std::swap(m_options.suppressEmptyRows, m_options.suppressEmptyColumns);
    std::swap(m_options.columnTotalsOnTop, m_options.rowTotalsOnLeft);
    m_lines.transpose();
}

Status RDGridStyle::store(CSArchive& archive) const
{
    const GridStyleOptions& o = m_options;
    return archive.write(asShort(o.showGridLines), asShort(o.showGrid), o.reserved, asShort(o.repeatRowLabels),
                         asShort(o.keepColumnsTogether), asShort(o.suppressEmptyRows), asShort(o.suppressEmptyColumns),
                         asShort(o.columnTotalsOnTop), asShort(o.rowTotalsOnLeft), asShort(o.indentRowLabels),
                         asDWord(o.indentWidth));
}

Status RDGridStyle::load(CSArchive& archive)
{
    // Read into a copy, so that a failed read leaves the present options as they were.
    GridStyleOptions o = m_options;
    RETURN_IF_ERROR(archive.read(asShort(o.showGridLines), asShort(o.showGrid), o.reserved, asShort(o.repeatRowLabels),
                                 asShort(o.keepColumnsTogether), asShort(o.suppressEmptyRows),
                                 asShort(o.suppressEmptyColumns), asShort(o.columnTotalsOnTop),
                                 asShort(o.rowTotalsOnLeft), asShort(o.indentRowLabels), asDWord(o.indentWidth)));
    m_options = o;
    return Status::ok;
}

} // namespace zentyr
