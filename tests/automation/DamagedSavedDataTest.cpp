// What a host reads when the saved data of an older report is damaged: a failure that says the file is damaged, never
// a status without a text, nor a cancel that nobody made.

#include "automation/report/CMReport.h"
#include "database/DBDatabaseDefinition.h"
#include "database/engine/QueryEngineHolder.h"
#include "document/RDReportDocument.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/RDReportDefinition.h"
#include "records/manager/DataSourceManager.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/source/DSDataSourceBase.h"
#include "support/files/Storage.h"
#include "support/system/Utf8.h"
#include "tests/automation/ErrorText.h"
#include "tests/harness/ArchiveReportFile.h"
#include "tests/harness/LegacyReportRecords.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/VersionSixSavedData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zentyr::test {
namespace {

constexpr const wchar_t* damageText = L"The file contains invalid data.";

Status readStream(IStorage& storage, const wchar_t* name, std::vector<std::uint8_t>& bytes)
{
    ComPtr<IStream> stream;
    STATSTG about{};
    if (FAILED(storage.OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put())) ||
        FAILED(stream->Stat(&about, STATFLAG_NONAME)))
        return Status::notSupported;
    bytes.resize(static_cast<std::size_t>(about.cbSize.QuadPart));
    ULONG read = 0;
    return SUCCEEDED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) && read == bytes.size()
               ? Status::ok
               : Status::notSupported;
}

/// A version 6 report whose saved data holds the records that its details show, read from a table that is gone once
/// the file is written: its saved records with texts of 8 bits and a constant text in the constant records' stream.
class DamagedSavedData : public testing::Test
{
protected:
    void makeFile() const
    {
        ArchiveReport file;
        file.database.tables.push_back(legacyDatabase::goneOrdersTable());
        file.columns = {{.qualifiedName = L"Orders.Region", .valueType = 11, .shortLength = 20},
                        {.qualifiedName = L"Orders.Amount", .valueType = 6, .shortLength = 8}};
        file.formulas = {{L"Heading", L"\"Orders of the year\""}};
        using Drawing = ArchiveDrawing;
        file.drawings = {{.kind = Drawing::field, .x = 0, .y = 0, .endX = 1800, .endY = 220, .column = 0},
                         {.kind = Drawing::field, .x = 2000, .y = 0, .endX = 3800, .endY = 220, .column = 1},
                         {.kind = Drawing::field, .x = 4000, .y = 0, .endX = 6000, .endY = 220, .formula = 0}};
        const std::wstring todaysPath = folder.file(L"today.rpt");
        ASSERT_EQ(file.write(todaysPath), Status::ok);
        {
            const SqliteFixture data{"CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                                     "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('East', 100);"};
            const RefPtr<RDReportDocument> today = RDReportDocument::create();
            ASSERT_EQ(today->openDocument(todaysPath), Status::ok);
            ASSERT_EQ(moveToSqlite(*today, data), Status::ok);
            DataSourceManager& manager = today->savedData().manager();
            DSDataSourceBase* source = nullptr;
            ASSERT_EQ(manager.getDataSource(DSDataSourceParameters(today.get()), source), Status::ok);
            ASSERT_EQ(manager.checkForDataSourceChanges(source, {}), Status::ok);
            ASSERT_EQ(source->startBackgroundProcessing(nullptr, 0, false), Status::ok);
            ASSERT_TRUE(writeVersionSixReport(file, *today, path, true, {{L"Heading", "Orders of the year"}}));
            ignoreStatus(today->getReportDefinition()->getDatabaseDefinition()->closeConnections(false));
            today->closeDocument();
        }
        releaseSharedQueryEngine();
    }

    /// Changes the written file's storage.
    void damage(const std::function<HRESULT(IStorage&)>& change) const
    {
        ComPtr<IStorage> storage;
        ASSERT_EQ(openCompoundFile(path, storage, StorageMode::readWrite), Status::ok);
        ASSERT_EQ(change(*storage), S_OK);
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }

    /// What a host reads from ReadRecords and from an export of the report to separated values: "" for success.
    std::pair<std::wstring, std::wstring> whatAHostReads() const
    {
        const auto run = [&](bool exports) -> std::wstring {
            const RefPtr<RDReportDocument> document = RDReportDocument::create();
            if (const Status opened = document->openDocument(path); failed(opened))
                return L"open: " + std::to_wstring(static_cast<int>(opened));
            CMReport& host = CMReport::attachTo(*document);
            SetErrorInfo(0, nullptr);
            HRESULT result = S_OK;
            if (exports) {
                ComPtr<IExportOptions> options;
                result = host.get_ExportOptions(options.put());
                if (SUCCEEDED(result))
                    result = options->put_FormatType(ztEFTCommaSeparatedValues);
                if (SUCCEEDED(result))
                    result = options->put_DestinationType(ztEDTDiskFile);
                if (SUCCEEDED(result))
                    result = options->put_DiskFileName(Bstr(folder.file(L"out.csv")).get());
                if (SUCCEEDED(result))
                    result = host.Export(Variant(false));
            } else {
                result = host.ReadRecords();
            }
            if (SUCCEEDED(result))
                return {};
            const std::wstring text = errorText();
            return text.empty() ? L"(no text)" : text;
        };
        return {run(false), run(true)};
    }

    TempFolder folder;
    const std::wstring path = folder.file(L"version6.rpt");
};

TEST_F(DamagedSavedData, AStreamThatIsGoneCutOrNumbered0SaysWhyTheReportCannotPrint)
{
    // Damaged saved records fail the run. Damaged constant records let the saved data go as the report opens, and the
    // report then reads its database, which is gone: a host with no user to ask for a logon is told why, not that
    // somebody cancelled.
    const std::wstring databaseGone = L"Data Object cannot be opened/accessed.";
    const auto remove = [](const wchar_t* stream) {
        return [stream](IStorage& storage) { return storage.DestroyElement(stream); };
    };
    const auto cut = [](const wchar_t* stream) {
        return [stream](IStorage& storage) {
            return succeeded(ArchiveReport::writeStream(storage, stream, {0x01, 0x02})) ? S_OK : E_FAIL;
        };
    };
    // The constant records' stream number, in the words after the slot lists: one constant formula, its record's
    // length, then the number.
    const auto numberedZero = [](IStorage& storage) {
        std::vector<std::uint8_t> bytes;
        if (failed(readStream(storage, L"DataSource0 7l", bytes)))
            return E_FAIL;
        const std::uint8_t number[] = {33, 0, 0, 0};
        const auto found = std::search(bytes.begin(), bytes.end(), std::begin(number), std::end(number));
        if (found == bytes.end() ||
            std::search(found + 1, bytes.end(), std::begin(number), std::end(number)) != bytes.end())
            return E_FAIL; // not the one place
        std::fill_n(found, sizeof number, std::uint8_t{0});
        return succeeded(ArchiveReport::writeStream(storage, L"DataSource0 7l", bytes)) ? S_OK : E_FAIL;
    };
    struct Case
    {
        const char* what;
        std::function<HRESULT(IStorage&)> change;
        std::wstring read;
    };
    const Case cases[] = {
        {"the saved records removed", remove(L"SavedRecordsStream 31l"), damageText},
        {"the saved records cut", cut(L"SavedRecordsStream 31l"), damageText},
        {"the constant records removed", remove(L"ConstantRecordsStream 33l"), databaseGone},
        {"the constant records cut", cut(L"ConstantRecordsStream 33l"), databaseGone},
        {"the constant records numbered 0", numberedZero, databaseGone},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        makeFile();
        damage(each.change);
        // The first line: the driver's own details may follow.
        const auto [read, exported] = whatAHostReads();
        EXPECT_EQ(read.substr(0, read.find(L'\n')), each.read);
        EXPECT_EQ(exported.substr(0, exported.find(L'\n')), each.read);
    }
    makeFile();
    EXPECT_EQ(whatAHostReads(), (std::pair<std::wstring, std::wstring>{})) << "the sound file prints";
}

} // namespace
} // namespace zentyr::test
