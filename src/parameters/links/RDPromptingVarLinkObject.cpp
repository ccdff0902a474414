/*
 * Keeps the links in a vector of owned items, finds them by linear search and moves them through
 * three stored forms: tagged records, an archive copy and the older serialized form. The pointers
 * that lookups give out are borrowed and end when their item is removed or the list is read again.
 * Reading takes two steps: items are first read against the containing report's fields, and
 * resolveAll later hands each one the subreport's document.
 */
#include "parameters/links/RDPromptingVarLinkObject.h"

#include "fields/RDFieldManager.h"
#include "parameters/links/LinkRecords.h"
#include "support/collections/ArchivedLists.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {

RDPromptingVarLinkItem* RDPromptingVarLinkObject::getItem(std::size_t index) const
{
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

RDPromptingVarLinkItem* RDPromptingVarLinkObject::find(std::uint16_t key) const
{
    const auto found = std::ranges::find_if(m_items, [key](const auto& item) { return item->isKeyEqual(key); });
    return found != m_items.end() ? found->get() : nullptr;
}

RDPromptingVarLinkItem* RDPromptingVarLinkObject::findByParameter(const RDPromptingVarFieldDefinition& parameter) const
{
    // Compares addresses, so an equal but separate definition does not match.
    const auto found =
        std::ranges::find_if(m_items, [&](const auto& item) { return item->getLinkParameter() == &parameter; });
    return found != m_items.end() ? found->get() : nullptr;
}

RDPromptingVarLinkItem* RDPromptingVarLinkObject::findByMainField(const RDFieldDefinition& field) const
{
    const auto found = std::ranges::find_if(m_items, [&](const auto& item) { return item->getMainField() == &field; });
    return found != m_items.end() ? found->get() : nullptr;
}

// Gives the list's size for an item that is not in it, so compare the result with getCount before
// using it as an index.
std::size_t RDPromptingVarLinkObject::indexOf(const RDPromptingVarLinkItem& item) const
{
    const auto found = std::ranges::find_if(m_items, [&](const auto& each) { return each.get() == &item; });
    return static_cast<std::size_t>(found - m_items.begin());
}

bool RDPromptingVarLinkObject::addLink(RDPromptingVarFieldDefinition* parameter, RDFieldDefinition* mainField,
                                       RDFieldDefinition* selectField, std::ptrdiff_t position)
{
    // Cleared before the attempt, so the list counts as changed even when memory runs out.
    m_isConsistent = false;
    try {
        auto item = std::make_unique<RDPromptingVarLinkItem>(parameter, mainField, selectField);
        // With three items, position 1 inserts before the second, while 3 and -1 both append. The
        // sign is tested first because a negative number cast to size_t would be huge.
        const bool inside = position >= 0 && static_cast<std::size_t>(position) < m_items.size();
        m_items.insert(inside ? m_items.begin() + position : m_items.end(), std::move(item));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void RDPromptingVarLinkObject::removeLink(const RDPromptingVarLinkItem& item)
{
    m_isConsistent = false;
    // The caller's reference dangles after this, since erasing the pointer destroys the item.
    std::erase_if(m_items, [&](const auto& each) { return each.get() == &item; });
}

void RDPromptingVarLinkObject::removeAll()
{
    m_isConsistent = false;
    m_items.clear();
}

void RDPromptingVarLinkObject::purgeIncomplete()
{
    // Runs backwards because an erase shifts only the items after it, which have been looked at
    // already.
    for (std::size_t index = m_items.size(); index-- > 0;) {
        if (!m_items[index]->isComplete())
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    }
    m_isConsistent = true;
}

bool RDPromptingVarLinkObject::isConsistent() const
{
    // The flag alone is not enough: an item can become incomplete without any add or remove on
    // this list.
    return m_isConsistent && std::ranges::all_of(m_items, &RDPromptingVarLinkItem::isComplete);
}

void RDPromptingVarLinkObject::resolveAll(RDReportDocument& subreport)
{
    for (std::size_t index = m_items.size(); index-- > 0;)
        m_items[index]->resolve(subreport);
}

// Report files

Status RDPromptingVarLinkObject::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(LinkRecord::count, asWord(m_items.size()));
}

Status RDSubreportPromptingVarLinkObject::writeRecords(CSRecordStream& stream) const
{
    // The qualified call reaches the base version, which writes just the count; an unqualified one
    // would call this override again without end.
    RETURN_IF_ERROR(
        stream.writeRecord(LinkRecord::list, [&] { return RDPromptingVarLinkObject::writeRecords(stream); }));
    for (const auto& item : m_items)
        RETURN_IF_ERROR(item->writeItemRecords(stream));
    return stream.writeRecord(LinkRecord::listEnd);
}

Status RDPromptingVarLinkObject::readListRecords(CSRecordStream& stream, const RDFieldManager& main)
{
    std::uint16_t count = 0;
    // The count record lies inside the list record, so it is read from within the callback.
    RETURN_IF_ERROR(stream.readRecord(LinkRecord::list, [&] { return stream.readRecord(LinkRecord::count, count); }));
    // The old items go only once the count has been read. If a later item fails, those read before
    // it stay in the list.
    m_items.clear();
    m_items.reserve(count);
    for (std::uint16_t index = 0; index < count; ++index) {
        auto item = std::make_unique<RDPromptingVarLinkItem>();
        RETURN_IF_ERROR(item->readItemRecords(stream, main));
        m_items.push_back(std::move(item));
    }
    return stream.readRecord(LinkRecord::listEnd);
}

// Copies

Status RDPromptingVarLinkObject::writeArchive(CSArchive& archive) const
{
    // No end mark follows the items, so readArchive depends on this count alone.
    RETURN_IF_ERROR(archive.write(asWord(m_items.size())));
    for (const auto& item : m_items)
        RETURN_IF_ERROR(item->writeArchive(archive));
    return Status::ok;
}

Status RDPromptingVarLinkObject::readArchive(CSArchive& archive, const RDFieldManager& main)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(archive.read(count));
    m_items.clear();
    for (std::uint16_t index = 0; index < count; ++index) {
        auto item = std::make_unique<RDPromptingVarLinkItem>();
        RETURN_IF_ERROR(item->readArchive(archive, main));
        m_items.push_back(std::move(item));
    }
    return Status::ok;
}

// Older report files

Status RDPromptingVarLinkObject::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(LinkRecord::legacyVersion));
    return serializeObjects(archive, m_items);
}

Status RDSubreportPromptingVarLinkObject::serialize(CSArchive& archive)
{
    // The base part, with its version and items, comes first in the archive; this class's own
    // version follows it.
    RETURN_IF_ERROR(RDPromptingVarLinkObject::serialize(archive));
    return archive.readLegacyVersion(LinkRecord::legacyVersion);
}

} // namespace zentyr
