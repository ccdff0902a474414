// Breaks the runs of one paragraph into lines, and places the text between its tabs.
#pragma once

#include "pages/text/layout/TextLines.h"

#include <compare>

namespace zentyr {

class LineBreaker
{
public:
    /// `scale` is that of the device on which the runs were shaped. The arguments must outlive the breaker.
    LineBreaker(const RDParagraph& paragraph, std::span<const ComplexTextRun> runs, const AxisScale& scale, Twips width,
                bool singleLine, TextLines& result);

    /// Appends the paragraph to the result, below those that it has.
    void breakIntoLines();

private:
    /// Before a character of one of the paragraph's runs. The end of a run is the start of the next.
    struct Cursor
    {
        std::size_t run = 0;
        std::size_t offset = 0;

        auto operator<=>(const Cursor&) const = default;
    };

    bool isText(Cursor at) const { return at.run < m_runs.size() && m_runs[at.run].shaped; }
    const ShapedText& textAt(Cursor at) const { return *m_runs[at.run].shaped; }
    Cursor next(Cursor at) const;
    Cursor previous(Cursor at) const;
    Cursor afterCluster(Cursor at) const;

    void addLine(Twips startX);
    void fillLine(Twips startX);
    Cursor findOverflow(Twips available) const;
    Cursor findBreak(Cursor overflow, bool lineIsEmpty) const;
    /// Whether a line may end before `at`, also where one run ends and the next begins.
    bool mayBreakBefore(Cursor at) const;
    Cursor skipWhiteSpace(Cursor at) const;
    const ComplexLineSegment& addSegment(Cursor end, Twips startX, const RDTabStop& stop);
    void place(ComplexLineSegment& segment, const RDTabStop& stop) const;

    const RDParagraph& m_paragraph;
    std::span<const ComplexTextRun> m_runs;
    const AxisScale& m_scale;
    Twips m_rightEdge;
    bool m_singleLine;
    TextLines& m_result;
    Cursor m_position; ///< What comes before it has been placed.
};

} // namespace zentyr
