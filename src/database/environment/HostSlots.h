// Calls into a host's interface by its slot: the place of the operation in the interface's table, counted from 0, the
// first seven being those of an automation interface. The development environment's code model and project are
// reached so; their headers are the host's and are not used.
//
//     long count = 0;
//     RETURN_IF_FAILED(callSlot(collection, codeElementsCountSlot, &count));
#pragma once

#include <windows.h>

#include <cstddef>

namespace zentyr {

template <class... Arguments>
HRESULT callSlot(IUnknown* object, std::size_t slot, Arguments... arguments)
{
    using Operation = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, Arguments...);
    void* const* table = *reinterpret_cast<void* const* const*>(object);
    return reinterpret_cast<Operation>(table[slot])(object, arguments...);
}

/// The project of a development environment, which gives its environment and its code model.
inline constexpr GUID hostProjectInterface = {
    0x866311E6, 0xC887, 0x4143, {0x98, 0x33, 0x64, 0x5F, 0x5B, 0x93, 0xF6, 0xF1}};
/// A code element that holds other code elements.
inline constexpr GUID hostCodeContainerInterface = {
    0x0CFBC2B8, 0x0D4E, 0x11D3, {0x89, 0x97, 0x00, 0xC0, 0x4F, 0x68, 0x8D, 0xDE}};
/// A code element that is a type.
inline constexpr GUID hostCodeTypeInterface = {
    0x0CFBC2B7, 0x0D4E, 0x11D3, {0x89, 0x97, 0x00, 0xC0, 0x4F, 0x68, 0x8D, 0xDE}};

namespace HostSlot {
/// Of the project: the environment that owns it (an automation object), and its code model.
inline constexpr std::size_t projectEnvironment = 14;
inline constexpr std::size_t projectCodeModel = 30;
/// Of the code model: the collection of its top-level code elements.
inline constexpr std::size_t codeModelElements = 10;
/// Of a collection of code elements: an element by a VARIANT index counted from 1, and the count.
inline constexpr std::size_t elementsItem = 10;
inline constexpr std::size_t elementsCount = 11;
/// Of a code element: what kind of element it is.
inline constexpr std::size_t elementKind = 15;
/// Of a container: its member elements.
inline constexpr std::size_t containerMembers = 26;
/// Of a type: its full name, its member elements, and whether it derives from the type of a full name.
inline constexpr std::size_t typeFullName = 11;
inline constexpr std::size_t typeMembers = 28;
inline constexpr std::size_t typeIsDerivedFrom = 40;
} // namespace HostSlot

} // namespace zentyr
