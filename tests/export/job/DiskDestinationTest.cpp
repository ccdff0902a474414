// The disk destination module as the server finds and calls it: u2ddisk.dll beside the tests, bound by its binder.
#include "export/DSExportDestinationLibrary.h"
#include "export/sinks/DestinationJobInfo.h"
#include "interfaces/ExportOptionBlocks.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zentyr::test {
namespace {

std::string contents(const std::wstring& path)
{
    const std::vector<std::uint8_t> bytes = readFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// The text goes out as pointer and length, so exactly its characters reach the file and no
// terminating null: "%PDF" makes a file of four bytes.
void write(const std::wstring& path, std::string_view text)
{
    writeFileBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Binds every module that matches u2d*.dll and picks out the one whose base name is u2ddisk. The
// vector owns the binders and disk only points into it, so the pointer is good for as long as this
// object lives. It stays null when the module is not found, which is why each test asserts it
// before the first call.
struct DiskModule
{
    DiskModule()
    {
        binders = enumerateDestinationModules(L"u2d*.dll", exportServerVersion);
        const auto found = std::ranges::find_if(
            binders, [](const auto& binder) { return binder->getLibraryBaseName() == L"u2ddisk"; });
        if (found != binders.end())
            disk = found->get();
    }

    std::vector<std::unique_ptr<DSExportDestinationLibrary>> binders;
    DSExportDestinationLibrary* disk = nullptr;
};

/// A job information announcing two files: a page and a picture.
struct TwoFiles
{
    // The entries array points at this object's own page and picture, so a TwoFiles has to stay
    // where it was built. The extensions and the count are filled in before the block is built
    // from them.
    TwoFiles()
    {
        page.extension = L"pdf";
        picture.extension = L"png";
        information.count = 2;
        information.entries = entries;
        EXPECT_OK(DestinationJobInfoBlock::build(0, nullptr, &information, L"", L"Q1", L"Sales", nullptr, block));
    }

    ExportFormatJobEntry page;
    ExportFormatJobEntry picture;
    const ExportFormatJobEntry* entries[2] = {&page, &picture};
    ExportFormatJobInformation information;
    std::unique_ptr<DestinationJobInfoBlock> block;
};

TEST(DiskDestination, NamesTheTargetAndPlacesTheFurtherFilesBesideIt)
{
    DiskModule module;
    ASSERT_NE(module.disk, nullptr);
    TempFolder folder;
    const std::wstring target = folder.file(L"Q1.pdf");
    ExportDiskOptions options;
    options.fileName = target.c_str();
    TwoFiles files;

    ExportJob job = nullptr;
    const ExportDestinationOutput* output = nullptr;
    ASSERT_EQ(module.disk->initJob(nullptr, 0, reinterpret_cast<const ExportOptionBlock*>(&options),
                                   &files.block->info(), &job, &output),
              0);
    ASSERT_NE(output, nullptr);
    const std::uint16_t count = output->textCount;
    // Two files are announced, yet the module names only one: the further file gets its place at
    // delivery.
    ASSERT_EQ(count, 1);
    const wchar_t* const* texts = output->texts;
    EXPECT_STREQ(texts[0], target.c_str()) << "the server writes the first file in place";

    // The server has written the first file; the picture comes from the temporary folder, and an older picture of
    // that name is replaced.
    write(target, "%PDF");
    const std::wstring picture = folder.file(L"made.tmp");
    write(picture, "png bytes");
    write(folder.file(L"Q1.png"), "last month's");
    // The names follow the order of the announced entries. The first is already the target and
    // stays as it is; the second takes the target's name with its own entry's extension, so
    // made.tmp arrives as Q1.png.
    const std::vector<const wchar_t*> names{target.c_str(), picture.c_str()};
    const DeliveryRequestBlock request(names, true, nullptr, nullptr, nullptr);
    EXPECT_EQ(module.disk->deliver(job, &request.request()), 0) << module.disk->getErrorText(job);
    EXPECT_EQ(contents(folder.file(L"Q1.png")), "png bytes");
    EXPECT_EQ(contents(target), "%PDF");
    // made.tmp is still listed, so the delivery copies the picture and leaves its source. A
    // working file left behind by the replacing of the older Q1.png would show here as a fourth
    // name.
    EXPECT_EQ(folder.contents(), (std::vector<std::wstring>{L"Q1.pdf", L"Q1.png", L"made.tmp"}))
        << "nothing is left beside the targets";
    EXPECT_EQ(module.disk->termJob(job, false), 0);
}

TEST(DiskDestination, RefusesAnExportWithoutAFileOrIntoAFolder)
{
    DiskModule module;
    ASSERT_NE(module.disk, nullptr);
    TempFolder folder;
    ExportDiskOptions options;
    ExportJob job = nullptr;
    const ExportDestinationOutput* output = nullptr;
    // The options are as constructed, with no file name set. The refusal leaves no job behind, so
    // its text is asked for with a null job.
    EXPECT_NE(
        module.disk->initJob(nullptr, 0, reinterpret_cast<const ExportOptionBlock*>(&options), nullptr, &job, &output),
        0);
    EXPECT_EQ(job, nullptr);
    ASSERT_NE(module.disk->getErrorText(nullptr), nullptr);
    EXPECT_STREQ(module.disk->getErrorText(nullptr), L"No file was named for the export.");

    // The same options now name a folder that exists. Only a phrase of the message is compared,
    // not its whole text.
    options.fileName = folder.path().c_str();
    EXPECT_NE(
        module.disk->initJob(nullptr, 0, reinterpret_cast<const ExportOptionBlock*>(&options), nullptr, &job, &output),
        0);
    EXPECT_NE(std::wstring(module.disk->getErrorText(nullptr)).find(L"is a folder"), std::wstring::npos);
}

} // namespace
} // namespace zentyr::test
