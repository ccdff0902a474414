// DesignerFileReader reads the designer files of a visual development environment: the text files (".dsr") in which
// it keeps a data report and the data environment that feeds it, lines of nested property blocks. The reader gives
// one line at a time, cut into tokens, and reads the value of an assignment ("Key = value") in each of the forms that
// the files use. It reports no errors: a value that a line does not hold leaves its variable as it was.
//
//     DesignerFileReader reader;
//     if (!reader.open(path))
//         ...;
//     DataReportDesign design;
//     design.parse(reader);
//
// A line is read as the file's text mode gives it (a carriage return before a line feed dropped), at most
// maxLineBytes bytes up to and including its line feed, converted from the ANSI code page. What a longer line holds
// past that is read as the line after it; only when that rest holds no token is it
// passed over, so that the cut does not end a block as a blank line would.
#pragma once

#include "support/files/CSFile.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

/// The bytes of a line that the reader takes at once; the line buffer holds this many characters and a terminator.
inline constexpr std::size_t maxLineBytes = 1023;

class DesignerFileReader
{
public:
    /// Closes a file already open. True when the path opened for reading.
    bool open(const std::wstring& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }

    /// Reads the next line and copies its first token out, leaving the cursor on it. False at the end of the file and
    /// for a line without tokens (endOfFile tells the two apart).
    bool readLine(std::wstring& first);
    bool endOfFile() const { return m_endOfFile; }

    /// True when the line's second token is exactly "=".
    bool isAssignment() const;
    /// Moves the cursor to the next token; false when there is none.
    bool advance();
    /// advance, then copies the token.
    bool readToken(std::wstring& token);
    /// True when the current token starts with the prefix (case-sensitive); the index is the rest, read as decimal.
    bool matchIndexedName(std::wstring_view prefix, std::int16_t& index) const;
    /// The current token, empty when the line has none.
    std::wstring_view current() const;

    /// Advances once and reads the token as a GUID in registry form, optionally quoted.
    bool readGuid(GUID& value);
    /// Advances over "=" and reads a GUID.
    bool readGuidValue(GUID& value);

    // The value of an assignment, the cursor on its key: each skips the "=" and reads the token after it. False,
    // leaving the value as it was, when the line ends first.
    bool readIntegerValue(std::int32_t& value);
    bool readShortValue(std::int16_t& value);
    bool readBooleanValue(bool& value);
    bool readDecimalValue(double& value);
    /// A quoted value runs over the tokens up to one that ends with a quote, joined by single blanks, and loses its
    /// quotes; an unquoted one is its first token.
    bool readStringValue(std::wstring& value);
    /// The token cut at its first colon: the file name before it (quotes kept), the offset after it in hexadecimal;
    /// without a colon the whole token and no offset.
    bool readBindingValue(std::wstring& fileName, std::uint32_t& offset);

    /// Entries that the arrays of one file may hold together: a count that would pass it makes no array, as a failed
    /// allocation would not, so that a file cannot ask for more memory than its lines could fill.
    bool takeEntries(std::int32_t count);

private:
    bool fillBuffer();
    int nextByte();
    bool readRawLine(std::string& bytes);
    void split(const std::wstring& line);
    bool skipEquals();

    CSFile m_file;
    bool m_endOfFile = true;
    /// The line last read was cut at maxLineBytes before its line feed.
    bool m_lineCut = false;
    std::vector<char> m_buffer;
    std::size_t m_bufferPosition = 0;
    std::vector<std::wstring> m_tokens;
    std::size_t m_cursor = 0;
    std::int64_t m_entriesLeft = 0;
};

/// Reads a GUID in registry text form ("{...}" or bare, with or without dashes and quotes); fewer than 32 digits leave
/// the remaining bytes 0.
GUID guidFromDesignerText(std::wstring_view text);

} // namespace zentyr
