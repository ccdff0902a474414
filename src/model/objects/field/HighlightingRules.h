// The highlighting items of a field object, in the order in which they are tried. The object owns this.
//
// It makes the object a dependent of every field that an item names (the item holds the field's use, the object only a
// hold), and turns the items into formulas of the object's font and border.
#pragma once

#include "fields/FieldRef.h"
#include "formats/highlighting/HighlightingItem.h"

#include <vector>

namespace zentyr {

class RDAdornmentType;
class RDFontColour;
class RDReportObject;

class HighlightingRules
{
public:
    explicit HighlightingRules(RDReportObject& object) : m_object(object) {}

    const HighlightingItems& items() const { return m_items; }
    std::size_t getActiveCount() const;
    void assign(HighlightingItems items);

    /// Passes a notice to the items, and removes those that it leaves without a meaning. True when any has changed.
    bool notify(CSObject& sender, Notice notice, RDFieldDefinition* shownField);

    /// Gives the last failure to compile.
    Status rebuildFormulas(RDFontColour& fontColour, RDAdornmentType& border) const;

private:
    void watchFields();

    RDReportObject& m_object;
    HighlightingItems m_items;
    std::vector<FieldRef<>> m_watchedFields;
};

} // namespace zentyr
