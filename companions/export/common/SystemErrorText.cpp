#include "companions/export/common/SystemErrorText.h"

namespace zentyr {

std::wstring systemErrorText(DWORD error, const std::wstring& subject)
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring result = length ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    if (text)
        LocalFree(text);
    for (std::size_t at = result.find(L"%1"); at != std::wstring::npos; at = result.find(L"%1", at + subject.size()))
        result.replace(at, 2, subject);
    while (!result.empty() &&
           (result.back() == L'\n' || result.back() == L'\r' || result.back() == L' ' || result.back() == L'.'))
        result.pop_back();
    return result;
}

} // namespace zentyr
