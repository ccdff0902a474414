#include "framework/CSRichEditCtrl.h"

namespace zentyr {
namespace {

// Loaded once and never freed: every control of the process uses it, up to the process's end.
HMODULE richEditLibrary = nullptr;

// The control takes zoom ratios between 1/64 and 64.
constexpr std::uint32_t largestZoomTerm = 64;

} // namespace

bool CSRichEditCtrl::create(HWND parent, RECT rect, DWORD style, UINT id)
{
    if (!richEditLibrary)
        richEditLibrary = LoadLibraryW(L"riched20.dll");
    if (!richEditLibrary)
        return false;
    return createWindow(WS_EX_NOPARENTNOTIFY, L"RichEdit20W", style | WS_CHILD, rect, parent, id);
}

bool CSRichEditCtrl::isLibraryLoaded()
{
    return richEditLibrary != nullptr;
}

DWORD CSRichEditCtrl::getSelectionCharFormat(CHARFORMAT2W& format) const
{
    format.cbSize = sizeof format;
    return static_cast<DWORD>(sendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
}

bool CSRichEditCtrl::setSelectionCharFormat(CHARFORMAT2W& format) const
{
    return sendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)) != 0;
}

DWORD CSRichEditCtrl::getParaFormat(PARAFORMAT2& format) const
{
    format.cbSize = sizeof format;
    return static_cast<DWORD>(sendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format)));
}

bool CSRichEditCtrl::setParaFormat(PARAFORMAT2& format) const
{
    return sendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format)) != 0;
}

std::pair<std::uint16_t, std::uint16_t> CSRichEditCtrl::scaleZoom(std::uint16_t numerator, std::uint16_t denominator)
{
    if (numerator > denominator)
        return {largestZoomTerm, static_cast<std::uint16_t>(denominator * largestZoomTerm / numerator)};
    if (denominator == 0)
        return {0, 0};
    return {static_cast<std::uint16_t>(numerator * largestZoomTerm / denominator), largestZoomTerm};
}

void CSRichEditCtrl::setZoom(std::uint16_t numerator, std::uint16_t denominator) const
{
    // Both terms 0 would divide by zero; no caller means anything by it.
    if (numerator == 0 && denominator == 0)
        return;
    const auto [wParam, lParam] = scaleZoom(numerator, denominator);
    sendMessage(EM_SETZOOM, wParam, lParam);
}

bool CSRichEditCtrl::canRedo() const
{
    return sendMessage(EM_CANREDO) != 0;
}

void CSRichEditCtrl::redo() const
{
    sendMessage(EM_REDO);
}

UNDONAMEID CSRichEditCtrl::getUndoName() const
{
    return static_cast<UNDONAMEID>(sendMessage(EM_GETUNDONAME));
}

UNDONAMEID CSRichEditCtrl::getRedoName() const
{
    return static_cast<UNDONAMEID>(sendMessage(EM_GETREDONAME));
}

} // namespace zentyr
