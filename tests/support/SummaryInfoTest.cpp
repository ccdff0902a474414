/*
 * Saves document summaries to an in-memory storage, reads them back into fresh objects and
 * compares what the getters return. Some properties are put straight into the section that the
 * getters read. The other tests read texts in a code page, a storage without the stream, a set
 * without the expected section, and streams changed after writing. updateForSave has to come
 * before writeToStorage for the new revision to reach the stream.
 */
#include "support/propertysets/CSSummaryInfo.h"

#include "support/files/Storage.h"
#include "tests/harness/StatusChecks.h"

#include <bit>
#include <functional>

namespace zentyr {
namespace {

CSPropertySection& sectionOf(CSSummaryInfo& summary)
{
    return summary.getSection(CSSummaryInfo::formatId);
}

TEST(SummaryInfo, SurvivesSavingAndCountsEachSave)
{
    ComPtr<IStorage> storage;
    ASSERT_OK(createMemoryStorage(storage));
    constexpr std::uint8_t thumbnail[] = {0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 42};
    // FILETIME counts units of 100 ns, so a minute is 600,000,000 of them; the sum reads back
    // below as "90 min".
    constexpr std::uint64_t ninetyMinutes = 90ull * 600'000'000;

    CSSummaryInfo saved;
    EXPECT_EQ(saved.getCreateDayNumber(), invalidDay);
    saved.initForNewDocument();
    saved.setTitle(L"\u65E5\u5831");
    saved.setAuthor(L"Ann");
    saved.setAppName(L"Tolvane Reports");
    ASSERT_TRUE(saved.setThumbnail(thumbnail));
    sectionOf(saved).set(PIDSI_EDITTIME, std::bit_cast<FILETIME>(ninetyMinutes));
    saved.updateForSave();
    ASSERT_TRUE(saved.writeToStorage(*storage));

    CSSummaryInfo opened;
    ASSERT_TRUE(opened.readFromStorage(*storage));
    // The first update made this revision 1, so this one makes it 2. Updating also puts the
    // component's own name in place of the application name set above.
    opened.updateForSave();
    EXPECT_EQ(opened.getTitle(), L"\u65E5\u5831");
    EXPECT_EQ(opened.getLastAuthor(), L"Ann");
    EXPECT_EQ(opened.getAppName(), L"Zentyr Reports Designer Component");
    EXPECT_EQ(opened.getRevisionNumber(), L"2");
    EXPECT_EQ(opened.getTotalEditTime(), L"90 min");
    // One day of tolerance covers a midnight between the creation and this line.
    EXPECT_NEAR(opened.getCreateDayNumber(), getTodayDayNumber(), 1);
    EXPECT_NE(opened.getSaveDate(), L"");
    EXPECT_EQ(opened.getLastPrintedTime(), L"");
    EXPECT_TRUE(std::ranges::equal(opened.getThumbnail(), thumbnail));
}

TEST(SummaryInfo, ReadsNarrowTextsInTheFilesCodePage)
{
    CSSummaryInfo summary;
    sectionOf(summary).set(PID_CODEPAGE, static_cast<std::int16_t>(CP_UTF8));
    sectionOf(summary).set(PIDSI_TITLE, std::string_view("\xE2\x82\xAC"));
    // A number where text belongs reads as empty text instead of being converted.
    sectionOf(summary).set(PIDSI_SUBJECT, std::int32_t{5});
    EXPECT_EQ(summary.getTitle(), L"\u20AC");
    EXPECT_EQ(summary.getSubject(), L"");
}

TEST(SummaryInfo, CopesWithAMissingStreamOrSection)
{
    ComPtr<IStorage> storage;
    ASSERT_OK(createMemoryStorage(storage));
    CSSummaryInfo summary;
    EXPECT_FALSE(summary.readFromStorage(*storage));
    EXPECT_TRUE(summary.setTitle(L"Kept"));

    CSSummaryInfo foreign;
    // With another format id the stream is still a readable set but has no summary section, so
    // reading succeeds, updateForSave has to cope without one and setTitle returns false.
    sectionOf(foreign).setFormatId(IID_IUnknown);
    ASSERT_TRUE(foreign.writeToStorage(*storage));
    ASSERT_TRUE(summary.readFromStorage(*storage));
    summary.updateForSave();
    EXPECT_FALSE(summary.setTitle(L"Lost"));
    EXPECT_EQ(summary.getTitle(), L"");
}

/// A storage whose summary, of the title "Kept", is then damaged by `damage`.
void writeDamagedSummary(ComPtr<IStorage>& storage, CSSummaryInfo& summary, const std::function<void(IStream&)>& damage)
{
    ASSERT_OK(createMemoryStorage(storage));
    summary.setTitle(L"Kept");
    ASSERT_TRUE(summary.writeToStorage(*storage));
    ComPtr<IStream> stream;
    ASSERT_OK(openStream(*storage, L"\005SummaryInformation", stream, StorageMode::readWrite));
    damage(*stream);
}

TEST(SummaryInfo, KeepsItsValuesWhenTheStreamIsDamaged)
{
    ComPtr<IStorage> storage;
    CSSummaryInfo summary;
    writeDamagedSummary(storage, summary, [](IStream& stream) {
        ASSERT_EQ(stream.SetSize({.QuadPart = 30}), S_OK); // Within the table of sections.
    });
    EXPECT_FALSE(summary.readFromStorage(*storage));
    EXPECT_EQ(summary.getTitle(), L"Kept");
}

TEST(SummaryInfo, ADamagedSetIsWrittenAfreshWithWhatCanStillBeStored)
{
    ComPtr<IStorage> storage;
    CSSummaryInfo summary;
    // The section's count announces 255 properties: those past the real ones point at bytes of no storable type.
    writeDamagedSummary(storage, summary, [](IStream& stream) {
        // The stream header takes 28 bytes and its one section entry 20, so the section starts at
        // 48; its first four bytes are its size and the count follows at 52.
        constexpr std::size_t sectionCountAt = 48 + 4;
        constexpr std::uint32_t announced = 255;
        ASSERT_EQ(stream.Seek({.QuadPart = sectionCountAt}, STREAM_SEEK_SET, nullptr), S_OK);
        ASSERT_EQ(stream.Write(&announced, sizeof announced, nullptr), S_OK);
    });

    CSSummaryInfo opened;
    ASSERT_TRUE(opened.readFromStorage(*storage));
    opened.updateForSave();
    ASSERT_TRUE(opened.writeToStorage(*storage));
    CSSummaryInfo again;
    ASSERT_TRUE(again.readFromStorage(*storage));
    EXPECT_EQ(again.getTitle(), L"Kept");
    // The damaged set was written without updateForSave, so the one update before rewriting gives
    // revision 1.
    EXPECT_EQ(again.getRevisionNumber(), L"1");
    EXPECT_TRUE(again.writeToStorage(*storage));
}

} // namespace
} // namespace zentyr
