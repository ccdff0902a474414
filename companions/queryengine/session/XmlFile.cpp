/*
 * Builds indented XML text in memory and writes it to a file in UTF-8 pieces. open and close keep
 * a stack of element names, which gives both the indentation and the closing tags, so every open
 * needs its close before finish ends the root. Without the call to finish, the file lacks its end.
 */
#include "companions/queryengine/session/XmlFile.h"

#include "companions/queryengine/EngineError.h"
#include "support/system/Utf8.h"

namespace zentyr::qe {

XmlFile::XmlFile(std::wstring_view path, std::wstring_view root)
    : m_path(path),
      m_file(CreateFileW(m_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr)),
      m_pending(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
{
    // Writing the first lines at once makes a path that cannot be written fail in the constructor.
    open(root);
    flush();
}

void XmlFile::open(std::wstring_view element, Attributes attributes)
{
    startTag(element, attributes);
    m_pending += L'\n';
    m_openElements.emplace_back(element);
}

void XmlFile::close()
{
    constexpr std::size_t flushSize = 32 * 1024;
    // The element is still on the stack, hence the one less: for a child of the root the stack
    // holds two names, which gives two spaces, as its start tag had.
    m_pending.append(2 * (m_openElements.size() - 1), L' ').append(L"</" + m_openElements.back() + L">\n");
    m_openElements.pop_back();
    if (m_pending.size() > flushSize)
        flush();
}

void XmlFile::leaf(std::wstring_view element, Attributes attributes, std::wstring_view text)
{
    startTag(element, attributes);
    appendEscaped(text);
    m_pending.append(L"</").append(element).append(L">\n");
}

void XmlFile::finish()
{
    close();
    flush();
}

void XmlFile::startTag(std::wstring_view element, Attributes attributes)
{
    m_pending.append(2 * m_openElements.size(), L' ').append(L"<").append(element);
    for (const auto& [name, value] : attributes) {
        m_pending.append(L" ").append(name).append(L"=\"");
        appendEscaped(value);
        m_pending += L'"';
    }
    m_pending += L'>';
}

void XmlFile::appendEscaped(std::wstring_view text)
{
    constexpr wchar_t replacementCharacter = 0xFFFD;
    for (const wchar_t character : text) {
        // Numeric references keep tabs and line ends intact in attributes, where a parser would
        // turn the bare characters into spaces. Other control characters, and the two code units
        // above U+FFFD, are not allowed in XML and become the replacement character.
        if (std::wstring_view(L"<>&\"\t\n\r").find(character) != std::wstring_view::npos)
            m_pending += L"&#" + std::to_wstring(character) + L';';
        else
            m_pending += character < L' ' || character > replacementCharacter ? replacementCharacter : character;
    }
}

void XmlFile::flush()
{
    // Empties m_pending before the write, so text that fails to be written is not tried again.
    const std::string bytes = toUtf8(std::exchange(m_pending, {}));
    DWORD written = 0;
    if (!m_file || !WriteFile(m_file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        throw EngineError{QEResult::failed, L"The file " + inQuotes(m_path) + L" cannot be written."};
}

} // namespace zentyr::qe
