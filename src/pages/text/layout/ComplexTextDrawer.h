// Draws a range of the lines of a layout, or writes them as page records (ComplexTextRecords.cpp).
#pragma once

#include "pages/text/layout/ComplexTextLayout.h"

namespace zentyr {

class ComplexTextDrawer final : public RDTextLineWalker
{
public:
    ComplexTextDrawer(ComplexTextLayout& layout, LinePosition start, std::size_t maxLines,
                      std::optional<COLORREF> colour)
        : RDTextLineWalker(layout.getContent()),
          m_layout(&layout),
          m_start(start),
          m_maxLines(maxLines),
          m_colour(colour)
    {}

    /// A run that cannot be drawn is left out.
    Status draw(CSDrawContext& context, const TwipsRect& rect, int rotation) override;
    Status writePageRecords(CSRecordStream& stream) override;

private:
    /// Status::notSupported when the text has no line at the start.
    Status findLines(IndexRange& lines) const;

    RefPtr<ComplexTextLayout> m_layout;
    LinePosition m_start;
    std::size_t m_maxLines;
    std::optional<COLORREF> m_colour;
};

/// For each place from left to right, the index of the run that is shown there.
std::vector<int> visualOrderOf(std::span<const ComplexTextRun> runs);

} // namespace zentyr
