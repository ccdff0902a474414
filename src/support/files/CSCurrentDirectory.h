// CSCurrentDirectory makes a folder the current directory of the process for the length of a scope.
#pragma once

#include "framework/Handles.h"

#include <string>

namespace zentyr {

class CSCurrentDirectory : ScopeBound
{
public:
    /// An empty folder changes nothing.
    explicit CSCurrentDirectory(const std::wstring& folder);
    ~CSCurrentDirectory();

    bool isChanged() const { return m_changed; }

private:
    wchar_t m_savedDirectory[MAX_PATH] = {};
    bool m_changed = false;
};

} // namespace zentyr
