/*
 * Settles the cube's name once, from the connection text, and then opens a new connection and
 * viewpoint for each description. describeTable walks from the viewpoint to its axes, their
 * dimensions and the levels of each, and addLevelFields turns each level into two fields. Between
 * calls only the connection text and the cube name are kept, no COM object. Failed COM calls along
 * this path become an EngineError, most of them through check and checkMade.
 */
#include "companions/queryengine/drivers/OlapDatabase.h"

#include "companions/queryengine/EngineError.h"
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "interfaces/olap/OlapEngine.h"

#include <array>
#include <ocidl.h>

namespace zentyr::qe {
namespace {

// The report's level fields count the engine's levels from 0 and follow each with its long variant.
constexpr std::wstring_view levelSeparator = L", Level ";
constexpr std::wstring_view longSuffix = L" (long)";

/// A fresh viewpoint has every dimension of the cube on one of these.
constexpr std::array axesInOrder = {OlapAxisNumber::rows, OlapAxisNumber::columns, OlapAxisNumber::slicer};

/// The prefix of the names that the driver's viewpoints reserve, apart from the report's own.
constexpr std::wstring_view viewpointPrefix = L"ztdbCubeTable";

[[noreturn]] void throwUnreadable(std::wstring_view cube)
{
    throw EngineError{QEResult::dataNotAccessible,
                      L"The dimensions of the cube \"" + std::wstring(cube) + L"\" cannot be read."};
}

void check(HRESULT result, std::wstring_view cube)
{
    if (FAILED(result))
        throwUnreadable(cube);
}

// A call that succeeds but hands back no object counts as a failure too, so callers can use the
// pointer untested. It is taken by reference because the call that fills it is another argument of
// the same expression: a copy might be made before that call ran.
template <class Interface>
void checkMade(HRESULT result, const ComPtr<Interface>& made, std::wstring_view cube)
{
    if (FAILED(result) || !made)
        throwUnreadable(cube);
}

std::wstring textOf(IOlapDescriptor& descriptor, std::wstring_view cube)
{
    Bstr text;
    check(descriptor.name(text.put()), cube);
    return text.str();
}

/// The value of the first of the properties that the connection text holds, or empty.
std::wstring propertyOf(IOlapProperties& properties, std::initializer_list<std::wstring_view> names)
{
    // The order of the names is their precedence. A property that is missing, is not a text or is
    // empty passes the turn to the next name.
    for (const std::wstring_view name : names) {
        ComPtr<IOlapProperty> property;
        Variant value;
        if (SUCCEEDED(properties.item(Variant(name), property.put())) && property &&
            SUCCEEDED(property->getValue(&value)) && value.type() == VT_BSTR && value.bstrVal &&
            SysStringLen(value.bstrVal) > 0)
            return std::wstring(value.bstrVal, SysStringLen(value.bstrVal));
    }
    return {};
}

/// The cube that the text names: its CUBE (or INFOCUBE) property, or else the name that the report's form puts after
/// a "#" at its end; that form loses its "#" part, and names the cube as the engine reads it.
std::wstring takeCubeName(std::wstring& text)
{
    ComPtr<IOlapConnectionText> parser;
    ComPtr<IOlapProperties> properties;
    const std::size_t mark = text.rfind(L'#');
    // A "#" with a quote after it lies within a quoted value or before one, and is no mark:
    // CUBEFILE="a#b.cube" stays whole.
    const bool hasMark = mark != std::wstring::npos && text.find(L'"', mark) == std::wstring::npos;
    const std::wstring plain = hasMark ? text.substr(0, mark) : text;
    // The parser sees the text without its "#" part.
    if (FAILED(parser.createInstance(olapConnectionTextClassId)) || FAILED(parser->setText(Bstr(plain).get())) ||
        FAILED(parser->properties(properties.put())) || !properties)
        throw EngineError{QEResult::dataNotAccessible, L"The connection text does not name a cube."};
    // A cube property wins over the name after the mark, which is then dropped from the text.
    std::wstring name = propertyOf(*properties, {olapPropertyCube, olapPropertyInfoCube});
    if (hasMark) {
        const std::wstring marked = text.substr(mark + 1);
        text = plain;
        // DATASOURCE="sales.db"#Sales becomes DATASOURCE="sales.db";CUBE="Sales".
        if (name.empty() && !marked.empty()) {
            name = marked;
            if (!text.empty() && text.back() != L';')
                text += L';';
            text += std::wstring(olapPropertyCube) + L"=\"";
            // Quotes within the name are doubled, so that they do not end the quoted value early.
            for (const wchar_t character : name)
                text.append(character == L'"' ? 2 : 1, character);
            text += L'"';
        }
    }
    if (name.empty())
        throw EngineError{QEResult::dataNotAccessible, L"The connection text does not name a cube."};
    return name;
}

/// A viewpoint of the driver's own on a fresh connection to the cube.
ComPtr<IOlapObject> openViewpoint(const std::wstring& text, std::wstring_view cube)
{
    // The order counts: the partner is attached before connecting, the undo manager after it, and
    // the viewpoint is opened on the connection last, under a name reserved beforehand.
    ComPtr<IOlapConnection> connection;
    ComPtr<IUnknown> partner;
    ComPtr<IOleUndoManager> undo;
    if (FAILED(connection.createInstance(olapConnectionClassId)) ||
        FAILED(partner.createInstance(olapPartnerClassId)) || FAILED(connection->attachPartner(partner.get())))
        throw EngineError{QEResult::driverNotLoaded, L"The OLAP engine is not installed."};
    // The engine is told not to prompt, so a failed logon comes back here as an error.
    if (FAILED(connection->connect(Variant(text), static_cast<long>(OlapConnectFlag::noPrompt)))) {
        Bstr reason;
        ComPtr<IErrorInfo> error;
        // Read straight after the failed call, since later COM calls may replace the thread's
        // error object. Having none is S_FALSE, which SUCCEEDED would let through.
        if (GetErrorInfo(0, error.put()) == S_OK && error)
            error->GetDescription(reason.put());
        throw EngineError{QEResult::connectionFailed,
                          reason.empty() ? L"The cube \"" + std::wstring(cube) + L"\" cannot be opened."
                                         : reason.str()};
    }
    checkMade(undo.createInstance(olapUndoManagerClassId), undo, cube);
    check(connection->attachUndoManager(undo.get()), cube);

    ComPtr<IOlapObject> viewpoint;
    checkMade(viewpoint.createInstance(olapViewpointClassId), viewpoint, cube);
    for (std::uint32_t number = 0;; ++number) {
        const HRESULT reserved =
            viewpoint->reserveName(Bstr(std::wstring(viewpointPrefix) + std::to_wstring(number)).get());
        // E_INVALIDARG is taken to mean that the name is in use, and the next number is tried:
        // ztdbCubeTable0, then ztdbCubeTable1. Other failures end the search through check.
        if (reserved != E_INVALIDARG) {
            check(reserved, cube);
            break;
        }
        // Stops before the counter wraps to 0, which would make the search endless.
        if (number == UINT32_MAX)
            throwUnreadable(cube);
    }
    // A zeroed VARIANT is VT_EMPTY, so no saved state is passed.
    VARIANT noState{};
    check(viewpoint->open(Variant(static_cast<IDispatch*>(connection.get())), static_cast<long>(OlapOpenMode::nested),
                          static_cast<long>(OlapOpenLayout::keepOwn), noState, 0),
          cube);
    return viewpoint;
}

// Appends to the fields already gathered, so the caller's order of dimensions is the order of the
// fields. The level's own name is kept only as the description of both its fields.
void addLevelFields(IOlapDimension& dimension, std::vector<Column>& fields, std::wstring_view cube)
{
    ComPtr<IOlapDescriptor> descriptor;
    ComPtr<IOlapHierarchy> hierarchy;
    ComPtr<IOlapLevels> levels;
    long count = 0;
    checkMade(dimension.descriptor(descriptor.put()), descriptor, cube);
    checkMade(dimension.hierarchy(hierarchy.put()), hierarchy, cube);
    checkMade(hierarchy->levels(levels.put()), levels, cube);
    check(levels->count(&count), cube);
    const std::wstring dimensionName = textOf(*descriptor, cube);
    for (long number = 1; number <= count; ++number) {
        ComPtr<IOlapLevel> level;
        ComPtr<IOlapDescriptor> levelDescriptor;
        checkMade(levels->item(Variant(number), level.put()), level, cube);
        checkMade(level->descriptor(levelDescriptor.put()), levelDescriptor, cube);
        const std::wstring levelName = textOf(*levelDescriptor, cube);
        // The engine's collection counts from 1 and the field names from 0, so item 1 of Customer
        // becomes "Customer, Level 0".
        const std::wstring name = dimensionName + std::wstring(levelSeparator) + std::to_wstring(number - 1);
        fields.push_back({.name = name, .type = QEValueType::string, .description = levelName});
        fields.push_back(
            {.name = name + std::wstring(longSuffix), .type = QEValueType::string, .description = levelName});
    }
}

} // namespace

// m_connectionText must stay declared before m_cubeName: takeCubeName reads the stored text and
// may rewrite it, so the text has to exist by then. Later connections use the rewritten form.
OlapDatabase::OlapDatabase(std::wstring connectionText)
    : m_connectionText(std::move(connectionText)), m_cubeName(takeCubeName(m_connectionText))
{
    // The viewpoint is dropped at once. Opening it makes a wrong text fail here, and not at the
    // first description.
    openViewpoint(m_connectionText, m_cubeName);
}

std::vector<TableName> OlapDatabase::listTables()
{
    return {{.name = m_cubeName}};
}

std::vector<Column> OlapDatabase::describeTable(const TableName& table)
{
    // The name must match exactly, case included, and carry no schema, as listTables gives it.
    if (!table.schema.empty() || table.name != m_cubeName)
        throw EngineError{QEResult::columnsMissing, L"The cube has no table \"" + table.qualified() + L"\"."};
    const ComPtr<IOlapObject> viewpoint = openViewpoint(m_connectionText, m_cubeName);
    ComPtr<IOlapAxes> axes;
    checkMade(viewpoint->axes(axes.put()), axes, m_cubeName);
    std::vector<Column> fields;
    // Together the three axes hold all dimensions of a fresh viewpoint, so none is missed, and
    // their order decides the order of the fields.
    for (const OlapAxisNumber number : axesInOrder) {
        ComPtr<IOlapAxis> axis;
        ComPtr<IOlapDimensions> dimensions;
        long count = 0;
        checkMade(axes->item(Variant(static_cast<short>(number)), axis.put()), axis, m_cubeName);
        checkMade(axis->dimensions(dimensions.put()), dimensions, m_cubeName);
        check(dimensions->count(&count), m_cubeName);
        for (long index = 1; index <= count; ++index) {
            ComPtr<IOlapDimension> dimension;
            checkMade(dimensions->item(Variant(index), dimension.put()), dimension, m_cubeName);
            addLevelFields(*dimension, fields, m_cubeName);
        }
    }
    return fields;
}

// Refuses without connecting, as open does; an empty column list could pass for a real answer.
std::vector<Column> OlapDatabase::describe(const Statement&)
{
    throw EngineError{QEResult::queryImpossible, L"A cube answers no statements."};
}

std::unique_ptr<Cursor> OlapDatabase::open(const Request&)
{
    throw EngineError{QEResult::queryImpossible, L"A cube answers no statements."};
}

} // namespace zentyr::qe
