/*
 * Writes the records of grid managers into memory, reads them back with a fresh manager, and
 * checks what became of the stream that the records refer to. The streams themselves live in the
 * storage of the fixture's document, which every manager in a test shares, so a stream left or
 * removed by one step is seen by the next. In each case reading reports success, even where the
 * stream is absent, of a later format or without usable content.
 */
#include "document/RDReportDocument.h"
#include "grids/DSGridManager.h"
#include "grids/DSValueGridManager.h"
#include "grids/GridMessages.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

// The managers of grids and object instances are written with every report that keeps its data: their empty forms, and
// what reading makes of their streams.
class GridManagerForms : public testing::Test
{
protected:
    // Streams can be made only once the document has its storage. A constructor cannot use the
    // `ASSERT` macros, which return from the function, so this is an `EXPECT`.
    GridManagerForms() { EXPECT_OK(report.document->ensureStorage()); }

    bool hasStream(std::uint32_t number, const wchar_t* name) const
    {
        return report.document->openStream(number, StorageMode::read, name) != nullptr;
    }

    // Makes a stream with a valid header and a single record that holds only a count, enough to
    // exist and be opened but without any grid image.
    void makeStream(std::uint32_t number, const wchar_t* name, std::uint16_t countTag, std::uint16_t count)
    {
        auto file = report.document->openStream(number, StorageMode::create, name);
        ASSERT_NE(file, nullptr);
        CSRecordStream stream(*file, 0x700);
        stream.setDocument(report.document.get());
        ASSERT_OK(stream.writeHeader());
        ASSERT_OK(stream.writeRecord({.tag = countTag, .version = 0x701, .width = LengthWidth::byte}, count));
        ASSERT_OK(stream.finishWrite());
        ASSERT_OK(file->close());
    }

    TestReport report;
    // Declared after `report`, because members are initialised in this order and the reference is
    // taken from it.
    RDReportDocument& document = *report.document;
};

// Covers writing, a first read that removes the stream and a second read of the same bytes that
// finds none.
TEST_F(GridManagerForms, AnEmptyGridManagerWritesAStreamThatReadingTakesAway)
{
    const DSGridManager written(document);
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return written.writeRecords(stream); },
                                     contentsRecordOptions, &document);
    // Record 97 holds 2 and the number of the grids' stream, which the document has just handed out.
    const std::uint32_t number = document.allocateBinaryDataId() - 1;
    // Without this check the later one would also pass if no stream had ever been written.
    ASSERT_TRUE(hasStream(number, L"AnalysisGridsStream"));

    DSGridManager read(document);
    EXPECT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return read.readRecords(stream); }, &document));
    EXPECT_FALSE(hasStream(number, L"AnalysisGridsStream"));
    // Read again, the stream is gone: no grids, and no error.
    EXPECT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return read.readRecords(stream); }, &document));
}

// Goes through three cases, each with a new manager: an empty one, a format above the accepted
// one, and the accepted format with a stream that holds no grids.
TEST_F(GridManagerForms, AGridStreamOfALaterFormatOrADamagedOneIsDropped)
{
    const DSCrossTabGridManager empty(document);
    const auto emptyBytes = storedRecords([&](CSRecordStream& stream) { return empty.writeRecords(stream); },
                                          contentsRecordOptions, &document);
    DSCrossTabGridManager read(document);
    EXPECT_OK(loadRecords(emptyBytes, [&](CSRecordStream& stream) { return read.readRecords(stream); }, &document));
    EXPECT_EQ(read.getStreamNumber(), 0u);

    // Builds a record that refers to stream 5 in the given format, so the two cases below differ
    // only in that value: 0x901 is later than 0x900.
    const auto refersTo = [&](std::uint16_t format) {
        return storedRecords(
            [format](CSRecordStream& stream) {
                return stream.writeRecord({.tag = 107, .version = 0x700, .width = LengthWidth::byte}, format,
                                          std::uint32_t{5}, std::uint32_t{40});
            },
            contentsRecordOptions, &document);
    };
    makeStream(5, L"CrossTabGridStream", 1, 0);
    DSCrossTabGridManager later(document);
    EXPECT_OK(
        loadRecords(refersTo(0x901), [&](CSRecordStream& stream) { return later.readRecords(stream); }, &document));
    EXPECT_FALSE(hasStream(5, L"CrossTabGridStream"));
    EXPECT_EQ(later.getStreamNumber(), 0u);

    // A stream that holds no grid image costs only its grids: they are built again.
    makeStream(5, L"CrossTabGridStream", 1, 0);
    // The stream had to be made again, as the read before removed it. Here the format is accepted,
    // so it is the stream's content that leads to its removal.
    DSCrossTabGridManager current(document);
    EXPECT_OK(
        loadRecords(refersTo(0x900), [&](CSRecordStream& stream) { return current.readRecords(stream); }, &document));
    EXPECT_FALSE(hasStream(5, L"CrossTabGridStream"));
    EXPECT_EQ(current.getStreamNumber(), 0u);
}

} // namespace
} // namespace zentyr::test
