// Query definitions: a query kept as a description (the tables, links, result fields, sorts, selection and parameters
// that it names, or its SQL text) rather than as objects of an open connection, with a saved form of its own. Older
// reports bring their queries in this form, and a connection of the query driver runs one. QueryEngine.h has the rules
// of the interface.
//
//     ComPtr<IQEDefinitions> definitions;
//     engine->QueryInterface(__uuidof(IQEDefinitions), definitions.putVoid());
//     definitions->create(QEDefinitionKind::queryDefinition, definition.put());
//     definitions->create(QEDefinitionKind::table, table.put());
//     table->setValue(QEDefinitionSlot::name, Variant(L"Orders"));
//     definition->list(QEDefinitionListSlot::tables)->add(Variant(table.get()));
//     definitions->save(definition.get(), &text);
//
// Every object of a definition is of one kind, which says which slots and lists it has; a slot or list that its kind
// lacks is refused with E_INVALIDARG, as is a value of the wrong form. Texts are VT_BSTR, numbers VT_I4, flags
// VT_BOOL, objects VT_UNKNOWN (or VT_DISPATCH) holding another definition object; a value slot takes VT_EMPTY, VT_NULL,
// VT_BOOL, VT_I2, VT_I4, VT_I8, VT_R8, VT_CY, VT_DATE or VT_BSTR.
#pragma once

#include "interfaces/QueryEngineConnection.h"

namespace zentyr {

enum class QEDefinitionKind : std::int32_t {
    queryDefinition = 1, ///< slots queryFilePath, sqlText; objects connection, options, specification; lists tables,
                         ///< links; properties
    connection = 2,      ///< slots userId, password (never saved); properties
    options = 3,         ///< slot flag
    specification = 4,   ///< slot recordSelection; lists resultFields, sortFields, parameterFields
    table = 5,           ///< slots name, alias, furtherText
    link = 6,            ///< slots sourceTable, destinationTable (aliases), joinKind; list fieldPairs
    fieldPair = 7,       ///< slots source, destination (fields), comparison
    field = 8,           ///< slots name, valueType, length, description, tableName
    expression = 9,      ///< slots flag, text, name, description, valueType, length
    summary = 10,        ///< slots summaryType, summarizedField
    sortField = 11,      ///< slots descending, sortedItem (a field or an expression)
    selection = 12,      ///< list conditions
    condition = 13,      ///< slots testedItem (a field or an expression), flag, comparison; list values
    parameterField =
        14,           ///< slots name, valueType, flag, description (the prompting text), secondFlag (a null is
                      ///< allowed; absent, it is), linkedField; lists defaultValues, currentValues (of value objects)
    valueObject = 15, ///< slot value
};

enum class QEDefinitionSlot : std::int32_t {
    name = 1,
    alias = 2,
    furtherText = 3,
    description = 4,
    tableName = 5,
    text = 6,
    queryFilePath = 7,
    sqlText = 8,
    userId = 9,
    password = 10,
    valueType = 11,
    length = 12,
    joinKind = 13,
    comparison = 14,
    summaryType = 15,
    flag = 16,
    secondFlag = 17,
    descending = 18,
    sourceTable = 19,
    destinationTable = 20,
    source = 21,
    destination = 22,
    summarizedField = 23,
    sortedItem = 24,
    testedItem = 25,
    linkedField = 26,
    recordSelection = 27,
    value = 28,
    connection = 29,
    options = 30,
    specification = 31,
};

enum class QEDefinitionListSlot : std::int32_t {
    tables = 1,
    links = 2,
    fieldPairs = 3,
    resultFields = 4, ///< fields, expressions and summaries
    sortFields = 5,
    conditions = 6,
    values = 7, ///< plain values
    parameterFields = 8,
    defaultValues = 9, ///< value objects
    currentValues = 10,
};

/// The codes of a definition's numbers, as the query driver runs them (QEDriver::query). A definition that uses
/// another fails to run with queryImpossible.
namespace QEDefined {
// The joinKind of a link: how its destination table joins.
inline constexpr std::int32_t innerJoin = 1;
inline constexpr std::int32_t leftOuterJoin = 2;  ///< every row of the source table
inline constexpr std::int32_t rightOuterJoin = 4; ///< every row of the destination table
// The comparison of a field pair.
inline constexpr std::int32_t pairEqual = 4;
inline constexpr std::int32_t pairNotEqual = 8;
inline constexpr std::int32_t pairLess = 16;
inline constexpr std::int32_t pairLessOrEqual = 32;
inline constexpr std::int32_t pairGreater = 64;
inline constexpr std::int32_t pairGreaterOrEqual = 128;
// The summaryType of a summary.
inline constexpr std::int32_t sum = 0;
inline constexpr std::int32_t average = 1;
inline constexpr std::int32_t maximum = 4;
inline constexpr std::int32_t minimum = 5;
inline constexpr std::int32_t count = 6;
inline constexpr std::int32_t distinctCount = 9;
// The comparison of a condition with its values. With several values, equal and like hold when one of them fits, and
// notEqual and notLike when none does; between takes the two ends of a range.
inline constexpr std::int32_t equal = 0;
inline constexpr std::int32_t notEqual = 1;
inline constexpr std::int32_t less = 2;
inline constexpr std::int32_t lessOrEqual = 3;
inline constexpr std::int32_t greaterOrEqual = 4;
inline constexpr std::int32_t between = 5;
inline constexpr std::int32_t greater = 6;
inline constexpr std::int32_t notBetween = 7;
inline constexpr std::int32_t like = 8; ///< "%" any run of characters, "_" any one
inline constexpr std::int32_t notLike = 9;
inline constexpr std::int32_t startsWith = 10;
inline constexpr std::int32_t notStartsWith = 13;
inline constexpr std::int32_t isNull = 17;
inline constexpr std::int32_t isNotNull = 18;
/// The name of a query, when its definition has no property "Name".
inline constexpr wchar_t queryName[] = L"Query";
} // namespace QEDefined

/// The entries of a list of a definition object, in the order of their adding.
struct IQEDefinitionList : IUnknown
{
    virtual std::size_t count() = 0;

    /// Copies the entry into `value`, which must be initialised; an object comes as VT_UNKNOWN. DISP_E_BADINDEX past
    /// the end.
    virtual HRESULT getAt(std::size_t index, VARIANT& value) = 0;

    /// An object of a kind that the list holds, or a plain value for a list of values.
    virtual HRESULT add(const VARIANT& value) = 0;
};

struct IQEDefinitionObject : IUnknown
{
    virtual QEDefinitionKind kind() = 0;

    /// Copies the slot's value into `value`, which must be initialised; VT_EMPTY while it is not set. A password comes
    /// empty.
    virtual HRESULT getValue(QEDefinitionSlot slot, VARIANT& value) = 0;
    virtual HRESULT setValue(QEDefinitionSlot slot, const VARIANT& value) = 0;

    /// Null when the kind has no such list.
    virtual IQEDefinitionList* list(QEDefinitionListSlot slot) = 0;

    /// The named properties of a query definition or of its connection; null for the other kinds.
    virtual IQEProperties* properties() = 0;
};

/// What the engine answers too: it makes definition objects and turns a query definition into its saved text and back.
struct IQEDefinitions : IUnknown
{
    /// A query definition comes with its connection, options and specification.
    virtual HRESULT create(QEDefinitionKind kind, IQEDefinitionObject** object) = 0;

    /// The saved text of a query definition, without its password, secret or transient properties.
    virtual HRESULT save(IQEDefinitionObject* definition, BSTR* text) = 0;

    /// The query definition that `save` wrote. E_INVALIDARG, with nothing made, for a text that is not one.
    virtual HRESULT load(std::wstring_view text, IQEDefinitionObject** definition) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IQEDefinitionList, 0x6D1C7A40, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
__CRT_UUID_DECL(zentyr::IQEDefinitionObject, 0x6D1C7A41, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
__CRT_UUID_DECL(zentyr::IQEDefinitions, 0x6D1C7A42, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
