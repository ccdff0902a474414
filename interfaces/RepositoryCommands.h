// The repository's command objects: a command of a report (an SQL text whose "{?Name}" markers stand for parameters,
// or the query of a query connection) as the repository keeps it. ztrepository.dll registers three classes:
//
//     RepositoryClass::command          a command: its text, its source, its parameters, its name, author and
//                                        description
//     RepositoryClass::connectionInfo   the repository's description of the connection that a command runs on: the
//                                        driver module and the connection's properties, secrets left out by whoever
//                                        fills it
//     RepositoryClass::commandParameters
//                                        the parameters of a command; a command makes its own, and hands it out
//
// A command's source is a connection description, or for a query connection the source object of its query
// definition. Each object keeps what it is given for whoever asks again. A command also answers IRepositoryObject
// (interfaces/RepositorySession.h), so that it is added to a folder as it stands, of the kind
// `repositoryCommandKind`, and read back from the content that the repository keeps.
#pragma once

#include <windows.h>
#include <ole2.h>

namespace zentyr {

// clang-format off

struct IRepositoryConnectionInfo : IUnknown
{
    STDMETHOD(get_DatabaseDll)(BSTR* name) = 0;
    STDMETHOD(put_DatabaseDll)(BSTR name) = 0;
    /// Replaces the property of that name, whatever its case, or adds it last.
    STDMETHOD(SetProperty)(BSTR name, VARIANT value) = 0;
    STDMETHOD(get_PropertyCount)(LONG* count) = 0;
    /// From 0, in the order in which they were first set.
    STDMETHOD(GetProperty)(LONG index, BSTR* name, VARIANT* value) = 0;
};

/// Value types are the query engine's codes.
struct IRepositoryCommandParameters : IUnknown
{
    /// E_INVALIDARG for an empty name or one that the collection has already, whatever its case.
    STDMETHOD(Add)(BSTR name, LONG valueType, BSTR prompt, VARIANT defaultValue, VARIANT_BOOL allowsNull) = 0;
    STDMETHOD(get_Count)(LONG* count) = 0;
    /// From 0, in the order in which they were added. VT_EMPTY is no default.
    STDMETHOD(GetItem)(LONG index, BSTR* name, LONG* valueType, BSTR* prompt, VARIANT* defaultValue,
                       VARIANT_BOOL* allowsNull) = 0;
};

struct IRepositoryCommand : IUnknown
{
    STDMETHOD(get_CommandText)(BSTR* text) = 0;
    STDMETHOD(put_CommandText)(BSTR text) = 0;
    /// Null until it is given one.
    STDMETHOD(get_Source)(IUnknown** source) = 0;
    STDMETHOD(put_Source)(IUnknown* source) = 0;
    STDMETHOD(get_Parameters)(IRepositoryCommandParameters** parameters) = 0;
    STDMETHOD(get_Name)(BSTR* name) = 0;
    STDMETHOD(put_Name)(BSTR name) = 0;
    STDMETHOD(get_Author)(BSTR* author) = 0;
    STDMETHOD(put_Author)(BSTR author) = 0;
    STDMETHOD(get_Description)(BSTR* description) = 0;
    STDMETHOD(put_Description)(BSTR description) = 0;
};

// clang-format on

inline constexpr wchar_t repositoryCommandKind[] = L"ZentyrEnterprise.MetaData.MetaDataCommand";
/// A command's place in the repository, as a report keeps it: the scheme and the object's id.
inline constexpr wchar_t repositoryObjectScheme[] = L"qxruid:///";

namespace RepositoryClass {
constexpr CLSID command{0x805BA92F, 0xB141, 0x49A0, {0x8A, 0xB3, 0x1C, 0x89, 0x5A, 0xC0, 0xC4, 0x8D}};
constexpr CLSID connectionInfo{0x0DDDEBB2, 0x3602, 0x484B, {0x82, 0xF9, 0xE6, 0xA1, 0x16, 0x2B, 0xB7, 0x1E}};
constexpr CLSID commandParameters{0x275A978C, 0xB461, 0x4BE2, {0x99, 0x8F, 0xB4, 0xBB, 0x13, 0x62, 0x13, 0x36}};
} // namespace RepositoryClass

} // namespace zentyr

// clang-format off
__CRT_UUID_DECL(zentyr::IRepositoryConnectionInfo,
                0xF05517F2, 0x7C31, 0x4E63, 0x93, 0xE6, 0xD3, 0xBD, 0x4A, 0x92, 0x9B, 0x6E)
__CRT_UUID_DECL(zentyr::IRepositoryCommandParameters,
                0x1FFDC618, 0xFED1, 0x43E0, 0xB3, 0x23, 0x69, 0xFE, 0x93, 0x43, 0x67, 0xB9)
__CRT_UUID_DECL(zentyr::IRepositoryCommand,
                0x7C8780E7, 0xE48C, 0x4361, 0x9A, 0x83, 0x2E, 0x23, 0x71, 0x06, 0xA8, 0xBD)
// clang-format on
