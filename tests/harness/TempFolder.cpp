/*
 * Makes uniquely named folders below the system's temporary folder and removes them again, lists
 * folders as sorted names, and reads and writes whole files as bytes. A file that cannot be read
 * or written is told to the running test through EXPECT, so the test goes on after it.
 */
#include "tests/harness/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace zentyr::test {

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    static std::atomic<unsigned> counter;
    const std::wstring stem = L"zt" + std::to_wstring(GetCurrentProcessId()) + L'-';
    // create_directory gives false for a folder that already exists, so a name left by an earlier
    // process with the same id is passed over: in process 312, zt312-1 is tried first, then
    // zt312-2. Other errors throw and end the loop.
    do
        m_path = (fs::temp_directory_path() / (stem + std::to_wstring(++counter))).wstring();
    while (!fs::create_directory(m_path));
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The overload with an error code does not throw when a file is still held open; an exception
    // leaving a destructor would end the program.
    fs::remove_all(m_path, ignored);
}

std::vector<std::wstring> TempFolder::contents() const
{
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(m_path))
        names.push_back(entry.path().filename().wstring());
    std::ranges::sort(names);
    return names;
}

std::vector<std::wstring> temporaryFolderContents()
{
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        names.push_back(entry.path().filename().wstring());
    std::ranges::sort(names);
    return names;
}

std::wstring fixturePath(std::wstring_view name)
{
    const wchar_t* source = _wgetenv(L"ZENTYR_SOURCE_FOLDER");
    return (fs::path(source ? source : L".") / L"tests" / L"fixtures" / name).wstring();
}

std::vector<std::uint8_t> readFileBytes(const std::wstring& path)
{
    std::ifstream file(fs::path(path), std::ios::binary);
    EXPECT_TRUE(file.is_open()) << "cannot read " << fs::path(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

void writeFileBytes(const std::wstring& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream file(fs::path(path), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The flush comes before the check because buffered bytes may fail only when they are written
    // out.
    EXPECT_TRUE(file.flush().good()) << "cannot write " << fs::path(path);
}

} // namespace zentyr::test
