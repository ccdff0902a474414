// CSFileFinder walks over the files that match a name in the folders of a search path.
//
//     CSFileFinder finder;
//     finder.init(L"*.dll", {.folders = moduleFolder(), .addWindowsFolders = true});
//     for (std::wstring path; succeeded(finder.findNext(path));) ...
#pragma once

#include "framework/Handles.h"
#include "support/Status.h"
#include "support/files/FileMessages.h"

#include <deque>
#include <string>

namespace zentyr {

/// Where to look, in this order.
struct FileSearchPath
{
    std::wstring folders = {};       ///< Separated by ";".
    std::wstring registryKey = {};   ///< A key of the local machine,
    std::wstring registryValue = {}; ///< and its value that lists more folders.
    bool addWindowsFolders = false;  ///< The product's folder within the Windows folder, then the system folder.
    bool addPathVariable = false;
};

enum class FoundName { fullPath, nameOnly };

class CSFileFinder
{
public:
    /// Starts a search. The name may hold wildcards.
    void init(std::wstring fileName, const FileSearchPath& searchPath);

    /// The next match, or FileError::noMoreFiles.
    Status findNext(std::wstring& path, FoundName form = FoundName::fullPath);

private:
    void addFolders(const std::wstring& list);

    std::wstring m_fileName;
    std::deque<std::wstring> m_remainingFolders;
    std::wstring m_currentFolder;
    FindHandle m_search;
};

} // namespace zentyr
