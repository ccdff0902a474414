/*
 * Describes where an OLAP cube is found and opens the engine's connection to it on demand. The
 * connection text stays scrambled in the location and is unscrambled only to be compared, edited
 * or handed to the engine. logon() makes the connection once, keeps it with its undo manager and
 * then applies the engine state that readRecords() left pending; openCube() only tries whether the
 * cube opens and keeps nothing. Saving writes the location without the user's name or password,
 * followed by the engine state if there is one.
 */
#include "olap/RDOlapCubeInfo.h"

#include "document/RDReportDocument.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "olap/OlapConnectionPairs.h"
#include "olap/OlapCubeStrings.h"
#include "olap/OlapEngineState.h"
#include "olap/OlapHelpCallback.h"
#include "olap/OlapMessages.h"
#include "olap/RDOLAPCubeManager.h"
#include "support/errors/ErrorChain.h"
#include "support/system/SettingsKey.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>
#include <array>

namespace zentyr {
namespace {

constexpr RecordType cubeInfoRecord{.tag = 106, .version = 0x0700, .width = LengthWidth::word};
constexpr std::uint16_t legacyVersion = 0x0500;

// The order counts: passwordOf() takes the first of these names that the text has.
constexpr std::array<const wchar_t*, 2> passwordProperties = {olapPropertyPassword, olapPropertyPasswordLong};

// An absent text equals only another absent one, so absent and empty are different; the texts are
// compared only when both are there.
bool sameOptionalText(const OptionalText& a, const OptionalText& b)
{
    return a.has_value() == b.has_value() && (!a || sameTextIgnoringCase(*a, *b));
}

bool sameOptional(const OptionalText& a, const OptionalText& b, bool (*same)(std::wstring_view, std::wstring_view))
{
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

// The scrambled forms are not compared directly, since the comparison of connection texts needs
// the plain ones.
bool sameScrambledText(std::wstring_view a, std::wstring_view b)
{
    return sameConnectionText(unscrambleCubeString(a), unscrambleCubeString(b));
}

/// The older files' names of the engine's database drivers, and their names now.
bool convertLegacyDriverName(OptionalText& name)
{
    static constexpr std::pair<std::wstring_view, std::wstring_view> renamed[] = {
        {L"PDMKELMAR.DLL", L"PDMOLAP.DLL"},
        {L"PDSKELMAR.DLL", L"PDSOLAP.DLL"},
    };
    if (!name)
        return false;
    // The second letter is overwritten in a copy, so names that differ only there are treated
    // alike: P2SKELMAR.DLL becomes PDSKELMAR.DLL, matches, and is replaced by PDSOLAP.DLL. A name
    // that matches nothing keeps its own second letter.
    std::wstring copy = *name;
    if (copy.size() > 1)
        copy[1] = L'D';
    for (const auto& [old, now] : renamed) {
        if (sameTextIgnoringCase(copy, old)) {
            name = std::wstring(now);
            return true;
        }
    }
    return false;
}

/// Whether the text may name a password at all, under either of its names; the engine's parser then says where.
bool mayHoldPassword(std::wstring_view plain)
{
    // The search is case-sensitive, so the text is raised to upper case and the property names
    // must be in upper case to be found. A false hit, such as a server whose name contains the
    // word, costs only a pass through the engine's parser.
    std::wstring upper(plain);
    for (wchar_t& character : upper)
        character = static_cast<wchar_t>(std::towupper(character));
    return std::ranges::any_of(passwordProperties,
                               [&](const wchar_t* name) { return upper.find(name) != std::wstring::npos; });
}

/// The engine's parser holding the connection text, and the text's properties.
Status parseConnectionText(const std::wstring& plain, ComPtr<IOlapConnectionText>& parser,
                           ComPtr<IOlapProperties>& properties)
{
    // The calls run from left to right and stop at the first failure. Both objects are handed back
    // because callers edit the properties and then read the changed text from the parser.
    if (FAILED(parser.createInstance(olapConnectionTextClassId)) || FAILED(parser->setText(Bstr(plain).get())) ||
        FAILED(parser->properties(properties.put())) || !properties)
        return reportError(OlapError::connectionFailed);
    return Status::ok;
}

/// The property of the text of that name; null where the text has none.
ComPtr<IOlapProperty> propertyNamed(IOlapProperties& properties, const wchar_t* name)
{
    ComPtr<IOlapProperty> property;
    // Success codes other than S_OK, such as S_FALSE, also count as no property.
    if (properties.item(Variant(std::wstring_view(name)), property.put()) != S_OK)
        return nullptr;
    return property;
}

/// The text's password under the first of its names that the text gives; null where it gives none.
ComPtr<IOlapProperty> passwordOf(IOlapProperties& properties)
{
    for (const wchar_t* name : passwordProperties)
        if (ComPtr<IOlapProperty> password = propertyNamed(properties, name))
            return password;
    return nullptr;
}

Status textOf(IOlapConnectionText& parser, std::wstring& text)
{
    Bstr edited;
    if (FAILED(parser.getText(edited.put())))
        return reportError(OlapError::connectionFailed);
    text = edited.str();
    return Status::ok;
}

Status blankPassword(const std::wstring& plain, std::wstring& withoutPassword)
{
    ComPtr<IOlapConnectionText> parser;
    ComPtr<IOlapProperties> properties;
    RETURN_IF_ERROR(parseConnectionText(plain, parser, properties));
    // mayHoldPassword() only searches for the word, so the parsed text may turn out to have no
    // password property; then nothing is blanked and the parser's text is taken as it is.
    if (const ComPtr<IOlapProperty> password = passwordOf(*properties);
        password && FAILED(password->setValue(Variant(std::wstring_view())))) // an empty text
        return reportError(OlapError::connectionFailed);
    return textOf(*parser, withoutPassword);
}

/// The connection text with the stored user's name in place of the one it gives, and an empty password.
Status withStoredUser(const std::wstring& plain, const OptionalText& user, std::wstring& text)
{
    ComPtr<IOlapConnectionText> parser;
    ComPtr<IOlapProperties> properties;
    RETURN_IF_ERROR(parseConnectionText(plain, parser, properties));
    // Set before the user is looked up, so that a text without a user property is answered
    // unchanged, its password included.
    text = plain;
    const ComPtr<IOlapProperty> userProperty = propertyNamed(*properties, olapPropertyUser);
    if (!userProperty)
        return Status::ok;
    const ComPtr<IOlapProperty> password = passwordOf(*properties);
    // A text that names a user must have a password property as well, or the call fails. An absent
    // stored user is written as an empty name.
    if (!password || FAILED(userProperty->setValue(Variant(std::wstring_view(user.value_or(L""))))) ||
        FAILED(password->setValue(Variant(std::wstring_view()))))
        return reportError(OlapError::connectionFailed);
    return textOf(*parser, text);
}

constexpr wchar_t databaseOptionsKey[] = L"Software\\Halvorn\\10.0\\Zentyr Reports\\DatabaseOptions\\";
constexpr wchar_t alwaysAttemptLogonValue[] = L"AlwaysAttemptOlapLogon";
/// The option of the connection dialog that shows every property of the text.
constexpr long everyProperty = -1;

/// The hourglass while the engine connects, and the cursor before it on every way out.
class Hourglass
{
public:
    Hourglass() : m_previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
    ~Hourglass() { SetCursor(m_previous); }

private:
    HCURSOR m_previous;
};

/// Only the text "no", in any case, keeps the first logon from being tried without asking.
bool alwaysAttemptOlapLogon()
{
    const auto value = SettingsKey::open(HKEY_CURRENT_USER, databaseOptionsKey).readValue(alwaysAttemptLogonValue);
    // A missing value, or one that is not a plain string, counts as yes.
    if (!value || value->type != REG_SZ)
        return true;
    std::wstring text(reinterpret_cast<const wchar_t*>(value->bytes.data()), value->bytes.size() / sizeof(wchar_t));
    // Registry strings may be stored with or without their terminator, so the text is cut at the
    // first null: the six bytes of "no" with its terminator give three characters, of which two
    // remain. Without the cut the comparison with "no" would fail.
    text.erase(std::find(text.begin(), text.end(), L'\0'), text.end());
    return !sameTextIgnoringCase(text, L"no");
}

/// The connection text as the user confirms it in the engine's dialog.
Status promptForConnection(std::wstring& text, bool& cancelled)
{
    ComPtr<IOlapConnectionDialog> dialog;
    VARIANT_BOOL wasCancelled = VARIANT_FALSE;
    OlapHelpCallback help; // lent to the engine while its dialog is shown
    if (FAILED(dialog.createInstance(olapConnectionDialogClassId)) || FAILED(dialog->setText(Bstr(text).get())) ||
        FAILED(dialog->setOption(everyProperty)) || FAILED(dialog->setParentWindow(nullptr)) ||
        FAILED(dialog->show(&help, &wasCancelled)))
        return reportError(OlapError::connectionDialogFailed);
    // On cancel the caller's text is left as it was and the status is still ok, so the flag has to
    // be checked before the text is used.
    cancelled = wasCancelled == VARIANT_TRUE;
    if (cancelled)
        return Status::ok;
    Bstr edited;
    if (FAILED(dialog->getText(edited.put())))
        return reportError(OlapError::connectionDialogFailed);
    text = edited.str();
    return Status::ok;
}

Status storeTexts(CSArchive& archive, const OlapCubeLocation& location)
{
    // This order is the archive's form; loadTexts() must read the seven texts in the same order.
    for (const OptionalText* text :
         {&location.serverType, &location.auxText, &location.driverName, &location.serverName, &location.cubeName,
          &location.userName, &location.connectionUri})
        RETURN_IF_ERROR(storeOptionalText(archive, *text));
    return Status::ok;
}

Status loadTexts(CSArchive& archive, OlapCubeLocation& location, bool convertDriver)
{
    RETURN_IF_ERROR(loadOptionalText(archive, location.serverType));
    RETURN_IF_ERROR(loadOptionalText(archive, location.auxText));
    RETURN_IF_ERROR(loadOptionalText(archive, location.driverName));
    // Done only for the older files, which may hold the former driver names. Without it such a
    // cube would not match an entry that has the present name.
    if (convertDriver)
        convertLegacyDriverName(location.driverName);
    for (OptionalText* text : {&location.serverName, &location.cubeName, &location.userName, &location.connectionUri})
        RETURN_IF_ERROR(loadOptionalText(archive, *text));
    return Status::ok;
}

} // namespace

// Only the report's own entry ends the connection: a free-standing cube info (a location being chosen, a copy on the
// way into the report's list) shares the connection with the entry that it was copied into or from.
RDOlapCubeInfo::~RDOlapCubeInfo()
{
    if (m_connection && m_owner)
        static_cast<void>(m_connection->disconnect());
}

void RDOlapCubeInfo::setLocation(OlapCubeLocation location, IOlapConnection* connection, IOleUndoManager* undoManager)
{
    // The partner belongs to a connection that logon() made here, so it is let go when another
    // connection takes that one's place.
    m_connectionPartner = nullptr;
    m_connection = connection;
    m_undoManager = undoManager;
    m_location = std::move(location);
}

void RDOlapCubeInfo::copyFrom(const RDOlapCubeInfo& other)
{
    // The connection and undo manager are shared with the other object, not opened anew. The owner
    // and the use count are not copied.
    setLocation(other.m_location, other.m_connection.get(), other.m_undoManager.get());
}

void RDOlapCubeInfo::getUndoManager(ComPtr<IOleUndoManager>& manager) const
{
    // Without an undo manager the caller's pointer is left untouched, so it should be passed in
    // empty.
    if (m_undoManager)
        manager = m_undoManager;
}

Status RDOlapCubeInfo::logon(ComPtr<IOlapConnection>& connection, IDispatch* connectionObject)
{
    // An existing connection is reused as it is, and the given connection object is then ignored.
    if (m_connection) {
        connection = m_connection;
        return Status::ok;
    }
    const Hourglass hourglass;
    ComPtr<IOlapConnection> made;
    ComPtr<IUnknown> partner;
    if (FAILED(made.createInstance(olapConnectionClassId)) || FAILED(partner.createInstance(olapPartnerClassId)))
        return reportComError(OlapError::connectionFailed);
    if (FAILED(made->attachPartner(partner.get())))
        return reportComError(OlapError::connectionFailed);
    m_connectionPartner = partner;

    std::wstring text = unscrambleCubeString(m_location.connectionUri.value_or(std::wstring()));
    const auto connectWith = [&](VARIANT source) {
        // The engine is told not to ask on its own; the only dialog is the one that this method
        // shows after a failed or skipped first try.
        return made->connect(source, static_cast<long>(OlapConnectFlag::noPrompt));
    };
    bool connected = false;
    if (connectionObject) {
        VARIANT source{};
        source.vt = VT_DISPATCH;
        source.pdispVal = connectionObject; // lent: the engine takes its text
        connected = SUCCEEDED(connectWith(source));
    } else if (alwaysAttemptOlapLogon()) {
        connected = SUCCEEDED(connectWith(Variant(text)));
    }
    // Reached when the first try failed, or when the setting kept it from being made. The engine
    // object is disconnected before it is used for a second try with the text that the user
    // confirms.
    if (!connected) {
        static_cast<void>(made->disconnect());
        bool cancelled = false;
        // A cancelled or failed dialog ends with ok and leaves `connection` as the caller passed
        // it. Callers must therefore test the pointer and not the status alone.
        if (failed(promptForConnection(text, cancelled)) || cancelled)
            return Status::ok;
        if (FAILED(connectWith(Variant(text))))
            return reportComError(OlapError::connectionFailed);
        m_location.connectionUri = scrambleCubeString(text);
    }

    ComPtr<IOleUndoManager> undo;
    // The members are set only after the undo manager is attached. If that fails, m_connection
    // stays null and the next logon starts from the beginning.
    if (FAILED(undo.createInstance(olapUndoManagerClassId)) || FAILED(made->attachUndoManager(undo.get())))
        return reportError(OlapError::connectionFailed);
    m_undoManager = undo;
    m_connection = made;
    // A state read from a report needs a live connection to be restored into, so it waits until
    // here. Once applied it is dropped, and later saves ask the connection for its state.
    if (m_pendingEngineState) {
        RETURN_IF_ERROR(restoreEngineState(*m_connection, *m_pendingEngineState));
        m_pendingEngineState.reset();
    }
    Bstr connectedText;
    if (FAILED(m_connection->text(connectedText.put())))
        return reportComError(OlapError::connectionFailed);
    // The text that the engine reports replaces the one used to connect, so later comparisons and
    // saves work with the engine's own form of it.
    m_location.connectionUri = scrambleCubeString(connectedText.view());
    connection = m_connection;
    return Status::ok;
}

Status RDOlapCubeInfo::openCube()
{
    // A local pointer, so a connection made below is not kept in m_connection and a later logon()
    // still makes its own.
    ComPtr<IOlapConnection> connection = m_connection;
    if (!connection) {
        std::wstring text;
        // The password is emptied when the text names a user, and no dialog is shown, so a source
        // that insists on a password fails here with connectionFailed.
        RETURN_IF_ERROR(withStoredUser(unscrambleCubeString(m_location.connectionUri.value_or(std::wstring())),
                                       m_location.userName, text));
        ComPtr<IUnknown> partner;
        if (FAILED(connection.createInstance(olapConnectionClassId)) ||
            FAILED(partner.createInstance(olapPartnerClassId)) || FAILED(connection->attachPartner(partner.get())))
            return reportComError(OlapError::connectionFailed);
        if (FAILED(connection->connect(Variant(text), static_cast<long>(OlapConnectFlag::noPrompt))))
            return reportComError(OlapError::connectionFailed);
    }
    // The viewpoint is released on return; the caller learns only from the status whether the cube
    // can be opened.
    ComPtr<IOlapObject> viewpoint;
    if (FAILED(viewpoint.createInstance(olapViewpointClassId)))
        return reportError(OlapError::loadingFailed);
    return createOlapViewpoint(connection.get(), *viewpoint);
}

bool RDOlapCubeInfo::isSameCube(const RDOlapCubeInfo& other) const
{
    return isSameLocation(other.m_connection.get(), other.m_location);
}

bool RDOlapCubeInfo::isSameLocation(IOlapConnection* connection, const OlapCubeLocation& location) const
{
    // One shared live connection settles the question, even if the texts have come to differ.
    // Otherwise all seven texts must agree, so an entry with an absent user name is not the same
    // cube as one with an empty name.
    if (connection && m_connection && connection == m_connection.get())
        return true;
    const OlapCubeLocation& own = m_location;
    return sameOptionalText(own.serverType, location.serverType) && sameOptionalText(own.auxText, location.auxText) &&
           sameOptionalText(own.serverName, location.serverName) && sameOptionalText(own.cubeName, location.cubeName) &&
           sameOptionalText(own.userName, location.userName) &&
           sameOptional(own.driverName, location.driverName, sameDriverName) &&
           sameOptional(own.connectionUri, location.connectionUri, sameScrambledText);
}

// The password would stay in the file in a form that anyone can read back, so a saved report never keeps one, whatever
// the engine's policy: the user gives it again at the next logon.
Status RDOlapCubeInfo::connectionTextToSave(std::wstring& scrambled) const
{
    scrambled = m_location.connectionUri.value_or(std::wstring());
    const std::wstring plain = unscrambleCubeString(scrambled);
    // A text that cannot hold a password keeps its stored scrambled form exactly, and saving it
    // needs no parser from the engine.
    if (!mayHoldPassword(plain))
        return Status::ok;
    std::wstring withoutPassword;
    RETURN_IF_ERROR(blankPassword(plain, withoutPassword));
    scrambled = scrambleCubeString(withoutPassword);
    return Status::ok;
}

// The connection keeps a state of its own only where the engine offers one for it.
Status RDOlapCubeInfo::engineStateToSave(OptionalText& state) const
{
    // Without a connection that can give its state, the one read from the file is written back, so
    // a report saved without having logged on keeps it.
    state = m_pendingEngineState;
    if (!m_connection || !queryInterface<IOlapXmlPersist>(m_connection.get()))
        return Status::ok;
    std::wstring text;
    RETURN_IF_ERROR(saveEngineState(*m_connection, text));
    state = std::move(text);
    return Status::ok;
}

Status RDOlapCubeInfo::writeRecords(CSRecordStream& stream) const
{
    std::wstring connectionText;
    OptionalText state;
    // Both values are worked out before the record is begun, because each may fail through the
    // engine and would otherwise leave a record half written.
    RETURN_IF_ERROR(connectionTextToSave(connectionText));
    RETURN_IF_ERROR(engineStateToSave(state));
    const OlapCubeLocation& texts = m_location;
    // Written as an absent text in the user's place, so that the fields after it keep the
    // positions that readRecords() expects.
    const OptionalText neverTheUser;
    RETURN_IF_ERROR(stream.beginRecord(cubeInfoRecord));
    RETURN_IF_ERROR(stream.write(texts.serverType, texts.auxText, texts.driverName, texts.serverName, texts.cubeName,
                                 neverTheUser, connectionText));
    // The state is an optional tail without a flag; readRecords() knows of it by the bytes left in
    // the record.
    if (state)
        RETURN_IF_ERROR(stream.write(*state));
    return stream.endRecord();
}

Status RDOlapCubeInfo::readRecords(CSRecordStream& stream)
{
    OlapCubeLocation& texts = m_location;
    OptionalText stored;
    RETURN_IF_ERROR(stream.openRecord(cubeInfoRecord));
    // The order must match writeRecords(). The user's name is still read, since a stored record
    // may hold one.
    RETURN_IF_ERROR(stream.read(texts.serverType, texts.auxText, texts.driverName, texts.serverName, texts.cubeName,
                                texts.userName, stored));
    // Cleared first, so that a record without the tail does not leave the state of an earlier read
    // behind.
    m_pendingEngineState.reset();
    if (stream.moreInRecord() > 0)
        RETURN_IF_ERROR(stream.read(m_pendingEngineState));
    RETURN_IF_ERROR(stream.closeRecord());
    if (!stored)
        return Status::ok;
    std::wstring scrambled;
    // The stored form depends on the file, so the conversion is given its major version and the
    // cube's name. It runs after the record is closed, so a failure here leaves the stream behind
    // the record.
    RETURN_IF_ERROR(
        convertStoredCubeString(*stored, fileMajorVersionOf(stream), texts.cubeName.value_or(L""), scrambled));
    texts.connectionUri = std::move(scrambled);
    return Status::ok;
}

Status RDOlapCubeInfo::createFromRecords(CSRecordStream& stream, RDOLAPCubeManager* owner, RDOlapCubeInfo*& cubeInfo)
{
    cubeInfo = nullptr;
    auto read = std::make_unique<RDOlapCubeInfo>(owner);
    RETURN_IF_ERROR(read->readRecords(stream));
    // Ownership passes to the caller, who must take the raw pointer into an owner of its own. On
    // failure the pointer stays null and the half-read object is destroyed here.
    cubeInfo = read.release();
    return Status::ok;
}

Status RDOlapCubeInfo::storeToArchive(CSArchive& archive) const
{
    // The snapshot holds the seven texts only, neither the engine state nor the use count.
    return storeTexts(archive, m_location);
}

Status RDOlapCubeInfo::loadFromArchive(CSArchive& archive)
{
    return loadTexts(archive, m_location, false);
}

Status RDOlapCubeInfo::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(legacyVersion));
    CSObject* owner = nullptr;
    RETURN_IF_ERROR(archive.readObject(owner));
    // An owner of another class, or none, leaves the present owner in place.
    if (auto* manager = objectCast<RDOLAPCubeManager>(owner))
        m_owner = manager;
    RETURN_IF_ERROR(loadTexts(archive, m_location, true));
    // The text arrives unscrambled by this path, while the other methods unscramble whatever the
    // location holds; without this step they would garble it.
    if (m_location.connectionUri)
        m_location.connectionUri = scrambleCubeString(*m_location.connectionUri);
    return Status::ok;
}

} // namespace zentyr
