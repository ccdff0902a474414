// A field whose value is a memo, or a string that is more than one plain line (taller than one and a half lines,
// rotated, or with a string format that asks for spacing, indents or text interpretation): the text becomes paragraphs,
// laid out on the report printer's context; it can grow and shrink, and breaks across pages at line boundaries. The
// paragraphs and their layout are shared with the continuation state and the next page's object, which takes the
// layout over without laying the text out again.
#pragma once

#include "pages/formatted/PFFormattedFieldObject.h"
#include "pages/formatted/PFFormattedReportObjectState.h"

namespace zentyr {

class CSDrawContext;

class PFFormattedStringFieldObject : public PFFormattedFieldObject
{
    DECLARE_CLASS(PFFormattedStringFieldObject, PFFormattedFieldObject)

public:
    using PFFormattedFieldObject::PFFormattedFieldObject;
    PFFormattedStringFieldObject(const PFFormattedStringFieldObject& other);
    ~PFFormattedStringFieldObject() override;

    const PFSharedText& getSharedText() const { return m_text; }
    LinePosition getStartPosition() const { return m_start; }
    std::uint32_t getPlacedLineCount() const { return m_lineCount; }

    Status split(const PFSplitRequest& request, bool& done) override;
    bool findText(std::wstring_view text, std::int32_t& position, bool forward, int a, int b) override;
    std::unique_ptr<PFFormattedReportObject> clone() const override;
    /// Also the font of every element when the writer lays out lines.
    Status prepareForEpf(EpfPageWriter& writer) const override;

    /// Its paragraphs are laid out again at the new width (height when rotated), on one line filled to its edge when
    /// only one fits, as at its first formatting.
    Status layOutAgainAtSize() override;
    /// Places the lines from the start position in `box`, growing or shrinking it as the format allows; gives the
    /// height the object needs.
    Status measureAndGrow(CSDrawContext& context, PFTextBox& box, Twips& height);

    Status addContinuationState(PFPageStartState& next, std::uint16_t firstLine, std::uint16_t lineCount, Twips offset,
                                bool rebuild) override;
    std::wstring getText() const override;
    bool hasText() const override { return m_text.content != nullptr; }
    TwipsRect measureText(CSDrawContext* context, const TwipsRect& box, bool tight) const override;
    Status drawText(CSDrawContext& context, const TwipsRect& box) const override;
    std::uint32_t getLineCount(bool& single) const override;
    Status writeTextPieces(CSRecordStream& stream) const override;
    Status writeLines(CSRecordStream& stream) const override;
    std::uint8_t getFieldFlags(const EpfPageWriter& writer) const override;

protected:
    Status buildText(const PFFormatRequest& request, const PFFormattedFieldObjectState* state, Twips available,
                     PFTextBox& box) override;
    bool writesLineRecords(const EpfPageWriter& writer) const override;
    Status addOffsetState(PFPageStartState& next, Twips offset) override;
    bool isWrittenToEpf(const EpfPageWriter& writer) const override;
    Twips lineRecordsStartY() const override;
    Status writeLineRecords(EpfPageWriter& writer) const override;

private:
    Status buildParagraphs();
    Status layOut(CSDrawContext& context, bool singleLine);
    /// The lines from the start position that fit in `height`: one line filled to its edge when only one fits.
    Status fitLines(CSDrawContext& context, Twips height, FitMode mode, LineFit& fit);

    PFSharedText m_text;
    LinePosition m_start;
    std::uint32_t m_lineCount = 0;
};

} // namespace zentyr
