// A text as the script processor has laid it out for one width. It never changes, and is shared by its references.
#pragma once

#include "pages/text/TextFormatter.h"
#include "pages/text/layout/TextLines.h"

namespace zentyr {

class ComplexTextLayout final : public RDTextLayout
{
public:
    ComplexTextLayout(RDParagraphList& content, TextLines lines, PageRecordMode pageRecordMode)
        : RDTextLayout(content), m_text(std::move(lines)), m_pageRecordMode(pageRecordMode)
    {}

    const TextLines& text() const { return m_text; }
    PageRecordMode pageRecordMode() const { return m_pageRecordMode; }

    /// As the element is now, since a change of colour needs no new layout. Null if the element has gone.
    const RDFontColour* fontColourOf(const ComplexTextLine& line, const ComplexTextRun& run) const;

    bool fitsOneLine(Twips height) const override;
    Twips getFirstAscent() const override;
    std::size_t getLineCount() const override { return m_text.lines.size(); }
    LinePosition positionOfLine(std::size_t number) const override;
    std::size_t lineNumberOf(LinePosition position) const override;
    Twips getLineY(LinePosition position, LineEdge edge) const override;
    Twips getHeightBetween(LinePosition start, std::optional<LinePosition> end, LineEdge endEdge) const override;
    LineFit fitLines(Twips height, FitMode mode, LinePosition start, std::size_t maxLines) const override;
    TwipsRect getExtent(const TwipsRect& box, const ExtentOptions& options) const override;
    const RDFontColour* isSimpleText() const override;

private:
    LineFit fitSomeLines(Twips height, FitMode mode, std::size_t first, std::size_t last) const;
    TwipsRect fitWidth(const TwipsRect& box) const;

    TextLines m_text;
    PageRecordMode m_pageRecordMode;
};

} // namespace zentyr
