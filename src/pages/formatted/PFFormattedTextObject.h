// A text object of the report as it is laid out on one page. Its paragraphs are built for the record being formatted:
// each embedded field is replaced by its formatted value, the object's run-time text, font, colour and alignment are
// applied, and lines that only held an empty field may be dropped. The paragraphs are laid out on the report printer's
// context, grown or shrunk, broken across pages at line boundaries, drawn, searched and written as a page record.
//
// A text without fields or run-time overrides shares the definition's own paragraphs for every record. Runs that show a
// horizontal page number are marked with tag elements, so that each sheet of a wide report replaces them with its own
// number.
//
//     auto formatted = std::make_unique<PFFormattedTextObject>(textObject, nullptr);
//     RETURN_IF_ERROR(formatted->format(request, dropped));
#pragma once

#include "pages/formatted/PFFormattedReportObject.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/formatted/PFFormattedReportObjectState.h"

#include <cstdint>
#include <string_view>

namespace zentyr {

class CSDrawContext;
class RDFieldElement;
class RDParagraph;
class RDReportDefinition;

class PFFormattedTextObject : public PFFormattedReportObject
{
    DECLARE_CLASS(PFFormattedTextObject, PFFormattedReportObject)

public:
    PFFormattedTextObject(const RDTextObject& object, PFFormattedSection* section);
    /// Shares the paragraphs and their layout with the original.
    PFFormattedTextObject(const PFFormattedTextObject& other);
    ~PFFormattedTextObject() override;

    const RDTextObject& getTextObject() const;
    const PFSharedText& getSharedText() const { return m_text; }
    LinePosition getStartPosition() const { return m_start; }
    std::uint32_t getPlacedLineCount() const { return m_lineCount; }
    /// Clear when the object only continues an earlier page by offset and has nothing of its own to draw.
    bool isDrawable() const { return m_drawable; }

    Status format(const PFFormatRequest& request, bool& dropped) override;
    Status split(const PFSplitRequest& request, bool& done) override;
    Status drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag, int extra) override;
    bool findText(std::wstring_view text, std::int32_t& position, bool forward, int a, int b) override;
    Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const override;
    /// Record 61 (59 and 60 with its lines as records): as on the page, with the grid's row and column.
    Status writeToEpfInGrid(EpfPageWriter& writer, PFGridPlace place, Twips dx, Twips dy) const override;
    /// Also the font and colour of every element.
    Status prepareForEpf(EpfPageWriter& writer) const override;
    std::unique_ptr<PFFormattedReportObject> clone() const override;
    void setHorizontalPage(std::uint32_t page, std::uint32_t count, bool flag) override;

    /// Its paragraphs are laid out again at the new size when the report's printer can measure them.
    Status layOutAgainAtSize() override;
    /// Lays `content` out at `width` (`height` when rotated) and keeps the layout. "Not supported." when the context
    /// has no device to measure on.
    Status layoutParagraphs(CSDrawContext& context, RDParagraphList& content, Twips width, Twips height,
                            std::uint16_t rotation, bool again);

    // Building the paragraphs for a record

    /// The paragraphs of `source` for the record of `window`. The source itself, with one more user, when nothing in
    /// it depends on the record.
    static Status buildParagraphs(const RDReportDefinition* report, DSRecordWindow& window, CSDrawContext* context,
                                  RDParagraphList& source, bool suppressBlankLines,
                                  const RDTextObject::Overrides& overrides, RefPtr<RDParagraphList>& built);
    /// Puts the value of `field` into `list`, from `current` on. `empty` says whether the paragraph shows nothing.
    static Status evaluateEmbeddedField(RDParagraphList& list, const RDFieldElement& field, RDParagraph*& current,
                                        DSRecordWindow& window, const RDTextObject::Overrides& overrides, bool& empty);
    /// The run-time text as paragraphs, one for each line of it, in the format of the source's first paragraph.
    static Status splitRunTimeText(const RDParagraphList& source, const RDTextObject::Overrides& overrides,
                                   std::wstring_view text, RefPtr<RDParagraphList>& built);

protected:
    /// What the text is formatted with in place of the object's own settings: those that a Format event set. A text
    /// that shows a text of its own for the record gives it here; its page records then carry its lines.
    virtual RDTextObject::Overrides formattingOverrides() const { return getTextObject().getOverrides(); }

private:
    /// The text's records, in a grid's form when `place` is given.
    Status writeObjectRecords(EpfPageWriter& writer, Twips dx, Twips dy, const PFGridPlace* place) const;

    Twips heightPrintedBefore(const PFPageStartState* resume) const;
    Status writeLineRecords(EpfPageWriter& writer) const;
    bool writesLines() const;

    PFSharedText m_text;
    bool m_drawable = true;
    LinePosition m_start;
    std::uint32_t m_lineCount = 0;
    /// The built paragraphs mark the runs of a horizontal page number.
    bool m_pageNumberTags = false;
};

} // namespace zentyr
