/*
 * Builds an SQL statement as two texts side by side: one with a ? for each bound value, to be run,
 * and one with the values written out, to be read. The bindings keep the order of their marks, so
 * text and bindings must be appended together.
 */
#include "companions/queryengine/drivers/Statement.h"

namespace zentyr::qe {
namespace {

std::wstring literalOf(const QECell& cell)
{
    switch (cell.kind) {
    case QECellKind::null: return L"NULL";
    case QECellKind::boolean: return cell.integer ? L"TRUE" : L"FALSE";
    case QECellKind::integer:
    case QECellKind::real: return plainText(cell);
    default: return enclosed(plainText(cell), L'\'');
    }
}

} // namespace

Statement& Statement::operator<<(std::wstring_view sql)
{
    m_text += sql;
    m_readableText += sql;
    return *this;
}

Statement& Statement::operator<<(const Statement& other)
{
    m_text += other.m_text;
    m_readableText += other.m_readableText;
    m_bindings.insert(m_bindings.end(), other.m_bindings.begin(), other.m_bindings.end());
    return *this;
}

Statement& Statement::bind(const Value& value, bool isOutput)
{
    m_text += L'?';
    // A secret value stays a ? here too, so that it never shows in the readable text.
    m_readableText += value.isSecret ? L"?" : literalOf(value.cell());
    m_bindings.push_back({value, isOutput});
    return *this;
}

std::wstring enclosed(std::wstring_view text, wchar_t quote)
{
    std::wstring result(1, quote);
    for (const wchar_t character : text)
        result.append(character == quote ? 2 : 1, character);
    return result + quote;
}

} // namespace zentyr::qe
