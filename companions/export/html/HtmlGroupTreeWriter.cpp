/*
 * Reads group records into a map keyed by path, puts each group under its parent in a second pass,
 * and writes the result as nested HTML lists. write() does the reading and checking, then hands
 * the map and the topmost paths to TreeDocument, whose list() recurses through the children and
 * calls entry() for each group's line. The second pass needs the complete map, since a child's
 * record may come before its parent's. Siblings keep the order of their records, which the sorted
 * map alone would lose.
 */
#include "companions/export/html/HtmlGroupTreeWriter.h"

#include "companions/export/html/HtmlText.h"

#include <algorithm>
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
    // The number that the file states, shown beside the name; it may differ from the size of
    // children, which holds the groups found in the file.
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

/// The numbers of a path written as "1-2"; what is no number ends it.
Path pathOf(const std::string& text)
{
    Path path;
    for (std::size_t at = 0; at < text.size() && path.size() < deepestPath;) {
        const std::size_t end = text.find('-', at);
        const std::string piece = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // Nine digits at most keep the number within 32 bits and stoul from throwing. "1-x-3"
        // gives just {1}, as reading stops at the first bad piece.
        if (piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos || piece.size() > 9)
            break;
        path.push_back(static_cast<std::uint32_t>(std::stoul(piece)));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return path;
}

class TreeDocument
{
public:
    TreeDocument(const HtmlGroupTreeSettings& settings, const std::map<Path, Group>& groups)
        : m_settings(settings),
          m_groups(groups),
          m_links(settings.drillDownLinks && !settings.baseAddress.empty() && html::isSafeLink(settings.baseAddress)),
          m_open(pathOf(settings.openPath))
    {}

    // Gives an empty string for no paths, which the caller takes as the sign to write a plain item
    // without a fold. Each path must be a key of m_groups, or at() throws.
    std::string list(const std::vector<Path>& paths, int depth) const
    {
        if (paths.empty() || depth > deepestPath)
            return {};
        std::string out = "<ul>\n";
        for (const Path& path : paths) {
            const Group& group = m_groups.at(path);
            const std::string children = list(group.children, depth + 1);
            if (children.empty()) {
                out += "<li>" + entry(path, group) + "</li>\n";
                continue;
            }
            out += std::string("<li><details") + (isOpen(path) ? " open=\"open\"" : "") + "><summary>" +
                   entry(path, group) + "</summary>\n" + children + "</details></li>\n";
        }
        return out + "</ul>\n";
    }

private:
    std::string entry(const Path& path, const Group& group) const
    {
        const std::string name = html::escape(group.name);
        std::string text = name;
        if (m_links) {
            // An address that already has a query is continued: "view?id=3" becomes
            // "view?id=3&group=1-2", while "view" becomes "view?group=1-2".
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

    /// A group on the opened branch: the opened group or one that holds it.
    bool isOpen(const Path& path) const
    {
        // The size test comes first, as equal() would otherwise read past the end of m_open. With
        // "1-2" opened, groups 1 and 1-2 are open, but 1-3 and 1-2-1 are not.
        return path.size() <= m_open.size() && std::equal(path.begin(), path.end(), m_open.begin());
    }

    const HtmlGroupTreeSettings& m_settings;
    const std::map<Path, Group>& m_groups;
    bool m_links;
    Path m_open;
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
        // Checked before the path is made, so the file cannot ask for a longer one, and the second
        // pass can rely on a last number to drop.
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
        // Of several records with the same path the first is kept, and the path enters order once,
        // so no group is listed twice.
        if (groups.emplace(path, std::move(group)).second)
            order.push_back(path);
    }
    // The loop also ends when the reader fails, so damage is told apart from a normal end here.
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
        // The parent's path is the group's own without its last number: {1,2} goes under {1}, or
        // to the top if the file has no {1}.
        const Path parent(path.begin(), path.end() - 1);
        const auto found = groups.find(parent);
        (found != groups.end() && !parent.empty() ? found->second.children : top).push_back(path);
    }

    // The document is assigned only after every check has passed, so a failed call leaves the
    // caller's string as it was.
    document = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Groups</title>\n"
               "<style>\nbody{font:10pt Arial,sans-serif}\nul{list-style:none;padding-left:14pt;margin:0}\n"
               ".zt-count{color:#606060}\n</style>\n</head>\n<body>\n<div class=\"zt-tree\">\n" +
               TreeDocument(m_settings, groups).list(top, 1) + "</div>\n</body>\n</html>\n";
    return true;
}

} // namespace zentyr
