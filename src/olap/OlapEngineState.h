// The chain of engine objects behind an OLAP grid (a connection, a root viewpoint opened on it, nested viewpoints
// each opened on the one above) and the state of each as a text, which the grid and its cube store so that they
// reopen as they were. The engine is the outside module of interfaces/olap/OlapEngine.h.
//
//     RETURN_IF_ERROR(saveEngineState(*viewpoint, text));    // an XML document of one element
//     RETURN_IF_ERROR(restoreEngineState(*fresh, text));
//     RETURN_IF_ERROR(createOlapViewpoint(connection, *fresh));  // opened on the source under a name of its own
//
// A failing engine call is recorded with the status named at each function, and that status is answered.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/olap/OlapEngine.h"
#include "support/Status.h"

#include <string>

namespace zentyr {

class CSArchive;
class RDOlapCubeInfo;

/// The viewpoint that `object` was opened on; empty for the top of a chain. Status::notSupported for no object.
Status getEngineParent(IOlapObject* object, ComPtr<IOlapObject>& parent);
/// The top of the object's chain.
Status getRootEngineObject(IOlapObject* object, ComPtr<IOlapObject>& root);
/// The number of objects from the object up to the top of its chain, itself included.
Status countEngineChain(IOlapObject& object, std::uint16_t& count);

/// Opens the top of `target`'s chain on `source` (a connection or a viewpoint) under a name that no other viewpoint
/// of the process holds. "Unable to open OLAP cube." with the engine's reason.
Status createOlapViewpoint(IDispatch* source, IOlapObject& target);
/// A new engine object of the engine's viewpoint class; "Unable to open OLAP cube." without the engine.
Status createEngineObject(ComPtr<IOlapObject>& object);

/// "Saving an OLAP report failed." when the state cannot be written.
Status saveEngineState(IUnknown& object, std::wstring& text);
/// "Loading an OLAP report failed." when the text is no state of the object.
Status restoreEngineState(IUnknown& object, const std::wstring& text);

/// The attribute of the root element of an XML text, as the engine's descriptions hold them; false for none.
bool readRootAttribute(const std::wstring& xml, const wchar_t* attribute, std::wstring& value);

/// Whether the top of the object's chain has been opened on a connection.
bool isEngineChainOpen(IOlapObject& object);

/// A parent undo unit opened on the cube's undo manager, so that what the engine records while the report only reads
/// is thrown away when the scope closes. Without an undo manager there is nothing to throw away.
class EngineReadScope
{
public:
    explicit EngineReadScope(IOleUndoManager* manager) : m_manager(manager) {}
    EngineReadScope(const EngineReadScope&) = delete;
    EngineReadScope& operator=(const EngineReadScope&) = delete;
    ~EngineReadScope() { static_cast<void>(close()); }

    /// "Undoing/redoing OLAP commands failed." when the unit cannot be made or opened.
    Status open();
    Status close();

private:
    ComPtr<IOleUndoManager> m_manager;
    ComPtr<IOleParentUndoUnit> m_unit;
};

/// A new chain whose objects carry the states of the chain of `object`, its top opened on a fresh logon of the cube.
Status cloneEngineChain(IOlapObject& object, RDOlapCubeInfo& cube, ComPtr<IOlapObject>& copy);

/// The archive form of a chain: the count (word), then each state, the top first.
Status writeEngineStateChain(IOlapObject& object, CSArchive& archive);
Status readEngineStateChain(CSArchive& archive, ComPtr<IOlapObject>& object);

} // namespace zentyr
