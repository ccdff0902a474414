#include "ui/dialogs/printing/SystemDialogTemplate.h"

#include "support/system/DialogTemplate.h"

#include <cstring>

namespace zentyr::ui {

SystemDialogTemplate::SystemDialogTemplate(std::uint16_t id)
{
    const std::span<const std::byte> resource = loadDialogTemplate(id);
    if (resource.empty())
        return;
    m_template = reinterpret_cast<const DLGTEMPLATE*>(resource.data());
    const auto adapted = adaptDialogTemplateFont(resource);
    if (!adapted)
        return;
    m_copy.reset(GlobalAlloc(GMEM_FIXED, adapted->size()));
    if (!m_copy)
        return; // the resource serves, in its own font
    std::memcpy(m_copy.get(), adapted->data(), adapted->size());
    m_template = static_cast<const DLGTEMPLATE*>(static_cast<void*>(m_copy.get()));
}

} // namespace zentyr::ui
