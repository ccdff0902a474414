// One error, and through its cause the chain of errors that led to it. Errors never change and are shared through
// CSErrorRef; ErrorChain.h makes them.
#pragma once

#include "support/Status.h"

#include <windows.h>

#include <memory>
#include <string>

namespace zentyr {

class CSErrorInfo;

/// A chain of errors, newest first; null for no error.
using CSErrorRef = std::shared_ptr<const CSErrorInfo>;

class CSErrorInfo
{
public:
    explicit CSErrorInfo(Status code, CSErrorRef cause = {}, std::wstring insertText = {}) noexcept;
    CSErrorInfo(const CSErrorInfo&) = delete;
    CSErrorInfo& operator=(const CSErrorInfo&) = delete;
    virtual ~CSErrorInfo();

    Status code() const { return m_code; }
    const CSErrorRef& cause() const { return m_cause; }
    /// The detail that fills the message's first insert: a file name, a field name, a server's message.
    const std::wstring& insertText() const { return m_insertText; }

    /// True when this error or any of its causes has the code.
    bool hasCode(Status code) const;
    /// True when some code occurs in both chains.
    bool sharesCode(const CSErrorInfo& other) const;

    /// The code's template filled with the insert text, which gets a "Details:" line when the template has no place for
    /// it. Empty for a code without a text.
    std::wstring getMessage() const;

    Status getDeepestCode() const { return deepest().code(); }
    std::wstring getDeepestMessage() const { return deepest().getMessage(); }

private:
    const CSErrorInfo& deepest() const;

    Status m_code;
    mutable CSErrorRef m_cause; ///< Only the destructor of the error above changes it.
    std::wstring m_insertText;
};

/// A failed OLE call.
class CSOleErrorInfo final : public CSErrorInfo
{
public:
    explicit CSOleErrorInfo(HRESULT result);

    HRESULT result() const { return m_result; }

private:
    HRESULT m_result;
};

} // namespace zentyr
