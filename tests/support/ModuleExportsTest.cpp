/*
 * These tests ask moduleFileExports whether a module file exports a name, reading the file without
 * loading it. The answers are first compared with GetProcAddress on a loaded system module, then
 * checked on implode.dll, which lies beside the test program. For damaged input, layoutOf finds
 * the places in the sound file that matter, put overwrites a value at such a place, and each
 * changed copy is written out and queried.
 */
#include "support/system/ModuleExports.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>

namespace zentyr::test {
namespace {

// A null name gives the path of the running program, which the tests use to find its folder.
std::wstring pathOfLoaded(const wchar_t* module)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(GetModuleHandleW(module), path, MAX_PATH);
    return path;
}

// The loader is the judge: a name that it finds is exported, one that it does not find is not.
TEST(ModuleExports, AgreeWithTheLoader)
{
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const std::wstring path = pathOfLoaded(L"kernel32.dll");
    // Besides real exports, the names include one in the wrong case, one a character short, one a
    // character long and an empty one, so neither a prefix match nor a comparison that ignores
    // case would pass.
    for (const char* name : {"GetProcAddress", "CreateFileW", "WriteFile", "getprocaddress", "GetProcAddres",
                             "GetProcAddressX", "", "NoSuchFunctionAnywhere"})
        EXPECT_EQ(moduleFileExports(path, name), GetProcAddress(kernel, name) != nullptr) << name;

    // A module that the build makes, which this program has not loaded.
    const std::wstring implode =
        pathOfLoaded(nullptr).substr(0, pathOfLoaded(nullptr).find_last_of(L'\\') + 1) + L"implode.dll";
    EXPECT_TRUE(moduleFileExports(implode, "implode"));
    EXPECT_TRUE(moduleFileExports(implode, "explode"));
    EXPECT_FALSE(moduleFileExports(implode, "UXFInitializeW"));
    // Had the queries above loaded the module, the loader would now return a handle for it.
    EXPECT_EQ(GetModuleHandleW(L"implode.dll"), nullptr) << "nothing is loaded to ask";
    // A program is no module to bind.
    EXPECT_FALSE(moduleFileExports(pathOfLoaded(nullptr), "main"));
}

// Where the headers of a module file put what the reader follows.
struct Layout
{
    std::size_t headers = 0;     ///< the NT headers
    std::size_t directory = 0;   ///< the export directory's entry in the optional header
    std::size_t sections = 0;    ///< the section table
    std::size_t exportTable = 0; ///< the export directory itself, in the file
};

// Expects a sound module of the same bitness as the test, since IMAGE_NT_HEADERS is the 32-bit or
// 64-bit form according to the build. The headers are copied out with memcpy because their offsets
// in the byte vector need not suit the structures' alignment.
Layout layoutOf(const std::vector<std::uint8_t>& file)
{
    Layout layout;
    IMAGE_DOS_HEADER dos{};
    std::memcpy(&dos, file.data(), sizeof dos);
    IMAGE_NT_HEADERS headers{};
    layout.headers = static_cast<std::size_t>(dos.e_lfanew);
    std::memcpy(&headers, file.data() + layout.headers, sizeof headers);
    layout.directory = layout.headers + offsetof(IMAGE_NT_HEADERS, OptionalHeader) +
                       offsetof(IMAGE_OPTIONAL_HEADER, DataDirectory) +
                       IMAGE_DIRECTORY_ENTRY_EXPORT * sizeof(IMAGE_DATA_DIRECTORY);
    // The section table follows the optional header, whose length is taken from the file header
    // rather than from the size of the structure.
    layout.sections =
        layout.headers + offsetof(IMAGE_NT_HEADERS, OptionalHeader) + headers.FileHeader.SizeOfOptionalHeader;
    const DWORD rva = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress;
    for (WORD index = 0; index < headers.FileHeader.NumberOfSections; ++index) {
        IMAGE_SECTION_HEADER section{};
        std::memcpy(&section, file.data() + layout.sections + index * sizeof section, sizeof section);
        // Turns the address in memory into an offset in the file. With a section at address 0x2000
        // whose data starts at 0x1200 in the file, an export directory at 0x2340 lies at 0x1200 +
        // 0x340 = 0x1540.
        if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.SizeOfRawData)
            layout.exportTable = section.PointerToRawData + (rva - section.VirtualAddress);
    }
    return layout;
}

// Overwrites bytes in place and does not grow the file. Callers name the type because it sets the
// width: put<WORD> changes two bytes, put<DWORD> four.
template <class Value>
void put(std::vector<std::uint8_t>& file, std::size_t at, Value value)
{
    std::memcpy(file.data() + at, &value, sizeof value);
}

// Damaged copies of a sound module: each exports nothing, without a crash, a hang or a huge allocation.
TEST(ModuleExports, ADamagedFileExportsNothing)
{
    TempFolder folder;
    const std::wstring original = folder.file(L"sound.dll");
    const std::wstring source =
        pathOfLoaded(nullptr).substr(0, pathOfLoaded(nullptr).find_last_of(L'\\') + 1) + L"implode.dll";
    const std::vector<std::uint8_t> sound = readFileBytes(source);
    writeFileBytes(original, sound);
    ASSERT_TRUE(moduleFileExports(original, "explode"));
    const Layout layout = layoutOf(sound);
    // Zero means that no section held the export directory; the damage below would then land in
    // the file's first headers instead of the export table.
    ASSERT_NE(layout.exportTable, 0u);

    using Damage = std::function<void(std::vector<std::uint8_t>&)>;
    const struct
    {
        const char* what;
        // Changes its own copy of the sound bytes. In the cases below, 4 and 6 past the NT headers
        // are the machine and the section count, which follow the four-byte signature, and 4 past
        // the directory entry is its size.
        Damage damage;
    } cases[] = {
        {"empty", [](auto& file) { file.clear(); }},
        {"cut inside its headers", [&](auto& file) { file.resize(layout.headers + 100); }},
        {"cut before its exports", [&](auto& file) { file.resize(layout.exportTable + 8); }},
        {"no MZ", [](auto& file) { file[0] = 'X'; }},
        {"headers past its end", [](auto& file) { put<LONG>(file, offsetof(IMAGE_DOS_HEADER, e_lfanew), 0x7FFFFFF0); }},
        {"headers before its start", [](auto& file) { put<LONG>(file, offsetof(IMAGE_DOS_HEADER, e_lfanew), -8); }},
        {"of another processor", [&](auto& file) { put<WORD>(file, layout.headers + 4, IMAGE_FILE_MACHINE_ARMNT); }},
        {"no sections", [&](auto& file) { put<WORD>(file, layout.headers + 6, 0); }},
        {"too many sections", [&](auto& file) { put<WORD>(file, layout.headers + 6, 0xFFFF); }},
        {"an export table past every section", [&](auto& file) { put<DWORD>(file, layout.directory, 0x7FFFF000); }},
        {"a huge export table", [&](auto& file) { put<DWORD>(file, layout.directory + 4, 0xFFFFFFF0); }},
        {"countless names",
         [&](auto& file) {
             put<DWORD>(file, layout.exportTable + offsetof(IMAGE_EXPORT_DIRECTORY, NumberOfNames), 0xFFFFFFFF);
         }},
        {"names past its table",
         [&](auto& file) {
             put<DWORD>(file, layout.exportTable + offsetof(IMAGE_EXPORT_DIRECTORY, AddressOfNames), 0xFFFFFF00);
         }},
    };
    for (const auto& [what, damage] : cases) {
        // A fresh copy for each case, so that one damage does not hide the effect of the next.
        std::vector<std::uint8_t> file = sound;
        damage(file);
        const std::wstring path = folder.file(L"damaged.dll");
        writeFileBytes(path, file);
        EXPECT_FALSE(moduleFileExports(path, "explode")) << what;
    }
    // A file that does not exist gets the same answer as a damaged one.
    EXPECT_FALSE(moduleFileExports(folder.file(L"missing.dll"), "explode"));
}

} // namespace
} // namespace zentyr::test
