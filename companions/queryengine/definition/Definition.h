// DefinitionObject is every object of a query definition: its kind says which slots and lists it has (the table in
// Definition.cpp), and it keeps whatever it is given in them. Definitions hold no connection to a database and run
// nothing; the saved text of one is made and read in DefinitionText.cpp.
#pragma once

#include "companions/queryengine/objects/Properties.h"
#include "interfaces/QueryEngineDefinition.h"

#include <map>
#include <optional>

namespace zentyr::qe {

enum class SlotForm { text, number, flag, value, object };

constexpr std::uint32_t kindBit(QEDefinitionKind kind)
{
    return 1U << static_cast<int>(kind);
}

/// What a slot of a kind holds; for an object, the kinds that it takes (bits of kindBit).
struct SlotRule
{
    QEDefinitionSlot slot;
    SlotForm form;
    std::uint32_t kinds = 0;
};

/// What a list of a kind holds: objects of some kinds, or plain values when it names none.
struct ListRule
{
    QEDefinitionListSlot slot;
    std::uint32_t kinds = 0;
};

const SlotRule* findSlotRule(QEDefinitionKind kind, QEDefinitionSlot slot);
const ListRule* findListRule(QEDefinitionKind kind, QEDefinitionListSlot slot);
/// The slots and lists of a kind, in the order in which they are saved.
std::span<const SlotRule> slotRulesOf(QEDefinitionKind kind);
std::span<const ListRule> listRulesOf(QEDefinitionKind kind);
bool isDefinitionKind(std::int32_t kind);
bool hasProperties(QEDefinitionKind kind);

/// Whether a definition keeps a value of this form: throws when it does not.
void checkPlainValue(const VARIANT& value);

class DefinitionObject;

class DefinitionList final : public ComObject<IQEDefinitionList>
{
public:
    explicit DefinitionList(const ListRule& rule) : m_rule(rule) {}

    std::size_t count() override { return m_entries.size(); }
    HRESULT getAt(std::size_t index, VARIANT& value) override;
    HRESULT add(const VARIANT& value) override;

    const ListRule& rule() const { return m_rule; }
    const std::vector<Variant>& entries() const { return m_entries; }

    /// As `add`, but it throws.
    void append(const VARIANT& value);

private:
    const ListRule& m_rule;
    std::vector<Variant> m_entries;
};

class DefinitionObject final : public ComObject<IQEDefinitionObject>
{
public:
    explicit DefinitionObject(QEDefinitionKind kind);
    /// A query definition is made with its connection, options and specification.
    static ComPtr<DefinitionObject> make(QEDefinitionKind kind);

    QEDefinitionKind kind() override { return m_kind; }
    QEDefinitionKind ownKind() const { return m_kind; }
    HRESULT getValue(QEDefinitionSlot slot, VARIANT& value) override;
    HRESULT setValue(QEDefinitionSlot slot, const VARIANT& value) override;
    IQEDefinitionList* list(QEDefinitionListSlot slot) override;
    IQEProperties* properties() override { return m_properties.get(); }

    /// As `setValue`, but it throws.
    void assign(QEDefinitionSlot slot, const VARIANT& value);
    /// Empty while the slot is not set.
    const Variant* find(QEDefinitionSlot slot) const;
    DefinitionList* findList(QEDefinitionListSlot slot) const;
    Properties* ownProperties() const { return m_properties.get(); }

private:
    QEDefinitionKind m_kind;
    std::map<QEDefinitionSlot, Variant> m_values;
    std::map<QEDefinitionListSlot, ComPtr<DefinitionList>> m_lists;
    ComPtr<Properties> m_properties;
};

/// The definition object that a VT_UNKNOWN or VT_DISPATCH holds, or null.
DefinitionObject* definitionObjectOf(const VARIANT& value);

/// The name of a kind, slot or list in the saved text, and back.
std::wstring_view nameOfKind(QEDefinitionKind kind);
std::wstring_view nameOfSlot(QEDefinitionSlot slot);
std::wstring_view nameOfList(QEDefinitionListSlot slot);
std::optional<QEDefinitionKind> kindNamed(std::wstring_view name);
std::optional<QEDefinitionSlot> slotNamed(std::wstring_view name);
std::optional<QEDefinitionListSlot> listNamed(std::wstring_view name);

/// The saved text of a query definition, and the definition that a saved text describes. `readDefinitionText` throws
/// an EngineError for a text that is not one.
std::wstring writeDefinitionText(DefinitionObject& definition);
ComPtr<DefinitionObject> readDefinitionText(std::wstring_view text);

} // namespace zentyr::qe
