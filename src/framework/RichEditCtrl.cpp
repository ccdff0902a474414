#include "framework/RichEditCtrl.h"

#include <algorithm>
#include <cstring>

namespace zentyr {
namespace {

// UTF-16, as the control's wide text messages take it.
constexpr UINT unicodeCodePage = 1200;

struct StreamBuffer
{
    std::string_view input;
    std::string output;
};

// Hands out what is left of the input, as much as the control asks for at a time.
DWORD CALLBACK readStream(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given)
{
    auto& stream = *reinterpret_cast<StreamBuffer*>(cookie);
    const std::size_t count = std::min(stream.input.size(), static_cast<std::size_t>(std::max(wanted, LONG{0})));
    std::memcpy(buffer, stream.input.data(), count);
    stream.input.remove_prefix(count);
    *given = static_cast<LONG>(count);
    return 0;
}

DWORD CALLBACK writeStream(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* taken)
{
    auto& stream = *reinterpret_cast<StreamBuffer*>(cookie);
    stream.output.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(std::max(count, LONG{0})));
    *taken = count;
    return 0;
}

} // namespace

CRichEditCtrl::~CRichEditCtrl()
{
    destroyWindow();
}

LRESULT CRichEditCtrl::sendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return m_window ? SendMessageW(m_window, message, wParam, lParam) : 0;
}

void CRichEditCtrl::destroyWindow()
{
    if (m_window)
        DestroyWindow(m_window);
    m_window = nullptr;
}

bool CRichEditCtrl::createWindow(DWORD extendedStyle, const wchar_t* className, DWORD style, const RECT& rect,
                                 HWND parent, UINT id)
{
    destroyWindow();
    m_window = CreateWindowExW(extendedStyle, className, L"", style, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                               nullptr, nullptr);
    return m_window != nullptr;
}

long CRichEditCtrl::getTextLength() const
{
    GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, unicodeCodePage};
    return static_cast<long>(sendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length)));
}

std::wstring CRichEditCtrl::getText() const
{
    const long length = getTextLength();
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GETTEXTEX request{static_cast<DWORD>(text.size() * sizeof(wchar_t)), GT_DEFAULT, unicodeCodePage, nullptr, nullptr};
    const auto copied = static_cast<std::size_t>(
        sendMessage(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request), reinterpret_cast<LPARAM>(text.data())));
    text.resize(std::min(copied, text.size() - 1));
    return text;
}

CHARRANGE CRichEditCtrl::getSel() const
{
    CHARRANGE range{};
    sendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range;
}

void CRichEditCtrl::setSel(long start, long end) const
{
    CHARRANGE range{start, end};
    sendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void CRichEditCtrl::replaceSel(std::wstring_view text, bool canUndo) const
{
    const std::wstring terminated(text);
    sendMessage(EM_REPLACESEL, canUndo ? TRUE : FALSE, reinterpret_cast<LPARAM>(terminated.c_str()));
}

DWORD CRichEditCtrl::getEventMask() const
{
    return static_cast<DWORD>(sendMessage(EM_GETEVENTMASK));
}

DWORD CRichEditCtrl::setEventMask(DWORD mask) const
{
    return static_cast<DWORD>(sendMessage(EM_SETEVENTMASK, 0, static_cast<LPARAM>(mask)));
}

bool CRichEditCtrl::setDefaultCharFormat(CHARFORMAT2W& format) const
{
    format.cbSize = sizeof format;
    return sendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format)) != 0;
}

long CRichEditCtrl::streamIn(int format, std::string_view bytes, bool& failed) const
{
    StreamBuffer buffer{bytes, {}};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&buffer), 0, readStream};
    const auto read =
        static_cast<long>(sendMessage(EM_STREAMIN, static_cast<WPARAM>(format), reinterpret_cast<LPARAM>(&stream)));
    failed = stream.dwError != 0;
    return read;
}

std::string CRichEditCtrl::streamOut(int format) const
{
    StreamBuffer buffer;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&buffer), 0, writeStream};
    sendMessage(EM_STREAMOUT, static_cast<WPARAM>(format), reinterpret_cast<LPARAM>(&stream));
    return std::move(buffer.output);
}

} // namespace zentyr
