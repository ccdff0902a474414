// The map from a window's handle to the object bound to it.
//
// Every window of the layer lives on the host's user-interface thread, so the map is used without a lock.
#pragma once

#include <windows.h>

#include <unordered_map>

namespace zentyr::ui {

class Window;

class WindowMap
{
public:
    Window* find(HWND window) const;
    void insert(HWND window, Window* object) { m_objects[window] = object; }
    void erase(HWND window) { m_objects.erase(window); }
    std::size_t size() const { return m_objects.size(); }

private:
    std::unordered_map<HWND, Window*> m_objects;
};

WindowMap& windowMap();

} // namespace zentyr::ui
