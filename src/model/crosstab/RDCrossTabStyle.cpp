/*
 * Sets, transposes and archives the values that a cross-tab adds to its grid style. The
 * grand-total switches live in m_values, while the lines that they turn on belong to the grid
 * style, so setting a switch on has to reach both. Storing and loading run the grid's form first,
 * then the same nine values in one order.
 */
#include "model/crosstab/RDCrossTabStyle.h"

#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {

void RDCrossTabStyle::setGrandTotalLine(std::size_t index, bool on)
{
    if (index >= grandTotalLineKinds.size())
        return;
    m_values.grandTotalLines[index] = on;
    // Turning a switch off is only recorded; the line kind keeps the drawn state that the grid
    // style has.
    if (on)
        lines().setLineDrawn(grandTotalLineKinds[index], true);
}

void RDCrossTabStyle::pivot()
{
    transpose();
    std::swap(m_values.suppressRowGrandTotals, m_values.suppressColumnGrandTotals);
    // The loop overwrites the switches as it goes, so it reads from a copy. A kind whose transpose
    // is not in the list keeps its switch.
    const std::array<bool, 4> before = m_values.grandTotalLines;
    for (std::size_t i = 0; i < grandTotalLineKinds.size(); ++i) {
        const GridLineKind across = RDGridLines::transposedKind(grandTotalLineKinds[i]);
        const auto from = std::ranges::find(grandTotalLineKinds, across);
        if (from != grandTotalLineKinds.end())
            m_values.grandTotalLines[i] = before[static_cast<std::size_t>(from - grandTotalLineKinds.begin())];
    }
}

Status RDCrossTabStyle::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDGridStyle::store(archive));
    const auto& lineSwitches = m_values.grandTotalLines;
    return archive.write(asShort(m_values.suppressRowGrandTotals), asShort(m_values.suppressColumnGrandTotals),
                         m_values.extraValueA, m_values.extraValueB, asShort(lineSwitches[0]), asShort(lineSwitches[1]),
                         asShort(lineSwitches[2]), asShort(lineSwitches[3]), asShort(m_values.showLabels));
}

Status RDCrossTabStyle::load(CSArchive& archive)
{
    RETURN_IF_ERROR(RDGridStyle::load(archive));
    CrossTabStyleValues read;
    auto& lineSwitches = read.grandTotalLines;
    RETURN_IF_ERROR(archive.read(asShort(read.suppressRowGrandTotals), asShort(read.suppressColumnGrandTotals),
                                 read.extraValueA, read.extraValueB, asShort(lineSwitches[0]), asShort(lineSwitches[1]),
                                 asShort(lineSwitches[2]), asShort(lineSwitches[3]), asShort(read.showLabels)));
    // Replaced only once all nine values are read, so a failure here leaves the old ones, though
    // the grid's part is already loaded.
    m_values = read;
    for (std::size_t i = 0; i < lineSwitches.size(); ++i)
        setGrandTotalLine(i, lineSwitches[i]);
    return Status::ok;
}

} // namespace zentyr
