// A template of the resource module handed to a system dialog in place of its own: the resource as it is, or a copy of
// it in the system's dialog font when the system needs one. The copy lives as long as this object.
#pragma once

#include "framework/Handles.h"

#include <windows.h>

#include <cstdint>

namespace zentyr::ui {

class SystemDialogTemplate
{
public:
    explicit SystemDialogTemplate(std::uint16_t id);

    /// What a common dialog's template-handle field takes; null when there is no such template. Resource data and
    /// fixed global blocks are both their own handles, which is what the system locks.
    HGLOBAL handle() const { return const_cast<DLGTEMPLATE*>(m_template); }
    const DLGTEMPLATE* get() const { return m_template; }

private:
    GlobalMemory m_copy;
    const DLGTEMPLATE* m_template = nullptr;
};

} // namespace zentyr::ui
