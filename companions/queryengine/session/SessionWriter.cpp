/*
 * Encodes tables, links and the connections beneath them as one binary record, or describes them
 * as XML. Both ways begin by gathering the objects into Contents. For the binary form an Encoder
 * collects the bytes in memory while number() gives each connection, table, field and link the
 * next id, so the order of numbering and the order of writing have to stay in step. The bytes
 * reach the stream in one write, after a header that needs their length. getId then answers from
 * the ids of that save, while saveXml neither needs nor changes them.
 */
#include "companions/queryengine/session/SessionWriter.h"

#include "companions/queryengine/objects/Link.h"
#include "companions/queryengine/objects/Table.h"
#include "companions/queryengine/session/SessionFormat.h"
#include "companions/queryengine/session/XmlFile.h"

#include <cstring>

namespace zentyr::qe {
namespace {

/// The given tables and links, with the tables and connections that they lead to.
struct Contents
{
    // An object that is no link is taken for a table. A link brings in the tables at both its
    // ends, and duplicates fall out: for table A and a link from A to B, tables holds A, B.
    explicit Contents(std::span<IUnknown* const> objects)
    {
        for (IUnknown* object : objects) {
            if (auto* link = dynamic_cast<Link*>(object)) {
                addOnce(links, link);
                addTable(link->fromField()->table());
                addTable(link->toField()->table());
            } else {
                addTable(object);
            }
        }
    }

    void addTable(IUnknown* object)
    {
        addOnce(tables, &own<Table>(object));
        addOnce(connections, &own<Connection>(own<Table>(object).connection()));
    }

    std::vector<Connection*> connections;
    std::vector<Table*> tables;
    std::vector<Link*> links;
};

// Gives an empty list once no depth is left, so that properties() writes a count of zero there and
// its recursion ends. Properties nested deeper are left out of the session.
std::vector<ComPtr<Property>> savedOf(const Properties& properties, int depthLeft)
{
    std::vector<ComPtr<Property>> saved;
    if (depthLeft > 0)
        std::ranges::copy_if(properties.items(), std::back_inserter(saved), &Property::isSaved);
    return saved;
}

/// The listed fields in their order, then the dropped ones.
std::vector<Field*> savedFieldsOf(const Table& table)
{
    std::vector<Field*> fields = table.fields();
    for (const auto& field : table.allFields())
        addOnce(fields, field.get());
    return fields;
}

class Encoder
{
public:
    const std::string& bytes() const { return m_bytes; }

    // Each number takes four bytes whatever its own type, and the comma fold writes them in the
    // order of the arguments. A bool becomes 0 or 1.
    template <class... Numbers>
    void numbers(Numbers... each)
    {
        (raw(static_cast<std::uint32_t>(each)), ...);
    }

    // A length in wchar_t units precedes each text, and no terminator follows: on Windows "ab"
    // takes 4 + 2 * 2 = 8 bytes, an empty text just the 4 of its length.
    void texts(std::initializer_list<std::wstring_view> all)
    {
        for (const std::wstring_view text : all) {
            numbers(text.size());
            for (const wchar_t unit : text)
                raw(unit);
        }
    }

    // Works on its own copy, because a decimal is converted in place. A text is written as its
    // type and characters, anything else as its type and eight bytes, twelve in all.
    void value(Variant variant)
    {
        if (variant.type() == VT_BSTR) {
            numbers(VT_BSTR);
            return texts({bstrView(variant.bstrVal)});
        }
        // A decimal goes on as a double. Any other type that is not plain data, or a decimal that
        // fails to convert, is cleared rather than refused, so the layout stays the same.
        if (!isPlainData(variant.type()) && (variant.type() != VT_DECIMAL || FAILED(variant.changeType(VT_R8))))
            variant.reset();

        // Only the value's own bytes: those beside a narrow one hold whatever was in memory.
        std::uint64_t data = 0;
        // A VT_BOOL fills two bytes and leaves the other six zero, so equal values give equal
        // bytes.
        std::memcpy(&data, &variant.llVal, sizeOfPlainData(variant.type()));
        numbers(variant.type());
        raw(data);
    }

    void column(const Column& column)
    {
        texts({column.name});
        numbers(column.type, column.length);
        texts({column.description});
        numbers(column.serverCompares);
    }

    void properties(const Properties& collection, int depthLeft = Properties::deepestNesting)
    {
        const auto saved = savedOf(collection, depthLeft);
        // The count comes before the items, and a property without saved children still writes a
        // zero for them.
        numbers(saved.size());
        for (const auto& property : saved) {
            texts({property->name(), property->localizedName(), property->description()});
            numbers(property->valueType(), property->options());
            value(property->shownValue());
            properties(property->childProperties(), depthLeft - 1);
        }
    }

    void prompting(const ParameterPrompting& prompting)
    {
        const QEParameterPrompting& asked = prompting.asked;
        numbers(asked.allowsDiscreteValues, asked.allowsRanges, asked.isPlacedInGroup, asked.groupNumber,
                asked.isGroupExclusive, asked.mode);
        value(prompting.minimum);
        value(prompting.maximum);
        texts({prompting.editMask});
        numbers(asked.allowsEditing, asked.sortMethod, asked.sortOn, asked.display);
    }

    void table(Table& table)
    {
        numbers(table.kind());
        texts({table.location().schema, table.name(), table.description(), table.alias(), table.overriddenName()});
        numbers(!table.needsConnection(), table.parameters().size());
        for (Parameter* parameter : table.parameters()) {
            column(parameter->column());
            numbers(parameter->direction(), parameter->allowsNull(), parameter->allowsMultipleValues());
            value(parameter->settings().defaultValue);
            prompting(parameter->settings().prompting);
        }
        texts({table.commandText()});
        // This count matches the loop below only while every field in fields() is also in
        // allFields().
        numbers(table.allFields().size());
        for (Field* field : savedFieldsOf(table)) {
            column(field->column());
            // Tells a listed field from a dropped one, which the order alone would not show.
            numbers(contains(table.fields(), field));
        }
        texts({table.legacySecondText(), table.legacyLocation()});
        const std::span<const std::uint8_t> description = table.legacyDescription();
        numbers(description.size());
        for (const std::uint8_t byte : description)
            numbers(byte);
        numbers(table.indexCount());
        for (std::size_t each = 0; each < table.indexCount(); ++each) {
            const QEIndex index = table.indexAt(each);
            texts({index.name});
            numbers(index.keyCount, index.words[0], index.words[1], index.words[2]);
        }
        texts({table.indexInUse()});
    }

private:
    // Types not named here count as four bytes, so a plain type of another width needs a case of
    // its own.
    static std::size_t sizeOfPlainData(VARTYPE type)
    {
        switch (type) {
        case VT_EMPTY:
        case VT_NULL: return 0;
        case VT_I1:
        case VT_UI1: return sizeof(std::int8_t);
        case VT_I2:
        case VT_UI2:
        case VT_BOOL: return sizeof(std::int16_t);
        case VT_R8:
        case VT_CY:
        case VT_DATE:
        case VT_I8:
        case VT_UI8: return sizeof(std::int64_t);
        default: return sizeof(std::int32_t);
        }
    }

    template <class T>
    void raw(T number)
    {
        m_bytes.append(reinterpret_cast<const char*>(&number), sizeof number);
    }

    std::string m_bytes;
};

void writeAll(IStream* stream, const std::string& bytes)
{
    // A stream may report success and still take fewer bytes, so the count is compared too. A
    // short write without an error code is reported as a full medium.
    ULONG written = 0;
    const HRESULT result = stream ? stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written) : E_POINTER;
    if (FAILED(result) || written != bytes.size())
        throw EngineError{FAILED(result) ? result : STG_E_MEDIUMFULL, L"The session cannot be written."};
}

template <class Enumeration>
std::wstring codeOf(Enumeration value)
{
    return std::to_wstring(static_cast<int>(value));
}

void describeTable(XmlFile& xml, Table& table)
{
    xml.open(L"Table", {{L"alias", table.alias()}, {L"name", table.qualifiedName()}, {L"kind", codeOf(table.kind())}});
    // Looks at the first character, so the text must not be null, and a table with an empty
    // command gets no Command element.
    if (*table.commandText())
        xml.leaf(L"Command", {}, table.commandText());
    for (Parameter* parameter : table.parameters())
        xml.leaf(L"Parameter", {{L"name", parameter->name()}, {L"type", codeOf(parameter->valueType())}});
    // Only the listed fields appear here, while the binary form also holds the dropped ones.
    for (Field* field : table.fields())
        xml.leaf(
            L"Field",
            {{L"name", field->name()}, {L"type", codeOf(field->valueType())}, {L"length", codeOf(field->length())}});
    xml.close();
}

} // namespace

HRESULT SessionWriter::save(IStream* stream, std::span<IUnknown* const> objects)
{
    return guarded([&] {
        // The ids belong to one save, so a second is refused. Objects are numbered before the
        // stream is written, so this also holds after a write that failed.
        if (!m_objects.empty())
            throw EngineError{E_UNEXPECTED, L"The session writer has already saved a session."};
        const Contents contents(objects);

        Encoder body;
        body.numbers(contents.connections.size());
        for (Connection* connection : contents.connections) {
            // An object's own id is not written beside it but follows from its place. One
            // connection, a table with two fields and a second table get 1 for the connection, 2
            // for the table, 3 and 4 for its fields, and 5 for the second table.
            number(connection);
            body.texts({connection->driverName()});
            body.properties(connection->ownProperties());
        }
        body.numbers(contents.tables.size());
        for (Table* table : contents.tables) {
            number(table);
            // Takes the fields in the same order as Encoder::table, so that the ids match their
            // places in the stream.
            for (Field* field : savedFieldsOf(*table))
                number(field);
            // at() throws for an object without an id, so connections must be numbered before the
            // tables that refer to them, and fields before the links.
            body.numbers(m_ids.at(table->connection()));
            body.table(*table);
        }
        body.numbers(contents.links.size());
        for (Link* link : contents.links) {
            number(link);
            body.numbers(m_ids.at(link->fromField()), m_ids.at(link->toField()), link->join(), link->comparison());
        }

        // Encoded last but written first: three numbers, 12 bytes, the third being the length of
        // the body alone.
        Encoder header;
        header.numbers(sessionSignature, sessionVersion, body.bytes().size());
        writeAll(stream, header.bytes() + body.bytes());
    });
}

void SessionWriter::number(IUnknown* object)
{
    // Added before the size is taken, so ids start at 1 and an object's index in m_objects is its
    // id less one. m_objects also holds the object for as long as m_ids knows it by a bare
    // address.
    m_objects.emplace_back(object);
    m_ids.emplace(object, static_cast<std::uint32_t>(m_objects.size()));
}

HRESULT SessionWriter::getId(IUnknown* object, std::uint32_t& id)
{
    // Ids start at 1, so a zero left here marks a failed call.
    id = 0;
    return guarded([&] {
        // COM gives an object one IUnknown pointer, whichever interface the caller holds, so the
        // lookup goes by that pointer.
        const auto found = m_ids.find(queryInterface<IUnknown>(object).get());
        if (found == m_ids.end())
            throw EngineError{DISP_E_BADINDEX, L"The object is not in the saved session."};
        id = found->second;
    });
}

HRESULT SessionWriter::saveXml(std::wstring_view path, std::span<IUnknown* const> objects)
{
    return guarded([&] {
        const Contents contents(objects);
        XmlFile xml(path, L"Session");
        for (Connection* connection : contents.connections) {
            xml.open(L"Connection", {{L"driver", connection->driverName()}, {L"text", connection->connectionText()}});
            for (Table* table : contents.tables) {
                // Contents has gathered the connection of each table, so every table finds its
                // place under one of them.
                if (table->connection() == connection)
                    describeTable(xml, *table);
            }
            xml.close();
        }
        for (Link* link : contents.links) {
            xml.leaf(L"Link", {{L"from", link->fromField()->longName()},
                               {L"to", link->toField()->longName()},
                               {L"join", codeOf(link->join())},
                               {L"comparison", codeOf(link->comparison())}});
        }
        xml.finish();
    });
}

} // namespace zentyr::qe
