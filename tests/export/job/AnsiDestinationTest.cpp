// A destination module with only the 8-bit entry points (tests/modules/ansidestination), found and bound as the server
// finds any destination: the server speaks the wide form to the binder, and the module gets the 8-bit one.
#include "export/DSExportDestinationLibrary.h"
#include "export/sinks/DestinationJobInfo.h"
#include "framework/ResourceStrings.h"
#include "interfaces/ExportOptionBlocks.h"
#include "support/files/FileSystem.h"
#include "support/system/Profile.h"
#include "support/system/SettingsKey.h"
#include "tests/harness/PrivateRegistry.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentyr::test {
namespace {

/// The folder that the build puts the modules of the tests in, beside that of the programs.
std::wstring testModulesFolder()
{
    return appendToFolder(moduleFolder(), L"..\\test-modules");
}

TEST(AnsiDestinationModules, AreNotAmongTheModulesBesideTheServer)
{
    const auto binders = enumerateDestinationModules(L"u2d*.dll", exportServerVersion);
    EXPECT_FALSE(binders.empty()) << "the disk destination";
    for (const auto& binder : binders)
        EXPECT_NE(binder->getLibraryBaseName(), L"u2dansi");
}

TEST(AnsiDestinationModules, AreSpokenToInTheWideFormThroughTheirBinder)
{
    // Found as an installation's shared modules are: through the folder that its setting names.
    const PrivateRegistry machine(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(
        SettingsKey::create(HKEY_LOCAL_MACHINE, installationKey).writeText(commonFilesValue, testModulesFolder()));
    const auto binders = enumerateDestinationModules(L"u2d*.dll", exportServerVersion);
    const auto found =
        std::ranges::find_if(binders, [](const auto& binder) { return binder->getLibraryBaseName() == L"u2dansi"; });
    ASSERT_NE(found, binders.end());
    DSExportDestinationLibrary& ansi = **found;
    EXPECT_FALSE(ansi.isWide());
    EXPECT_EQ(ansi.getVersion(), 0x0500);

    const ExportModuleList* list = ansi.getList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(std::uint16_t{list->count}, 1);
    const void* const* entries = list->entries;
    ExportDestinationEntry entry;
    std::memcpy(&entry, entries[0], sizeof entry);
    EXPECT_STREQ(entry.displayName, L"Test folder");
    EXPECT_EQ(std::uint32_t{entry.index}, 4u);

    // The disk block of the options, made 8-bit by the module's own converter.
    const std::wstring file = L"C:\\out\\r\u00e9sum\u00e9.txt";
    ExportDiskOptions options;
    options.fileName = file.c_str();
    ExportOptionBlock* converted = nullptr;
    ASSERT_TRUE(ansi.wideToModuleOptions(*reinterpret_cast<const ExportOptionBlock*>(&options), converted));
    ASSERT_NE(converted, nullptr);

    std::unique_ptr<DestinationJobInfoBlock> information;
    ASSERT_OK(DestinationJobInfoBlock::build(0, nullptr, nullptr, L"", L"Q1", L"Sales", nullptr, information));
    ExportJob job = nullptr;
    const ExportDestinationOutput* output = nullptr;
    ASSERT_EQ(ansi.initJob(nullptr, 4, converted, &information->info(), &job, &output), 0);
    ASSERT_NE(job, nullptr);
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(std::uint16_t{output->textCount}, 1);
    const wchar_t* const* texts = output->texts;
    EXPECT_EQ(std::wstring(texts[0]), file) << "the module's 8-bit output comes back wide";

    const std::vector<const wchar_t*> names{file.c_str()};
    const DeliveryRequestBlock request(names, true, nullptr, nullptr, nullptr);
    EXPECT_EQ(ansi.deliver(job, &request.request()), 0);
    ASSERT_NE(ansi.getErrorText(job), nullptr);
    EXPECT_EQ(std::wstring(ansi.getErrorText(job)), L"delivered " + file + L" for Q1");
    EXPECT_EQ(ansi.termJob(job, false), 0);
    EXPECT_EQ(ansi.termJob(job, false), 7) << "an ended job is gone";
}

} // namespace
} // namespace zentyr::test
