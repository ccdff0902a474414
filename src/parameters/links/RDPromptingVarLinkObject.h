// The links of one subreport object to its containing report, in order. The list owns its items.
//
// A subreport's parameter is the link parameter of at most one item, so find(key) gives the link of a parameter. The
// consistency flag is set on construction and by purgeIncomplete, and cleared by any add or remove: the data-source
// manager asks isConsistent whether saved data still fit the links.
//
// Report files keep the list behind the subreport object's own records:
//
//     260 { 259: word count }   262 x count: one item each   261: empty, the end
//
// every record of version 0x700, each looked for with 101 as the stop tag.
#pragma once

#include "parameters/links/RDPromptingVarLinkItem.h"

#include <memory>
#include <vector>

namespace zentyr {

class RDPromptingVarLinkObject : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDPromptingVarLinkObject, CSObject)

public:
    RDPromptingVarLinkObject() = default;
    RDPromptingVarLinkObject(const RDPromptingVarLinkObject&) = delete;
    RDPromptingVarLinkObject& operator=(const RDPromptingVarLinkObject&) = delete;

    std::size_t getCount() const { return m_items.size(); }
    bool isEmpty() const { return m_items.empty(); }
    /// Null past the end.
    RDPromptingVarLinkItem* getItem(std::size_t index) const;
    const std::vector<std::unique_ptr<RDPromptingVarLinkItem>>& items() const { return m_items; }
    /// The first item whose link parameter has that number.
    RDPromptingVarLinkItem* find(std::uint16_t key) const;
    RDPromptingVarLinkItem* findByParameter(const RDPromptingVarFieldDefinition& parameter) const;
    RDPromptingVarLinkItem* findByMainField(const RDFieldDefinition& field) const;
    std::size_t indexOf(const RDPromptingVarLinkItem& item) const;

    /// Inserts at `position` when that lies within the list, and otherwise appends. False when memory runs out.
    bool addLink(RDPromptingVarFieldDefinition* parameter, RDFieldDefinition* mainField, RDFieldDefinition* selectField,
                 std::ptrdiff_t position = -1);
    /// Destroys the item.
    void removeLink(const RDPromptingVarLinkItem& item);
    void removeAll();
    /// Drops the items that have lost a field, from the last, and marks the list consistent.
    void purgeIncomplete();
    bool isConsistent() const;
    /// After the subreport's document has been read, from the last item to the first.
    void resolveAll(RDReportDocument& subreport);

    // Stored forms. `main` is the field manager of the containing report, in which main fields are found again.

    Status readListRecords(CSRecordStream& stream, const RDFieldManager& main);
    Status writeArchive(CSArchive& archive) const;
    Status readArchive(CSArchive& archive, const RDFieldManager& main);
    /// Writes only the count record 259.
    Status writeRecords(CSRecordStream& stream) const override;
    /// Loads the form of older report files; storing in it is Status::notSupported.
    Status serialize(CSArchive& archive) override;

protected:
    std::vector<std::unique_ptr<RDPromptingVarLinkItem>> m_items;
    bool m_isConsistent = true;
};

/// The link list as a subreport object holds it.
class RDSubreportPromptingVarLinkObject final : public RDPromptingVarLinkObject
{
    DECLARE_PERSISTENT_CLASS(RDSubreportPromptingVarLinkObject, RDPromptingVarLinkObject)

public:
    RDSubreportPromptingVarLinkObject() = default;

    /// The whole list: records 260, 262 for each item and 261.
    Status writeRecords(CSRecordStream& stream) const override;
    Status serialize(CSArchive& archive) override;
};

} // namespace zentyr
