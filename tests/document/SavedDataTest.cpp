/*
 * Writes a document's saved data into record contents and named streams, then loads it again, both
 * intact and damaged. `store` returns the records and leaves the numbered streams in the
 * document's own storage, so a `load` has to use the same document and the same stream number.
 * Loading gives two answers: a status, and a flag that says whether saved data was found. Absent
 * or unreadable data still gives an ok status, with the flag false.
 */
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "support/files/CSMemFile.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

// The saved data's share of a report's contents: the data sources' stream, the parameter values and the managers of
// grids, written where the document says and read back by the same numbers.
class SavedData : public testing::Test
{
protected:
    // `store` puts streams into the document's storage, which a new document is asked for here.
    SavedData() { EXPECT_OK(document.ensureStorage()); }

    bool exists(std::uint32_t number, const wchar_t* name) const
    {
        // The stream opened for the question is closed again at the end of the statement, so it
        // does not stand in the way of a later load.
        return report.document->openStream(number, StorageMode::read, name) != nullptr;
    }

    std::vector<std::byte> store(SavedDataLocation location)
    {
        return storedRecords([&](CSRecordStream& stream) { return document.savedData().store(stream, location); },
                             contentsRecordOptions, &document);
    }

    Status load(const std::vector<std::byte>& contents, SavedDataLocation location, bool& loaded)
    {
        return loadRecords(
            contents, [&](CSRecordStream& stream) { return document.savedData().load(stream, location, loaded); },
            &document);
    }

    TestReport report;
    RDReportDocument& document = *report.document;
    const SavedDataLocation location{.streamId = 77};
};

TEST_F(SavedData, IsReadBackFromTheStreamsItWroteAndThoseStreamsGo)
{
    const std::vector<std::byte> contents = store(location);
    ASSERT_TRUE(exists(77, L"DataSourceManager"));

    bool loaded = false;
    ASSERT_OK(load(contents, location, loaded));
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(exists(77, L"DataSourceManager"));
    EXPECT_OK(document.savedData().finishLoad(loaded));
}

TEST_F(SavedData, MissingOrGarbledSavedDataOpensTheReportWithoutIt)
{
    const std::vector<std::byte> contents = store(location);
    // Set to true beforehand, so that a false afterwards can only come from the load itself.
    bool loaded = true;
    // Nothing was written under 78, so this is the case of the missing stream.
    ASSERT_OK(load(contents, {.streamId = 78}, loaded));
    EXPECT_FALSE(loaded);

    auto file = document.openStream(77, StorageMode::create, L"DataSourceManager");
    ASSERT_NE(file, nullptr);
    const std::uint8_t garbage[] = {0x00, 0x01, 0x07, 0x01, 0x01, 0x02, 0xFF, 0xFF};
    ASSERT_OK(file->write(garbage, sizeof garbage));
    ASSERT_OK(file->close());
    // Let go before the load, which opens the same stream by its number.
    file.reset();
    loaded = true;
    ASSERT_OK(load(contents, location, loaded));
    EXPECT_FALSE(loaded);
    // The reason is kept on the document, and no stream is left behind.
    EXPECT_NE(document.getLastErrorStatus(), Status::ok);
    EXPECT_FALSE(exists(77, L"DataSourceManager"));
}

} // namespace
} // namespace zentyr::test
