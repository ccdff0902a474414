// Exports that cannot deliver, for every format that writes a file and for the disk and application destinations: a
// file name that is not allowed, a folder that is not there, a folder in place of a file, no name at all and a full
// disk each fail with a message that says which, and leave nothing behind, neither the file nor a piece of it nor a
// file of the export's own.
#include "tests/exportformats/ExportFormatFixtures.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"

#include <filesystem>
#include <utility>

namespace zentyr::test {
namespace {

constexpr std::int32_t toDisk = 1, toApplication = 5;

struct Format
{
    std::int32_t type;
    const wchar_t* extension;
};

// One format of each module that writes a file, records and pages alike.
constexpr Format formats[] = {
    {1, L"rpt"},           {dataInterchange, L"dif"},
    {recordStyle, L"rec"}, {richText, L"rtf"},
    {5, L"csv"},           {8, L"txt"},
    {10, L"txt"},          {wordForWindows, L"doc"},
    {29, L"xls"},          {32, L"html"},
    {31, L"pdf"},          {reportDefinition, L"txt"},
    {37, L"xml"},
};

struct BadTarget
{
    const wchar_t* name; ///< within the test's folder; empty for no name at all
    const char* message; ///< a piece of the message that says what is wrong
};

const BadTarget badTargets[] = {
    {L"bad?name.", "Invalid directory."},
    {L"missing\\report.", "Invalid directory."},
    {L"", "No file was named"},
};

/// The test's folder, emptied when this goes, so that the temporary folder holds what it held before.
class EmptiedFolder
{
public:
    EmptiedFolder() : m_path(shared().file(L"out")) { CreateDirectoryW(m_path.c_str(), nullptr); }
    ~EmptiedFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(m_path), ignored);
    }
    std::wstring file(std::wstring_view name) const { return m_path + L'\\' + std::wstring(name); }
    std::vector<std::wstring> contents() const
    {
        std::vector<std::wstring> names;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(m_path)))
            names.push_back(entry.path().filename().wstring());
        return names;
    }

private:
    static const TempFolder& shared()
    {
        static const TempFolder folder;
        return folder;
    }
    std::wstring m_path;
};

/// The file within the folder that a bad target names.
std::wstring targetOf(const EmptiedFolder& folder, const BadTarget& bad, const Format& format)
{
    return *bad.name ? folder.file(std::wstring(bad.name) + format.extension) : std::wstring();
}

HRESULT exportTo(RDReportDocument& document, std::int32_t destination, const Format& format, const std::wstring& target)
{
    DSExportOptions& options = PrintExportJob::of(document).ensureExportOptions();
    EXPECT_HRESULT_SUCCEEDED(options.putFormatType(format.type));
    EXPECT_HRESULT_SUCCEEDED(options.putDestinationType(destination));
    options.diskFileName = target;
    options.applicationFileName = target;
    VARIANT prompt;
    VariantInit(&prompt);
    prompt.vt = VT_BOOL;
    prompt.boolVal = VARIANT_FALSE;
    return PrintExportJob::of(document).exportReport(prompt, IID_IUnknown);
}

/// What the temporary folder holds once the report has run, after an export that succeeds: the files of the report's
/// own data, which stay while it is open.
std::vector<std::wstring> afterAFirstExport(RDReportDocument& document)
{
    const EmptiedFolder folder;
    EXPECT_HRESULT_SUCCEEDED(exportTo(document, toDisk, {5, L"csv"}, folder.file(L"first.csv"))) << errorChainText();
    return temporaryFolderContents();
}

TEST(BadTargetExport, EachFormatAndDestinationSaysWhatIsWrongAndLeavesNothing)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    const std::vector<std::wstring> before = afterAFirstExport(*regions.report.document);
    for (const std::int32_t destination : {toDisk, toApplication})
        for (const Format& format : formats)
            for (const BadTarget& bad : badTargets) {
                const EmptiedFolder folder;
                const std::wstring target = targetOf(folder, bad, format);
                SCOPED_TRACE(toUtf8(L"destination " + std::to_wstring(destination) + L", format " +
                                    std::to_wstring(format.type) + L", " + target));
                // The application destination puts an export without a name into the temporary folder.
                if (destination == toApplication && !*bad.name)
                    continue;
                EXPECT_HRESULT_FAILED(exportTo(*regions.report.document, destination, format, target));
                const std::string message = errorChainText();
                EXPECT_NE(message.find(bad.message), std::string::npos) << message;
                EXPECT_NE(message.find(toUtf8(target)), std::string::npos) << "the file is named: " << message;
                EXPECT_EQ(folder.contents(), std::vector<std::wstring>{});
                EXPECT_EQ(temporaryFolderContents(), before) << "the export's own files are gone";
            }
}

// A folder where the file should go is refused before anything is written, and is left as it was.
TEST(BadTargetExport, AFolderInPlaceOfTheFileIsRefusedAndLeftAsItWas)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    const std::vector<std::wstring> before = afterAFirstExport(*regions.report.document);
    for (const std::int32_t destination : {toDisk, toApplication})
        for (const Format& format : formats) {
            SCOPED_TRACE(destination * 100 + format.type);
            const EmptiedFolder folder;
            const std::wstring inside = folder.file(L"report");
            ASSERT_TRUE(CreateDirectoryW(inside.c_str(), nullptr));
            EXPECT_HRESULT_FAILED(exportTo(*regions.report.document, destination, format, inside));
            const std::string message = errorChainText();
            EXPECT_NE(message.find("is a folder"), std::string::npos) << message;
            EXPECT_EQ(folder.contents(), std::vector<std::wstring>{L"report"});
            EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(inside)));
            EXPECT_EQ(temporaryFolderContents(), before) << "the export's own files are gone";
        }
}

/// A small disk of the test's own, mounted on a scratch folder of this machine and filled: a file can be made on it,
/// and no byte written to one. Mounting takes the machine's leave, which `mounted` says it gave.
class FullDisk
{
public:
    FullDisk() : m_scratch(L"zentyr-full-disk")
    {
        const std::wstring disk = m_scratch.hostPath(L"disk");
        runShell(L"mkdir " + disk + L" && mount -t tmpfs -o size=64k,nr_inodes=64 zentyr-full-disk " + disk +
                     L" && touch " + m_scratch.hostPath(L"mounted") + L" && dd if=/dev/zero of=" + disk +
                     L"/filler bs=4096 2>/dev/null",
                 m_scratch.hostPath(L"made"));
        m_mounted = GetFileAttributesW(m_scratch.drivePath(L"mounted").c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    ~FullDisk()
    {
        if (m_mounted)
            runShell(L"umount " + m_scratch.hostPath(L"disk"), m_scratch.hostPath(L"unmounted"));
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return m_mounted; }
    std::wstring folder() const { return m_scratch.drivePath(L"disk"); }
    std::wstring file(std::wstring_view name) const { return folder() + L'\\' + std::wstring(name); }
    /// The disk's files, the filler among them.
    std::vector<std::wstring> contents() const
    {
        std::vector<std::wstring> names;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder())))
            names.push_back(entry.path().filename().wstring());
        return names;
    }
    /// The bytes still free on the disk.
    std::uint64_t freeBytes() const
    {
        ULARGE_INTEGER free{};
        GetDiskFreeSpaceExW((folder() + L'\\').c_str(), &free, nullptr, nullptr);
        return free.QuadPart;
    }

private:
    UnixScratch m_scratch;
    bool m_mounted = false;
};

/// The process's temporary folder, where the modules write their files before the destination takes them, moved to
/// another folder for as long as this lives.
class MovedTemporaryFolder
{
public:
    explicit MovedTemporaryFolder(const std::wstring& folder)
    {
        for (const wchar_t* name : {L"TMP", L"TEMP"}) {
            wchar_t value[MAX_PATH + 1] = {};
            const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH + 1);
            m_saved.emplace_back(name, length && length <= MAX_PATH ? value : L"");
            SetEnvironmentVariableW(name, folder.c_str());
        }
    }
    ~MovedTemporaryFolder()
    {
        for (const auto& [name, value] : m_saved)
            SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
    }
    MovedTemporaryFolder(const MovedTemporaryFolder&) = delete;
    MovedTemporaryFolder& operator=(const MovedTemporaryFolder&) = delete;

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_saved;
};

// A full disk where the file goes: each format and destination says that the disk is full, and leaves the disk with
// only what it held, and no file of its own anywhere.
TEST(BadTargetExport, AFullDiskIsSaidAndLeavesNoPieceOfTheFile)
{
    const FullDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "this machine lets the tests mount no disk of their own";
    ASSERT_EQ(disk.freeBytes(), 0u);
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    const std::vector<std::wstring> before = afterAFirstExport(*regions.report.document);
    for (const std::int32_t destination : {toDisk, toApplication})
        for (const Format& format : formats) {
            const std::wstring target = disk.file(std::wstring(L"report.") + format.extension);
            SCOPED_TRACE(toUtf8(L"destination " + std::to_wstring(destination) + L", format " +
                                std::to_wstring(format.type) + L", " + target));
            EXPECT_HRESULT_FAILED(exportTo(*regions.report.document, destination, format, target));
            const std::string message = errorChainText();
            EXPECT_NE(message.find("Disk full."), std::string::npos) << message;
            EXPECT_EQ(disk.contents(), std::vector<std::wstring>{L"filler"});
            EXPECT_EQ(temporaryFolderContents(), before) << "the export's own files are gone";
        }
}

// A full disk where the export writes its own files before the destination takes them: a format that needs one says
// that the disk is full and leaves nothing, and one that does not writes its whole file.
TEST(BadTargetExport, AFullTemporaryFolderIsSaidOrNotNeeded)
{
    const FullDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "this machine lets the tests mount no disk of their own";
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    for (const Format& format : formats) {
        const EmptiedFolder folder;
        const std::wstring name = std::wstring(L"report.") + format.extension;
        SCOPED_TRACE(toUtf8(L"format " + std::to_wstring(format.type)));
        ASSERT_HRESULT_SUCCEEDED(exportTo(*regions.report.document, toDisk, format, folder.file(L"whole")))
            << errorChainText();
        const std::uintmax_t wholeSize = std::filesystem::file_size(std::filesystem::path(folder.file(L"whole")));
        const std::vector<std::wstring> wholeFiles = folder.contents();
        HRESULT result = S_OK;
        {
            const MovedTemporaryFolder moved(disk.folder());
            result = exportTo(*regions.report.document, toDisk, format, folder.file(name));
        }
        if (FAILED(result)) {
            const std::string message = errorChainText();
            EXPECT_NE(message.find("Disk full."), std::string::npos) << message;
            EXPECT_EQ(folder.contents(), wholeFiles);
        } else {
            EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(folder.file(name))), wholeSize);
        }
        EXPECT_EQ(disk.contents(), std::vector<std::wstring>{L"filler"});
    }
}

} // namespace
} // namespace zentyr::test
