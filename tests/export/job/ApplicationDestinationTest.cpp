// The application destination as the server finds and calls it: u2dapp.dll beside the tests, bound by its binder. The
// tests give a file type of their own to a small program of theirs (tests/modules/opener), which records the file
// that the shell started it with.
#include "export/DSExportDestinationLibrary.h"
#include "export/sinks/DestinationJobInfo.h"
#include "interfaces/ExportOptionBlocks.h"
#include "framework/ResourceStrings.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zentyr::test {
namespace {

/// Sets a text value of a key of the classes, making the key.
void setClassText(const std::wstring& key, const std::wstring& value)
{
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(opened);
}

/// A file type of the test's own, opened by the opener program, which signals `event` once it has run.
struct OpenerType
{
    OpenerType()
    {
        const std::wstring id = std::to_wstring(GetCurrentProcessId());
        extension = L"ztopen" + id;
        eventName = L"ZentyrOpenerRan" + id;
        event = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
        progId = L"Zentyr.TestOpener." + id;
        setClassText(L"." + extension, progId);
        setClassText(progId + L"\\shell\\open\\command",
                     L"\"" + moduleFolder() + L"ztopener.exe\" \"%1\" " + eventName);
    }
    ~OpenerType()
    {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"." + extension).c_str());
        RegDeleteTreeW(HKEY_CLASSES_ROOT, progId.c_str());
        CloseHandle(event);
    }

    std::wstring extension;
    std::wstring eventName;
    std::wstring progId;
    HANDLE event = nullptr;
};

struct ApplicationModule
{
    ApplicationModule()
    {
        binders = enumerateDestinationModules(L"u2d*.dll", exportServerVersion);
        const auto found =
            std::ranges::find_if(binders, [](const auto& binder) { return binder->getLibraryBaseName() == L"u2dapp"; });
        if (found != binders.end())
            application = found->get();
    }

    std::vector<std::unique_ptr<DSExportDestinationLibrary>> binders;
    DSExportDestinationLibrary* application = nullptr;
};

/// The job information of a format that writes one file of `extension`, for the title `title`.
struct OneFile
{
    OneFile(const std::wstring& extension, const wchar_t* title) : extension(extension)
    {
        file.extension = this->extension.c_str();
        information.count = 1;
        information.entries = entries;
        EXPECT_OK(DestinationJobInfoBlock::build(0, nullptr, &information, L"", title, L"Sales", nullptr, block));
    }

    std::wstring extension;
    ExportFormatJobEntry file;
    const ExportFormatJobEntry* entries[1] = {&file};
    ExportFormatJobInformation information;
    std::unique_ptr<DestinationJobInfoBlock> block;
};

std::wstring wideContents(const std::wstring& path)
{
    const std::vector<std::uint8_t> bytes = readFileBytes(path);
    return {reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t)};
}

std::string contents(const std::wstring& path)
{
    const std::vector<std::uint8_t> bytes = readFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

/// Runs one delivery of `written` through the module, with the application block naming `target` (none: empty).
std::wstring deliver(ApplicationModule& module, const OneFile& files, const std::wstring& target,
                     const std::wstring& written, std::wstring& opened)
{
    ExportApplicationOptions options;
    options.fileName = target.empty() ? nullptr : target.c_str();
    ExportJob job = nullptr;
    const ExportDestinationOutput* output = nullptr;
    if (module.application->initJob(nullptr, 0, reinterpret_cast<const ExportOptionBlock*>(&options),
                                    &files.block->info(), &job, &output) != 0)
        return module.application->getErrorText(nullptr);
    const std::vector<const wchar_t*> names{written.c_str()};
    const DeliveryRequestBlock request(names, true, nullptr, nullptr, nullptr);
    std::wstring result;
    if (module.application->deliver(job, &request.request()) != 0)
        result = module.application->getErrorText(job);
    opened = output && output->textCount > 0 && output->texts[0] ? output->texts[0] : L"";
    EXPECT_EQ(module.application->termJob(job, false), 0);
    return result;
}

TEST(ApplicationDestination, WritesTheFileAndOpensItWithTheProgramOfItsType)
{
    ApplicationModule module;
    ASSERT_NE(module.application, nullptr);
    OpenerType type;
    TempFolder folder;
    const std::wstring written = folder.file(L"made.tmp");
    writeFileBytes(written, std::vector<std::uint8_t>{'r', 'o', 'w', 's'});

    struct Case
    {
        const wchar_t* named; ///< the application block's file, in the folder; null: none
    };
    for (const Case& each : {Case{L"Q1"}, Case{nullptr}}) {
        SCOPED_TRACE(each.named ? "named" : "in the temporary folder");
        ResetEvent(type.event);
        const OneFile files(type.extension, L"Q1");
        const std::wstring target = each.named ? folder.file(std::wstring(each.named) + L"." + type.extension) : L"";
        std::wstring placed;
        EXPECT_EQ(deliver(module, files, target, written, placed), L"");
        ASSERT_FALSE(placed.empty());
        if (each.named)
            EXPECT_EQ(placed, target);
        EXPECT_EQ(contents(placed), "rows");
        // The opener signals once it has recorded the file; the limit only keeps a broken association from hanging.
        ASSERT_EQ(WaitForSingleObject(type.event, 60000), WAIT_OBJECT_0) << "the program was not started";
        std::wstring got = wideContents(placed + L".opened");
        EXPECT_TRUE(CompareStringOrdinal(got.c_str(), -1, placed.c_str(), -1, TRUE) == CSTR_EQUAL)
            << std::string(got.begin(), got.end());
        DeleteFileW((placed + L".opened").c_str());
        if (!each.named)
            DeleteFileW(placed.c_str());
    }
}

TEST(ApplicationDestination, ATypeThatNoProgramOpensFailsSayingSoWithTheFileWritten)
{
    ApplicationModule module;
    ASSERT_NE(module.application, nullptr);
    TempFolder folder;
    const std::wstring written = folder.file(L"made.tmp");
    writeFileBytes(written, std::vector<std::uint8_t>{'x'});
    // A type of no program, and a type whose program is a file that cannot run, whose system text names the file.
    const std::wstring id = std::to_wstring(GetCurrentProcessId());
    const std::wstring notAProgram = folder.file(L"not-a-program.exe");
    writeFileBytes(notAProgram, std::vector<std::uint8_t>{'t', 'e', 'x', 't'});
    const std::wstring brokenType = L"ztbroken" + id, brokenProgId = L"Zentyr.TestBroken." + id;
    setClassText(L"." + brokenType, brokenProgId);
    setClassText(brokenProgId + L"\\shell\\open\\command", L"\"" + notAProgram + L"\" \"%1\"");
    for (const std::wstring& extension : {L"ztnoprogram" + id, brokenType}) {
        SCOPED_TRACE(std::string(extension.begin(), extension.end()));
        const OneFile files(extension, L"Q1");
        const std::wstring target = folder.file(L"Q1." + files.extension);
        std::wstring placed;
        const std::wstring error = deliver(module, files, target, written, placed);
        EXPECT_NE(error.find(L"no program opened it"), std::wstring::npos) << std::string(error.begin(), error.end());
        EXPECT_EQ(error.find(L"%1"), std::wstring::npos) << std::string(error.begin(), error.end());
        EXPECT_EQ(contents(target), "x");
    }
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"." + brokenType).c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, brokenProgId.c_str());
}

} // namespace
} // namespace zentyr::test
