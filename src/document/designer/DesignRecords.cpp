/*
 * Fills the font, data format, file binding and module attribute records from the reader's current
 * position. The two block records hand their key table to parseBlock, which looks up the first
 * token of each assignment and calls that row's function with the cursor still on the key. The
 * values go straight into the record, so a key that the file leaves out keeps the member's
 * default.
 */
#include "document/designer/DesignRecords.h"

#include <cwchar>

namespace zentyr {

namespace {

// Keys match exactly, case included. An assignment with a key not listed is passed over without
// ending the block, so a new property needs only a row here.
constexpr DesignKey<DesignFont> fontKeys[] = {
    {L"Name", [](DesignerFileReader& r, DesignFont& f) { r.readStringValue(f.name); }},
    {L"Size", [](DesignerFileReader& r, DesignFont& f) { r.readDecimalValue(f.size); }},
    {L"Charset", [](DesignerFileReader& r, DesignFont& f) { r.readIntegerValue(f.charset); }},
    {L"Weight", [](DesignerFileReader& r, DesignFont& f) { r.readIntegerValue(f.weight); }},
    {L"Underline", [](DesignerFileReader& r, DesignFont& f) { r.readBooleanValue(f.underline); }},
    {L"Italic", [](DesignerFileReader& r, DesignFont& f) { r.readBooleanValue(f.italic); }},
    {L"Strikethrough", [](DesignerFileReader& r, DesignFont& f) { r.readBooleanValue(f.strikethrough); }},
};

constexpr DesignKey<DesignDataFormat> dataFormatKeys[] = {
    {L"Type", [](DesignerFileReader& r, DesignDataFormat& f) { r.readIntegerValue(f.type); }},
    {L"Format", [](DesignerFileReader& r, DesignDataFormat& f) { r.readStringValue(f.format); }},
    {L"HaveTrueFalseNull", [](DesignerFileReader& r, DesignDataFormat& f) { r.readBooleanValue(f.hasTrueFalseNull); }},
    {L"TrueValue", [](DesignerFileReader& r, DesignDataFormat& f) { r.readStringValue(f.trueText); }},
    {L"FalseValue", [](DesignerFileReader& r, DesignDataFormat& f) { r.readStringValue(f.falseText); }},
    {L"NullValue", [](DesignerFileReader& r, DesignDataFormat& f) { r.readStringValue(f.nullText); }},
    {L"FirstDayOfWeek", [](DesignerFileReader& r, DesignDataFormat& f) { r.readShortValue(f.firstDayOfWeek); }},
    {L"FirstWeekOfYear", [](DesignerFileReader& r, DesignDataFormat& f) { r.readShortValue(f.firstWeekOfYear); }},
    {L"LCID", [](DesignerFileReader& r, DesignDataFormat& f) { r.readIntegerValue(f.localeId); }},
    {L"SubFormatType", [](DesignerFileReader& r, DesignDataFormat& f) { r.readShortValue(f.subformatType); }},
};

} // namespace

void DesignFont::parse(DesignerFileReader& reader)
{
    parseBlock<DesignFont>(reader, *this, fontKeys);
}

void DesignDataFormat::parse(DesignerFileReader& reader)
{
    parseBlock<DesignDataFormat>(reader, *this, dataFormatKeys);
}

// When the line ends before a value, present stays as it was and so do the name and offset. A
// value without a colon still counts as present, with noOffset as its offset.
void DesignFileBinding::read(DesignerFileReader& reader)
{
    if (reader.readBindingValue(fileName, offset))
        present = true;
}

// True means that the line was one of these, not that a value was read: "VERSION" alone gives true
// and leaves fileVersion unchanged.
bool DesignModuleAttributes::readLine(DesignerFileReader& reader, std::wstring_view first)
{
    std::wstring token;
    if (first == L"VERSION") {
        if (reader.readToken(token))
            fileVersion = std::wcstod(token.c_str(), nullptr);
        return true;
    }
    if (first != L"Attribute")
        return false;
    // In "Attribute VB_Exposed = False" the cursor moves here from "Attribute" to the name, which
    // is where the value readers below expect it: on the token before "=".
    if (!reader.readToken(token))
        return true;
    if (token == L"VB_Name")
        reader.readStringValue(moduleName);
    else if (token == L"VB_GlobalNameSpace")
        reader.readBooleanValue(globalNameSpace);
    else if (token == L"VB_Creatable")
        reader.readBooleanValue(creatable);
    else if (token == L"VB_PredeclaredId")
        reader.readBooleanValue(predeclaredId);
    else if (token == L"VB_Exposed")
        reader.readBooleanValue(exposed);
    return true;
}

} // namespace zentyr
