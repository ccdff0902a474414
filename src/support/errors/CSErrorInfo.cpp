#include "support/errors/CSErrorInfo.h"

#include "support/errors/ErrorMessages.h"
#include "support/strings/StringTable.h"

#include <cwchar>

namespace zentyr {
namespace {

std::wstring describeOleResult(HRESULT result)
{
    wchar_t text[std::size(L"OLE Error 0x00000000")];
    std::swprintf(text, std::size(text), L"OLE Error 0x%08X", static_cast<unsigned>(result));
    return text;
}

} // namespace

CSErrorInfo::CSErrorInfo(Status code, CSErrorRef cause, std::wstring insertText) noexcept
    : m_code(code), m_cause(std::move(cause)), m_insertText(std::move(insertText))
{}

CSErrorInfo::~CSErrorInfo()
{
    // A chain that nobody clears can grow long enough for recursive destruction to overflow the stack.
    while (m_cause.use_count() == 1)
        m_cause = std::move(m_cause->m_cause);
}

bool CSErrorInfo::hasCode(Status code) const
{
    for (const CSErrorInfo* error = this; error; error = error->m_cause.get()) {
        if (error->m_code == code)
            return true;
    }
    return false;
}

bool CSErrorInfo::sharesCode(const CSErrorInfo& other) const
{
    for (const CSErrorInfo* error = &other; error; error = error->m_cause.get()) {
        if (hasCode(error->m_code))
            return true;
    }
    return false;
}

std::wstring CSErrorInfo::getMessage() const
{
    std::wstring message = formatMessageText(m_code, m_insertText);
    if (!message.empty() && message.find(m_insertText) == std::wstring::npos)
        message += L'\n' + formatMessageText(ErrorText::details, m_insertText);
    return message;
}

const CSErrorInfo& CSErrorInfo::deepest() const
{
    const CSErrorInfo* error = this;
    while (error->m_cause)
        error = error->m_cause.get();
    return *error;
}

CSOleErrorInfo::CSOleErrorInfo(HRESULT result)
    : CSErrorInfo(OleError::callFailed, {}, describeOleResult(result)), m_result(result)
{}

} // namespace zentyr
