/*
 * Turns a file's bytes into lines of tokens and tokens into values. Bytes come in pieces through
 * fillBuffer and nextByte, readRawLine joins them to a line, and split cuts it into m_tokens. The
 * value readers then share one cursor that only moves forward until the next readLine, so each
 * value can be read once per line and views from current last only that long. A failed read of the
 * file counts as its end.
 */
#include "document/designer/DesignerFileReader.h"

#include "support/strings/Strings.h"

#include <cstdlib>
#include <cwchar>

namespace zentyr {

namespace {

// What the files of one design may hold in all their arrays together: far more than a designer makes.
constexpr std::int64_t entriesOfOneFile = 65536;
constexpr std::size_t readPiece = 4096;
// The short form reads at most this many bytes of its token.
constexpr std::size_t shortValueBytes = 20;
constexpr int endOfData = -1;

bool isSeparator(wchar_t character)
{
    return character == L' ' || character == L'\t' || character == L'\n';
}

// Gives -1 for a character that is no hexadecimal digit.
int hexDigit(char character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    return -1;
}

} // namespace

GUID guidFromDesignerText(std::wstring_view text)
{
    std::string bytes = toMultiByte(text);
    if (!bytes.empty() && bytes.front() == '"')
        bytes.erase(0, 1);
    if (!bytes.empty() && bytes.back() == '"')
        bytes.pop_back();
    std::uint8_t raw[16] = {};
    std::size_t digits = 0;
    for (char character : bytes) {
        if (character == '{' || character == '}' || character == '-')
            continue;
        const int digit = hexDigit(character);
        // Reading stops at the first foreign character or at a 33rd digit, which also keeps the
        // index below within raw's 16 bytes.
        if (digit < 0 || digits == 32)
            break;
        // Two digits make a byte, the high one first: "1A" gives 0x01, then 0x1A.
        raw[digits / 2] = static_cast<std::uint8_t>(raw[digits / 2] << 4 | digit);
        ++digits;
    }
    // The first group and the next two are stored least significant byte first, as in memory.
    static constexpr std::uint8_t order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    GUID guid{};
    auto* target = reinterpret_cast<std::uint8_t*>(&guid);
    // A first group "12345678" is collected as 12 34 56 78 and stored as 78 56 34 12, which a
    // little-endian machine reads back as 0x12345678.
    for (std::size_t i = 0; i < 16; ++i)
        target[order[i]] = raw[i];
    return guid;
}

bool DesignerFileReader::open(const std::wstring& path)
{
    // close also marks the end of the file and drops the tokens, so after a failed open readLine
    // just gives false.
    close();
    if (failed(m_file.openFile(path, OpenFlags::read | OpenFlags::shareDenyNone)))
        return false;
    m_endOfFile = false;
    m_lineCut = false;
    m_buffer.clear();
    m_bufferPosition = 0;
    // The allowance for array entries starts afresh with each file opened.
    m_entriesLeft = entriesOfOneFile;
    return true;
}

void DesignerFileReader::close()
{
    if (m_file.isOpen())
        (void)m_file.close();
    m_endOfFile = true;
    m_tokens.clear();
    m_cursor = 0;
}

bool DesignerFileReader::fillBuffer()
{
    m_buffer.resize(readPiece);
    m_bufferPosition = 0;
    std::uint32_t actual = 0;
    if (!m_file.isOpen() || failed(m_file.read(m_buffer.data(), static_cast<std::uint32_t>(readPiece), actual)))
        actual = 0;
    // After a failed read the buffer is empty with its position at 0, so nextByte reports the end
    // of data.
    m_buffer.resize(actual);
    return actual != 0;
}

int DesignerFileReader::nextByte()
{
    if (m_bufferPosition == m_buffer.size() && !fillBuffer())
        return endOfData;
    // The unsigned conversion keeps a byte 0xFF at 255, apart from endOfData, which is -1.
    return static_cast<unsigned char>(m_buffer[m_bufferPosition++]);
}

bool DesignerFileReader::readRawLine(std::string& bytes)
{
    bytes.clear();
    while (bytes.size() < maxLineBytes) {
        int byte = nextByte();
        if (byte == endOfData)
            break;
        // The byte looked at next may come from a refilled buffer. Stepping back over it stays in
        // range, since reading it left the position at 1 or more. A carriage return without a line
        // feed after it stays in the line.
        if (byte == '\r') {
            // Text mode: a carriage return before a line feed is dropped.
            const int following = nextByte();
            if (following == '\n')
                byte = '\n';
            else if (following != endOfData)
                --m_bufferPosition;
        }
        bytes.push_back(static_cast<char>(byte));
        if (byte == '\n')
            break;
    }
    // What a longer line holds past this is read as the line after it.
    m_lineCut = bytes.size() == maxLineBytes && bytes.back() != '\n';
    // A last line without a line feed still counts; only the end of the data gives an empty one.
    return !bytes.empty();
}

void DesignerFileReader::split(const std::wstring& line)
{
    m_tokens.clear();
    m_cursor = 0;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isSeparator(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !isSeparator(line[at]))
            ++at;
        if (at > start)
            m_tokens.emplace_back(line, start, at - start);
    }
    // A key written against its equals sign: the sign becomes a token of its own, and what followed it is dropped.
    if (!m_tokens.empty()) {
        // "Size=9" becomes "Size" and "=", so it is an assignment without a value and the size
        // keeps its default; "Size= 9" keeps its 9. A sign at the very start is left alone.
        const std::size_t sign = m_tokens.front().find(L'=');
        if (sign != std::wstring::npos && sign > 0) {
            m_tokens.front().resize(sign);
            m_tokens.insert(m_tokens.begin() + 1, L"=");
        }
    }
}

bool DesignerFileReader::readLine(std::wstring& first)
{
    for (;;) {
        m_tokens.clear();
        m_cursor = 0;
        // Kept before readRawLine, which sets m_lineCut anew for the line it reads.
        const bool restOfCutLine = m_lineCut;
        std::string bytes;
        if (m_endOfFile || !readRawLine(bytes)) {
            m_endOfFile = true;
            return false;
        }
        // The line is a C string: a NUL ends it.
        bytes.resize(std::string_view(bytes.c_str()).size());
        split(toWide(bytes));
        if (!m_tokens.empty()) {
            first = m_tokens.front();
            return true;
        }
        // Blanks, or the line feed alone, after the cut of a long line end that line; they are not a blank line,
        // which would end the block that the long line stands in.
        if (!restOfCutLine)
            return false;
    }
}

bool DesignerFileReader::isAssignment() const
{
    return m_tokens.size() > 1 && m_tokens[1] == L"=";
}

bool DesignerFileReader::advance()
{
    // On the last token the cursor stays where it is. Adding 1 to the cursor, rather than taking 1
    // from the size, also holds for a line without tokens.
    if (m_cursor + 1 >= m_tokens.size())
        return false;
    ++m_cursor;
    return true;
}

std::wstring_view DesignerFileReader::current() const
{
    return m_cursor < m_tokens.size() ? std::wstring_view(m_tokens[m_cursor]) : std::wstring_view();
}

bool DesignerFileReader::readToken(std::wstring& token)
{
    if (!advance())
        return false;
    token = current();
    return true;
}

bool DesignerFileReader::matchIndexedName(std::wstring_view prefix, std::int16_t& index) const
{
    const std::wstring_view token = current();
    if (!token.starts_with(prefix))
        return false;
    const std::wstring rest(token.substr(prefix.size()));
    // "Section12" with the prefix "Section" gives 12; a rest that does not start with a number
    // gives 0 and still matches.
    index = static_cast<std::int16_t>(std::wcstol(rest.c_str(), nullptr, 10));
    return true;
}

bool DesignerFileReader::readGuid(GUID& value)
{
    if (!advance())
        return false;
    value = guidFromDesignerText(current());
    return true;
}

bool DesignerFileReader::readGuidValue(GUID& value)
{
    return advance() && readGuid(value);
}

bool DesignerFileReader::skipEquals()
{
    // The first step lands on the "=", the second on the value. The token passed over is not
    // compared with "=". On success the cursor is on a token, so the callers may index m_tokens
    // directly.
    return advance() && advance();
}

bool DesignerFileReader::readIntegerValue(std::int32_t& value)
{
    if (!skipEquals())
        return false;
    // Text that does not start with a number reads as 0, which replaces the default.
    value = static_cast<std::int32_t>(std::wcstol(m_tokens[m_cursor].c_str(), nullptr, 10));
    return true;
}

bool DesignerFileReader::readShortValue(std::int16_t& value)
{
    if (!skipEquals())
        return false;
    std::string bytes = toMultiByte(current());
    if (bytes.size() > shortValueBytes)
        bytes.resize(shortValueBytes);
    value = static_cast<std::int16_t>(std::atoi(bytes.c_str()));
    return true;
}

bool DesignerFileReader::readBooleanValue(bool& value)
{
    if (!skipEquals())
        return false;
    // Only this one token counts: in "Italic = -1 'True" the "-1" gives true and the rest is
    // ignored. Other text that is no number gives false.
    const std::wstring& token = m_tokens[m_cursor];
    if (_wcsicmp(token.c_str(), L"True") == 0)
        value = true;
    else if (_wcsicmp(token.c_str(), L"False") == 0)
        value = false;
    else
        value = std::wcstol(token.c_str(), nullptr, 10) != 0;
    return true;
}

bool DesignerFileReader::readDecimalValue(double& value)
{
    if (!skipEquals())
        return false;
    value = std::wcstod(m_tokens[m_cursor].c_str(), nullptr);
    return true;
}

bool DesignerFileReader::readStringValue(std::wstring& value)
{
    if (!skipEquals())
        return false;
    std::wstring text = m_tokens[m_cursor];
    if (text.starts_with(L'"')) {
        // A single quote character standing alone only opens the text, hence the check of the
        // size.
        bool closed = text.size() > 1 && text.ends_with(L'"');
        // "Times New Roman" in quotes arrives as three tokens and is joined again here; tabs or
        // several blanks between words become one blank. Without a closing quote the rest of the
        // line is taken.
        while (!closed && advance()) {
            text += L' ';
            text += m_tokens[m_cursor];
            closed = text.ends_with(L'"');
        }
    }
    const std::size_t first = text.find(L'"');
    const std::size_t last = text.rfind(L'"');
    // With only one quote in the text, first and last are the same and the quote stays in the
    // value.
    if (first != std::wstring::npos && last != first)
        text = text.substr(first + 1, last - first - 1);
    value = std::move(text);
    return true;
}

bool DesignerFileReader::readBindingValue(std::wstring& fileName, std::uint32_t& offset)
{
    if (!skipEquals())
        return false;
    const std::wstring& token = m_tokens[m_cursor];
    const std::size_t colon = token.find(L':');
    if (colon == std::wstring::npos) {
        fileName = token;
        offset = static_cast<std::uint32_t>(-1);
    } else {
        fileName = token.substr(0, colon);
        // "001A" after the colon gives the offset 26.
        offset = static_cast<std::uint32_t>(std::wcstoul(token.c_str() + colon + 1, nullptr, 16));
    }
    return true;
}

bool DesignerFileReader::takeEntries(std::int32_t count)
{
    // A refused count uses up nothing: after 60000 entries 5536 are left, so 6000 is refused, but
    // 5000 still fits.
    if (count <= 0 || count > m_entriesLeft)
        return false;
    m_entriesLeft -= count;
    return true;
}

} // namespace zentyr
