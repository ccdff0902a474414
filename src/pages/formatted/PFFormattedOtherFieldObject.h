// A field whose value is a number, a currency, a date, a time, a boolean, a special field or a plain single-line
// string: its text is a FormattedValueText of pieces (a number's symbols and digits) or of lines, and it breaks across
// pages by whole text lines. One is made for such a field of every record: its memory and its text's are those that
// the fields of a written page gave back.
#pragma once

#include "formats/valuetext/FormattedValueText.h"
#include "pages/formatted/PFFormattedFieldObject.h"
#include "pages/formatted/PFSpareStorage.h"

#include <memory>

namespace zentyr {

class PFFormattedOtherFieldObject : public PFFormattedFieldObject, public PFSpareBlockMemory
{
    DECLARE_CLASS(PFFormattedOtherFieldObject, PFFormattedFieldObject)

public:
    using PFFormattedFieldObject::PFFormattedFieldObject;
    /// Shares the text with the original.
    PFFormattedOtherFieldObject(const PFFormattedOtherFieldObject& other);
    ~PFFormattedOtherFieldObject() override;

    const FormattedValueText* getFormattedText() const { return m_text.get(); }

    Status split(const PFSplitRequest& request, bool& done) override;
    bool findText(std::wstring_view text, std::int32_t& position, bool forward, int a, int b) override;
    std::unique_ptr<PFFormattedReportObject> clone() const override;
    /// A horizontal page number shows the number of the sheet it is on.
    void setHorizontalPage(std::uint32_t page, std::uint32_t count, bool flag) override;

    Status addContinuationState(PFPageStartState& next, std::uint16_t firstLine, std::uint16_t lineCount, Twips offset,
                                bool rebuild) override;
    std::wstring getText() const override;
    bool hasText() const override;
    TwipsRect measureText(CSDrawContext* context, const TwipsRect& box, bool tight) const override;
    Status drawText(CSDrawContext& context, const TwipsRect& box) const override;
    std::uint32_t getLineCount(bool& single) const override;
    Status writeTextPieces(CSRecordStream& stream) const override;
    Status writeLines(CSRecordStream& stream) const override;
    std::uint8_t getFieldFlags(const EpfPageWriter& writer) const override;

protected:
    Status buildText(const PFFormatRequest& request, const PFFormattedFieldObjectState* state, Twips available,
                     PFTextBox& box) override;
    bool writesLineRecords(const EpfPageWriter&) const override { return false; }
    Status addOffsetState(PFPageStartState& next, Twips offset) override;
    bool isWrittenToEpf(const EpfPageWriter& writer) const override;

private:
    Status formatInto(FormattedValueText& text, const DSFieldDataValue* value, CSDrawContext* context, TwipsSize& size,
                      Twips available);

    std::shared_ptr<FormattedValueText> m_text;
};

} // namespace zentyr
