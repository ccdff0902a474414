// What the query engine knows of a report's data: tables, fields, parameters, expressions, summaries and links.
// QueryEngine.h has the rules of the interface.
#pragma once

#include "interfaces/QueryEngineTypes.h"

#include <array>

namespace zentyr {

struct IQEConnection;
struct IQETable;

/// Anything that has a name and a typed value. A table's field or parameter keeps its table alive.
struct IQEField : IUnknown
{
    virtual const wchar_t* name() = 0;

    /// "alias.name" for a table's field, otherwise the name.
    virtual const wchar_t* longName() = 0;

    /// The database's remark on a field; the prompt of a parameter.
    virtual const wchar_t* description() = 0;

    virtual QEValueType valueType() = 0;

    /// In bytes; for a string, as UTF-16 with the terminator. -1 for a BLOB.
    virtual std::int32_t length() = 0;

    /// A memo or a BLOB: no key for sorting, and too long for a record.
    virtual bool isLong() = 0;

    /// Null for an expression or a summary.
    virtual IQETable* table() = 0;
};

enum class QEParameterDirection : std::int32_t { input = 1, output = 2, inputOutput = 3, returnValue = 4 };

/// How a report is to ask for a parameter's values, as whoever described the parameter wants them asked. The engine
/// keeps, copies and saves it, and binds whatever values it is given as discrete ones: ranges, limits, masks and
/// pick-list orders are the asking's, never the query's.
struct QEParameterPrompting
{
    bool allowsDiscreteValues = true;
    bool allowsRanges = false;
    bool isPlacedInGroup = false;
    std::uint16_t groupNumber = 0;
    bool isGroupExclusive = true;
    /// 0 asks the user for the value; what 1 and 2 mean is left to the describer, who gives the value in another way.
    std::int32_t mode = 0;
    /// The least and the greatest value that may be given, as a number, a VT_DATE or a text; VT_EMPTY for none.
    VARIANT minimum = {};
    VARIANT maximum = {};
    /// Of a text. Borrowed from its owner.
    std::wstring_view editMask = {};
    /// False when only the pick list's values can be chosen.
    bool allowsEditing = true;
    /// The pick list's order: 0 none, 1 ascending and 2 descending (by the value or, with `sortOn` 1, by its
    /// description), 3 and 4 numerically.
    std::int32_t sortMethod = 0;
    std::int32_t sortOn = 0;
    /// 0 shows the pick list's descriptions alone; 1 their values with them.
    std::int32_t display = 1;
};

/// A parameter of a command or a stored procedure.
struct IQEParameter : IQEField
{
    virtual QEParameterDirection direction() = 0;
    virtual bool allowsNull() = 0;
    virtual bool allowsMultipleValues() = 0;

    /// Copies the default, empty when there is none, into `value`, which must be initialised.
    virtual HRESULT getDefaultValue(VARIANT& value) = 0;

    /// The value for verifying the table, and for queries that give none. VT_NULL is the null value; VT_EMPTY brings
    /// the default back; an array of VARIANTs is a list, as in "IN ({?Regions})".
    virtual HRESULT setValue(const VARIANT& value) = 0;

    /// A secret's values are bound as any other, but the query's text and its dumps show a marker in their place.
    virtual bool isSecret() = 0;
    virtual void setSecret(bool secret) = 0;

    /// Borrowed: it lasts until the parameter is described anew. Its VARIANTs are not to be cleared.
    virtual const QEParameterPrompting& prompting() = 0;
};

struct QEParameterDefinition
{
    std::wstring_view name = {};
    std::wstring_view prompt = {};
    QEValueType type = QEValueType::string;
    bool allowsNull = true;
    bool allowsMultipleValues = false;
    const VARIANT* defaultValue = nullptr;
    /// Null for the way of asking that a parameter has by default.
    const QEParameterPrompting* prompting = nullptr;
};

/// SQL that the database evaluates for each row.
struct IQEExpression : IQEField
{
    virtual const wchar_t* text() = 0;

    /// Says that the text uses `field`, so that its table joins the query. Saying it twice does no harm.
    virtual HRESULT addDependency(IQEField* field) = 0;

    /// Has the database check the text; the expression then has the type and length that the database gave.
    virtual HRESULT check() = 0;
};

enum class QESummaryOperation : std::int32_t {
    none = 0,
    sum = 1,
    average = 2,
    maximum = 3,
    minimum = 4,
    count = 5,
    distinctCount = 6,
    sampleStandardDeviation = 7,
    populationStandardDeviation = 8,
    sampleVariance = 9,
    populationVariance = 10,
};

struct IQESummary : IQEField
{
    virtual QESummaryOperation operation() = 0;
    virtual IQEField* summarizedField() = 0;
};

enum class QETableKind : std::int32_t {
    table = 1,
    view = 2,
    systemTable = 3,
    synonym = 4,
    storedProcedure = 5,
    alias = 6,
    command = 7,
};

/// How the database differs from a table's description.
struct QETableChanges
{
    bool tableGone = false;
    bool tableMoved = false; ///< found in another schema, or spelt in another case
    bool fieldsAdded = false;
    bool fieldsRemoved = false;
    bool fieldsRetyped = false; ///< in type, in length or in the case of their names
    bool parametersChanged = false;

    bool operator==(const QETableChanges&) const = default;
};

enum class QEVerify : std::int32_t {
    compare, ///< leaves the table as it is
    update,  ///< brings it in line; fields and parameters that stay remain the same objects
};

/// An index of a table as an older report described it: its name (empty for the default one), its number of key
/// fields and three further words of its description.
struct QEIndex
{
    std::wstring_view name = {};
    std::uint32_t keyCount = 0;
    std::array<std::uint16_t, 3> words = {};

    bool operator==(const QEIndex&) const = default;
};

/// One use of a table, view, stored procedure or command by a report.
struct IQETable : IUnknown
{
    /// The name under which the report knows it; at first its own name, with "_" for what an alias cannot hold.
    virtual const wchar_t* alias() = 0;

    /// E_INVALIDARG for an empty alias, or one with a control character or one of . : { }
    virtual HRESULT setAlias(std::wstring_view alias) = 0;

    /// Its name in the database, without and with its qualifiers.
    virtual const wchar_t* name() = 0;
    virtual const wchar_t* qualifiedName() = 0;
    virtual std::size_t qualifierCount() = 0;
    virtual const wchar_t* qualifierAt(std::size_t index) = 0;

    /// A name that the report prefers when it looks for this table in another database. Only kept and saved.
    virtual const wchar_t* overriddenName() = 0;
    virtual HRESULT setOverriddenName(std::wstring_view name) = 0;

    virtual const wchar_t* description() = 0;
    virtual HRESULT setDescription(std::wstring_view description) = 0;

    virtual QETableKind kind() = 0;

    virtual IQEConnection* connection() = 0;
    virtual HRESULT setConnection(IQEConnection* connection) = 0;

    /// False for a table made from a data object.
    virtual bool needsConnection() = 0;

    /// The lookups give null when there is no such field or parameter.
    virtual std::size_t fieldCount() = 0;
    virtual IQEField* fieldAt(std::size_t index) = 0;
    virtual IQEField* findField(std::wstring_view name) = 0;

    /// Describes a field by hand, or describes the one of that name anew. `field` may be null.
    virtual HRESULT defineField(std::wstring_view name, std::wstring_view description, QEValueType type,
                                std::int32_t length, IQEField** field) = 0;

    /// The SQL of a command. "{?Name}" stands for a parameter's value, which is bound and never becomes SQL; it may
    /// stand inside a string, as in '{?Name}%'. Setting the text keeps the parameters that it still names and makes a
    /// string parameter for each new name.
    virtual const wchar_t* commandText() = 0;
    virtual HRESULT setCommandText(std::wstring_view text) = 0;
    /// The same for a text given as the bytes of its UTF-16 units followed by a zero unit, an array of VT_UI1, as a
    /// connection that can "Handle Parameterized Command" takes a command's text. E_INVALIDARG for bytes that are no
    /// such text, and for a value of another type.
    virtual HRESULT setCommandBytes(const VARIANT& bytes) = 0;

    virtual std::size_t parameterCount() = 0;
    virtual IQEParameter* parameterAt(std::size_t index) = 0;
    virtual IQEParameter* findParameter(std::wstring_view name) = 0;

    /// Adds an input parameter, or describes the one of that name anew.
    virtual HRESULT defineParameter(const QEParameterDefinition& definition) = 0;

    /// A copy on the same connection, with fields and parameters of its own. A verified copy is the table as the
    /// database has it now.
    virtual HRESULT clone(IQETable** copy) = 0;

    /// Asks the open connection for the table as it is now; a command or a stored procedure is run for it, with null
    /// for parameters that have no value. A table that is gone is a finding, not a failure.
    virtual HRESULT verify(QEVerify mode, QETableChanges& changes) = 0;

    /// What the conversion of an older report hands on with a table: the older second table text, the location as
    /// the older report wrote it, and the ANSI description of the table, its fields and its indexes with its
    /// terminating zero. Kept, copied and saved; nothing else is done with them.
    virtual const wchar_t* legacySecondText() = 0;
    virtual HRESULT setLegacySecondText(std::wstring_view text) = 0;
    virtual const wchar_t* legacyLocation() = 0;
    virtual HRESULT setLegacyLocation(std::wstring_view location) = 0;
    virtual std::span<const std::uint8_t> legacyDescription() = 0;
    virtual HRESULT setLegacyDescription(std::span<const std::uint8_t> bytes) = 0;

    /// The indexes that an older report described for the table, in the order that they were added, and the name of
    /// the one that the report had in use. Kept, copied and saved like the texts above; no data is read by them.
    virtual HRESULT addIndex(const QEIndex& index) = 0;
    virtual std::size_t indexCount() = 0;
    /// An empty index beyond the last. Its name lives as long as the table.
    virtual QEIndex indexAt(std::size_t index) = 0;
    virtual const wchar_t* indexInUse() = 0;
    virtual HRESULT setIndexInUse(std::wstring_view name) = 0;
};

enum class QEJoin : std::int32_t {
    inner = 0x01,
    leftOuter = 0x02,
    rightOuter = 0x04,
    fullOuter = 0x08,
    // The lookups of older reports. They join as leftOuter does.
    lookUpParallel = 0x40,
    lookUpProduct = 0x80,
    lookUpSeries = 0x100,
};

/// How a link's "from" field must compare with its "to" field.
enum class QELinkComparison : std::int32_t {
    equal = 0x04,
    notEqual = 0x08,
    less = 0x10,
    lessOrEqual = 0x20,
    greater = 0x40,
    greaterOrEqual = 0x80,
};

/// One pair of fields by which two tables join. The links between the same two tables make one join.
struct IQELink : IUnknown
{
    virtual IQEField* fromField() = 0;
    virtual HRESULT setFromField(IQEField* field) = 0;
    virtual IQEField* toField() = 0;
    virtual HRESULT setToField(IQEField* field) = 0;
    virtual QEJoin join() = 0;
    virtual QELinkComparison comparison() = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IQEField, 0x6D1C7A20, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
__CRT_UUID_DECL(zentyr::IQEParameter, 0x6D1C7A21, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
__CRT_UUID_DECL(zentyr::IQEExpression, 0x6D1C7A22, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
__CRT_UUID_DECL(zentyr::IQESummary, 0x6D1C7A23, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
__CRT_UUID_DECL(zentyr::IQETable, 0x6D1C7A24, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
__CRT_UUID_DECL(zentyr::IQELink, 0x6D1C7A25, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
