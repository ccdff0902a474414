// The plain records that the designer files of a data report fill (DesignerFileReader reads them): a font, a data
// format and a binding to a companion file, used by the data report's records (DataReportDesign.h) and those of the
// data environment (DataEnvironmentDesign.h). Every text starts empty and every number 0 unless a default is given.
//
// The key tables here are how each record reads its block: a row names a key and reads its value into a member in
// one of the reader's forms. parseBlock reads assignments by such a table until the block's "EndProperty" or a line
// that cannot be read.
#pragma once

#include "document/designer/DesignerFileReader.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

template <class Record>
struct DesignKey
{
    const wchar_t* key;
    void (*read)(DesignerFileReader&, Record&);
};

/// Reads the value of the assignment whose key is on the reader's cursor, when the table has that key.
template <class Record>
bool readDesignKey(DesignerFileReader& reader, Record& record, std::span<const DesignKey<Record>> keys,
                   std::wstring_view key)
{
    for (const DesignKey<Record>& row : keys) {
        if (key == row.key) {
            row.read(reader, record);
            return true;
        }
    }
    return false;
}

/// The lines of a block whose record has only assignments, to its "EndProperty".
template <class Record>
void parseBlock(DesignerFileReader& reader, Record& record, std::span<const DesignKey<Record>> keys)
{
    std::wstring first;
    while (reader.readLine(first) && first != L"EndProperty") {
        if (reader.isAssignment())
            readDesignKey(reader, record, keys, first);
    }
}

/// The entries of an array that its count line makes, at most as many as the reader still allows; none for a count
/// of 0 or less. The count itself stays as read.
template <class Entry>
void makeDesignEntries(DesignerFileReader& reader, std::int32_t count, std::vector<Entry>& entries)
{
    entries.clear();
    if (reader.takeEntries(count))
        entries.resize(static_cast<std::size_t>(count));
}

/// The entry of an array for a block's index (counted from `base`); none for an index outside the array.
template <class Entry>
Entry* designEntry(std::vector<Entry>& entries, std::int32_t index, std::int32_t base)
{
    const std::int32_t at = index - base;
    return at >= 0 && static_cast<std::size_t>(at) < entries.size() ? &entries[static_cast<std::size_t>(at)] : nullptr;
}

struct DesignFont
{
    GUID classId{};
    std::wstring name = L"Arial";
    double size = 8.5;
    std::int32_t charset = 0;
    std::int32_t weight = 400;
    bool underline = false;
    bool italic = false;
    bool strikethrough = false;

    void parse(DesignerFileReader& reader);
};

struct DesignDataFormat
{
    GUID classId{};
    std::int32_t type = 0;
    std::wstring format;
    bool hasTrueFalseNull = false;
    std::wstring trueText;
    std::wstring falseText;
    std::wstring nullText;
    std::int16_t firstDayOfWeek = 0;
    std::int16_t firstWeekOfYear = 0;
    std::int32_t localeId = 1033;
    std::int16_t subformatType = 0;

    void parse(DesignerFileReader& reader);
};

/// A value that names a companion file and a place in it ("name":offset). The import resolves the name against the
/// designer file's folder and reads what lies at the offset.
struct DesignFileBinding
{
    static constexpr std::uint32_t noOffset = 0xFFFFFFFF;

    std::wstring fileName;
    std::wstring folder;
    /// The data environment's name read from the companion file, or the path of an extracted picture.
    std::wstring extractedText;
    bool present = false;
    std::uint32_t offset = noOffset;

    void read(DesignerFileReader& reader);

    /// The bound file's path: its name without its quotes, in the designer file's folder unless it names a folder of
    /// its own. Keeps that folder.
    std::wstring resolvePath(std::wstring_view designPath);
    /// Reads the data environment's name at the offset of the bound file (two 32-bit values, a length byte and 8-bit
    /// text) into extractedText. False when the file does not open.
    bool readDataEnvironmentName(std::wstring_view designPath);
    /// Copies the picture at the offset of the bound file (24 bytes, its 32-bit length, a bitmap or a JPEG picture)
    /// into a new temporary file, whose path goes to extractedText. False for another kind of picture, or when a file
    /// does not open.
    bool extractPicture(std::wstring_view designPath);
};

/// The folder of a designer file: its path up to and including the last backslash, else the first colon (neither as
/// the first character), else nothing.
std::wstring designerFolder(std::wstring_view path);
/// The text between the first and the last double quote, when the two are apart; the text itself otherwise.
std::wstring withoutDesignerQuotes(std::wstring_view text);

/// The "Attribute" lines and the "VERSION" line that both kinds of file carry.
struct DesignModuleAttributes
{
    std::wstring moduleName;
    bool globalNameSpace = false;
    bool creatable = false;
    bool predeclaredId = false;
    bool exposed = false;
    double fileVersion = 0;

    /// Reads the line on the reader when it is one of these; false otherwise.
    bool readLine(DesignerFileReader& reader, std::wstring_view first);
};

/// The lines of a whole design, to the line "End" or the end of the file: its Begin line (class id and name), its
/// "Attribute" and "VERSION" lines, and every assignment and "BeginProperty" line, which go to the record's two readers
/// with the reader's cursor on the line's first token.
template <class Assignment, class Block>
void parseDesign(DesignerFileReader& reader, GUID& classId, std::wstring& name, DesignModuleAttributes& attributes,
                 Assignment readAssignment, Block readBlock)
{
    std::wstring first;
    while (!reader.endOfFile()) {
        if (!reader.readLine(first))
            continue;
        if (reader.isAssignment()) {
            readAssignment(first);
        } else if (first == L"Begin") {
            reader.readGuid(classId);
            reader.readToken(name);
        } else if (first == L"End") {
            break;
        } else if (first == L"BeginProperty") {
            if (reader.advance())
                readBlock();
        } else {
            attributes.readLine(reader, first);
        }
    }
}

} // namespace zentyr
