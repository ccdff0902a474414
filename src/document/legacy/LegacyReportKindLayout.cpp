/*
 * Reads a fixed record of numbers and an optional record of two texts after it, then derives from
 * both whether the layout is plain.
 */
#include "document/legacy/LegacyReportKindLayout.h"

#include "support/streams/LegacyBytes.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/CSTLVFile.h"

#include <vector>

namespace zentyr {
namespace {

/// A second value below this is no measure and is read as 0.
constexpr std::uint16_t leastSecondValue = 15;

} // namespace

Status readLegacyReportKindLayout(CSTLVFile& file, LegacyReportKindLayout& layout)
{
    std::uint8_t bytes[10] = {};
    RETURN_IF_ERROR(file.readExpectedRecord(legacyKindLayoutTag, bytes, sizeof bytes));
    layout = {};
    const LegacyBytes fields(bytes);
    for (std::size_t index = 0; index < layout.numbers.size(); ++index)
        fields.read(index * sizeof(std::uint16_t), layout.numbers[index]);
    // Must precede the choice of kind below, which tests this value: 14 becomes 0 and can still be
    // plain, 15 stays and cannot.
    if (layout.numbers[1] < leastSecondValue)
        layout.numbers[1] = 0;

    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    if (const Status status = file.peekRecord(tag, length); failed(status)) {
        // The texts are optional, so a file that ends here is complete and its error is cleared;
        // other failures are returned.
        if (status != FileError::endOfFile)
            return status;
        clearCurrentError();
    } else if (tag == legacyKindTextsTag) {
        std::vector<std::uint8_t> data;
        RETURN_IF_ERROR(file.readRecord(tag, length, data));
        const LegacyBytes texts(data);
        layout.firstText = texts.text(0);
        // The second text has no stored offset; it is found from the end of the first.
        layout.secondText = texts.text(texts.textEnd(0));
    }
    // The other numbers have no say: a layout is plain even when they are not zero.
    const bool plain = layout.numbers[1] == 0 && layout.firstText.empty() && layout.secondText.empty();
    layout.kind = plain ? LegacyReportKindLayout::ReportKind::plain : LegacyReportKindLayout::ReportKind::withLayout;
    return Status::ok;
}

} // namespace zentyr
