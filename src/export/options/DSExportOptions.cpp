#include "export/options/DSExportOptions.h"

#include "export/ExportMessages.h"
#include "interfaces/ExportOptionBlocks.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <optional>

namespace zentyr {
namespace {

/// Which block an export of a format or destination is handed.
enum class BlockKind {
    none,
    numberDate,
    separatedValues,
    separatedValuesDelimited,
    paginatedText,
    pageRangeRtf,
    pageRangeWord,
    pageRangePdf,
    excel,
    odbc,
    html,
    xml,
    disk,
    mapi,
    vim,
    exchange,
    application,
    domino,
};

struct FormatRow
{
    std::int32_t type;
    const wchar_t* setterName; ///< what the FormatType setter names; null leaves the name
    const wchar_t* moduleName; ///< what an export loads
    std::uint32_t index;
    BlockKind block;
};

// The formats that the options can name. A type missing here (15 to 17, 39) is no format.
constexpr FormatRow formatRows[] = {
    {1, L"UXFZT.DLL", L"UXFZT.DLL", 0, BlockKind::none},
    {2, L"UXFDIF.DLL", L"U2FDIF.DLL", 0, BlockKind::numberDate},
    {3, L"UXFREC.DLL", L"UXFREC.DLL", 0, BlockKind::numberDate},
    {4, L"UXFRTF.DLL", L"UXFRTF.DLL", 0, BlockKind::pageRangeRtf},
    {5, L"UXFSEPV.DLL", L"UXFSEPV.DLL", 0, BlockKind::separatedValues},
    {6, L"UXFSEPV.DLL", L"UXFSEPV.DLL", 1, BlockKind::separatedValues},
    {7, L"UXFSEPV.DLL", L"UXFSEPV.DLL", 2, BlockKind::separatedValuesDelimited},
    {8, L"UXFTEXT.DLL", L"UXFTEXT.DLL", 0, BlockKind::none},
    {9, L"UXFTEXT.DLL", L"UXFTEXT.DLL", 1, BlockKind::none},
    {10, L"UXFTEXT.DLL", L"UXFTEXT.DLL", 2, BlockKind::paginatedText},
    {11, nullptr, L"UXFWKS.DLL", 0, BlockKind::none},
    {12, nullptr, L"UXFWKS.DLL", 1, BlockKind::none},
    {13, nullptr, L"UXFWKS.DLL", 2, BlockKind::none},
    {14, L"UXFWORDW.DLL", L"UXFWORDW.DLL", 0, BlockKind::pageRangeWord},
    {18, L"UXFXLS.DLL", L"UXFXLS.DLL", 0, BlockKind::none},
    {19, L"UXFXLS.DLL", L"UXFXLS.DLL", 1, BlockKind::none},
    {20, L"UXFXLS.DLL", L"UXFXLS.DLL", 2, BlockKind::none},
    {21, L"UXFXLS.DLL", L"UXFXLS.DLL", 3, BlockKind::excel},
    {22, L"UXFXLS.DLL", L"UXFXLS.DLL", 4, BlockKind::excel},
    {23, L"UXFODBC.DLL", L"UXFODBC.DLL", 101, BlockKind::odbc},
    {24, L"UXFHTML.DLL", L"UXFHTML.DLL", 2, BlockKind::html},
    {25, L"UXFHTML.DLL", L"UXFHTML.DLL", 1, BlockKind::html},
    {26, L"UXFHTML.DLL", L"UXFHTML.DLL", 2, BlockKind::html},
    {27, L"UXFXLS.DLL", L"UXFXLS.DLL", 5, BlockKind::excel},
    {28, L"UXFXLS.DLL", L"UXFXLS.DLL", 6, BlockKind::excel},
    {29, L"UXFXLS.DLL", L"UXFXLS.DLL", 7, BlockKind::excel},
    {30, L"UXFXLS.DLL", L"UXFXLS.DLL", 8, BlockKind::excel},
    {31, L"UXFPDF.DLL", L"UXFPDF.DLL", 0, BlockKind::pageRangePdf},
    {32, L"UXFHTML.DLL", L"UXFHTML.DLL", 3, BlockKind::html},
    {33, L"UXFZT.DLL", L"UXFZT.DLL", 0, BlockKind::none},
    {34, L"UXFRDEF.DLL", L"UXFRDEF.DLL", 0, BlockKind::none},
    {35, L"UXFRTF.DLL", L"UXFRTF.DLL", 0, BlockKind::pageRangeRtf},
    {36, L"UXFXLS.DLL", L"UXFXLS.DLL", 9, BlockKind::excel},
    {37, L"UXFXML.DLL", L"UXFXML.DLL", 0, BlockKind::xml},
    {38, L"UXFXLS.DLL", L"UXFXLS.DLL", 10, BlockKind::excel},
    {40, L"UXFSEPV.DLL", L"UXFSEPV.DLL", 3, BlockKind::separatedValuesDelimited},
};

struct DestinationRow
{
    std::int32_t type;
    const wchar_t* moduleName;
    std::uint32_t index;
    BlockKind block;
};

constexpr DestinationRow destinationRows[] = {
    {1, L"UXDDISK.DLL", 0, BlockKind::disk},       {2, L"UXDMAPI.DLL", 0, BlockKind::mapi},
    {3, L"UXDVIM.DLL", 0, BlockKind::vim},         {4, L"UXDPOST.DLL", 0, BlockKind::exchange},
    {5, L"UXDAPP.DLL", 0, BlockKind::application}, {6, L"UXDNOTES.DLL", 3, BlockKind::domino},
};

const FormatRow* findFormat(std::int32_t type)
{
    const auto row = std::ranges::find(formatRows, type, &FormatRow::type);
    return row == std::end(formatRows) ? nullptr : row;
}

const DestinationRow* findDestination(std::int32_t type)
{
    const auto row = std::ranges::find(destinationRows, type, &DestinationRow::type);
    return row == std::end(destinationRows) ? nullptr : row;
}

std::uint32_t flag(bool on)
{
    return on ? 1 : 0;
}

const wchar_t* text(const std::wstring& value)
{
    return value.c_str();
}

ExportPageRangeOptions pageRange(bool allPages, std::int32_t first, std::int32_t last)
{
    ExportPageRangeOptions block;
    block.hasRange = allPages ? 0 : 1;
    block.firstPage = static_cast<std::uint32_t>(first);
    block.lastPage = static_cast<std::uint32_t>(last);
    return block;
}

/// A field of a layout: its offset, and its type through a null pointer.
#define BLOCK_FIELD(Block, name) offsetof(Block, name), static_cast<decltype(Block::name)*>(nullptr)

/// Writes the options' values into a block's fields.
struct BlockWriter
{
    std::byte* bytes;

    template <class Field>
    void put(std::size_t offset, const Field& value) const
    {
        std::memcpy(bytes + offset, &value, sizeof value);
    }
    void flag(std::size_t offset, std::uint32_t*, bool on) const { put(offset, zentyr::flag(on)); }
    void text(std::size_t offset, const wchar_t**, const std::wstring& value) const { put(offset, value.c_str()); }
    template <class Field, class Value>
    void number(std::size_t offset, Field*, const Value& value) const
    {
        put(offset, static_cast<Field>(value));
    }
};

// The fields of each block and the options they carry, written into a built block and read back from a decoded
// one alike.

constexpr auto paginatedTextFields = [](auto& options, const auto& field) {
    using F = ExportPaginatedTextOptions;
    field.number(BLOCK_FIELD(F, linesPerPage), options.numberOfLinesPerPage);
    field.flag(BLOCK_FIELD(F, useDefaultCharactersPerInch), options.useDefaultCharactersPerInch);
    field.number(BLOCK_FIELD(F, userDefinedCharactersPerInch), options.userDefinedCharactersPerInch);
};

constexpr auto excelFields = [](auto& options, const auto& field) {
    using F = ExportExcelOptions;
    field.flag(BLOCK_FIELD(F, tabHasColumnHeadings), options.tabHasColumnHeadings);
    field.flag(BLOCK_FIELD(F, useConstantColumnWidth), options.excelUseConstantColumnWidth);
    field.number(BLOCK_FIELD(F, constantColumnWidth), options.excelConstantColumnWidth);
    field.flag(BLOCK_FIELD(F, useTabularFormat), options.excelUseTabularFormat);
    field.number(BLOCK_FIELD(F, areaType), options.excelAreaType);
    field.number(BLOCK_FIELD(F, areaGroupNumber), options.excelAreaGroupNumber);
    field.flag(BLOCK_FIELD(F, useWorksheetFunctions), options.excelUseWorksheetFunctions);
    field.flag(BLOCK_FIELD(F, pageBreaks), options.excelPageBreaks);
    field.flag(BLOCK_FIELD(F, convertDateToString), options.excelConvertDateToString);
    field.flag(BLOCK_FIELD(F, exportAllPages), options.excelExportAllPages);
    field.number(BLOCK_FIELD(F, firstPageNumber), options.excelFirstPageNumber);
    field.number(BLOCK_FIELD(F, lastPageNumber), options.excelLastPageNumber);
    field.flag(BLOCK_FIELD(F, chopPageHeader), options.excelChopPageHeader);
    field.flag(BLOCK_FIELD(F, exportImagesInDataOnly), options.excelExportImagesInDataOnly);
    field.flag(BLOCK_FIELD(F, useFormatInDataOnly), options.excelUseFormatInDataOnly);
    field.flag(BLOCK_FIELD(F, maintainColumnAlignment), options.excelMaintainColumnAlignment);
    field.flag(BLOCK_FIELD(F, maintainRelativeObjectPosition), options.excelMaintainRelativeObjectPosition);
    field.flag(BLOCK_FIELD(F, showGridlines), options.excelShowGridlines);
    field.number(BLOCK_FIELD(F, exportPageAreaPair), options.excelExportPageAreaPair);
};

constexpr auto odbcFields = [](auto& options, const auto& field) {
    using F = ExportOdbcOptions;
    field.text(BLOCK_FIELD(F, dataSourceName), options.odbcDataSourceName);
    field.text(BLOCK_FIELD(F, userId), options.odbcDataSourceUserID);
    field.text(BLOCK_FIELD(F, password), options.odbcDataSourcePassword);
    field.text(BLOCK_FIELD(F, tableName), options.odbcExportTableName);
};

constexpr auto htmlFields = [](auto& options, const auto& field) {
    using F = ExportHtmlOptions;
    field.text(BLOCK_FIELD(F, fileName), options.htmlFileName);
    field.flag(BLOCK_FIELD(F, hasPageNavigator), options.htmlHasPageNavigator);
    field.flag(BLOCK_FIELD(F, enableSeparatedPages), options.htmlEnableSeparatedPages);
};

constexpr auto mapiFields = [](auto& options, const auto& field) {
    using F = ExportMapiOptions;
    field.text(BLOCK_FIELD(F, toList), options.mailToList);
    field.text(BLOCK_FIELD(F, ccList), options.mailCcList);
    field.text(BLOCK_FIELD(F, subject), options.mailSubject);
    field.text(BLOCK_FIELD(F, message), options.mailMessage);
    field.text(BLOCK_FIELD(F, userName), options.mailUserName);
    field.text(BLOCK_FIELD(F, password), options.mailPassword);
};

constexpr auto vimFields = [](auto& options, const auto& field) {
    using F = ExportVimOptions;
    field.text(BLOCK_FIELD(F, toList), options.mailToList);
    field.text(BLOCK_FIELD(F, ccList), options.mailCcList);
    field.text(BLOCK_FIELD(F, bccList), options.mailBccList);
    field.text(BLOCK_FIELD(F, subject), options.mailSubject);
    field.text(BLOCK_FIELD(F, message), options.mailMessage);
    field.text(BLOCK_FIELD(F, userName), options.mailUserName);
    field.text(BLOCK_FIELD(F, password), options.mailPassword);
};

constexpr auto exchangeFields = [](auto& options, const auto& field) {
    using F = ExportExchangeOptions;
    field.text(BLOCK_FIELD(F, profile), options.exchangeProfile);
    field.text(BLOCK_FIELD(F, password), options.exchangePassword);
    field.number(BLOCK_FIELD(F, destinationType), options.exchangeDestinationType);
    field.text(BLOCK_FIELD(F, folderPath), options.exchangeFolderPath);
};

constexpr auto dominoFields = [](auto& options, const auto& field) {
    using F = ExportDominoOptions;
    field.text(BLOCK_FIELD(F, databaseName), options.lotusDominoDatabaseName);
    field.text(BLOCK_FIELD(F, formName), options.lotusDominoFormName);
    field.text(BLOCK_FIELD(F, comments), options.lotusDominoComments);
};

/// A block of the layout with the fields that `fields` names written from the options.
template <class Block, class Fields>
ExportOptionBlockCopy writtenBlock(const DSExportOptions& options, Fields fields)
{
    Block block;
    fields(options, BlockWriter{reinterpret_cast<std::byte*>(&block)});
    return ExportOptionBlockCopy::of(block);
}

ExportOptionBlockCopy buildBlock(BlockKind kind, const DSExportOptions& options)
{
    switch (kind) {
    case BlockKind::none: return {};
    case BlockKind::numberDate: {
        ExportNumberDateOptions block;
        block.useReportNumberFormat = flag(options.useReportNumberFormat);
        block.useReportDateFormat = flag(options.useReportDateFormat);
        return ExportOptionBlockCopy::of(block);
    }
    case BlockKind::separatedValues:
    case BlockKind::separatedValuesDelimited: {
        ExportSeparatedValuesOptions block;
        block.useReportNumberFormat = flag(options.useReportNumberFormat);
        block.useReportDateFormat = flag(options.useReportDateFormat);
        if (kind == BlockKind::separatedValuesDelimited) {
            block.stringDelimiter = options.charStringDelimiter.empty() ? 0 : options.charStringDelimiter[0];
            block.fieldDelimiter = text(options.charFieldDelimiter);
        }
        return ExportOptionBlockCopy::of(block);
    }
    case BlockKind::paginatedText: return writtenBlock<ExportPaginatedTextOptions>(options, paginatedTextFields);
    case BlockKind::pageRangeRtf:
        return ExportOptionBlockCopy::of(
            pageRange(options.rtfExportAllPages, options.rtfFirstPageNumber, options.rtfLastPageNumber));
    case BlockKind::pageRangeWord:
        return ExportOptionBlockCopy::of(
            pageRange(options.wordwExportAllPages, options.wordwFirstPageNumber, options.wordwLastPageNumber));
    case BlockKind::pageRangePdf:
        return ExportOptionBlockCopy::of(
            pageRange(options.pdfExportAllPages, options.pdfFirstPageNumber, options.pdfLastPageNumber));
    case BlockKind::excel: return writtenBlock<ExportExcelOptions>(options, excelFields);
    case BlockKind::odbc: return writtenBlock<ExportOdbcOptions>(options, odbcFields);
    case BlockKind::html: return writtenBlock<ExportHtmlOptions>(options, htmlFields);
    case BlockKind::xml: {
        ExportXmlOptions block;
        block.fileName = text(options.xmlFileName);
        block.allowMultipleFiles = options.xmlAllowMultipleFiles ? 1 : 0;
        return ExportOptionBlockCopy::of(block);
    }
    case BlockKind::disk: {
        ExportDiskOptions block;
        block.fileName = text(options.diskFileName);
        return ExportOptionBlockCopy::of(block);
    }
    case BlockKind::mapi: return writtenBlock<ExportMapiOptions>(options, mapiFields);
    case BlockKind::vim: return writtenBlock<ExportVimOptions>(options, vimFields);
    case BlockKind::exchange: return writtenBlock<ExportExchangeOptions>(options, exchangeFields);
    case BlockKind::application: {
        ExportApplicationOptions block;
        block.fileName = text(options.applicationFileName);
        return ExportOptionBlockCopy::of(block);
    }
    case BlockKind::domino: return writtenBlock<ExportDominoOptions>(options, dominoFields);
    }
    return {};
}

// Reading a decoded block back. A module's block may be shorter than the layout, and may lie at any address: only
// what lies inside its own size is read, byte by byte, and a text pointer that is null reads as empty.

/// A decoded block's bytes.
struct BlockBytes
{
    const std::byte* bytes = nullptr;
    std::size_t size = 0;

    explicit operator bool() const { return bytes != nullptr; }
};

BlockBytes bytesOf(const ExportOptionBlock* block)
{
    if (!block)
        return {};
    std::uint16_t size = 0;
    std::memcpy(&size, block, sizeof size);
    if (size < sizeof size)
        return {};
    return {reinterpret_cast<const std::byte*>(block), size};
}

template <class Field>
bool readField(const BlockBytes& block, std::size_t offset, Field*, Field& value)
{
    if (offset + sizeof(Field) > block.size)
        return false;
    std::memcpy(&value, block.bytes + offset, sizeof value);
    return true;
}

void readFlag(const BlockBytes& block, std::size_t offset, std::uint32_t* type, bool& target)
{
    std::uint32_t value = 0;
    if (readField(block, offset, type, value))
        target = (value & 0xFFFF) != 0;
}

void readText(const BlockBytes& block, std::size_t offset, const wchar_t** type, std::wstring& target)
{
    const wchar_t* text = nullptr;
    if (readField(block, offset, type, text))
        target = text ? std::wstring(text) : std::wstring();
}

template <class Field, class Target>
void readNumber(const BlockBytes& block, std::size_t offset, Field* type, Target& target)
{
    Field value{};
    if (readField(block, offset, type, value))
        target = static_cast<Target>(value);
}

/// Reads a decoded block's fields into the options.
struct BlockReader
{
    BlockBytes block;

    void flag(std::size_t offset, std::uint32_t* type, bool& target) const { readFlag(block, offset, type, target); }
    void text(std::size_t offset, const wchar_t** type, std::wstring& target) const
    {
        readText(block, offset, type, target);
    }
    template <class Field, class Target>
    void number(std::size_t offset, Field* type, Target& target) const
    {
        readNumber(block, offset, type, target);
    }
};

/// Reads the fields that `fields` names from a decoded block, when there is one.
template <class Fields>
void readBlock(const ExportOptionBlock* decodedBlock, DSExportOptions& options, Fields fields)
{
    if (const BlockBytes block = bytesOf(decodedBlock))
        fields(options, BlockReader{block});
}

void readPageRange(const ExportOptionBlock* decodedBlock, bool& allPages, std::int32_t& first, std::int32_t& last)
{
    using R = ExportPageRangeOptions;
    if (const BlockBytes block = bytesOf(decodedBlock)) {
        std::uint32_t hasRange = 0;
        if (readField(block, BLOCK_FIELD(R, hasRange), hasRange))
            allPages = hasRange == 0;
        readNumber(block, BLOCK_FIELD(R, firstPage), first);
        readNumber(block, BLOCK_FIELD(R, lastPage), last);
    }
}

void readNumberDate(const ExportOptionBlock* decodedBlock, DSExportOptions& options)
{
    using N = ExportNumberDateOptions;
    if (const BlockBytes block = bytesOf(decodedBlock)) {
        readFlag(block, BLOCK_FIELD(N, useReportNumberFormat), options.useReportNumberFormat);
        readFlag(block, BLOCK_FIELD(N, useReportDateFormat), options.useReportDateFormat);
    }
}

bool sameName(std::wstring_view a, std::wstring_view b)
{
    return std::ranges::equal(a, b, [](wchar_t x, wchar_t y) { return std::towupper(x) == std::towupper(y); });
}

/// A module's base name, without folder and extension, with the newer module's "ztxf_" read as "u2f".
std::wstring familyName(std::wstring_view moduleName)
{
    if (const auto slash = moduleName.find_last_of(L"\\/"); slash != std::wstring_view::npos)
        moduleName.remove_prefix(slash + 1);
    if (const auto dot = moduleName.rfind(L'.'); dot != std::wstring_view::npos)
        moduleName = moduleName.substr(0, dot);
    std::wstring name(moduleName);
    if (name.size() >= 5 && sameName(std::wstring_view(name).substr(0, 5), L"ztxf_"))
        name = L"u2f" + name.substr(5);
    return name;
}

/// Whether `name` is one of the family's two names.
bool isFamily(std::wstring_view name, std::wstring_view newer, std::wstring_view older)
{
    return sameName(name, newer) || sameName(name, older);
}

/// The format type of a family name and index; 0 when the table has none.
std::int32_t formatTypeOf(std::wstring_view name, std::uint32_t index)
{
    struct Family
    {
        const wchar_t* newer;
        const wchar_t* older;
        std::vector<std::int32_t> typeByIndex;
    };
    static const Family families[] = {
        {L"UXFZT", L"U2FZT", {1, 33}},
        {L"UXFRDEF", L"U2FRDEF", {34}},
        {L"UXFDIF", L"U2FDIF", {2}},
        {L"UXFWORDW", L"U2FWORDW", {14}},
        {L"UXFREC", L"U2FREC", {3}},
        {L"UXFSEPV", L"U2FSEPV", {5, 6, 7, 40}},
        {L"UXFTEXT", L"U2FTEXT", {8, 9, 10}},
        {L"UXFWKS", L"U2FWKS", {11, 12, 13}},
        {L"UXFXLS", L"U2FXLS", {18, 19, 20, 21, 22, 27, 28, 29, 30, 36, 38}},
        {L"UXFODBC", L"U2FODBC", {23}},
        {L"UXFHTML", L"U2FHTML", {26, 25, 24, 32}},
        {L"UXFPDF", L"U2FPDF", {31}},
        {L"UXFRTF", L"U2FRTF", {35}},
        {L"UXFXML", L"V2AZIR", {37}},
        // The XML module is installed under the newer prefix, which reads as this name.
        {L"U2FXML", L"U2FXML", {37}},
    };
    for (const Family& family : families) {
        if (isFamily(name, family.newer, family.older)) {
            // Families of one format answer it for any index; the others by their index.
            if (family.typeByIndex.size() == 1)
                return family.typeByIndex[0];
            return index < family.typeByIndex.size() ? family.typeByIndex[index] : 0;
        }
    }
    return 0;
}

void readFormatFields(std::int32_t type, const ExportOptionBlock* block, DSExportOptions& options)
{
    switch (static_cast<ExportFormatType>(type)) {
    case ExportFormatType::dataInterchange:
    case ExportFormatType::recordStyle: readNumberDate(block, options); break;
    case ExportFormatType::wordForWindows:
        readPageRange(block, options.wordwExportAllPages, options.wordwFirstPageNumber, options.wordwLastPageNumber);
        break;
    case ExportFormatType::commaSeparatedValues:
    case ExportFormatType::tabSeparatedValues:
    case ExportFormatType::charSeparatedValues:
    case ExportFormatType::separatedValues:
        if (const BlockBytes values = bytesOf(block)) {
            using F = ExportSeparatedValuesOptions;
            readFlag(values, BLOCK_FIELD(F, useReportNumberFormat), options.useReportNumberFormat);
            readFlag(values, BLOCK_FIELD(F, useReportDateFormat), options.useReportDateFormat);
            if (type == 7 || type == 40) {
                wchar_t delimiter = 0;
                if (readField(values, BLOCK_FIELD(F, stringDelimiter), delimiter))
                    options.charStringDelimiter = delimiter ? std::wstring(1, delimiter) : std::wstring();
                readText(values, BLOCK_FIELD(F, fieldDelimiter), options.charFieldDelimiter);
            }
        }
        break;
    case ExportFormatType::paginatedText: readBlock(block, options, paginatedTextFields); break;
    case ExportFormatType::excel50:
    case ExportFormatType::excel50Tabular:
    case ExportFormatType::excel70:
    case ExportFormatType::excel70Tabular:
    case ExportFormatType::excel80:
    case ExportFormatType::excel80Tabular:
    case ExportFormatType::excel97:
    case ExportFormatType::excelDataOnly: readBlock(block, options, excelFields); break;
    case ExportFormatType::odbc: readBlock(block, options, odbcFields); break;
    case ExportFormatType::html32Standard:
    case ExportFormatType::explorer32Extend:
    case ExportFormatType::netscape20:
    case ExportFormatType::html40: readBlock(block, options, htmlFields); break;
    case ExportFormatType::portableDocument:
        readPageRange(block, options.pdfExportAllPages, options.pdfFirstPageNumber, options.pdfLastPageNumber);
        break;
    case ExportFormatType::exactRichText:
        readPageRange(block, options.rtfExportAllPages, options.rtfFirstPageNumber, options.rtfLastPageNumber);
        break;
    case ExportFormatType::xml:
        if (const BlockBytes xml = bytesOf(block)) {
            using F = ExportXmlOptions;
            readText(xml, BLOCK_FIELD(F, fileName), options.xmlFileName);
            std::uint16_t multiple = 0;
            if (readField(xml, BLOCK_FIELD(F, allowMultipleFiles), multiple))
                options.xmlAllowMultipleFiles = multiple != 0;
        }
        break;
    default: break;
    }
}

void readDestination(std::wstring_view name, const ExportOptionBlock* block, DSExportOptions& options)
{
    if (isFamily(name, L"UXDDISK", L"U2DDISK")) {
        options.destinationType = 1;
        if (const BlockBytes disk = bytesOf(block))
            readText(disk, BLOCK_FIELD(ExportDiskOptions, fileName), options.diskFileName);
    } else if (isFamily(name, L"UXDMAPI", L"U2DMAPI")) {
        options.destinationType = 2;
        readBlock(block, options, mapiFields);
    } else if (isFamily(name, L"UXDVIM", L"U2DVIM")) {
        options.destinationType = 3;
        readBlock(block, options, vimFields);
    } else if (isFamily(name, L"UXDAPP", L"U2DAPP")) {
        options.destinationType = 5;
        if (const BlockBytes application = bytesOf(block))
            readText(application, BLOCK_FIELD(ExportApplicationOptions, fileName), options.applicationFileName);
    } else if (isFamily(name, L"UXDNOTES", L"U2DNOTES")) {
        options.destinationType = 6;
        readBlock(block, options, dominoFields);
    } else if (isFamily(name, L"UXDPOST", L"U2DPOST")) {
        options.destinationType = 4;
        readBlock(block, options, exchangeFields);
    }
}

} // namespace

HRESULT DSExportOptions::putFormatType(std::int32_t type)
{
    if (type < 0 || type > lastExportFormatType)
        return E_INVALIDARG;
    formatType = type;
    const FormatRow* row = findFormat(type);
    if (!row)
        return S_OK;
    if (!row->setterName)
        return E_NOTIMPL; // the spreadsheet formats of that family are not offered
    formatDllName = row->setterName;
    return S_OK;
}

HRESULT DSExportOptions::putDestinationType(std::int32_t type)
{
    if (type < 0 || type > lastExportDestinationType)
        return E_INVALIDARG;
    destinationType = type;
    if (const DestinationRow* row = findDestination(type))
        destinationDllName = row->moduleName;
    return S_OK;
}

Status ExportOptionBlockCopy::copyOf(const ExportOptionBlock& block, std::uint16_t length, ExportOptionBlockCopy& copy)
{
    const std::size_t size = length ? length : block.size;
    try {
        const auto* bytes = reinterpret_cast<const std::byte*>(&block);
        copy.m_bytes.assign(bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        return reportError(Status::memoryFull);
    }
    return Status::ok;
}

void DSExportSelection::freeBlocks()
{
    formatOptions = nullptr;
    destinationOptions = nullptr;
    ownedFormatOptions = {};
    ownedDestinationOptions = {};
}

Status selectionFromOptions(DSExportOptions& options, DSExportSelection& selection)
{
    bool valid = true;
    selection.formatModuleName.clear();
    selection.ownedFormatOptions = {};
    if (options.formatType != 0) {
        if (const FormatRow* row = findFormat(options.formatType)) {
            selection.formatModuleName = row->moduleName;
            selection.formatIndex = row->index;
            selection.ownedFormatOptions = buildBlock(row->block, options);
        } else {
            valid = false;
        }
    }
    options.formatDllName = selection.formatModuleName;

    selection.destinationModuleName.clear();
    selection.ownedDestinationOptions = {};
    if (options.destinationType != 0) {
        if (const DestinationRow* row = findDestination(options.destinationType)) {
            selection.destinationModuleName = row->moduleName;
            selection.destinationIndex = row->index;
            selection.ownedDestinationOptions = buildBlock(row->block, options);
        } else {
            valid = false;
        }
    }
    options.destinationDllName = selection.destinationModuleName;

    if (!valid)
        return reportError(ExportError::invalidOptions);
    selection.formatOptions = selection.ownedFormatOptions.get();
    selection.formatOptionsLength = selection.ownedFormatOptions.length();
    selection.destinationOptions = selection.ownedDestinationOptions.get();
    selection.destinationOptionsLength = selection.ownedDestinationOptions.length();
    return Status::ok;
}

void readBackOptions(DSExportOptions& options, const DecodedExportChoice& format,
                     const DecodedExportChoice& destination)
{
    options.reset();
    options.formatDllName = format.moduleName;
    const std::wstring formatName = familyName(format.moduleName);
    options.formatType = formatTypeOf(formatName, format.index);
    readFormatFields(options.formatType, format.block, options);

    options.destinationDllName = destination.moduleName;
    readDestination(familyName(destination.moduleName), destination.block, options);
}

} // namespace zentyr
