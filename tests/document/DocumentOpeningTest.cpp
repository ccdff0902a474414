#include "model/objects/subreport/RDSubreportObject.h"
#include "model/NewObjectOptions.h"
#include "pages/fonts/FontManager.h"
#include "support/files/Storage.h"
#include "support/streams/StreamMessages.h"
#include "parameters/DSReportParameters.h"
#include "support/errors/CSErrorInfo.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSMemFile.h"
#include "tests/document/PlainContents.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <algorithm>
#include <cstring>
#include <functional>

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

TEST_F(DocumentOpening, ASubreportThatTheContentsNameButTheFileLacksIsDamageNotAMissingFile)
{
    RDReportDocument& sub = *report.document->addSubreportDocument();
    sub.getReportDefinition()->setFieldDatabase(&report.database);
    ASSERT_OK(sub.getReportDefinition()->initialise());
    ASSERT_OK(sub.createFormulaInterface());
    LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
    report.place(std::make_unique<RDSubreportObject>(&report.detail(), font, RGB(0, 0, 0), sub.getSubdocumentNumber()),
                 report.detail(), {0, 0, 3000, 400});
    save();
    ASSERT_OK(opened->openDocument(path, OpenMode::sharedRead));
    opened->closeDocument();
    {
        ComPtr<IStorage> storage;
        ASSERT_OK(openCompoundFile(path, storage, StorageMode::readWrite));
        ASSERT_OK(destroyElement(*storage, sub.getSubdocumentStorageName()));
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    EXPECT_EQ(opened->openDocument(path, OpenMode::sharedRead), StreamError::invalidData);
    EXPECT_EQ(getCurrentError()->getDeepestCode(), StreamError::invalidData) << "no file is missing";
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

// Structured storage would follow the chains of such a file without end, or set aside more than 2 GiB for the DIFAT
// that its header counts; the file is refused before it is given them.
TEST_F(DocumentOpening, AFileWhoseStructureStorageCannotWalkIsRefusedAsCorrupt)
{
    save();
    const auto sound = readFileBytes(path);
    constexpr std::size_t sectorSize = 512;
    constexpr std::size_t firstFatSectorAt = 76;
    std::uint32_t fatSector = 0;
    std::memcpy(&fatSector, sound.data() + firstFatSectorAt, sizeof fatSector);
    const std::size_t fatAt = (fatSector + 1) * sectorSize;
    ASSERT_LT(fatAt + sectorSize, sound.size());
    const std::vector<std::pair<const char*, std::function<void(std::vector<std::uint8_t>&)>>> damages = {
        {"chains that come back to the first sector",
         [&](auto& bytes) {
             std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(fatAt), sectorSize / 2, std::uint8_t{0});
         }},
        {"a DIFAT that starts beyond the end and counts more sectors than the file has",
         [](auto& bytes) {
             constexpr std::uint8_t garbled[] = {0x3C, 0x91, 0xE7, 0x20, 0x5B, 0x08};
             std::ranges::copy(garbled, bytes.begin() + 70);
         }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        auto bytes = sound;
        damage(bytes);
        writeFileBytes(path, bytes);
        EXPECT_TRUE(failed(opened->openDocument(path, OpenMode::sharedRead)));
        EXPECT_EQ(opened->getReportDefinition(), nullptr);
        // Refused as corrupt by the walk, where storage itself, after a long while, fails in a way of its own.
        HRESULT refusal = S_OK;
        for (CSErrorRef error = getCurrentError(); error; error = error->cause())
            if (const auto* storageError = dynamic_cast<const CSOleErrorInfo*>(error.get()))
                refusal = storageError->result();
        EXPECT_EQ(refusal, STG_E_DOCFILECORRUPT);
    }
}

/// A chart with its data: a report holds it as an object in a section and the stream that the object keeps beside
/// it. The fixture is the saved report with a line, whose record is made one of that kind, and a stream beside it
/// that holds no graph: the chart's record ends where the line's did, so reading it runs past its end, and the
/// report stays shut with its file as it was.
TEST_F(DocumentOpening, AnObjectRecordTooShortForItsKindKeepsItsReportShut)
{
    struct Kind
    {
        const char* name;
        std::uint8_t tag;
        bool isStorage;
        const wchar_t* beside;
    };
    // A record of "Contents" begins with a word of flags and the tag, then the version, each with its high byte first.
    // Everything in a record is masked with a byte that the records around it make.
    constexpr std::uint8_t flags = 0xF8, lineTag = 170, version[] = {0x07, 0x00};
    for (const Kind& kind : {Kind{"chart", 180, false, L"Binary Data 1l"}}) {
        SCOPED_TRACE(kind.name);
        report.placeLine(report.detail());
        save();
        {
            ComPtr<IStorage> storage;
            ASSERT_OK(openCompoundFile(path, storage, StorageMode::readWrite));
            std::vector<std::uint8_t> records = plainContents(*storage);
            std::vector<std::pair<std::size_t, std::uint8_t>> lines;
            for (std::size_t at = 0; at + 4 <= records.size(); ++at) {
                const std::uint8_t mask = records[at + 3] ^ version[1];
                if ((records[at] ^ mask) == flags && (records[at + 1] ^ mask) == lineTag &&
                    (records[at + 2] ^ mask) == version[0])
                    lines.emplace_back(at + 1, mask);
            }
            ASSERT_EQ(lines.size(), 1u) << "the line's record is found by its header alone";
            records[lines[0].first] = static_cast<std::uint8_t>(kind.tag ^ lines[0].second);

            CSOleStreamFile file;
            ASSERT_OK(file.createStream(*storage, L"Contents"));
            ASSERT_OK(file.write(records.data(), records.size()));
            ASSERT_OK(file.close());
            ComPtr<IStorage> substorage;
            if (kind.isStorage) {
                ASSERT_EQ(storage->CreateStorage(kind.beside, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                                 substorage.put()),
                          S_OK);
            } else {
                ASSERT_OK(file.createStream(*storage, kind.beside));
                ASSERT_OK(file.write("\x89PNG", 4));
                ASSERT_OK(file.close());
            }
        }
        const auto bytes = readFileBytes(path);
        EXPECT_EQ(opened->openDocument(path), FileError::endOfFile);
        EXPECT_EQ(opened->getReportDefinition(), nullptr);
        EXPECT_EQ(readFileBytes(path), bytes);
        ASSERT_OK(report->deleteObject(*report.detail().getObjectAt(0), false));
    }
}

} // namespace
} // namespace zentyr::test
