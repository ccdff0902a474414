/*
 * Keeps a report object's highlighting items, watches the fields they compare with, and compiles
 * them into formulas for font and border. When the list changes, by assignment or by a notice that
 * removes items, the watched fields are gathered anew. The formulas change only through
 * rebuildFormulas, which the caller has to run itself.
 */
#include "model/objects/field/HighlightingRules.h"

#include "fields/RDFieldDefinition.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "model/objects/RDReportObject.h"

#include <algorithm>

namespace zentyr {

std::size_t HighlightingRules::getActiveCount() const
{
    return static_cast<std::size_t>(std::ranges::count_if(m_items, &HighlightingItem::hasNumericValues));
}

void HighlightingRules::assign(HighlightingItems items)
{
    // The old items go last, so that a field which both name never loses its last use.
    std::swap(m_items, items);
    watchFields();
}

bool HighlightingRules::notify(CSObject& sender, Notice notice, RDFieldDefinition* shownField)
{
    bool hasChanged = false;
    // Keeps the removed items alive until the watched fields have been renewed.
    HighlightingItems removed;
    for (std::size_t index = m_items.size(); index-- > 0;) {
        const HighlightingReaction reaction = m_items[index]->onFieldEvent(sender, notice, shownField);
        hasChanged = hasChanged || reaction != HighlightingReaction::none;
        if (reaction == HighlightingReaction::remove)
            removed.push_back(std::move(m_items[index]));
    }
    if (!removed.empty()) {
        // Moved items leave null entries, which must go before watchFields, since it uses every
        // entry.
        std::erase(m_items, nullptr);
        watchFields();
    }
    return hasChanged;
}

void HighlightingRules::watchFields()
{
    std::vector<FieldRef<>> fields;
    for (const auto& item : m_items) {
        if (RDFieldDefinition* field = item->getComparedField())
            fields.emplace_back(&m_object, FieldCount::hold).set(field);
    }
    // The new holds exist before the old ones are released, so a field in both lists stays held
    // throughout.
    m_watchedFields = std::move(fields);
}

Status HighlightingRules::rebuildFormulas(RDFontColour& fontColour, RDAdornmentType& border) const
{
    RDFieldManager* fields = m_object.getFieldManager();
    if (!fields)
        return Status::ok;

    std::vector<HighlightingRule> rules;
    for (const auto& item : m_items)
        rules.push_back(item->getRule());
    const HighlightingSource source{*fields, rules, &m_object, m_object.getFieldDefinition()};
    const Status fontStatus = fontColour.generateHighlightingFormulas(source);
    const Status borderStatus = border.generateHighlightingFormulas(source);
    // Both are generated even if the font fails, and a failure of the border takes precedence.
    return failed(borderStatus) ? borderStatus : fontStatus;
}

} // namespace zentyr
