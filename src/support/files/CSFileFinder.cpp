#include "support/files/CSFileFinder.h"

#include "support/errors/ErrorChain.h"
#include "support/files/FileSystem.h"
#include "support/system/SettingsKey.h"

#include <ranges>

namespace zentyr {

namespace {

constexpr wchar_t productFolderName[] = L"zentyr";

/// The text of a system call that gives the size it needs when the buffer is too small.
template <class Query>
std::wstring querySystemText(Query query)
{
    std::wstring text(query(nullptr, 0), L'\0');
    const std::size_t length = query(text.data(), static_cast<UINT>(text.size()));
    text.resize(length < text.size() ? length : 0);
    return text;
}

} // namespace

void CSFileFinder::init(std::wstring fileName, const FileSearchPath& searchPath)
{
    m_fileName = std::move(fileName);
    m_remainingFolders.clear();
    m_search.reset();

    addFolders(searchPath.folders);
    if (!searchPath.registryKey.empty() && !searchPath.registryValue.empty()) {
        const SettingsKey key = SettingsKey::open(HKEY_LOCAL_MACHINE, searchPath.registryKey);
        addFolders(key.readText(searchPath.registryValue).value_or(L""));
    }
    if (searchPath.addWindowsFolders) {
        if (const std::wstring windows = querySystemText(GetWindowsDirectoryW); !windows.empty())
            addFolders(appendToFolder(windows, productFolderName));
        addFolders(querySystemText(GetSystemDirectoryW));
    }
    if (searchPath.addPathVariable) {
        addFolders(
            querySystemText([](wchar_t* text, UINT size) { return GetEnvironmentVariableW(L"PATH", text, size); }));
    }
}

Status CSFileFinder::findNext(std::wstring& path, FoundName form)
{
    WIN32_FIND_DATAW match;
    if (m_search && !FindNextFileW(m_search.get(), &match))
        m_search.reset();

    while (!m_search) {
        if (m_remainingFolders.empty())
            return reportError(FileError::noMoreFiles);
        m_currentFolder = std::move(m_remainingFolders.front());
        m_remainingFolders.pop_front();
        m_search.reset(FindFirstFileW(appendToFolder(m_currentFolder, m_fileName).c_str(), &match));
    }
    path = form == FoundName::fullPath ? appendToFolder(m_currentFolder, match.cFileName) : match.cFileName;
    return Status::ok;
}

void CSFileFinder::addFolders(const std::wstring& list)
{
    for (const auto folder : std::views::split(list, L';')) {
        if (!folder.empty())
            m_remainingFolders.emplace_back(folder.begin(), folder.end());
    }
}

} // namespace zentyr
