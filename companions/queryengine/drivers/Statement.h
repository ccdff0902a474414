// Statement is SQL under construction, with the values that are bound to its markers.
#pragma once

#include "companions/queryengine/Value.h"

namespace zentyr::qe {

class Statement
{
public:
    struct Binding
    {
        Value value;
        bool isOutput = false; ///< a stored procedure writes to it; what it writes is not read
    };

    Statement() = default;
    explicit Statement(std::wstring_view sql) { *this << sql; }

    /// Appends SQL. Nothing that came from outside may go in this way unless it is SQL by nature, or quoted.
    Statement& operator<<(std::wstring_view sql);
    Statement& operator<<(const Statement& other);

    /// Appends a marker for the value.
    Statement& bind(const Value& value, bool isOutput = false);

    const std::wstring& text() const { return m_text; }
    const std::vector<Binding>& bindings() const { return m_bindings; }

    /// The text with its values written out, for people to read.
    const std::wstring& readableText() const { return m_readableText; }

private:
    std::wstring m_text;
    std::wstring m_readableText;
    std::vector<Binding> m_bindings;
};

/// `text` between two of `quote`, with each one inside it doubled.
std::wstring enclosed(std::wstring_view text, wchar_t quote);

} // namespace zentyr::qe
