// One rule of a field object's highlighting: a condition on a value, and the look that the object has while it holds.
// The object owns its items.
#pragma once

#include "formats/object/HighlightingFormulas.h"
#include "support/objects/CSObject.h"

#include <memory>
#include <vector>

namespace zentyr {

class RDFieldDefinition;
class RDReportObject;

/// What a change of a field means for an item.
enum class HighlightingReaction { none = 0, remove = 1, changed = 2 };

class HighlightingItem : public CSObject
{
    DECLARE_CLASS(HighlightingItem, CSObject)

public:
    virtual std::unique_ptr<HighlightingItem> clone() const = 0;
    virtual HighlightingRule getRule() const = 0;

    /// The field whose value is compared, if that is not the one shown.
    virtual RDFieldDefinition* getComparedField() const { return nullptr; }
    /// Whether the item compares the shown value with numbers, the only kind that older versions read.
    virtual bool hasNumericValues() const { return false; }
    virtual HighlightingReaction onFieldEvent(CSObject& sender, Notice notice, RDFieldDefinition* shownField) = 0;

    virtual Status writeItemRecords(CSRecordStream& stream, const RDReportObject& owner) const = 0;
    virtual Status storeToArchive(CSArchive& archive) const = 0;
};

using HighlightingItems = std::vector<std::unique_ptr<HighlightingItem>>;

} // namespace zentyr
