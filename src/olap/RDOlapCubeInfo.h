// Where one cube lies (its server type, driver, server, cube, the engine's connection text and the user's name), and,
// once the user has logged on, the engine's connection and undo manager. The report's cube manager
// (RDOLAPCubeManager) owns every cube info; grids that show the same cube share one, and count their use of it.
//
// The connection text is always held scrambled (OlapCubeStrings.h). A text that is missing differs from an empty one.
//
//     RDOlapCubeInfo location;
//     location.setLocation({.serverType = L"Zentyr OLAP", .cubeName = L"Sales",
//                           .connectionUri = scrambleCubeString(L"olap:sqlite:CUBEFILE=\"...\"")});
//     RDOlapCubeInfo* shared = manager.findOrAdd(location);   // one use for the manager
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/olap/OlapEngine.h"
#include "model/olap/OlapTexts.h"
#include "support/objects/CSObject.h"

#include <cstdint>

namespace zentyr {

class RDOLAPCubeManager;

/// The texts that say where a cube lies.
struct OlapCubeLocation
{
    OptionalText serverType;
    OptionalText auxText; ///< kept, copied and compared; nothing here sets it
    OptionalText driverName;
    OptionalText serverName;
    OptionalText cubeName;
    OptionalText connectionUri; ///< scrambled
    OptionalText userName;
};

class RDOlapCubeInfo final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDOlapCubeInfo, CSObject)

public:
    explicit RDOlapCubeInfo(RDOLAPCubeManager* owner = nullptr) : m_owner(owner) {}
    RDOlapCubeInfo(const RDOlapCubeInfo&) = delete;
    RDOlapCubeInfo& operator=(const RDOlapCubeInfo&) = delete;
    ~RDOlapCubeInfo() override;

    RDOLAPCubeManager* getOwner() const { return m_owner; }
    void setOwner(RDOLAPCubeManager* owner) { m_owner = owner; }

    const OlapCubeLocation& location() const { return m_location; }
    /// Replaces the texts and drops the engine's objects.
    void setLocation(OlapCubeLocation location, IOlapConnection* connection = nullptr,
                     IOleUndoManager* undoManager = nullptr);
    void copyFrom(const RDOlapCubeInfo& other);
    void setConnectionUri(std::wstring scrambled) { m_location.connectionUri = std::move(scrambled); }
    /// The cube's name; missing when the location names none.
    const OptionalText& cubeName() const { return m_location.cubeName; }

    std::int32_t getUseCount() const { return m_useCount; }
    void incrementUseCount() { ++m_useCount; }
    void decrementUseCount() { --m_useCount; }
    void setUseCount(std::int32_t count) { m_useCount = count; }

    // The engine's objects, once the user has logged on.

    IOlapConnection* getConnection() const { return m_connection.get(); }
    void setConnection(IOlapConnection* connection) { m_connection = connection; }
    /// Leaves `manager` as it is when there is none.
    void getUndoManager(ComPtr<IOleUndoManager>& manager) const;
    void setUndoManager(IOleUndoManager* manager) { m_undoManager = manager; }
    void setConnectionPartner(IUnknown* partner) { m_connectionPartner = partner; }
    /// The engine state that the report was saved with, restored into the connection at the next logon.
    const OptionalText& pendingEngineState() const { return m_pendingEngineState; }

    /// Connects the engine to the cube once: at once where the setting AlwaysAttemptOlapLogon allows (or with the
    /// engine's connection that the location dialog made), else, or when that fails, after the user confirms the
    /// connection text in the engine's dialog. A cancel answers ok with no connection. The connection gets an undo
    /// manager, and the text that the engine connected with becomes the cube's.
    Status logon(ComPtr<IOlapConnection>& connection, IDispatch* connectionObject = nullptr);
    /// Opens a view on the cube: through the connection where the cube is logged on, else through a connection of
    /// its own made at once, without asking, with the stored user's name and no password in the text (a text that
    /// names a user and no password is refused). That connection is not kept.
    Status openCube();

    /// The same connection, or the same texts (the user's name and password aside in the connection texts).
    bool isSameCube(const RDOlapCubeInfo& other) const;
    bool isSameLocation(IOlapConnection* connection, const OlapCubeLocation& location) const;

    // Stored forms

    /// Record 106: the location's texts (with no user's name and no password) and the engine's state, if any.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    static Status createFromRecords(CSRecordStream& stream, RDOLAPCubeManager* owner, RDOlapCubeInfo*& cubeInfo);
    /// The snapshot form: the seven texts, the connection text as held.
    Status storeToArchive(CSArchive& archive) const;
    Status loadFromArchive(CSArchive& archive);
    /// The form of older report files, loaded only.
    Status serialize(CSArchive& archive) override;

private:
    /// The connection text as it is saved: without a password, which the text in memory loses too.
    Status connectionTextToSave(std::wstring& scrambled) const;
    Status engineStateToSave(OptionalText& state) const;

    RDOLAPCubeManager* m_owner = nullptr;
    mutable OlapCubeLocation m_location; // a save takes the password out of its connection text
    std::int32_t m_useCount = 0;
    ComPtr<IOlapConnection> m_connection;
    ComPtr<IOleUndoManager> m_undoManager;
    ComPtr<IUnknown> m_connectionPartner;
    OptionalText m_pendingEngineState;
};

} // namespace zentyr
