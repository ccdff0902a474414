/*
 * Keeps a query definition as a tree of objects of one class, DefinitionObject, whose kind decides
 * what it may hold. The tables at the top say which slots and lists each kind has and what each of
 * them takes; assign and DefinitionList::append check against them before anything is stored.
 * Objects refer to each other through their slots and lists. The functions at the end turn kinds,
 * slots and lists into names and back, so the tables of names must follow the enumerations. Misuse
 * throws from the inner methods, while the methods that return an HRESULT do their work inside
 * guarded.
 */
#include "companions/queryengine/definition/Definition.h"

#include "companions/queryengine/Value.h"
#include "framework/Bstr.h"

#include <array>

namespace zentyr::qe {
namespace {

using enum QEDefinitionSlot;
using K = QEDefinitionKind;
using L = QEDefinitionListSlot;

// Each kind is one bit, so a rule can allow several kinds in one number.
constexpr std::uint32_t fieldOrExpression = kindBit(K::field) | kindBit(K::expression);
// A summary may be a result, but it cannot be sorted by, tested or summarized again, because those
// slots use the narrower mask.
constexpr std::uint32_t resultKinds = fieldOrExpression | kindBit(K::summary);

// A name without a prefix is a slot, and one after "K::" is a kind: `connection` is the slot and
// K::connection the kind of object that it takes. The third entry matters for object slots only.
// The spans in kindRules point at these arrays, so they must live as long as the program.
constexpr SlotRule definitionSlots[] = {{queryFilePath, SlotForm::text},
                                        {sqlText, SlotForm::text},
                                        {connection, SlotForm::object, kindBit(K::connection)},
                                        {options, SlotForm::object, kindBit(K::options)},
                                        {specification, SlotForm::object, kindBit(K::specification)}};
constexpr SlotRule connectionSlots[] = {{userId, SlotForm::text}, {password, SlotForm::text}};
constexpr SlotRule optionsSlots[] = {{flag, SlotForm::flag}};
constexpr SlotRule specificationSlots[] = {{recordSelection, SlotForm::object, kindBit(K::selection)}};
constexpr SlotRule tableSlots[] = {{name, SlotForm::text}, {alias, SlotForm::text}, {furtherText, SlotForm::text}};
constexpr SlotRule linkSlots[] = {
    {sourceTable, SlotForm::text}, {destinationTable, SlotForm::text}, {joinKind, SlotForm::number}};
constexpr SlotRule fieldPairSlots[] = {{source, SlotForm::object, kindBit(K::field)},
                                       {destination, SlotForm::object, kindBit(K::field)},
                                       {comparison, SlotForm::number}};
constexpr SlotRule fieldSlots[] = {{name, SlotForm::text},
                                   {valueType, SlotForm::number},
                                   {length, SlotForm::number},
                                   {description, SlotForm::text},
                                   {tableName, SlotForm::text}};
constexpr SlotRule expressionSlots[] = {{flag, SlotForm::flag},        {text, SlotForm::text},
                                        {name, SlotForm::text},        {description, SlotForm::text},
                                        {valueType, SlotForm::number}, {length, SlotForm::number}};
constexpr SlotRule summarySlots[] = {{summaryType, SlotForm::number},
                                     {summarizedField, SlotForm::object, fieldOrExpression}};
// `descending` is a number, not a flag, so assign refuses a VT_BOOL for it.
constexpr SlotRule sortFieldSlots[] = {{descending, SlotForm::number},
                                       {sortedItem, SlotForm::object, fieldOrExpression}};
constexpr SlotRule conditionSlots[] = {
    {testedItem, SlotForm::object, fieldOrExpression}, {flag, SlotForm::flag}, {comparison, SlotForm::number}};
constexpr SlotRule parameterFieldSlots[] = {
    {name, SlotForm::text},        {valueType, SlotForm::number}, {flag, SlotForm::flag},
    {description, SlotForm::text}, {secondFlag, SlotForm::flag},  {linkedField, SlotForm::object, kindBit(K::field)}};
constexpr SlotRule valueObjectSlots[] = {{value, SlotForm::value}};

constexpr ListRule definitionLists[] = {{L::tables, kindBit(K::table)}, {L::links, kindBit(K::link)}};
constexpr ListRule specificationLists[] = {{L::resultFields, resultKinds},
                                           {L::sortFields, kindBit(K::sortField)},
                                           {L::parameterFields, kindBit(K::parameterField)}};
constexpr ListRule linkLists[] = {{L::fieldPairs, kindBit(K::fieldPair)}};
constexpr ListRule selectionLists[] = {{L::conditions, kindBit(K::condition)}};
// This rule names no kinds. Where the mask is 0, append takes plain values instead of objects.
constexpr ListRule conditionLists[] = {{L::values}};
constexpr ListRule parameterFieldLists[] = {{L::defaultValues, kindBit(K::valueObject)},
                                            {L::currentValues, kindBit(K::valueObject)}};

// One row for each kind. A kind without lists leaves `lists` out and gets an empty span.
struct KindRules
{
    K kind;
    std::wstring_view name;
    std::span<const SlotRule> slots;
    std::span<const ListRule> lists = {};
};

// A kind exists for the engine only if it has a row here: without one the constructor refuses it
// and isDefinitionKind says no. A new row also needs the size of the array raised.
const std::array<KindRules, 15> kindRules = {{
    {K::queryDefinition, L"queryDefinition", definitionSlots, definitionLists},
    {K::connection, L"connection", connectionSlots},
    {K::options, L"options", optionsSlots},
    {K::specification, L"specification", specificationSlots, specificationLists},
    {K::table, L"table", tableSlots},
    {K::link, L"link", linkSlots, linkLists},
    {K::fieldPair, L"fieldPair", fieldPairSlots},
    {K::field, L"field", fieldSlots},
    {K::expression, L"expression", expressionSlots},
    {K::summary, L"summary", summarySlots},
    {K::sortField, L"sortField", sortFieldSlots},
    {K::selection, L"selection", {}, selectionLists},
    {K::condition, L"condition", conditionSlots, conditionLists},
    {K::parameterField, L"parameterField", parameterFieldSlots, parameterFieldLists},
    {K::valueObject, L"valueObject", valueObjectSlots},
}};

// The position of a name is the number of its slot, as nameOfSlot and slotNamed convert one
// straight into the other: position 2 is "alias", position 10 "password". A slot that is added or
// moved in the enumeration must move here too; a wrong order still compiles. Position 0 is no slot
// and has no name.
constexpr std::array<std::wstring_view, 32> slotNames = {L"",
                                                         L"name",
                                                         L"alias",
                                                         L"furtherText",
                                                         L"description",
                                                         L"tableName",
                                                         L"text",
                                                         L"queryFilePath",
                                                         L"sqlText",
                                                         L"userId",
                                                         L"password",
                                                         L"valueType",
                                                         L"length",
                                                         L"joinKind",
                                                         L"comparison",
                                                         L"summaryType",
                                                         L"flag",
                                                         L"secondFlag",
                                                         L"descending",
                                                         L"sourceTable",
                                                         L"destinationTable",
                                                         L"source",
                                                         L"destination",
                                                         L"summarizedField",
                                                         L"sortedItem",
                                                         L"testedItem",
                                                         L"linkedField",
                                                         L"recordSelection",
                                                         L"value",
                                                         L"connection",
                                                         L"options",
                                                         L"specification"};

// Ordered by the number of the list, under the same rule as slotNames.
constexpr std::array<std::wstring_view, 11> listNames = {
    L"",           L"tables", L"links",           L"fieldPairs",    L"resultFields", L"sortFields",
    L"conditions", L"values", L"parameterFields", L"defaultValues", L"currentValues"};

// Null for a number that is no kind, so a value cast from a plain integer may be asked about. The
// rows are never changed, so the pointer stays good.
const KindRules* rulesOf(K kind)
{
    for (const KindRules& rules : kindRules) {
        if (rules.kind == kind)
            return &rules;
    }
    return nullptr;
}

[[noreturn]] void refuse(std::wstring description)
{
    throw EngineError{E_INVALIDARG, std::move(description)};
}

std::wstring slotMessage(K kind, QEDefinitionSlot slot)
{
    // For a table and the password slot: "A table of a query definition has no password slot." A
    // slot number without a name gives "no such slot".
    return L"A " + std::wstring(nameOfKind(kind)) + L" of a query definition has no " +
           std::wstring(nameOfSlot(slot).empty() ? L"such" : nameOfSlot(slot)) + L" slot.";
}

/// The object a slot or list takes, checked against the kinds that it allows.
DefinitionObject& checkedObject(const VARIANT& value, std::uint32_t kinds)
{
    DefinitionObject* object = definitionObjectOf(value);
    // Two failures share one message: no definition object at all, and one whose bit is not in the
    // mask. A summary in a sort field's sortedItem is of the second sort.
    if (!object || !(kindBit(object->kind()) & kinds))
        refuse(L"An object of a query definition is missing, or is not of the kind that its place takes.");
    return *object;
}

} // namespace

const SlotRule* findSlotRule(K kind, QEDefinitionSlot slot)
{
    // An unknown kind has an empty span, so it ends in null just like a slot that the kind does
    // not have.
    for (const SlotRule& rule : slotRulesOf(kind)) {
        if (rule.slot == slot)
            return &rule;
    }
    return nullptr;
}

const ListRule* findListRule(K kind, L slot)
{
    for (const ListRule& rule : listRulesOf(kind)) {
        if (rule.slot == slot)
            return &rule;
    }
    return nullptr;
}

std::span<const SlotRule> slotRulesOf(K kind)
{
    const KindRules* rules = rulesOf(kind);
    // An empty span stands for an unknown kind, which lets callers loop without a test of their
    // own.
    return rules ? rules->slots : std::span<const SlotRule>{};
}

std::span<const ListRule> listRulesOf(K kind)
{
    const KindRules* rules = rulesOf(kind);
    return rules ? rules->lists : std::span<const ListRule>{};
}

bool isDefinitionKind(std::int32_t kind)
{
    // Lets a caller test a number first; the constructor of DefinitionObject throws for the same
    // numbers.
    return rulesOf(static_cast<K>(kind)) != nullptr;
}

bool hasProperties(K kind)
{
    // The constructor makes a Properties object for these two kinds and for no others.
    return kind == K::queryDefinition || kind == K::connection;
}

void checkPlainValue(const VARIANT& value)
{
    // The type must match exactly, so arrays, objects and references to a caller's variable
    // (VT_BYREF) are refused, as is VT_DECIMAL.
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_BOOL:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR: return;
    default: refuse(L"A query definition cannot keep a value of this type.");
    }
}

DefinitionObject* definitionObjectOf(const VARIANT& value)
{
    // Only the two object types reach the cast. Null tells the caller that there is no definition
    // object here, which checkedObject turns into an error.
    if (value.vt != VT_UNKNOWN && value.vt != VT_DISPATCH)
        return nullptr;
    return dynamic_cast<DefinitionObject*>(variantObject(value));
}

HRESULT DefinitionList::getAt(std::size_t index, VARIANT& value)
{
    return guarded([&] {
        // Entries count from 0, so a list of two has no entry 2. The test comes before the
        // assignment, so on an error `value` keeps what it held.
        if (index >= m_entries.size())
            throw EngineError{DISP_E_BADINDEX,
                              L"A list of a query definition has no entry " + std::to_wstring(index) + L"."};
        // assignVariant takes its value as a copy, so the entry stays in the list.
        assignVariant(value, m_entries[index]);
    });
}

HRESULT DefinitionList::add(const VARIANT& value)
{
    // The same as append, except that the caller gets an HRESULT instead of an exception.
    return guarded([&] { append(value); });
}

void DefinitionList::append(const VARIANT& value)
{
    // The list's own rule decides, so a list needs no knowledge of the object to which it belongs.
    // The check comes before emplace_back, and a refused value leaves the list as it was.
    if (m_rule.kinds == 0) {
        checkPlainValue(value);
        m_entries.emplace_back(value);
    } else {
        // What identity() gives is kept, not the caller's variant, so it makes no difference
        // whether the object came as VT_UNKNOWN or VT_DISPATCH. The same object may be added
        // twice.
        m_entries.emplace_back(checkedObject(value, m_rule.kinds).identity());
    }
}

DefinitionObject::DefinitionObject(K kind) : m_kind(kind)
{
    // Comes first, because the lookups below would take an unknown kind for one without slots and
    // lists.
    if (!rulesOf(kind))
        refuse(L"The query engine makes no object of kind " + std::to_wstring(static_cast<int>(kind)) + L".");
    // All lists of the kind exist from the start, if empty. A null from findList therefore means
    // that the kind has no such list, never that nothing was added yet.
    for (const ListRule& rule : listRulesOf(kind))
        m_lists.emplace(rule.slot, makeComObject<DefinitionList>(rule));
    if (hasProperties(kind))
        m_properties = makeComObject<Properties>();
}

ComPtr<DefinitionObject> DefinitionObject::make(K kind)
{
    auto made = makeComObject<DefinitionObject>(kind);
    // A new query definition comes with its connection, options and specification in place. The
    // constructor alone leaves these slots unset, so code that counts on the three parts must go
    // through make.
    if (kind == K::queryDefinition) {
        for (const auto& [slot, part] : {std::pair{connection, K::connection}, std::pair{options, K::options},
                                         std::pair{specification, K::specification}})
            made->m_values[slot] = Variant(makeComObject<DefinitionObject>(part)->identity());
    }
    return made;
}

HRESULT DefinitionObject::getValue(QEDefinitionSlot slot, VARIANT& value)
{
    return guarded([&] {
        // A slot that the kind does not have is an error, while one that it has but that was never
        // set reads as an empty variant.
        if (!findSlotRule(m_kind, slot))
            refuse(slotMessage(m_kind, slot));
        const Variant* kept = find(slot);
        // The password can be set but not read back through here: it gives an empty variant, just
        // as if it were unset. Code that needs it uses find.
        assignVariant(value, kept && slot != password ? *kept : Variant());
    });
}

HRESULT DefinitionObject::setValue(QEDefinitionSlot slot, const VARIANT& value)
{
    return guarded([&] { assign(slot, value); });
}

void DefinitionObject::assign(QEDefinitionSlot slot, const VARIANT& value)
{
    const SlotRule* rule = findSlotRule(m_kind, slot);
    if (!rule)
        refuse(slotMessage(m_kind, slot));
    // The new value is prepared here and stored only at the end, so a refused one leaves the
    // slot's old value in place.
    Variant kept;
    switch (rule->form) {
    case SlotForm::text:
        // Texts are not converted: the number 5 is refused rather than stored as "5".
        if (value.vt != VT_BSTR)
            refuse(L"The " + std::wstring(nameOfSlot(slot)) + L" of a query definition's object is a text.");
        kept = Variant(value);
        break;
    case SlotForm::number:
        kept = Variant(value);
        // Numbers are converted, so the text "12" is kept as 12 and an empty variant as 0. A flag
        // is refused by hand, because the conversion would accept it and turn true into -1.
        if (value.vt == VT_BOOL || FAILED(kept.changeType(VT_I4)))
            refuse(L"The " + std::wstring(nameOfSlot(slot)) + L" of a query definition's object is a number.");
        break;
    case SlotForm::flag:
        if (value.vt != VT_BOOL)
            refuse(L"The " + std::wstring(nameOfSlot(slot)) + L" of a query definition's object is a flag.");
        // Built anew from a bool, so any boolVal other than VARIANT_FALSE is kept as a proper
        // true.
        kept = Variant(value.boolVal != VARIANT_FALSE);
        break;
    case SlotForm::value:
        checkPlainValue(value);
        kept = Variant(value);
        break;
    // The rule's mask decides: `source` of a field pair takes a field, while an expression there
    // is refused.
    case SlotForm::object: kept = Variant(checkedObject(value, rule->kinds).identity()); break;
    }
    m_values[slot] = std::move(kept);
}

const Variant* DefinitionObject::find(QEDefinitionSlot slot) const
{
    // Null means that the slot was never set. Neither the kind's rules nor the secrecy of the
    // password are looked at here, unlike in getValue.
    const auto found = m_values.find(slot);
    return found == m_values.end() ? nullptr : &found->second;
}

IQEDefinitionList* DefinitionObject::list(L slot)
{
    // A list that the kind does not have gives null, not an error. The pointer carries no
    // reference of its own; it is this object that keeps the list alive.
    return findList(slot);
}

DefinitionList* DefinitionObject::findList(L slot) const
{
    const auto found = m_lists.find(slot);
    return found == m_lists.end() ? nullptr : found->second.get();
}

std::wstring_view nameOfKind(K kind)
{
    const KindRules* rules = rulesOf(kind);
    // An unknown kind has the empty name, so a message can be built without a test.
    return rules ? rules->name : L"";
}

std::wstring_view nameOfSlot(QEDefinitionSlot slot)
{
    const auto index = static_cast<std::size_t>(slot);
    // A negative number becomes a huge index in the cast, so this one comparison covers both ends.
    return index < slotNames.size() ? slotNames[index] : L"";
}

std::wstring_view nameOfList(L slot)
{
    const auto index = static_cast<std::size_t>(slot);
    return index < listNames.size() ? listNames[index] : L"";
}

std::optional<K> kindNamed(std::wstring_view name)
{
    for (const KindRules& rules : kindRules) {
        // Names must match exactly, including their case: "sortField" is found, "SortField" is
        // not.
        if (rules.name == name)
            return rules.kind;
    }
    return std::nullopt;
}

std::optional<QEDefinitionSlot> slotNamed(std::wstring_view name)
{
    // Starts at 1, or an empty name would find position 0, which is no slot. "alias" gives the
    // slot with number 2.
    for (std::size_t index = 1; index < slotNames.size(); ++index) {
        if (slotNames[index] == name)
            return static_cast<QEDefinitionSlot>(index);
    }
    return std::nullopt;
}

std::optional<L> listNamed(std::wstring_view name)
{
    // Skips the unnamed position 0 as well; "links" gives the list with number 2.
    for (std::size_t index = 1; index < listNames.size(); ++index) {
        if (listNames[index] == name)
            return static_cast<L>(index);
    }
    return std::nullopt;
}

} // namespace zentyr::qe
