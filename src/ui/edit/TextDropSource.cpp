#include "ui/edit/TextDropSource.h"

#include "framework/DataObject.h"

#include <cstddef>
#include <span>
#include <string>

namespace zentyr::ui {

STDMETHODIMP TextDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keys)
{
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
}

Status dragText(std::wstring_view text, DWORD& effect)
{
    effect = DROPEFFECT_NONE;
    // The text with its terminating zero, two bytes a character.
    const std::wstring terminated(text);
    const auto bytes = std::as_bytes(std::span(terminated.c_str(), terminated.size() + 1));
    const ComPtr<DataObject> data = makeComObject<DataObject>();
    const ComPtr<TextDropSource> source = makeComObject<TextDropSource>();
    if (!data || !source)
        return Status::memoryFull;
    data->offer(CF_UNICODETEXT, bytes);
    const HRESULT result = DoDragDrop(data.get(), source.get(), DROPEFFECT_COPY, &effect);
    if (result != DRAGDROP_S_DROP)
        effect = DROPEFFECT_NONE;
    return Status::ok;
}

} // namespace zentyr::ui
