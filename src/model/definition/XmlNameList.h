// The names that the XML tags of one report have taken. The definition owns it.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace zentyr {

class XmlNameList
{
public:
    void add(std::wstring_view name) { m_names.emplace(name); }
    void clear() { *this = {}; }

    /// The name itself when it is free; otherwise the name, an underscore and one more than the highest number that it
    /// has been given. It takes nothing.
    std::wstring makeUnique(std::wstring_view name) const;

private:
    std::set<std::wstring, std::less<>> m_names;
};

/// What stands before the first colon, without the characters that XML names cannot hold.
std::wstring cleanXmlName(std::wstring_view name);

} // namespace zentyr
