#include "tests/harness/ImportRoutes.h"

#include <cstddef>
#include <cstring>

namespace zentyr::test {
namespace {

/// An entry of an import table, which the linker may leave on an address of four bytes.
ULONG_PTR entryAt(const std::byte* at)
{
    ULONG_PTR entry = 0;
    std::memcpy(&entry, at, sizeof entry);
    return entry;
}

} // namespace

void* routeImport(HMODULE module, const char* function, void* replacement)
{
    if (!module)
        return nullptr;
    auto* base = reinterpret_cast<std::byte*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    void* previous = nullptr;
    for (auto* library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         imports.VirtualAddress && library->Name; ++library) {
        const DWORD namesAt = library->OriginalFirstThunk ? library->OriginalFirstThunk : library->FirstThunk;
        const std::byte* names = base + namesAt;
        std::byte* slots = base + library->FirstThunk;
        for (; entryAt(names); names += sizeof(ULONG_PTR), slots += sizeof(ULONG_PTR)) {
            if (IMAGE_SNAP_BY_ORDINAL(entryAt(names)))
                continue;
            const auto* name =
                reinterpret_cast<const char*>(base + entryAt(names) + offsetof(IMAGE_IMPORT_BY_NAME, Name));
            if (std::strcmp(name, function) != 0)
                continue;
            std::memcpy(&previous, slots, sizeof(void*));
            DWORD protection = 0;
            VirtualProtect(slots, sizeof(void*), PAGE_READWRITE, &protection);
            std::memcpy(slots, &replacement, sizeof(void*));
            VirtualProtect(slots, sizeof(void*), protection, &protection);
        }
    }
    return previous;
}

} // namespace zentyr::test
