#include "fields/VDBOlapTableItem.h"

#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"

#include <new>

namespace zentyr {
namespace {

constexpr std::wstring_view levelSeparator = L", Level ";
constexpr std::wstring_view longSuffix = L" (long)";

/// Memos, blobs and pictures, which a field list leaves out unless it is asked to list every value type.
bool isHiddenType(ValueType type)
{
    return isMemoType(type) || type == ValueType::blob || (type >= ValueType::bitmap && type <= ValueType::oleObject);
}

/// The entry's text as the database options caption fields. Only a description that is there is shown.
std::wstring entryText(const DatabaseColumn& field, DisplayFieldBy shown)
{
    if (field.description.empty())
        return field.name;
    switch (shown) {
    case DisplayFieldBy::description: return field.description;
    case DisplayFieldBy::nameAndDescription: return field.name + L" - " + field.description;
    default: return field.name + L" (" + field.description + L')';
    }
}

} // namespace

Status DatabaseCubeTable::readFields(std::vector<DatabaseColumn>& fields) const
{
    fields = m_columns;
    return Status::ok;
}

std::wstring buildGenerationName(std::wstring_view base, std::int32_t level, bool isLong)
{
    std::wstring name(base);
    if (level >= 0)
        name += std::wstring(levelSeparator) + std::to_wstring(level);
    if (isLong)
        name += longSuffix;
    return name;
}

GenerationName parseGenerationName(std::wstring_view name)
{
    GenerationName parts;
    const std::size_t comma = name.find(L',');
    if (comma == name.npos) {
        parts.dimension = std::wstring(name);
        return parts;
    }
    parts.dimension = std::wstring(name.substr(0, comma));
    std::wstring_view rest = name;
    if (const std::size_t suffix = name.find(longSuffix, comma); suffix != name.npos) {
        parts.isLong = true;
        rest = name.substr(0, suffix);
    }
    std::size_t digits = rest.size();
    while (digits > comma && rest[digits - 1] >= L'0' && rest[digits - 1] <= L'9')
        --digits;
    // A number too long for the level is no level.
    constexpr std::size_t longestLevel = 9;
    for (std::size_t at = digits; at < rest.size() && rest.size() - digits <= longestLevel; ++at)
        parts.level = parts.level * 10 + (rest[at] - L'0');
    return parts;
}

VDBOlapTableItem::VDBOlapTableItem(std::shared_ptr<const CubeTable> table, bool includeAllValueTypes,
                                   std::intptr_t treeValue)
    : m_table(std::move(table)), m_includeAllValueTypes(includeAllValueTypes), m_treeValue(treeValue)
{}

bool VDBOlapTableItem::isShown(const DatabaseColumn& field) const
{
    if (field.valueType == ValueType::unknown || (!m_includeAllValueTypes && isHiddenType(field.valueType)))
        return false;
    if (hideLongLevelFields && parseGenerationName(field.name).isLong)
        return false;
    return !field.name.empty();
}

Status VDBOlapTableItem::expand(FieldList& list, std::ptrdiff_t& count, std::size_t index)
{
    if (!m_table || index >= list.size())
        return reportError(Status::notSupported);
    std::vector<DatabaseColumn> fields;
    RETURN_IF_ERROR(m_table->readFields(fields));
    const DisplayFieldBy shown = getDatabaseOptions().displayFieldBy;
    try {
        // Made apart first, so that the list stays as it was when an entry cannot be made.
        FieldList entries;
        for (DatabaseColumn& field : fields) {
            if (!isShown(field))
                continue;
            FieldListItem entry{.kind = FieldListItem::Kind::column, .text = entryText(field, shown)};
            if (m_table->hasDatabaseColumns())
                entry.column = std::move(field);
            entries.push_back(std::move(entry));
        }
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
        count = static_cast<std::ptrdiff_t>(entries.size());
    } catch (const std::bad_alloc&) {
        return reportError(Status::memoryFull);
    }
    m_expanded = true;
    return Status::ok;
}

Status VDBOlapTableItem::collapse(FieldList& list, std::ptrdiff_t& count, std::size_t index)
{
    if (!m_table || index >= list.size())
        return reportError(Status::notSupported);
    std::vector<DatabaseColumn> fields;
    RETURN_IF_ERROR(m_table->readFields(fields));
    std::ptrdiff_t removed = 0;
    for (const DatabaseColumn& field : fields) {
        if (!isShown(field) || index + 1 >= list.size())
            continue;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index) + 1);
        ++removed;
    }
    count = -removed;
    m_expanded = false;
    return Status::ok;
}

} // namespace zentyr
