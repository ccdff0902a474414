// A report's page margins as its file holds them: four signed longs, each of which may be unset.

#include "pages/printers/PageMargins.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamMessages.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"

#include <limits>

namespace zentyr::test {
namespace {

constexpr RecordType marginsRecord{.tag = 300, .version = 0x0700};

Status readBack(const PageMargins& stored, PageMargins& read)
{
    const auto bytes = storedRecords([&](CSRecordStream& stream) {
        RETURN_IF_ERROR(stream.beginRecord(marginsRecord));
        RETURN_IF_ERROR(stored.write(stream));
        return stream.endRecord();
    });
    return loadRecords(bytes, [&](CSRecordStream& stream) {
        RETURN_IF_ERROR(stream.openRecord(marginsRecord));
        RETURN_IF_ERROR(read.read(stream));
        return stream.closeRecord();
    });
}

// Margins that would carry the page's geometry past 32 bits are damage, and no margin of any paper.
TEST(PageMargins, MarginsBeyondAnyPaperAreInvalidDataAndAllOthersReadBack)
{
    constexpr Twips most = PageMargins::mostMarginTwips;
    for (const PageMargins& sound : {PageMargins{}, PageMargins{0, 0, 0, 0}, PageMargins{360, 720, -1440, unsetTwips},
                                     PageMargins{most, -most, most, -most}}) {
        PageMargins read;
        EXPECT_OK(readBack(sound, read));
        EXPECT_EQ(read, sound);
    }
    for (const PageMargins& damaged :
         {PageMargins{-2'013'265'920, 0, 0, 0}, PageMargins{0, most + 1, 0, 0},
          PageMargins{0, 0, std::numeric_limits<Twips>::max(), 0}, PageMargins{0, 0, 0, unsetTwips + 1}}) {
        PageMargins read;
        EXPECT_EQ(readBack(damaged, read), StreamError::invalidData);
    }
}

} // namespace
} // namespace zentyr::test
