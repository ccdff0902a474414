#include "companions/export/html/HtmlGroupTreeWriter.h"

#include "companions/export/html/HtmlText.h"

#include <map>
#include <vector>

namespace zentyr {
namespace {

// The records of a group-tree file.
constexpr std::uint16_t treeTag = 400;
constexpr std::uint16_t groupTag = 401;
constexpr std::uint16_t endOfTreeTag = 0;

// A group path has at most this many levels.
constexpr std::uint16_t deepestPath = 25;

using Path = std::vector<std::uint32_t>;

struct Group
{
    std::string name;
    std::uint32_t childCount = 0;
    std::vector<Path> children;
};

std::string pathText(const Path& path)
{
    std::string text;
    for (const std::uint32_t number : path)
        text += (text.empty() ? "" : "-") + std::to_string(number);
    return text;
}

class TreeDocument
{
public:
    TreeDocument(const HtmlGroupTreeSettings& settings, const std::map<Path, Group>& groups)
        : m_settings(settings),
          m_groups(groups),
          m_links(settings.drillDownLinks && !settings.baseAddress.empty() && html::isSafeLink(settings.baseAddress))
    {}

    std::string list(const std::vector<Path>& paths, int depth) const
    {
        if (paths.empty() || depth > deepestPath)
            return {};
        std::string out = "<ul>\n";
        for (const Path& path : paths) {
            const Group& group = m_groups.at(path);
            out += "<li>" + entry(path, group);
            out += list(group.children, depth + 1);
            out += "</li>\n";
        }
        return out + "</ul>\n";
    }

private:
    std::string entry(const Path& path, const Group& group) const
    {
        const std::string name = html::escape(group.name);
        std::string text = name;
        if (m_links) {
            const char joint = m_settings.baseAddress.find('?') == std::string::npos ? '?' : '&';
            text = "<a href=\"" + html::escape(m_settings.baseAddress + joint + "group=" + pathText(path)) + "\"";
            if (!m_settings.linkTarget.empty())
                text += " target=\"" + html::escape(m_settings.linkTarget) + "\"";
            text += ">" + name + "</a>";
        }
        if (group.childCount > 0)
            text += " <span class=\"zt-count\">(" + std::to_string(group.childCount) + ")</span>";
        return text;
    }

    const HtmlGroupTreeSettings& m_settings;
    const std::map<Path, Group>& m_groups;
    bool m_links;
};

} // namespace

bool HtmlGroupTreeWriter::write(std::span<const std::byte> records, std::string& document)
{
    std::map<Path, Group> groups;
    std::vector<Path> order;
    EpfRecordReader reader(records);
    EpfRecord record;
    bool sawTree = false;
    while (reader.next(record)) {
        if (record.tag == endOfTreeTag)
            break;
        sawTree = sawTree || record.tag == treeTag;
        if (record.tag != groupTag)
            continue;
        EpfFieldReader fields(record);
        const std::uint16_t depth = fields.compactWord();
        Group group;
        group.name = fields.utf8String();
        if (depth == 0 || depth > deepestPath) {
            m_error = L"A group of the tree has a path of " + std::to_wstring(depth) + L" levels.";
            return false;
        }
        Path path(depth);
        for (std::uint32_t& number : path)
            number = fields.compactDWord();
        group.childCount = fields.compactDWord();
        if (fields.failed()) {
            m_error = L"A group record of the tree is damaged.";
            return false;
        }
        if (groups.emplace(path, std::move(group)).second)
            order.push_back(path);
    }
    if (reader.failed()) {
        m_error = L"The group tree file is damaged at byte " + std::to_wstring(reader.position()) + L".";
        return false;
    }
    if (!sawTree) {
        m_error = L"The file holds no group tree.";
        return false;
    }

    // A group whose parent is in the file goes under it; the others are the tree's top.
    std::vector<Path> top;
    for (const Path& path : order) {
        const Path parent(path.begin(), path.end() - 1);
        const auto found = groups.find(parent);
        (found != groups.end() && !parent.empty() ? found->second.children : top).push_back(path);
    }

    document = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Groups</title>\n"
               "<style>\nbody{font:10pt Arial,sans-serif}\nul{list-style:none;padding-left:14pt;margin:0}\n"
               ".zt-count{color:#606060}\n</style>\n</head>\n<body>\n<div class=\"zt-tree\">\n" +
               TreeDocument(m_settings, groups).list(top, 1) + "</div>\n</body>\n</html>\n";
    return true;
}

} // namespace zentyr
