// The OLAP engine: the in-process COM server (ztolap.dll) through which OLAP grids reach their cubes. A cube is
// relational: a cube file names a fact table of a database that the query engine reaches, its measures and its
// dimensions, and the engine answers every request for members and cells with SQL that the database runs. This header
// is the whole of its interface: the classes that the report creates, the interfaces it calls, and the texts of the
// connection text and of the reserved fields.
//
// The objects form a chain: a connection (connected from a connection text), a root viewpoint opened on it, and any
// number of nested viewpoints, each opened on the one above it:
//
//     CoCreateInstance(olapConnectionClassId, ..., IID_PPV_ARGS(&connection));
//     connection->attachPartner(partner);
//     connection->connect(textVariant(L"olap:sqlite:CUBEFILE=\"C:\\data\\sales.cube\";DATASOURCE=\"C:\\data\\sales.db\""),
//     1); connection->attachUndoManager(undoManager); CoCreateInstance(olapViewpointClassId, ...,
//     IID_PPV_ARGS(&viewpoint)); viewpoint->reserveName(L"ztwViewpoint0"); viewpoint->open(dispatchVariant(connection),
//     2, 2, emptyVariant, 0); viewpoint->result(&result);            // the cells of the current layout, computed on
//     demand
//
// Rules that hold for all of its interfaces:
// - They are C++ interfaces with COM's identity and counting, used from the thread that made them, never marshalled.
//   The objects that travel in variants (connection, viewpoint, member, sort description, value set) derive from
//   IDispatch so that they can be held as VT_DISPATCH; they are driven only through these interfaces, and their
//   IDispatch members answer E_NOTIMPL.
// - Every operation answers an HRESULT and leaves the reason of a failure in the thread's error information
//   (IErrorInfo), whose description is a text for the user.
// - Indices of collections are VARIANTs: a number counts from 1 (any integer type), a text is a name or unique name.
//   An index beyond the collection answers DISP_E_BADINDEX; a name that is absent answers S_FALSE with a null item.
// - Axes are numbered 1 (columns), 2 (rows) and 3 (slicer).
// - An object handed out through an out argument carries a reference for the caller; texts handed out are BSTRs that
//   the caller frees. Texts given in are copied.
// - Member unique names are the dimension's unique name followed by the member's path, each level's key after an "@"
//   ("[Customer]@North@Alpha"); the keys are the database's values as text. An "@" or "\" inside a key is written "\@"
//   or "\\".
#pragma once

#include <windows.h>
#include <msxml2.h>
#include <oaidl.h>
#include <ocidl.h>
#include <oleidl.h>

#include <cstdint>

namespace zentyr {

// ---------------------------------------------------------------------------------------------------------------------
// Classes

/// The connection to one cube (IOlapConnection).
inline constexpr CLSID olapConnectionClassId = {
    0x5E3A7101, 0x6F1A, 0x4B51, {0x9A, 0x9A, 0x3A, 0x55, 0xD3, 0xCB, 0x74, 0xE8}};
/// The partner that the report makes next to a connection and hands to it (IOlapPartner).
inline constexpr CLSID olapPartnerClassId = {
    0x5E3A7102, 0x6F1A, 0x4B51, {0x9A, 0x9A, 0x3A, 0x55, 0xD3, 0xCB, 0x74, 0xE8}};
/// An engine object: a viewpoint, root or nested (IOlapObject).
inline constexpr CLSID olapViewpointClassId = {
    0x5E3A7103, 0x6F1A, 0x4B51, {0x9A, 0x9A, 0x3A, 0x55, 0xD3, 0xCB, 0x74, 0xE8}};
/// The undo manager of a connection (IOleUndoManager).
inline constexpr CLSID olapUndoManagerClassId = {
    0x5E3A7104, 0x6F1A, 0x4B51, {0x9A, 0x9A, 0x3A, 0x55, 0xD3, 0xCB, 0x74, 0xE8}};
/// A parent undo unit, opened on the undo manager around changes that belong together or that are to be thrown away
/// (IOleParentUndoUnit).
inline constexpr CLSID olapParentUndoUnitClassId = {
    0x5E3A7105, 0x6F1A, 0x4B51, {0x9A, 0x9A, 0x3A, 0x55, 0xD3, 0xCB, 0x74, 0xE8}};
/// The parser and writer of connection texts (IOlapConnectionText).
inline constexpr CLSID olapConnectionTextClassId = {
    0x5E3A7106, 0x6F1A, 0x4B51, {0x9A, 0x9A, 0x3A, 0x55, 0xD3, 0xCB, 0x74, 0xE8}};
/// The dialog in which the user edits a connection text (IOlapConnectionDialog).
inline constexpr CLSID olapConnectionDialogClassId = {
    0x5E3A7107, 0x6F1A, 0x4B51, {0x9A, 0x9A, 0x3A, 0x55, 0xD3, 0xCB, 0x74, 0xE8}};
/// The browser in which the user picks a cube (IOlapCubeBrowser).
inline constexpr CLSID olapCubeBrowserClassId = {
    0x5E3A7108, 0x6F1A, 0x4B51, {0x9A, 0x9A, 0x3A, 0x55, 0xD3, 0xCB, 0x74, 0xE8}};

// ---------------------------------------------------------------------------------------------------------------------
// The connection text and the cube strings
//
// A connection text is "olap:" PROVIDER ":" followed by properties NAME="VALUE" separated by ";". Names are upper-case
// words; a value holds any character, a double quote doubled. PROVIDER says which database the cube lives in:
//
//     olap:sqlite:CUBEFILE="C:\data\sales.cube";DATASOURCE="C:\data\sales.db";CUBE="Sales"
//     olap:odbc:CUBEFILE="C:\data\sales.cube";DATASOURCE="sales";SERVER="localhost";USER="ann";PWD="..."

inline constexpr wchar_t olapConnectionTextPrefix[] = L"olap:";
inline constexpr wchar_t olapProviderSqlite[] = L"sqlite";
inline constexpr wchar_t olapProviderOdbc[] = L"odbc";

/// The cube file that describes the cube (docs/olap-cube-file.md).
inline constexpr wchar_t olapPropertyCubeFile[] = L"CUBEFILE";
/// The database: the file of an SQLite database, or the data source name of an ODBC one.
inline constexpr wchar_t olapPropertyDataSource[] = L"DATASOURCE";
/// The name of the cube within the cube file; the first cube when absent.
inline constexpr wchar_t olapPropertyCube[] = L"CUBE";
/// The property that an info-cube server names its cube by; this engine reads it in the place of CUBE.
inline constexpr wchar_t olapPropertyInfoCube[] = L"INFOCUBE";
inline constexpr wchar_t olapPropertyServer[] = L"SERVER";
inline constexpr wchar_t olapPropertyOcaServer[] = L"OCASERVER";
inline constexpr wchar_t olapPropertyAsHost[] = L"ASHOST";
inline constexpr wchar_t olapPropertyDatabase[] = L"DATABASE";
inline constexpr wchar_t olapPropertyUser[] = L"USER";
inline constexpr wchar_t olapPropertyPassword[] = L"PWD";
inline constexpr wchar_t olapPropertyPasswordLong[] = L"PASSWD";

/// The installer feature that holds the engine.
inline constexpr wchar_t olapEngineFeature[] = L"TRAV";

/// The reserved heading fields that a viewpoint carries while a grid reads its headings, and their kinds.
inline constexpr wchar_t olapHeadingSortsField[] = L"ztwHeadingSorts";
inline constexpr wchar_t olapHeadingFiltersField[] = L"ztwHeadingFilters";
inline constexpr wchar_t olapSubtotalField[] = L"ztwSubtotal";
enum class OlapHeadingFieldKind : std::int32_t { sorts = 1, filters = 2, subtotal = 12, other = -1 };

/// The attribute of a dimension's description that chooses how its members are shown.
inline constexpr wchar_t olapMemberDisplayAttribute[] = L"MemberDisplayValue";

// ---------------------------------------------------------------------------------------------------------------------
// Codes

enum class OlapAxisNumber : std::int32_t { columns = 1, rows = 2, slicer = 3 };

/// The kind of an engine object: a nested viewpoint has a parent; any other kind is the top of its chain.
enum class OlapObjectKind : std::int32_t { root = 1, nested = 2 };

/// The arguments with which the report opens a viewpoint on its source (IOlapObject::open).
enum class OlapOpenMode : std::int32_t { nested = 2 }; // the viewpoint reads the source's cube
enum class OlapOpenLayout : std::int32_t {
    keepOwn = 2
}; // a viewpoint without a state of its own starts
   // from the source's layout
/// Connect's flag: the text is used as given, with no prompt.
enum class OlapConnectFlag : std::int32_t { noPrompt = 1 };
/// The password policy of a connection: 1 keeps the password in the connection text that the report saves.
enum class OlapPasswordPolicy : std::int32_t { keep = 1, drop = 0 };

/// Parameters: type code 11 is the engine's own, left alone; kind 3 holds a set of values (IOlapValueSet).
enum class OlapParameterType : std::int32_t { text = 8, engine = 11 };
enum class OlapParameterKind : std::int32_t { single = 1, set = 3 };

/// A member of a result axis: a member of the cube, or a total that the axis adds.
enum class OlapMemberType : std::int32_t { regular = 1, total = 5 };

/// Totals of an axis: type 1 over all members, 2 over the members shown, 3 over those left out; kind 2 sums the
/// cells shown, kind 4 takes the cube's own aggregate of the members.
enum class OlapTotalType : std::int32_t { all = 1, displayed = 2, excluded = 3 };
enum class OlapTotalKind : std::int32_t { shownCells = 2, aggregate = 4 };

/// Expanding a member in a selection (IOlapSelection::expand): +1 shows its children, -1 hides them.
enum class OlapExpansion : std::int32_t { collapse = -1, expand = 1 };

/// XML persistence (IOlapXmlPersist::save): 1 writes the whole state, 0 the layout and selections only.
enum class OlapSaveScope : std::int32_t { layout = 0, whole = 1 };

/// Filters and sorts: clearing with this scope removes every entry.
enum class OlapEntryScope : std::int32_t { all = 1 };

/// Position of IOlapObject::moveDimension that means "after the last".
inline constexpr std::int32_t olapPositionEnd = -1;

// ---------------------------------------------------------------------------------------------------------------------
// Interfaces

struct IOlapObject;
struct IOlapDimension;
struct IOlapMember;
struct IOlapHierarchy;
struct IOlapSelection;

/// One property of a connection text, or one heading field: a name and a value.
struct IOlapProperty : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE name(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE getValue(VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE setValue(VARIANT value) = 0;
};

/// The properties of a connection text, by name (names are found without regard to case) or by number.
struct IOlapProperties : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE count(long* count) = 0;
    /// An absent name answers DISP_E_MEMBERNOTFOUND.
    virtual HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapProperty** property) = 0;
};

/// The parser of connection texts. Setting a text parses it; the properties are then read and changed by name, and
/// `getText` writes the text back with the changes.
struct IOlapConnectionText : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getText(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE setText(BSTR text) = 0;
    /// Parses the text that was set again; E_INVALIDARG when it is not a connection text.
    virtual HRESULT STDMETHODCALLTYPE parse() = 0;
    virtual HRESULT STDMETHODCALLTYPE properties(IOlapProperties** properties) = 0;
};

/// The set of values of a parameter of kind 3, held as VT_DISPATCH in the parameter's value.
struct IOlapValueSet : IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE count(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE item(VARIANT index, VARIANT* value) = 0;
};

struct IOlapParameter : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE typeCode(long* code) = 0;
    virtual HRESULT STDMETHODCALLTYPE kind(long* kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE getValue(VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE setValue(VARIANT value) = 0;
};

/// The parameters of a cube; a relational cube of this engine has none.
struct IOlapParameters : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE count(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapParameter** parameter) = 0;
};

/// The object that the report makes next to a connection. The connection keeps it for as long as it lives; it
/// answers the window under which the engine's own windows appear, the active window of the calling thread.
struct IOlapPartner : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE ownerWindow(HWND* window) = 0;
};

/// The connection to one cube.
struct IOlapConnection : IDispatch
{
    /// The connection text as connected (with what the user confirmed), or as set before.
    virtual HRESULT STDMETHODCALLTYPE text(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE parameters(IOlapParameters** parameters) = 0;
    /// Connects from a text (VT_BSTR) or from the connection that a cube browser handed out (VT_DISPATCH or
    /// VT_UNKNOWN, whose text is taken). The flag is OlapConnectFlag. Reads the cube file and checks that the database
    /// holds every table and column that it names; a failure says what is missing.
    virtual HRESULT STDMETHODCALLTYPE connect(VARIANT source, long flag) = 0;
    /// Ends the connection; viewpoints opened on it keep the cube that they read. Harmless when not connected.
    virtual HRESULT STDMETHODCALLTYPE disconnect() = 0;
    /// The undo manager into which the connection's viewpoints record their changes.
    virtual HRESULT STDMETHODCALLTYPE attachUndoManager(IOleUndoManager* manager) = 0;
    /// OlapPasswordPolicy.
    virtual HRESULT STDMETHODCALLTYPE passwordPolicy(long* policy) = 0;
    virtual HRESULT STDMETHODCALLTYPE attachPartner(IUnknown* partner) = 0;
    /// The undo manager attached, with a reference for the caller; S_FALSE and null while none is.
    virtual HRESULT STDMETHODCALLTYPE attachedUndoManager(IOleUndoManager** manager) = 0;
};

/// A name, a unique name and a caption: the descriptor of a dimension, a hierarchy, a level or a measure.
struct IOlapDescriptor : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE name(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE uniqueName(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE caption(BSTR* text) = 0;
    /// The description of the item, empty when it has none.
    virtual HRESULT STDMETHODCALLTYPE description(BSTR* text) = 0;
    /// The cube that the item belongs to.
    virtual HRESULT STDMETHODCALLTYPE cube(struct IOlapCube** cube) = 0;
};

struct IOlapDescriptors : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE count(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapDescriptor** descriptor) = 0;
};

/// The cube of a connection, as its descriptors.
struct IOlapCube : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE dimensions(IOlapDescriptors** dimensions) = 0;
    virtual HRESULT STDMETHODCALLTYPE measures(IOlapDescriptors** measures) = 0;
};

/// A member of a dimension's hierarchy.
struct IOlapMember : IDispatch
{
    /// S_FALSE with null for a member of the top level.
    virtual HRESULT STDMETHODCALLTYPE parent(IOlapMember** parent) = 0;
    virtual HRESULT STDMETHODCALLTYPE level(struct IOlapLevel** level) = 0;
    virtual HRESULT STDMETHODCALLTYPE uniqueName(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE name(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE caption(BSTR* text) = 0;
};

/// A level of a hierarchy; levels are numbered from 1, the top first.
struct IOlapLevel : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE descriptor(IOlapDescriptor** descriptor) = 0;
    /// The member at a position of the level (from 1, in the order of their keys); DISP_E_BADINDEX beyond the last.
    virtual HRESULT STDMETHODCALLTYPE member(long position, IOlapMember** member) = 0;
    virtual HRESULT STDMETHODCALLTYPE number(unsigned short* number) = 0;
};

struct IOlapLevels : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE count(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapLevel** level) = 0;
};

struct IOlapHierarchy : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE name(BSTR* text) = 0;
    /// The member of a unique name; S_FALSE with null when the cube has none.
    virtual HRESULT STDMETHODCALLTYPE member(BSTR uniqueName, IOlapMember** member) = 0;
    virtual HRESULT STDMETHODCALLTYPE levels(IOlapLevels** levels) = 0;
};

/// A cursor over a list of members, which the engine delivers in pages.
struct IOlapMemberCursor : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE atEnd(VARIANT_BOOL* end) = 0;
    virtual HRESULT STDMETHODCALLTYPE next() = 0;
    virtual HRESULT STDMETHODCALLTYPE levelNumber(unsigned short* number) = 0;
    virtual HRESULT STDMETHODCALLTYPE uniqueName(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE member(IOlapMember** member) = 0;
};

/// One page of a member list: the members from the cursor's place to the page's end.
struct IOlapMemberPage : IOlapMemberCursor
{
    virtual HRESULT STDMETHODCALLTYPE count(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE isLastPage(VARIANT_BOOL* last) = 0;
};

/// The members that a selection shows, in the order of the axis.
struct IOlapMemberList : IUnknown
{
    /// A cursor over the whole list.
    virtual HRESULT STDMETHODCALLTYPE cursor(IOlapMemberCursor** cursor) = 0;
    /// The next page of the list; the first call gives the first page.
    virtual HRESULT STDMETHODCALLTYPE nextPage(IOlapMemberPage** page) = 0;
};

/// The members that a dimension shows. A fresh selection shows the members of the top level.
struct IOlapSelection : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE hierarchy(IOlapHierarchy** hierarchy) = 0;
    virtual HRESULT STDMETHODCALLTYPE memberList(IOlapMemberList** list) = 0;
    /// The members of the selection at the level of `member`, in order.
    virtual HRESULT STDMETHODCALLTYPE membersLike(IOlapMember* member, IOlapMemberList** list) = 0;
    /// Shows (OlapExpansion::expand) or hides the children of a member given by unique name (VT_BSTR); `depth` is
    /// the number of levels, -1 for all.
    virtual HRESULT STDMETHODCALLTYPE expand(VARIANT member, long depth, long expansion) = 0;
    /// A selection to build up apart; its members are not shown until they are added to this one.
    virtual HRESULT STDMETHODCALLTYPE workingSelection(IOlapSelection** working) = 0;
    /// Adds a member by unique name (VT_BSTR). The answer is empty when it was added, else a text saying why not.
    virtual HRESULT STDMETHODCALLTYPE add(VARIANT member, VARIANT* answer) = 0;
    /// Shows every member of the level of the member given (VT_DISPATCH holding an IOlapMember).
    virtual HRESULT STDMETHODCALLTYPE selectLevel(VARIANT member) = 0;
    virtual HRESULT STDMETHODCALLTYPE selectDefault() = 0;
    virtual HRESULT STDMETHODCALLTYPE clear() = 0;
    /// Moves `member` to stand right after `after` (both unique names).
    virtual HRESULT STDMETHODCALLTYPE placeAfter(VARIANT member, VARIANT after) = 0;
};

/// The description that a heading's sort field holds.
struct IOlapSortDescription : IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE text(BSTR* text) = 0;
};

/// A filter or sort of an axis: its text and a flag, 0 while it is active.
struct IOlapEntry : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE text(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE flag(short* flag) = 0;
};

/// The filters or the sorts of an axis or viewpoint. This engine keeps none of its own: the lists are empty and `add`
/// answers E_NOTIMPL.
struct IOlapEntries : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE count(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapEntry** entry) = 0;
    virtual HRESULT STDMETHODCALLTYPE add(BSTR text, IOlapEntry** entry) = 0;
    /// Removes the entries of a scope (OlapEntryScope).
    virtual HRESULT STDMETHODCALLTYPE clear(long scope) = 0;
};

/// The fields of a viewpoint, or those of a result position.
struct IOlapHeadingFields : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE count(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapProperty** field) = 0;
    /// Adds a field of a name and kind (OlapHeadingFieldKind); `flags` is 0.
    virtual HRESULT STDMETHODCALLTYPE add(BSTR name, long kind, long flags, IOlapProperty** field) = 0;
    virtual HRESULT STDMETHODCALLTYPE removeAll() = 0;
};

struct IOlapTotal : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE caption(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE type(long* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE kind(long* kind) = 0;
};

/// The totals of an axis, in the order in which they stand after the members. Each is one more position of the axis,
/// at its end: the whole of every dimension of the axis (member type OlapMemberType::total, unique name the
/// dimension's, caption the total's), over all members (type 1), the members that the selection shows (2) or the
/// others (3).
struct IOlapTotals : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE count(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapTotal** total) = 0;
    /// Adds a total (OlapTotalType, OlapTotalKind); `text` is empty and `flags` 0.
    virtual HRESULT STDMETHODCALLTYPE add(BSTR caption, long type, long kind, BSTR text, long flags,
                                          IOlapTotal** total) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove(VARIANT index) = 0;
};

/// A dimension as it stands on an axis of a viewpoint.
struct IOlapDimension : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE descriptor(IOlapDescriptor** descriptor) = 0;
    virtual HRESULT STDMETHODCALLTYPE selection(IOlapSelection** selection) = 0;
    /// The member that slices the cube while the dimension is on the slicer. At first it is the member that stands for
    /// the whole dimension, whose unique name is the dimension's own and which slices nothing; for "Measures" it is
    /// the first measure.
    virtual HRESULT STDMETHODCALLTYPE getCurrentMember(IOlapMember** member) = 0;
    virtual HRESULT STDMETHODCALLTYPE setCurrentMember(IOlapMember* member) = 0;
    virtual HRESULT STDMETHODCALLTYPE hierarchy(IOlapHierarchy** hierarchy) = 0;
    /// 0 for every dimension of this engine.
    virtual HRESULT STDMETHODCALLTYPE flag(long* flag) = 0;
    virtual HRESULT STDMETHODCALLTYPE axisNumber(long* axis) = 0;
    virtual HRESULT STDMETHODCALLTYPE viewpoint(IOlapObject** viewpoint) = 0;
    /// The dimension's description, an XML element (empty when the cube file gives none), for instance
    /// <dimension MemberDisplayValue="3"/>.
    virtual HRESULT STDMETHODCALLTYPE description(BSTR* xml) = 0;
    /// The dimension's place among those of its axis, from the outermost (1) in; `axisNumber` names the axis.
    virtual HRESULT STDMETHODCALLTYPE placeOnAxis(long* place) = 0;
};

/// The dimensions of an axis, from the outermost (1) in.
struct IOlapDimensions : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE count(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapDimension** dimension) = 0;
};

struct IOlapAxis : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE dimensions(IOlapDimensions** dimensions) = 0;
    virtual HRESULT STDMETHODCALLTYPE sorts(IOlapEntries** sorts) = 0;
    virtual HRESULT STDMETHODCALLTYPE filters(IOlapEntries** filters) = 0;
    virtual HRESULT STDMETHODCALLTYPE getSuppressEmpty(VARIANT_BOOL* suppress) = 0;
    virtual HRESULT STDMETHODCALLTYPE setSuppressEmpty(VARIANT_BOOL suppress) = 0;
    virtual HRESULT STDMETHODCALLTYPE totals(IOlapTotals** totals) = 0;
};

struct IOlapAxes : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE count(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapAxis** axis) = 0;
};

/// A page of the positions of a result axis. A position is a tuple of members, one a dimension of the axis; the
/// selected level says which of them the member questions answer for.
struct IOlapPositionPage : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE count(long* count) = 0;
    /// Chooses the member of dimension `level` (from 1, the axis's first dimension) of the current position.
    virtual HRESULT STDMETHODCALLTYPE selectLevel(long level) = 0;
    virtual HRESULT STDMETHODCALLTYPE generation(short* generation) = 0;
    virtual HRESULT STDMETHODCALLTYPE uniqueName(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE name(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE caption(BSTR* text) = 0;
    /// OlapMemberType.
    virtual HRESULT STDMETHODCALLTYPE type(long* type) = 0;
    /// The heading fields of the current position (the reserved fields that the viewpoint carries).
    virtual HRESULT STDMETHODCALLTYPE fields(IOlapHeadingFields** fields) = 0;
    virtual HRESULT STDMETHODCALLTYPE next() = 0;
    virtual HRESULT STDMETHODCALLTYPE atEnd(VARIANT_BOOL* end) = 0;
    virtual HRESULT STDMETHODCALLTYPE isLastPage(VARIANT_BOOL* last) = 0;
};

/// The positions of one axis of a result.
struct IOlapPositions : IUnknown
{
    /// The number of dimensions of the axis.
    virtual HRESULT STDMETHODCALLTYPE levelCount(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE positionCount(long* count) = 0;
    /// The first and last positions (from 1) that the pages deliver; all of them at first.
    virtual HRESULT STDMETHODCALLTYPE setFirstPosition(long position) = 0;
    virtual HRESULT STDMETHODCALLTYPE setLastPosition(long position) = 0;
    virtual HRESULT STDMETHODCALLTYPE nextPage(IOlapPositionPage** page) = 0;
};

struct IOlapResultAxes : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE count(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapPositions** positions) = 0;
};

/// A page of cell values, in rows of the column positions: empty (VT_NULL), VT_I4, VT_R8, VT_CY or VT_ERROR.
struct IOlapCellPage : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE atEnd(VARIANT_BOOL* end) = 0;
    virtual HRESULT STDMETHODCALLTYPE value(VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE next() = 0;
    virtual HRESULT STDMETHODCALLTYPE isLastPage(VARIANT_BOOL* last) = 0;
};

/// The cells of a viewpoint's layout: cell n (from 1) is that of row position (n - 1) / columns + 1 and column
/// position (n - 1) % columns + 1. The measures are the members of the dimension "Measures", which stands on the
/// slicer at first and moves like any other; a cell shows the measure of its positions, else that of the slicer.
struct IOlapResult : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getFirstCell(long* cell) = 0;
    virtual HRESULT STDMETHODCALLTYPE setFirstCell(long cell) = 0;
    virtual HRESULT STDMETHODCALLTYPE getLastCell(long* cell) = 0;
    virtual HRESULT STDMETHODCALLTYPE setLastCell(long cell) = 0;
    virtual HRESULT STDMETHODCALLTYPE cellCount(long* count) = 0;
    /// The next page from the first cell to the last; the first call gives the first page.
    virtual HRESULT STDMETHODCALLTYPE nextCellPage(IOlapCellPage** page) = 0;
    virtual HRESULT STDMETHODCALLTYPE axes(IOlapResultAxes** axes) = 0;
};

/// An engine object: a viewpoint on a connection (root) or on another viewpoint (nested).
struct IOlapObject : IDispatch
{
    /// OlapObjectKind.
    virtual HRESULT STDMETHODCALLTYPE kind(long* kind) = 0;
    /// What this one was opened on (VT_DISPATCH): the viewpoint above a nested one, the connection of a root one; an
    /// empty variant while it is not open.
    virtual HRESULT STDMETHODCALLTYPE parent(VARIANT* parent) = 0;
    virtual HRESULT STDMETHODCALLTYPE axes(IOlapAxes** axes) = 0;
    /// The cells of the current layout, selections and slice.
    virtual HRESULT STDMETHODCALLTYPE result(IOlapResult** result) = 0;
    /// Takes a name that no other live viewpoint of the process holds; E_INVALIDARG when one does.
    virtual HRESULT STDMETHODCALLTYPE reserveName(BSTR name) = 0;
    /// Opens the viewpoint on a connection or on another viewpoint (VT_DISPATCH), with OlapOpenMode,
    /// OlapOpenLayout, an initial state text (VT_BSTR) or an empty variant, and flags 0.
    virtual HRESULT STDMETHODCALLTYPE open(VARIANT source, long mode, long layout, VARIANT state, long flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE sorts(IOlapEntries** sorts) = 0;
    virtual HRESULT STDMETHODCALLTYPE filters(IOlapEntries** filters) = 0;
    virtual HRESULT STDMETHODCALLTYPE headingFields(IOlapHeadingFields** fields) = 0;
    /// Moves a dimension to an axis, at a position from 1 (olapPositionEnd after the last). Undoable.
    virtual HRESULT STDMETHODCALLTYPE moveDimension(IOlapDimension* dimension, long axis, long position) = 0;
    /// Lets two dimensions change places, across axes too. Undoable.
    virtual HRESULT STDMETHODCALLTYPE exchangeDimensions(IOlapDimension* first, IOlapDimension* second) = 0;
};

/// The state of an engine object as an XML element: its layout, selections, slice, totals and heading fields.
struct IOlapXmlPersist : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE elementName(BSTR* name) = 0;
    /// Writes the state into `element` (attributes and children); `scope` is OlapSaveScope, `flags` 0.
    virtual HRESULT STDMETHODCALLTYPE save(IXMLDOMElement* element, long scope, long flags) = 0;
    /// Takes the state of an element that `save` wrote; `flags` 0. A damaged element changes nothing.
    virtual HRESULT STDMETHODCALLTYPE load(IXMLDOMElement* element, long flags) = 0;
};

/// The report's answer to a help request of the engine's dialogs, with a topic number of the engine's.
struct IOlapHelpCallback : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE HelpRequested(long topic, long reserved) = 0;
};

/// The dialog in which the user edits a connection text.
struct IOlapConnectionDialog : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE setText(BSTR text) = 0;
    /// -1 shows every property of the text.
    virtual HRESULT STDMETHODCALLTYPE setOption(long option) = 0;
    virtual HRESULT STDMETHODCALLTYPE setParentWindow(HWND parent) = 0;
    /// Shows the dialog modally; `cancelled` is VARIANT_TRUE when the user cancelled it.
    virtual HRESULT STDMETHODCALLTYPE show(IOlapHelpCallback* help, VARIANT_BOOL* cancelled) = 0;
    virtual HRESULT STDMETHODCALLTYPE getText(BSTR* text) = 0;
};

/// The browser in which the user picks a cube file and its database. Hands out a connection that is not yet
/// connected and holds the chosen connection text; cancelling answers E_ABORT.
struct IOlapCubeBrowser : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE select(IOlapConnection** connection) = 0;
};

} // namespace zentyr

#define ZENTYR_OLAP_UUID(type, last)                                                                                   \
    __CRT_UUID_DECL(zentyr::type, 0x5E3A72##last, 0x1B5A, 0x457A, 0x8F, 0x50, 0x22, 0x67, 0xF9, 0x04, 0xED, 0x34)
ZENTYR_OLAP_UUID(IOlapProperty, 01)
ZENTYR_OLAP_UUID(IOlapProperties, 02)
ZENTYR_OLAP_UUID(IOlapConnectionText, 03)
ZENTYR_OLAP_UUID(IOlapValueSet, 04)
ZENTYR_OLAP_UUID(IOlapParameter, 05)
ZENTYR_OLAP_UUID(IOlapParameters, 06)
ZENTYR_OLAP_UUID(IOlapPartner, 07)
ZENTYR_OLAP_UUID(IOlapConnection, 08)
ZENTYR_OLAP_UUID(IOlapDescriptor, 09)
ZENTYR_OLAP_UUID(IOlapDescriptors, 0A)
ZENTYR_OLAP_UUID(IOlapCube, 0B)
ZENTYR_OLAP_UUID(IOlapMember, 0C)
ZENTYR_OLAP_UUID(IOlapLevel, 0D)
ZENTYR_OLAP_UUID(IOlapLevels, 0E)
ZENTYR_OLAP_UUID(IOlapHierarchy, 0F)
ZENTYR_OLAP_UUID(IOlapMemberCursor, 10)
ZENTYR_OLAP_UUID(IOlapMemberPage, 11)
ZENTYR_OLAP_UUID(IOlapMemberList, 12)
ZENTYR_OLAP_UUID(IOlapSelection, 13)
ZENTYR_OLAP_UUID(IOlapSortDescription, 14)
ZENTYR_OLAP_UUID(IOlapEntry, 15)
ZENTYR_OLAP_UUID(IOlapEntries, 16)
ZENTYR_OLAP_UUID(IOlapHeadingFields, 17)
ZENTYR_OLAP_UUID(IOlapTotal, 18)
ZENTYR_OLAP_UUID(IOlapTotals, 19)
ZENTYR_OLAP_UUID(IOlapDimension, 1A)
ZENTYR_OLAP_UUID(IOlapDimensions, 1B)
ZENTYR_OLAP_UUID(IOlapAxis, 1C)
ZENTYR_OLAP_UUID(IOlapAxes, 1D)
ZENTYR_OLAP_UUID(IOlapPositionPage, 1E)
ZENTYR_OLAP_UUID(IOlapPositions, 1F)
ZENTYR_OLAP_UUID(IOlapResultAxes, 20)
ZENTYR_OLAP_UUID(IOlapCellPage, 21)
ZENTYR_OLAP_UUID(IOlapResult, 22)
ZENTYR_OLAP_UUID(IOlapObject, 23)
ZENTYR_OLAP_UUID(IOlapXmlPersist, 24)
ZENTYR_OLAP_UUID(IOlapHelpCallback, 25)
ZENTYR_OLAP_UUID(IOlapConnectionDialog, 26)
ZENTYR_OLAP_UUID(IOlapCubeBrowser, 27)
#undef ZENTYR_OLAP_UUID
