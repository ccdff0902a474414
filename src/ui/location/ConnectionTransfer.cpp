/*
 * Turns a connection's description from an explorer item into an engine property object, from
 * there into lines of text in a file, and back again. Saving runs through makeConnectionInfo,
 * storedProperties and writeFile; loading runs through readFile, a fresh property object and
 * readConnectionInfo, which fills the item. The reader is no general XML parser: it accepts just
 * the layout that the writer here produces, so propertyLine and readPropertyLine have to change
 * together. Functions that hand out a new object build it in a local pointer and pass it on once
 * every required step has succeeded.
 */
#include "ui/location/ConnectionTransfer.h"

#include "database/engine/QEPropertyBagRef.h"
#include "framework/ErrorInfo.h"
#include "support/errors/ErrorChain.h"
#include "support/files/FileSystem.h"
#include "support/streams/StreamMessages.h"
#include "support/strings/Strings.h"
#include "support/system/Utf8.h"
#include "ui/explorer/ConnectionFiles.h"
#include "ui/explorer/DbItem.h"
#include "ui/location/VariantText.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace zentyr::ui {
namespace {

/// A file longer than this is no connection file.
constexpr std::uintmax_t largestFile = 1 << 20;

// readFile compares this and fileEnd byte for byte, line breaks included, so changing a character
// here makes the files already saved unreadable.
constexpr std::string_view fileStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Connection>\n";
constexpr std::string_view fileEnd = "</Connection>\n";

struct StoredProperty
{
    std::wstring name;
    Variant value;
};

// Also false when the engine reports success but gives no object, so callers may use `info`
// without a further test.
bool makeInfo(ComPtr<IQEConnection>& info)
{
    ComPtr<IQueryEngine> engine;
    if (failed(QueryEngineHolder::getInstance().getQueryEngine(engine)) || FAILED(engine->createConnection(info.put())))
        return false;
    return static_cast<bool>(info);
}

std::wstring nameOf(IQEProperty& property)
{
    // A std::wstring must not be built from a null pointer, so a property without a name gets an
    // empty one.
    const wchar_t* name = property.name();
    return name ? name : L"";
}

// The file's text

std::string escaped(std::string_view text)
{
    // Each character of the source is looked at once, so the ampersands that the replacements
    // bring in are not escaped again. Working on UTF-8 bytes is enough: the bytes of a multi-byte
    // character are all above the ASCII range and match no case.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Decodes from the front and never looks again at what it has put out, so an escaped ampersand
// followed by "lt;" stays those four characters and does not turn into a less-than sign. An
// ampersand that starts none of the four entities makes the whole text invalid.
bool unescape(std::string_view text, std::string& out)
{
    static constexpr std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    out.clear();
    while (!text.empty()) {
        if (text.front() != '&') {
            out += text.front();
            text.remove_prefix(1);
            continue;
        }
        const auto entity =
            std::ranges::find_if(entities, [&](const auto& each) { return text.starts_with(each.first); });
        if (entity == std::end(entities))
            return false;
        out += entity->second;
        text.remove_prefix(entity->first.size());
    }
    return true;
}

std::string propertyLine(const StoredProperty& property)
{
    // Just two types reach the file: 0 for an empty variant and 8 for text. A number or a Boolean
    // is written as its text with type 8 and therefore comes back as a string.
    return "  <Property Name=\"" + escaped(toUtf8(property.name)) + "\" Type=\"" +
           std::to_string(property.value.type() == VT_EMPTY ? VT_EMPTY : VT_BSTR) + "\">" +
           escaped(toUtf8(variantText(property.value))) + "</Property>\n";
}

/// One line of the form that propertyLine writes; false for anything else.
bool readPropertyLine(std::string_view line, StoredProperty& property)
{
    constexpr std::string_view start = "  <Property Name=\"", typeStart = "\" Type=\"", end = "</Property>";
    // `start` ends in a quotation mark and `end` contains none, so the two cannot overlap in a
    // line that passes both tests, and both removals below stay within the line.
    if (!line.starts_with(start) || !line.ends_with(end))
        return false;
    line.remove_prefix(start.size());
    line.remove_suffix(end.size());
    // A quotation mark inside a name is written as an entity, so the first match is the end of the
    // name and cannot lie within it.
    const std::size_t typeAt = line.find(typeStart);
    if (typeAt == std::string_view::npos)
        return false;
    std::string name, value;
    if (!unescape(line.substr(0, typeAt), name))
        return false;
    line.remove_prefix(typeAt + typeStart.size());
    const std::size_t close = line.find("\">");
    if (close == std::string_view::npos)
        return false;
    const std::string_view type = line.substr(0, close);
    // The type is compared as text, so "08" is refused like any other type. For type 0 the value
    // must still decode, but it is then dropped and the property stays empty.
    if (!unescape(line.substr(close + 2), value) || (type != "0" && type != "8"))
        return false;
    property.name = fromUtf8(name);
    property.value = type == "0" ? Variant() : Variant(std::wstring_view(fromUtf8(value)));
    return !property.name.empty();
}

bool readFile(const std::wstring& path, std::vector<StoredProperty>& properties)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(path), error);
    // The size is checked before anything is loaded, which bounds the memory used: 1048576 bytes
    // still pass, one more does not.
    if (error || size > largestFile)
        return false;
    std::ifstream file{std::filesystem::path(path), std::ios::binary};
    std::string text((std::istreambuf_iterator<char>(file)), {});
    // The iterators read from the buffer and leave the stream's state alone, so this catches a
    // file that could not be opened.
    if (!file.good() && !file.eof())
        return false;
    std::string_view rest = text;
    if (!rest.starts_with(fileStart) || !rest.ends_with(fileEnd))
        return false;
    rest.remove_prefix(fileStart.size());
    rest.remove_suffix(fileEnd.size());
    // Each property has to end in a line break, the last one too. A file with no property lines is
    // valid here and gives an empty list. On failure the list may hold the lines read so far, and
    // the caller discards it.
    while (!rest.empty()) {
        const std::size_t lineEnd = rest.find('\n');
        if (lineEnd == std::string_view::npos)
            return false;
        if (!readPropertyLine(rest.substr(0, lineEnd), properties.emplace_back()))
            return false;
        rest.remove_prefix(lineEnd + 1);
    }
    return true;
}

/// Written whole beside the file and renamed into its place.
bool writeFile(const std::wstring& path, const std::vector<StoredProperty>& properties)
{
    std::string text(fileStart);
    for (const StoredProperty& property : properties)
        text += propertyLine(property);
    text += fileEnd;
    // The temporary file lies in the same folder as its target, so the move is a rename within one
    // volume.
    const std::wstring written = path + L".new";
    {
        // The enclosing block closes the stream before moveFile runs, since Windows refuses to
        // rename a file that is open without delete sharing. Truncating discards what an
        // interrupted save may have left under this name.
        std::ofstream file{std::filesystem::path(written), std::ios::binary | std::ios::trunc};
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Written bytes may still sit in the stream's buffer; flushing first lets the test below
        // see a full disk or another write error.
        file.flush();
        if (!file.good())
            return false;
    }
    if (!moveFile(written, path)) {
        ignoreStatus(removeFile(written));
        return false;
    }
    return true;
}

// Objects

bool setText(IQEConnection& info, std::wstring_view name, std::wstring_view value)
{
    return succeeded(QEPropertyBagRef(ComPtr<IQEConnection>(&info)).setStringProperty(name, value));
}

std::vector<StoredProperty> storedProperties(IQEConnection& info)
{
    std::vector<StoredProperty> all;
    IQEProperties* properties = info.properties();
    for (std::size_t index = 0; properties && index < properties->count(); ++index) {
        IQEProperty* property = properties->at(index);
        if (!property)
            continue;
        StoredProperty& stored = all.emplace_back(StoredProperty{nameOf(*property), {}});
        // A value that cannot be read does not lose its property: the name stays in the list with
        // an empty value, which propertyLine writes as type 0.
        if (FAILED(property->getValue(stored.value))) {
            clearErrorInfo();
            stored.value.reset();
        }
    }
    return all;
}

/// The live connection that the item's engine object belongs to, or null.
ComPtr<IQEConnection> liveConnectionOf(const DbItem& item)
{
    // Null covers an item without an engine object, a failing call, and an object that is not an
    // IQEConnection. Callers take null to mean a saved entry and use the item's own property list.
    ComPtr<IUnknown> connection;
    if (!item.getObject() || failed(item.getObject()->getConnection(connection)) || !connection)
        return nullptr;
    return queryInterface<IQEConnection>(connection.get());
}

} // namespace

ConnectionRead readConnectionInfo(IQEConnection& info, DbItem& item)
{
    // Stays `failed` until a description turns up. The other properties are copied all the same,
    // so the item may have changed even when the result is `failed`.
    ConnectionRead result = ConnectionRead::failed;
    IQEProperties* properties = info.properties();
    if (!properties)
        return result;
    for (std::size_t index = 0; index < properties->count(); ++index) {
        IQEProperty* property = properties->at(index);
        if (!property)
            continue;
        const std::wstring name = nameOf(*property);
        Variant value;
        const std::wstring text = SUCCEEDED(property->getValue(value)) ? variantText(value) : std::wstring();
        if (equalsNoCase(name, ConnectionInfoKey::description)) {
            item.setImage(connectionImage);
            item.setName(text);
            result = ConnectionRead::described;
            continue;
        }
        item.setProperty(name, text);
        // This comparison is case-sensitive, unlike the one for the description: a property named
        // "database dll" goes into the list but sets no driver name.
        if (name == ConnectionInfoKey::driver)
            item.setDriverName(text);
    }
    return result;
}

bool makeConnectionInfo(const DbItem& item, ComPtr<IQEConnection>& info)
{
    ComPtr<IQEConnection> made;
    if (!makeInfo(made) || !made->properties())
        return false;
    if (const ComPtr<IQEConnection> live = liveConnectionOf(item)) {
        const wchar_t* driver = live->driverName();
        if (!setText(*made, ConnectionInfoKey::driver, driver ? driver : L""))
            return false;
        IQEProperties* properties = live->properties();
        for (std::size_t index = 0; properties && index < properties->count(); ++index) {
            IQEProperty* property = properties->at(index);
            if (!property)
                continue;
            // A password is kept by its name alone.
            Variant value;
            // For a secret property the first test is false, so getValue is never called and
            // `value` stays empty; the property is then set below with its name and no value.
            if ((property->options() & QEPropertyOption::secret) == 0 && FAILED(property->getValue(value))) {
                clearErrorInfo();
                continue;
            }
            if (failed(QEPropertyBagRef(made).setProperty(nameOf(*property), value)))
                continue;
        }
    } else {
        std::wstring key, value;
        // Position 0 both starts the walk and signals its end; each call returns the position to
        // pass to the next one.
        for (std::size_t position = item.nextProperty(key, value, 0); position != 0;
             position = item.nextProperty(key, value, position))
            if (!setText(*made, key, value))
                return false;
    }
    // Set last, so that the item's present name replaces any description copied from the
    // properties above. readConnectionInfo needs this property to report `described`.
    if (!setText(*made, ConnectionInfoKey::description, item.getName()))
        return false;
    info = std::move(made);
    return true;
}

bool copyConnectionInfo(IQEConnection& connection, ComPtr<IQEConnection>& info)
{
    ComPtr<IQEConnection> made;
    if (!makeInfo(made) || !connection.properties())
        return false;
    IQEProperties* properties = connection.properties();
    for (std::size_t index = 0; index < properties->count(); ++index) {
        IQEProperty* property = properties->at(index);
        Variant value;
        // No look at the options here: secret values are copied like the others. A property whose
        // value cannot be read is left out altogether, whereas storedProperties keeps its name.
        if (!property || FAILED(property->getValue(value))) {
            clearErrorInfo();
            continue;
        }
        if (!setText(*made, nameOf(*property), variantText(value)))
            return false;
    }
    const wchar_t* driver = connection.driverName();
    // The driver is set after the properties, so driverName() decides even when the connection
    // also has a property of that name.
    if (!setText(*made, ConnectionInfoKey::driver, driver ? driver : L""))
        return false;
    info = std::move(made);
    return true;
}

Status applySavedProperties(const DbItem& item, IQEConnection& info, bool& applied)
{
    applied = false;
    if (liveConnectionOf(item))
        return Status::ok;
    const QEPropertyBagRef bag{ComPtr<IQEConnection>(&info)};
    std::wstring key, value;
    // A failure part way leaves the pairs set so far on the object, with `applied` still false.
    for (std::size_t position = item.nextProperty(key, value, 0); position != 0;
         position = item.nextProperty(key, value, position))
        RETURN_IF_ERROR(bag.setStringProperty(key, value));
    Variant uri;
    // The object is asked, not the item, so a URI that it had before this call counts as well.
    if (succeeded(bag.getProperty(ConnectionInfoKey::repositoryUri, uri)) && !uri.isEmpty())
        RETURN_IF_ERROR(
            bag.setProperty(ConnectionInfoKey::refreshedFromRepository, Variant(true), QEPropertyOption::transient));
    applied = true;
    return Status::ok;
}

bool writeConnectionFile(const DbItem& item, const std::wstring& path)
{
    ComPtr<IQEConnection> info;
    // The file is touched only after the information object is complete, so a failure in
    // makeConnectionInfo leaves an existing file as it was.
    return makeConnectionInfo(item, info) && writeFile(path, storedProperties(*info));
}

ConnectionRead readConnectionFile(const std::wstring& path, DbItem& item)
{
    std::vector<StoredProperty> properties;
    ComPtr<IQEConnection> info;
    if (!readFile(path, properties) || !makeInfo(info))
        return ConnectionRead::failed;
    // All properties go into a separate object first. A malformed file or a refused property
    // therefore ends the read before the item is changed.
    for (const StoredProperty& property : properties)
        if (failed(QEPropertyBagRef(info).setProperty(property.name, property.value)))
            return ConnectionRead::failed;
    return readConnectionInfo(*info, item);
}

namespace {

/// The files of the explorer's entries: a file that cannot be written or read, or that names no connection, fails.
class ConnectionFileTransfer final : public ConnectionFiles
{
public:
    Status save(const DbItem& item, const std::wstring& path) override
    {
        // Whichever step failed, the caller gets the same error with the path, because
        // writeConnectionFile returns no cause.
        return writeConnectionFile(item, path) ? Status::ok : reportError(FileError::accessDenied, path);
    }
    Status load(const std::wstring& path, DbItem& item) override
    {
        return readConnectionFile(path, item) == ConnectionRead::described
                   ? Status::ok
                   : reportError(StreamError::invalidData, path);
    }
};

} // namespace

void installConnectionTransfer(bool on)
{
    // Static because the pointer stays installed after this function returns; the object lives
    // until the program ends.
    static ConnectionFileTransfer transfer;
    installConnectionFiles(on ? &transfer : nullptr);
}

} // namespace zentyr::ui
