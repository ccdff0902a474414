// Files for tests: a folder to write in, and the checked-in fixtures to read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::test {

/// A new, empty folder, removed with everything in it when this goes.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& path() const { return m_path; }
    std::wstring file(std::wstring_view name) const { return m_path + L'\\' + std::wstring(name); }

    /// The names of what the folder holds, sorted.
    std::vector<std::wstring> contents() const;

private:
    std::wstring m_path;
};

/// The names of what the temporary folder holds, sorted: a file that a test's work leaves there shows as a new name.
std::vector<std::wstring> temporaryFolderContents();

/// The path of a file in tests/fixtures.
std::wstring fixturePath(std::wstring_view name);

/// Each fails the running test if it cannot do its work.
std::vector<std::uint8_t> readFileBytes(const std::wstring& path);
void writeFileBytes(const std::wstring& path, std::span<const std::uint8_t> bytes);

} // namespace zentyr::test
