// HtmlGroupTreeWriter turns the records of a group-tree file (the groups of a report, level by level, each with its
// path and its number of children) into an HTML document: a nested list of the groups' names, in which the children
// of a group fold away under it unless the group lies on the branch that the viewer opened. With links, each name
// leads to its group's pages, in the frame or window that the viewer names.
//
// The file is untrusted input: names are escaped, a link is written only where its address is harmless, the nesting
// is built from the paths and not from the order of the records, and damage stops the tree with an error text.
#pragma once

#include "companions/export/pagefile/EpfReader.h"

#include <string>

namespace zentyr {

struct HtmlGroupTreeSettings
{
    /// Where the links lead, followed by "?group=" and the group's path; no links when it is empty or not harmless.
    std::string baseAddress;
    bool drillDownLinks = false;
    /// The window or frame in which a link opens; none when empty.
    std::string linkTarget;
    /// The group whose branch is shown opened, as "1-2"; empty opens none. The others' children are folded away.
    std::string openPath;
};

class HtmlGroupTreeWriter
{
public:
    explicit HtmlGroupTreeWriter(HtmlGroupTreeSettings settings) : m_settings(std::move(settings)) {}

    bool write(std::span<const std::byte> records, std::string& document);
    const std::wstring& errorText() const { return m_error; }

private:
    HtmlGroupTreeSettings m_settings;
    std::wstring m_error;
};

} // namespace zentyr
