/*
 * Turns a drag into caret moves and one insertion. Entering decides whether the drag is acceptable
 * and keeps the answer in `m_acceptable`, which the moves and the drop rely on because they do not
 * ask about the format again. The control pointer is tested as well, since `detach` can clear it
 * in the middle of a drag.
 */
#include "ui/edit/EditDropTarget.h"

#include "ui/edit/CSSECEditCtrl.h"

#include <optional>
#include <string>

namespace zentyr::ui {
namespace {

FORMATETC unicodeText()
{
    return {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

std::optional<std::wstring> textOf(IDataObject* data)
{
    FORMATETC format = unicodeText();
    STGMEDIUM medium{};
    if (!data || FAILED(data->GetData(&format, &medium)))
        return std::nullopt;
    std::optional<std::wstring> text;
    if (medium.tymed == TYMED_HGLOBAL) {
        if (const auto* characters = static_cast<const wchar_t*>(GlobalLock(medium.hGlobal))) {
            // The block may be larger than its text, so the length ends at the first null or at
            // the block's end: 64 bytes give at most 32 characters.
            text.emplace(characters, wcsnlen(characters, GlobalSize(medium.hGlobal) / sizeof(wchar_t)));
            GlobalUnlock(medium.hGlobal);
        }
    }
    ReleaseStgMedium(&medium);
    return text;
}

} // namespace

void EditDropTarget::followMouse(POINTL point) const
{
    POINT client{point.x, point.y};
    ScreenToClient(m_control->handle(), &client);
    // Placing the caret drops the selection, so the `replaceSelection` of a drop inserts at the
    // mouse and replaces nothing.
    m_control->setCaret(m_control->positionOf(client), m_control->caretBeyondLineEnd());
}

STDMETHODIMP EditDropTarget::DragEnter(IDataObject* data, DWORD, POINTL point, DWORD* effect)
{
    FORMATETC format = unicodeText();
    m_acceptable = m_control && data && data->QueryGetData(&format) == S_OK && !m_control->text().readOnly();
    if (m_acceptable)
        followMouse(point);
    *effect = m_acceptable ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
}

STDMETHODIMP EditDropTarget::DragOver(DWORD, POINTL point, DWORD* effect)
{
    if (m_acceptable && m_control)
        followMouse(point);
    *effect = m_acceptable && m_control ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
}

STDMETHODIMP EditDropTarget::DragLeave()
{
    m_acceptable = false;
    return S_OK;
}

STDMETHODIMP EditDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect)
{
    *effect = DROPEFFECT_NONE;
    const bool acceptable = std::exchange(m_acceptable, false);
    if (!acceptable || !m_control)
        return S_OK;
    const std::optional<std::wstring> text = textOf(data);
    if (!text)
        return S_OK;
    followMouse(point);
    if (m_control->replaceSelection(*text))
        *effect = DROPEFFECT_COPY;
    return S_OK;
}

} // namespace zentyr::ui
