/*
 * Turns an ADO recordset into the driver interface through late-bound automation calls. A Member
 * looks up one name on one object and keeps its number, so a cursor pays for the lookup once and
 * afterwards only for the call on each row. describe() and the cursor both list the fields through
 * fieldsOf(), so a position found by the one fits the other. A cursor holds no rows of its own: it
 * moves the recordset's current row, which cursors opened from the same database share.
 */
#include "companions/queryengine/drivers/RecordsetDatabase.h"

#include "companions/queryengine/EngineError.h"
#include "framework/SafeArray.h"

#include <algorithm>

namespace zentyr::qe {
namespace {

/// ADO's codes for the types that are not strings.
constexpr std::pair<int, QEValueType> adoTypes[] = {
    {2, QEValueType::int16},    {3, QEValueType::int32},    {4, QEValueType::number},     {5, QEValueType::number},
    {6, QEValueType::currency}, {7, QEValueType::dateTime}, {11, QEValueType::boolean},   {14, QEValueType::decimal},
    {16, QEValueType::int8},    {17, QEValueType::uint8},   {18, QEValueType::uint16},    {19, QEValueType::uint32},
    {20, QEValueType::int64},   {21, QEValueType::uint64},  {128, QEValueType::blob},     {131, QEValueType::decimal},
    {133, QEValueType::date},   {134, QEValueType::time},   {135, QEValueType::dateTime}, {139, QEValueType::decimal},
    {201, QEValueType::memo},   {203, QEValueType::memo},   {204, QEValueType::blob},     {205, QEValueType::blob},
};

/// A property or a method of an automation object, looked up once.
class Member
{
public:
    // Throws if the object is null or does not know the name, so a Member that exists is ready to
    // be called.
    Member(ComPtr<IDispatch> object, const wchar_t* name) : m_object(std::move(object)), m_name(name)
    {
        auto* names = const_cast<wchar_t*>(name);
        require(m_object ? m_object->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &m_id) : E_POINTER);
    }

    Variant operator()(VARIANT* argument = nullptr) const
    {
        DISPPARAMS arguments{argument, nullptr, argument ? 1u : 0u, 0};
        Variant result;
        // Asking for a method and a property at once lets the same call run MoveNext and read EOF.
        require(m_object->Invoke(m_id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                 &arguments, result.put(), nullptr, nullptr));
        return result;
    }

    ComPtr<IDispatch> object(VARIANT* argument = nullptr) const
    {
        return queryInterface<IDispatch>(variantObject((*this)(argument)));
    }

    // Gives 0 where variantToInt finds no number; a Count without one therefore reads as no
    // fields.
    std::int32_t integer() const { return variantToInt((*this)()).value_or(0); }

private:
    void require(HRESULT result) const
    {
        if (FAILED(result))
            throw EngineError{QEResult::dataNotAccessible, L"The recordset does not answer " + inQuotes(m_name) + L'.'};
    }

    ComPtr<IDispatch> m_object;
    // Not copied: the name must outlive the Member, as the literals passed in this file do.
    const wchar_t* m_name;
    DISPID m_id = DISPID_UNKNOWN;
};

std::vector<ComPtr<IDispatch>> fieldsOf(const ComPtr<IDispatch>& recordset)
{
    const ComPtr<IDispatch> collection = Member(recordset, L"Fields").object();
    const Member item(collection, L"Item");
    std::vector<ComPtr<IDispatch>> fields;
    for (int index = 0, count = Member(collection, L"Count").integer(); index < count; ++index) {
        Variant position(index);
        fields.push_back(item.object(&position));
    }
    return fields;
}

class RecordsetCursor final : public Cursor
{
public:
    // `positions` runs parallel to the request's columns and counts the recordset's fields from 0:
    // with {2, 0}, the first cell of a row comes from field 2 and the second from field 0.
    RecordsetCursor(const ComPtr<IDispatch>& recordset, const Request& request,
                    const std::vector<std::size_t>& positions)
        : Cursor(positions.size()), m_atEnd(recordset, L"EOF"), m_moveNext(recordset, L"MoveNext")
    {
        const auto fields = fieldsOf(recordset);
        for (std::size_t index = 0; index < positions.size(); ++index)
            m_fields.push_back({request.columns[index], Member(fields.at(positions[index]), L"Value")});

        // An empty recordset refuses to move.
        if (!Member(recordset, L"BOF").integer() || !m_atEnd.integer())
            Member(recordset, L"MoveFirst")();
    }

    bool next() override
    {
        // The constructor has already put the recordset on its first row, so the first call must
        // not move, or that row would be lost.
        if (std::exchange(m_started, true))
            m_moveNext();
        if (m_atEnd.integer())
            return false;
        for (std::size_t index = 0; index < m_fields.size(); ++index)
            m_row[index] = m_fields[index].read();
        return true;
    }

private:
    struct Field
    {
        Column column;
        Member member;
        Value value = {};
        // Keeps a copy of the array's bytes, because the variant that owns the array is gone once
        // read() returns.
        std::vector<std::byte> bytes = {};

        QECell read()
        {
            const Variant variant = member();
            QECell cell;
            if (column.family() != Family::bytes) {
                value = Value::from(variant, column.type);
                cell = value.cell();
                // Refuses a real number in an integer column instead of cutting off its fraction.
                // The test relies on the order of QEValueType, where such types stand no higher
                // than uint32.
                if (cell.kind == QECellKind::real && column.type <= QEValueType::uint32)
                    throwUnreadable(column);
                checkRange(cell.integer, column);
            } else if (SAFEARRAY* array = variantArray(variant)) {
                const SafeArrayData<std::byte> data(array);
                bytes.assign(data.begin(), data.end());
                cell.kind = QECellKind::bytes;
                cell.bytes = bytes;
            }
            return cell;
        }
    };

    Member m_atEnd;
    Member m_moveNext;
    std::vector<Field> m_fields;
    bool m_started = false;
};

} // namespace

RecordsetDatabase::RecordsetDatabase(IUnknown* recordset) : m_recordset(queryInterface<IDispatch>(recordset)) {}

std::vector<Column> RecordsetDatabase::describe(const Statement&)
{
    std::vector<Column> columns;
    for (const auto& field : fieldsOf(m_recordset)) {
        // A code that the table lacks, such as 200 for a variable-length text, makes the column a
        // string.
        const auto known =
            std::ranges::find(adoTypes, Member(field, L"Type").integer(), &std::pair<int, QEValueType>::first);
        const QEValueType type = known == std::end(adoTypes) ? QEValueType::string : known->second;
        // ADO may give -1 for a field without a fixed size; that becomes 0 before the length is
        // worked out.
        const std::int32_t size = std::max(Member(field, L"DefinedSize").integer(), 0);
        columns.push_back({variantToString(Member(field, L"Name")()).value_or(L""), type, lengthOf(type, size)});
    }
    return columns;
}

std::unique_ptr<Cursor> RecordsetDatabase::open(const Request& request)
{
    // The fields are described anew for each cursor, so the positions fit the recordset as it is
    // now.
    return std::make_unique<RecordsetCursor>(m_recordset, request, request.locateColumns(describe({})));
}

} // namespace zentyr::qe
