// A field object of the report (a database field, a formula, a parameter, a summary, a special field) as it is laid
// out on one page: the field's value for the record being formatted, the font and colour and the field format it is
// shown with, and its text. It decides how much of the text fits between its top and the bottom of the page, leaves a
// continuation state in the next page's start state for the rest, draws the text, answers searches and writes its
// page record.
//
// Two kinds exist, chosen by RDFieldObject::createFormattedObject: PFFormattedStringFieldObject for memos and for
// strings that are more than one plain line (they become paragraphs, laid out line by line), and
// PFFormattedOtherFieldObject for every other value (a FormattedValueText of pieces or lines).
//
//     auto formatted = std::make_unique<PFFormattedOtherFieldObject>(fieldObject, nullptr);
//     formatted->setValue(value, fieldFormat);
//     RETURN_IF_ERROR(formatted->format(request, dropped));
#pragma once

#include "fields/values/DSCachedDataValue.h"
#include "pages/formatted/PFFormattedReportObject.h"

#include <cstdint>
#include <string>

namespace zentyr {

class CSRecordStream;
class PFFormattedFieldObjectState;
class RDFieldFormatInstance;
class RDFieldObject;
class RDFontColourInstance;

/// The text box of a field: the object less its insets, in section coordinates.
struct PFTextBox
{
    TwipsRect rect{};

    Twips width() const { return rect.right - rect.left; }
    Twips height() const { return rect.bottom - rect.top; }
};

class PFFormattedFieldObject : public PFFormattedReportObject
{
    DECLARE_CLASS(PFFormattedFieldObject, PFFormattedReportObject)

public:
    PFFormattedFieldObject(const RDFieldObject& object, PFFormattedSection* section);
    /// Shares the value, the font and colour and the field format with the original.
    PFFormattedFieldObject(const PFFormattedFieldObject& other);
    ~PFFormattedFieldObject() override;

    const RDFieldObject& getFieldObject() const;

    /// What the field object hands over when it makes the formatted object: the value (copied, so that it outlives
    /// the record; null for none, or for a value that the field format suppresses) and the evaluated field format.
    void setValue(const DSFieldDataValue* value, const RDFieldFormatInstance* fieldFormat);
    const DSFieldDataValue* getValue() const { return m_value.get(); }
    const DSFieldDataValue* formulaCurrentField() const override { return m_value.get(); }
    const RDFieldFormatInstance* getFieldFormat() const { return m_fieldFormat.get(); }
    const RDFontColourInstance* getFontColour() const { return m_fontColour.get(); }
    /// 0 none, else 90 or 270 degrees; a rotated field is never split across pages.
    std::uint16_t getRotation() const { return m_rotation; }

    /// Visible by its format, and with a value or showing the total page count.
    bool isVisible() const override;
    /// Not visible, or a string of blanks only in a font that is neither underlined nor struck out.
    bool isBlank() const override;

    /// Formats, then the font and colour, then the placeholder test, the text, its growth and the cut at the page
    /// bottom. Failures are "Error formatting Field Object." over their cause.
    Status format(const PFFormatRequest& request, bool& dropped) override;
    Status drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag, int extra) override;
    /// Narrows a tight horizontal border to the text, once placed.
    Status afterFormat() override;
    bool canDrillDown() const override;
    Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const override;
    /// Records 58 (59 and 60 with its lines as records): as on the page, with the grid's row and column.
    Status writeToEpfInGrid(EpfPageWriter& writer, PFGridPlace place, Twips dx, Twips dy) const override;
    /// Also the font and colour and the field format.
    Status prepareForEpf(EpfPageWriter& writer) const override;

    // What the kinds give

    /// A state for the next page: first line and lines shown count text lines, the offset the twips placed so far.
    virtual Status addContinuationState(PFPageStartState& next, std::uint16_t firstLine, std::uint16_t lineCount,
                                        Twips offset, bool rebuild) = 0;
    /// The plain text; no-break spaces are read as spaces.
    virtual std::wstring getText() const = 0;
    virtual bool hasText() const = 0;
    /// The part of `box` that the text takes.
    virtual TwipsRect measureText(CSDrawContext* context, const TwipsRect& box, bool tight) const = 0;
    virtual Status drawText(CSDrawContext& context, const TwipsRect& box) const = 0;
    /// Text lines on this page; `single` when the text is one piece.
    virtual std::uint32_t getLineCount(bool& single) const = 0;
    void setTextSize(Twips width, Twips height) { setSize(width, height); }
    virtual Status writeTextPieces(CSRecordStream& stream) const = 0;
    virtual Status writeLines(CSRecordStream& stream) const = 0;
    /// The flags byte of the field's record.
    virtual std::uint8_t getFieldFlags(const EpfPageWriter& writer) const = 0;
    /// The font and colour for the record, with the current value.
    Status evaluateFontColour(DSRecordWindow* window, RefPtr<const RDFontColourInstance>& fontColour) const;

protected:
    /// Builds the text for the record in `box` (which it may grow): `available` is the height left for the text.
    virtual Status buildText(const PFFormatRequest& request, const PFFormattedFieldObjectState* state, Twips available,
                             PFTextBox& box) = 0;
    /// The record of the field: 48 plain, or 49 with its laid-out lines.
    virtual bool writesLineRecords(const EpfPageWriter& writer) const = 0;
    /// A state for a continuation by offset only (rebuild flag clear).
    virtual Status addOffsetState(PFPageStartState& next, Twips offset) = 0;
    /// Whether the object writes a record at all.
    virtual bool isWrittenToEpf(const EpfPageWriter& writer) const = 0;
    /// Record 49: where the first line shown lies in the laid-out text, and the records of the lines.
    virtual Twips lineRecordsStartY() const { return 0; }
    virtual Status writeLineRecords(EpfPageWriter&) const { return Status::ok; }

    bool hasValue() const { return m_value != nullptr; }
    /// The bytes of the value, or null.
    const void* valueBytes() const;
    bool isTotalPageCountField() const;
    PFTextBox textBoxOf(Twips width, Twips height) const;
    Twips offsetPlacedBefore(const PFPageStartState* resume) const;
    /// How much of the object's section earlier pages printed, when this page continues that section.
    Twips printedHeightOf(const PFPageStartState* resume) const;
    const PFFormattedFieldObjectState* stateIn(const PFPageStartState* resume) const;
    /// Height of one line of the object's font, with its leading.
    Twips lineHeight() const;
    bool writesRawValues(const EpfPageWriter& writer) const;
    /// The report printer's context, on which text is measured, or null when the printer cannot be opened.
    CSDrawContext* reportContext() const;
    /// That, or the caller's output context.
    CSDrawContext* measuringContext(const PFFormatRequest& request) const;
    void setRotation(std::uint16_t rotation) { m_rotation = rotation; }

private:
    /// The field's records, in a grid's form when `place` is given.
    Status writeObjectRecords(EpfPageWriter& writer, Twips dx, Twips dy, const PFGridPlace* place) const;

    Status formatVisible(const PFFormatRequest& request);
    void keepTogetherIfContinuing(const PFFormatRequest& request);

    RefPtr<DSCachedDataValue> m_value;
    RefPtr<const RDFontColourInstance> m_fontColour;
    RefPtr<const RDFieldFormatInstance> m_fieldFormat;
    std::uint16_t m_rotation = 0;
};

} // namespace zentyr
