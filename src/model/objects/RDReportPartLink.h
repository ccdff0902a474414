// The target of a hyperlink to a report part. A report object owns one while its hyperlink is of such a type; the
// report definition owns one for the part that is shown first.
//
// Each of the three texts may be a formula. A link that has an owner keeps a compiled formula beside each such text.
#pragma once

#include "fields/FieldRef.h"
#include "formats/HyperlinkType.h"
#include "support/Status.h"

#include <array>
#include <string>
#include <string_view>

namespace zentyr {

class CSRecordStream;
class FieldCollector;
class RDFormulaFieldDefinition;
class RDReportObject;

class RDReportPartLink
{
public:
    /// In their stored order.
    enum class Item { reportUri, objectName, dataContext };
    static constexpr std::array items{Item::reportUri, Item::objectName, Item::dataContext};

    explicit RDReportPartLink(RDReportObject* owner = nullptr) : m_owner(owner) {}

    /// The same texts, with formulas of its own.
    RDReportPartLink(const RDReportPartLink& other, RDReportObject* owner);

    RDReportObject* getOwner() const { return m_owner; }
    /// The formulas follow with the next `recheck`.
    void setOwner(RDReportObject* owner);

    /// Whether the text begins as a field reference or a quoted literal does.
    static bool isFormulaText(std::wstring_view text);

    const std::wstring& getText(Item item) const { return entry(item).text; }
    /// A formula that compiles in neither syntax stays a plain text.
    void setText(Item item, std::wstring text);
    /// Null unless the text is a formula.
    RDFormulaFieldDefinition* getFormula(Item item) const;

    const std::wstring& getReportUri() const { return getText(Item::reportUri); }
    const std::wstring& getObjectName() const { return getText(Item::objectName); }
    const std::wstring& getDataContext() const { return getText(Item::dataContext); }

    bool isEmpty() const;
    /// Every link needs an object name, and one by address needs the report's URI too.
    bool isComplete(HyperlinkType type) const;

    /// Makes the formulas that are missing, and drops those that no longer compile.
    void recheck();

    void collectFieldReferences(FieldCollector& collector) const;

    /// A link that is null or incomplete is written as an empty record.
    static Status writeRecords(CSRecordStream& stream, const RDReportPartLink* link, HyperlinkType type);
    /// Takes the texts alone, and leaves them as they are if the record is empty or damaged.
    Status readRecords(CSRecordStream& stream);

private:
    struct Entry
    {
        std::wstring text;
        FieldRef<RDFormulaFieldDefinition> formula;
    };

    const Entry& entry(Item item) const { return m_entries[static_cast<std::size_t>(item)]; }
    void updateFormula(Entry& entry);

    std::array<Entry, items.size()> m_entries;
    RDReportObject* m_owner;
};

} // namespace zentyr
