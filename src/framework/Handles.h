// Owners for the handles and memory blocks of Windows: each closes what it holds when it goes out of scope.
#pragma once

#include <windows.h>

#include <ole2.h>

#include <cstddef>
#include <memory>
#include <span>
#include <utility>

namespace zentyr {

/// Owns one handle and gives it to `close` in the end. Null and INVALID_HANDLE_VALUE both mean "none".
template <class Handle, auto close>
class UniqueHandle
{
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : m_handle(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.detach()) {}
    ~UniqueHandle() { reset(); }

    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        reset(other.detach());
        return *this;
    }

    Handle get() const { return m_handle; }
    explicit operator bool() const { return m_handle && static_cast<void*>(m_handle) != INVALID_HANDLE_VALUE; }

    void reset(Handle handle = nullptr)
    {
        if (*this)
            close(m_handle);
        m_handle = handle;
    }

    /// Gives the handle away.
    [[nodiscard]] Handle detach() { return std::exchange(m_handle, nullptr); }

    /// Empties the owner and lends its address to an out-argument.
    Handle* put()
    {
        reset();
        return &m_handle;
    }

private:
    Handle m_handle = nullptr;
};

namespace detail {

// The address of an imported function is not a constant, so each closer is a function of our own.
// clang-format off
inline void closeKernelHandle(HANDLE handle) { CloseHandle(handle); }
inline void closeFindHandle(HANDLE handle) { FindClose(handle); }
inline void closeRegistryKey(HKEY key) { RegCloseKey(key); }
inline void freeModule(HMODULE module) { FreeLibrary(module); }
inline void freeGlobalMemory(HGLOBAL memory) { GlobalFree(memory); }
inline void deleteGdiObject(HGDIOBJ object) { DeleteObject(object); }
inline void deleteDc(HDC dc) { DeleteDC(dc); }
inline void deleteMetafile(HMETAFILE metafile) { DeleteMetaFile(metafile); }
inline void deleteEnhancedMetafile(HENHMETAFILE metafile) { DeleteEnhMetaFile(metafile); }
inline void destroyIcon(HICON icon) { DestroyIcon(icon); }
inline void destroyMenu(HMENU menu) { DestroyMenu(menu); }
inline void destroyWindow(HWND window) { DestroyWindow(window); }
struct TaskMemoryDeleter { void operator()(void* block) const { CoTaskMemFree(block); } };
struct LocalMemoryDeleter { void operator()(void* block) const { LocalFree(block); } };
// clang-format on

} // namespace detail

/// A file, event, thread, mapping or any other object that CloseHandle closes.
using KernelHandle = UniqueHandle<HANDLE, detail::closeKernelHandle>;
using FindHandle = UniqueHandle<HANDLE, detail::closeFindHandle>;
using RegistryKey = UniqueHandle<HKEY, detail::closeRegistryKey>;
using ModuleHandle = UniqueHandle<HMODULE, detail::freeModule>;
using GlobalMemory = UniqueHandle<HGLOBAL, detail::freeGlobalMemory>;

template <class Handle>
using GdiObject = UniqueHandle<Handle, detail::deleteGdiObject>;
using BitmapHandle = GdiObject<HBITMAP>;
using BrushHandle = GdiObject<HBRUSH>;
using FontHandle = GdiObject<HFONT>;
using PaletteHandle = GdiObject<HPALETTE>;
using PenHandle = GdiObject<HPEN>;
using RegionHandle = GdiObject<HRGN>;

/// A device context from CreateDC, CreateIC or CreateCompatibleDC.
using DcHandle = UniqueHandle<HDC, detail::deleteDc>;
using MetafileHandle = UniqueHandle<HMETAFILE, detail::deleteMetafile>;
using EnhancedMetafileHandle = UniqueHandle<HENHMETAFILE, detail::deleteEnhancedMetafile>;
using IconHandle = UniqueHandle<HICON, detail::destroyIcon>;
using MenuHandle = UniqueHandle<HMENU, detail::destroyMenu>;
/// A window that its owner destroys, with its children.
using WindowHandle = UniqueHandle<HWND, detail::destroyWindow>;

/// A block that COM allocated for the caller, such as the name in a STATSTG.
template <class T>
using TaskMemory = std::unique_ptr<T, detail::TaskMemoryDeleter>;

/// A block from LocalAlloc, such as the text of FormatMessage.
template <class T>
using LocalMemory = std::unique_ptr<T, detail::LocalMemoryDeleter>;

/// An exported function as a pointer of the given type; null if the module has none of that name.
template <class FunctionPointer>
FunctionPointer findExport(HMODULE module, const char* name)
{
    return reinterpret_cast<FunctionPointer>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

/// The base of guards that undo something at the end of a scope.
class ScopeBound
{
public:
    ScopeBound(const ScopeBound&) = delete;
    ScopeBound& operator=(const ScopeBound&) = delete;

protected:
    ScopeBound() = default;
    ~ScopeBound() = default;
};

/// Calls a function at the end of the scope.
template <class Function>
class ScopeExit : ScopeBound
{
public:
    explicit ScopeExit(Function function) : m_function(std::move(function)) {}

    ~ScopeExit()
    {
        if (m_armed)
            m_function();
    }

    void dismiss() { m_armed = false; }

private:
    Function m_function;
    bool m_armed = true;
};

/// Keeps a block of global memory locked.
template <class T = std::byte>
class LockedGlobal : ScopeBound
{
public:
    explicit LockedGlobal(HGLOBAL memory) : m_memory(memory), m_data(memory ? GlobalLock(memory) : nullptr) {}

    ~LockedGlobal()
    {
        if (m_data)
            GlobalUnlock(m_memory);
    }

    T* get() const { return static_cast<T*>(m_data); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return m_data != nullptr; }
    std::span<T> span() const { return {get(), m_data ? GlobalSize(m_memory) / sizeof(T) : 0}; }

private:
    HGLOBAL m_memory;
    void* m_data;
};

/// Borrows the device context of a window's client area, or of the screen.
class WindowDc : ScopeBound
{
public:
    explicit WindowDc(HWND window = nullptr) : m_window(window), m_dc(GetDC(window)) {}

    ~WindowDc()
    {
        if (m_dc)
            ReleaseDC(m_window, m_dc);
    }

    HDC get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_window;
    HDC m_dc;
};

/// Selects a pen, brush, font or bitmap into a device context, and puts the earlier one back. Declare it after the
/// object's owner: an object cannot be deleted while it is selected.
class DcSelection : ScopeBound
{
public:
    DcSelection(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(object ? SelectObject(dc, object) : nullptr) {}

    ~DcSelection()
    {
        if (m_previous)
            SelectObject(m_dc, m_previous);
    }

    explicit operator bool() const { return m_previous != nullptr; }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

/// Sets how a device context fills the gaps of text, patterned lines and hatched brushes, and puts the earlier mode
/// back.
class DcBackgroundMode : ScopeBound
{
public:
    DcBackgroundMode(HDC dc, int mode) : m_dc(dc), m_previous(SetBkMode(dc, mode)) {}

    ~DcBackgroundMode()
    {
        if (m_previous != 0)
            SetBkMode(m_dc, m_previous);
    }

private:
    HDC m_dc;
    int m_previous;
};

/// Saves the whole state of a device context, and restores it.
class SavedDcState : ScopeBound
{
public:
    explicit SavedDcState(HDC dc) : m_dc(dc), m_level(SaveDC(dc)) {}

    ~SavedDcState()
    {
        // Relative, because that is the only form that a metafile can record.
        if (m_level != 0)
            RestoreDC(m_dc, -1);
    }

private:
    HDC m_dc;
    int m_level;
};

} // namespace zentyr
