// The repository: a store of report parts (custom functions, commands, report objects) that several users' reports
// share. It is the module ztrepository.dll, which keeps one repository in one database file; the server finds the
// module beside itself or among the shared modules, binds the two entry points below by their names and calls them
// with the standard calling convention:
//
//     openRepositorySession(path, &session)   opens the repository of the file, making the file when it is new
//     makeRepositoryIdDisplay(&display)       the object that turns an object's id into a text to show
//
// Every object of a repository has an id, a text that the repository chooses when the object is added and that stays
// for the object's life, a kind, a name, a version (1 when added, one more at each update) and the folder that holds
// it. Folders are objects of the kind `repositoryFolderKind` whose label is their name. The top folder is made with
// the file. Children are listed in the order in which they were added. Several processes may use one file at once;
// each call is one transaction of the file.
#pragma once

#include <windows.h>
#include <ole2.h>

namespace zentyr {

inline constexpr wchar_t repositoryModuleFileName[] = L"ztrepository.dll";

inline constexpr wchar_t repositoryFolderKind[] = L"ZentyrEnterprise.Folder";
/// The one criterion of a listing: only children of this kind.
inline constexpr wchar_t repositoryKindCriterion[] = L"QZ_PROGID";

/// What the repository answers beside the standard results.
namespace RepositoryResult {
inline constexpr HRESULT noSuchObject = static_cast<HRESULT>(0x80047001);
inline constexpr HRESULT notAFolder = static_cast<HRESULT>(0x80047002);
/// The file cannot be opened, read or written, or is no repository.
inline constexpr HRESULT storeFailed = static_cast<HRESULT>(0x80047012);
/// The top folder cannot be renamed or deleted.
inline constexpr HRESULT topFolder = static_cast<HRESULT>(0x80047006);
} // namespace RepositoryResult

// clang-format off

/// What an object holds: a text that the kind's owner writes and reads. The repository keeps it as it is.
struct IRepositoryObject : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_Content(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Content(BSTR text) = 0;
};

/// A folder's object.
struct IRepositoryFolder : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_Label(BSTR* label) = 0;
};

/// One object as a listing or a fetch gives it.
struct IRepositoryItem : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Id(BSTR* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Kind(BSTR* kind) = 0;
    /// An IRepositoryObject; a folder's also answers IRepositoryFolder.
    virtual HRESULT STDMETHODCALLTYPE get_Object(IUnknown** object) = 0;
};

struct IRepositoryItems : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* count) = 0;
    /// From 0.
    virtual HRESULT STDMETHODCALLTYPE get_Item(LONG index, IRepositoryItem** item) = 0;
};

/// Named texts that choose what a listing gives. A name that the repository does not know is refused.
struct IRepositoryCriteria : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE SetText(BSTR name, BSTR value) = 0;
};

struct IRepositorySession : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetTopFolderId(BSTR* id) = 0;
    /// `criteria` may be null. A folder without children gives an empty collection.
    virtual HRESULT STDMETHODCALLTYPE ListChildren(BSTR folderId, IRepositoryCriteria* criteria, IRepositoryItems** children) = 0;
    /// The object's content is copied; the new object has version 1.
    virtual HRESULT STDMETHODCALLTYPE AddObject(BSTR folderId, BSTR kind, BSTR name, IRepositoryObject* object, BSTR* newId) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateFolder(BSTR parentId, BSTR label, BSTR* newId) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReadObject(BSTR id, IRepositoryItem** item, LONG* version) = 0;
    /// Replaces the content and gives the object's new version.
    virtual HRESULT STDMETHODCALLTYPE UpdateObject(BSTR id, IRepositoryObject* object, LONG* version) = 0;
    virtual HRESULT STDMETHODCALLTYPE RenameObject(BSTR id, BSTR name) = 0;
    /// A folder goes with all that it holds.
    virtual HRESULT STDMETHODCALLTYPE DeleteObject(BSTR id) = 0;
    /// An empty object to fill and add.
    virtual HRESULT STDMETHODCALLTYPE CreateObject(IRepositoryObject** object) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateCriteria(IRepositoryCriteria** criteria) = 0;
};

/// Shows where an object lives. With a session the text is the path of the object's folders from the top folder and
/// its name, each part after a "/"; without one, or for an object that the session does not hold, it is the id.
struct IRepositoryIdDisplay : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE put_ObjectId(BSTR id) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDisplayText(IRepositorySession* session, BSTR* text) = 0;
};

// clang-format on

namespace repositoryEntryPoint {
inline constexpr char openSession[] = "openRepositorySession";
inline constexpr char makeIdDisplay[] = "makeRepositoryIdDisplay";
} // namespace repositoryEntryPoint

using OpenRepositorySessionEntry = HRESULT(STDAPICALLTYPE*)(const wchar_t* path, IRepositorySession** session);
using MakeRepositoryIdDisplayEntry = HRESULT(STDAPICALLTYPE*)(IRepositoryIdDisplay** display);

} // namespace zentyr

// clang-format off
__CRT_UUID_DECL(zentyr::IRepositoryObject,
                0x3B8E5E10, 0x6C2D, 0x4F0A, 0x9E, 0x41, 0x52, 0x1D, 0x7A, 0x90, 0x3C, 0x11)
__CRT_UUID_DECL(zentyr::IRepositoryFolder,
                0x3B8E5E11, 0x6C2D, 0x4F0A, 0x9E, 0x41, 0x52, 0x1D, 0x7A, 0x90, 0x3C, 0x11)
__CRT_UUID_DECL(zentyr::IRepositoryItem,
                0x3B8E5E12, 0x6C2D, 0x4F0A, 0x9E, 0x41, 0x52, 0x1D, 0x7A, 0x90, 0x3C, 0x11)
__CRT_UUID_DECL(zentyr::IRepositoryItems,
                0x3B8E5E13, 0x6C2D, 0x4F0A, 0x9E, 0x41, 0x52, 0x1D, 0x7A, 0x90, 0x3C, 0x11)
__CRT_UUID_DECL(zentyr::IRepositoryCriteria,
                0x3B8E5E14, 0x6C2D, 0x4F0A, 0x9E, 0x41, 0x52, 0x1D, 0x7A, 0x90, 0x3C, 0x11)
__CRT_UUID_DECL(zentyr::IRepositorySession,
                0x3B8E5E15, 0x6C2D, 0x4F0A, 0x9E, 0x41, 0x52, 0x1D, 0x7A, 0x90, 0x3C, 0x11)
__CRT_UUID_DECL(zentyr::IRepositoryIdDisplay,
                0x3B8E5E16, 0x6C2D, 0x4F0A, 0x9E, 0x41, 0x52, 0x1D, 0x7A, 0x90, 0x3C, 0x11)
// clang-format on
