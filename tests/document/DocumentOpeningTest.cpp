#include "parameters/DSReportParameters.h"
#include "support/files/CSMemFile.h"
#include "tests/document/PlainContents.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

using testing::HasSubstr;

class DocumentOpening : public testing::Test
{
protected:
    void save() { ASSERT_OK(report.document->saveDocument(path, SaveKind::copy)); }

    /// Makes the saved file one of another release.
    void setMajorVersion(std::uint8_t major) const
    {
        ComPtr<IStorage> storage;
        ASSERT_OK(openCompoundFile(path, storage, StorageMode::readWrite));
        std::vector<std::uint8_t> records = plainContents(*storage);
        // The low byte of the first item of the first record. An exclusive or leaves any masking as it is.
        CSMemFile memory(std::as_bytes(std::span(records)));
        CSRecordStream stream(memory, 0x700);
        RecordHeader header;
        ASSERT_OK(stream.readRecordHeader(header));
        records.at(stream.tell() + 1) ^= currentFileVersion.major ^ major;

        CSOleStreamFile file;
        ASSERT_OK(file.createStream(*storage, L"Contents"));
        ASSERT_OK(file.write(records.data(), records.size()));
        ASSERT_OK(file.close());
    }

    static void addValuesFor(RDReportDocument& document)
    {
        auto values = std::make_unique<DSReportParameters>(&document);
        values->replaceSet(DSDataSourceParameters(&document));
        document.getReportParametersRegistry().findOrCreate(std::move(values));
    }

    ScriptedUser user;
    TempFolder folder;
    const std::wstring path = folder.file(L"report.rpt");
    TestReport report;
    RefPtr<RDReportDocument> opened = RDReportDocument::create();
};

TEST_F(DocumentOpening, ANewReportLetsGoOfTheFileThatWasOpen)
{
    save();
    ASSERT_OK(opened->openDocument(path));
    ASSERT_OK(opened->newDocument());
    EXPECT_OK(opened->saveDocument(path));
}

TEST_F(DocumentOpening, ALaterVersionOpensWithAWarningThatAFailedSaveDoesNotRepeat)
{
    save();
    setMajorVersion(11);
    ASSERT_OK(opened->openDocument(path, OpenMode::sharedRead));
    EXPECT_THAT(user.messages.at(0).text, HasSubstr(L"Some features used in the report may not be supported."));

    EXPECT_TRUE(failed(opened->saveDocument(path)));
    EXPECT_THAT(user.messages.at(1).text, HasSubstr(L"Unable to write to report.rpt"));
}

TEST_F(DocumentOpening, ParameterValuesGoWithTheirReport)
{
    GuardPages guard;
    save();
    ASSERT_OK(opened->newDocument());
    RDReportDocument& subreport = *opened->addSubreportDocument();
    ASSERT_OK(subreport.getReportDefinition()->initialise());
    addValuesFor(*opened);
    addValuesFor(subreport);
    const auto& entries = opened->getReportParametersRegistry().entries();
    ASSERT_EQ(entries.size(), 2u);

    opened->deleteSubdocument(subreport);
    EXPECT_EQ(entries.size(), 1u);
    ASSERT_OK(opened->openDocument(path));
    EXPECT_TRUE(entries.empty());
}

TEST_F(DocumentOpening, ATruncatedFileIsRefusedOrReadWhole)
{
    report.document->setReportName(L"whole");
    save();
    const auto bytes = readFileBytes(path);
    int refusals = 0;
    for (std::size_t length = 0; length < bytes.size(); length += 256) {
        writeFileBytes(path, std::vector(bytes.begin(), bytes.begin() + length));
        if (failed(opened->openDocument(path, OpenMode::sharedRead))) {
            ++refusals;
            EXPECT_EQ(opened->getReportDefinition(), nullptr) << length;
        } else {
            // Only padding, or a stream that a report does without, was lost.
            EXPECT_EQ(opened->getReportName(), L"whole") << length;
            EXPECT_EQ(opened->getReportDefinition()->sectionOrder().size(), 5u) << length;
        }
    }
    EXPECT_GT(refusals, 0);
}

} // namespace
} // namespace zentyr::test
