// A text as it has been broken into lines, and what walks those lines. The text layout engine implements both; a text
// object shares its layout with the walkers and the formatted objects that use it.
#pragma once

#include "model/objects/text/RDParagraphList.h"
#include "support/drawing/Geometry.h"

#include <compare>
#include <memory>
#include <optional>

namespace zentyr {

class CSDrawContext;
class CSRecordStream;

/// A line by its paragraph and its index there.
struct LinePosition
{
    std::uint32_t paragraph = 0;
    std::uint32_t line = 0;

    auto operator<=>(const LinePosition&) const = default;
};

enum class LineEdge { top, bottom };

enum class FitMode {
    fixedHeight = 0, ///< The object keeps its height, and may show a part of one more line.
    pageEnd = 1,     ///< The object is cut at the end of a page.
    growing = 2,     ///< All lines are taken, whatever the height.
};

struct LineFit
{
    std::size_t lineCount = 0;
    Twips height = 0;
    /// Only one line has room, so the text should be laid out again as a single line.
    bool wantsSingleLine = false;

    bool operator==(const LineFit&) const = default;
};

/// Which edges of a box getExtent draws in to the text.
struct ExtentOptions
{
    bool fitWidth = true;
    bool fitHeight = true;
    std::uint16_t rotation = 0; ///< In degrees.
};

class RDTextLayout : public RefCounted
{
public:
    RDParagraphList& getContent() const { return *m_content; }

    /// Whether the text was laid out for an object that has room for only one line.
    bool getSingleLine() const { return m_isSingleLine; }
    void setSingleLine(bool singleLine) { m_isSingleLine = singleLine; }

    /// Whether this height has room for no more than the first line.
    virtual bool fitsOneLine(Twips height) const = 0;
    /// unsetTwips when there is no line.
    virtual Twips getFirstAscent() const = 0;

    // Lines are numbered from 0 through all paragraphs. A number or a position beyond the last line stands for that.

    virtual std::size_t getLineCount() const = 0;
    virtual LinePosition positionOfLine(std::size_t number) const = 0;
    virtual std::size_t lineNumberOf(LinePosition position) const = 0;
    virtual Twips getLineY(LinePosition position, LineEdge edge = LineEdge::top) const = 0;
    /// From the top of one line to an edge of another; by default, the height of the whole text.
    virtual Twips getHeightBetween(LinePosition start = {}, std::optional<LinePosition> end = std::nullopt,
                                   LineEdge endEdge = LineEdge::bottom) const = 0;

    /// The lines from `start` on that have room. `maxLines` counts from the top of the text, and 0 is no limit.
    virtual LineFit fitLines(Twips height, FitMode mode, LinePosition start = {}, std::size_t maxLines = 0) const = 0;
    /// The part of a box that the text takes up.
    virtual TwipsRect getExtent(const TwipsRect& box, const ExtentOptions& options = {}) const = 0;

    /// The font and colour of a text so plain that it can be drawn as one string; null for any other.
    virtual const RDFontColour* isSimpleText() const = 0;

protected:
    explicit RDTextLayout(RDParagraphList& content) : m_content(&content) {}

private:
    RefPtr<RDParagraphList> m_content;
    bool m_isSingleLine = false;
};

class RDTextLineWalker
{
public:
    virtual ~RDTextLineWalker() = default;

    RDParagraphList& getContent() const { return *m_content; }

    /// `rotation` is in degrees.
    virtual Status draw(CSDrawContext& context, const TwipsRect& rect, int rotation) = 0;
    virtual Status writePageRecords(CSRecordStream& stream) = 0;

protected:
    explicit RDTextLineWalker(RDParagraphList& content) : m_content(&content) {}

private:
    RefPtr<RDParagraphList> m_content;
};

} // namespace zentyr
