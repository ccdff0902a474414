// The export options record: its setters, the blocks an export hands the modules, and a choice read back from the
// blocks that modules decode. Block offsets are checked against the 32-bit layouts written out by hand.
#include "export/ExportMessages.h"
#include "export/job/PrintExportJob.h"
#include "export/options/DSExportOptions.h"
#include "export/sinks/DestinationJobInfo.h"
#include "interfaces/ExportOptionBlocks.h"
#include "support/com/VariantArguments.h"
#include "support/errors/ErrorChain.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

namespace zentyr::test {
namespace {

/// A copy of a packed block; its fields are then read by value (`+field`), never bound to a reference.
template <class Block>
Block blockAs(const ExportOptionBlock* block)
{
    // Starts zeroed, so a null block is reported by the check below and the caller then compares
    // zeros instead of reading through null.
    Block copy{};
    EXPECT_NE(block, nullptr);
    if (block) {
        // The braces make a temporary of the size field, because the macro takes its arguments by
        // reference and a packed field cannot be bound to one.
        EXPECT_EQ(std::uint16_t{block->size}, sizeof(Block));
        std::memcpy(&copy, block, sizeof copy);
    }
    return copy;
}

template <class Value>
Value value(Value field)
{
    // The parameter is already a copy, so a packed field passed here reaches the gtest macros as
    // an ordinary value.
    return field;
}

TEST(ExportOptions, TheFormatTypeNamesItsModule)
{
    struct Case
    {
        std::int32_t type;
        HRESULT result;
        const wchar_t* name; ///< what FormatDllName reads after a fresh record takes the type
        std::int32_t stored;
    };
    // The cases cover four outcomes. A type with a module stores its number and name; 0 and 15 are
    // accepted but name no module; 11 is stored although the result is E_NOTIMPL; 41 and -1 are
    // refused and leave the fresh record's 0.
    const Case cases[] = {
        {31, S_OK, L"UXFPDF.DLL", 31},
        {2, S_OK, L"UXFDIF.DLL", 2},
        {40, S_OK, L"UXFSEPV.DLL", 40},
        {0, S_OK, L"", 0},
        {15, S_OK, L"", 15},
        {11, E_NOTIMPL, L"", 11},
        {41, E_INVALIDARG, L"", 0},
        {-1, E_INVALIDARG, L"", 0},
        {29, S_OK, L"UXFXLS.DLL", 29},
    };
    for (const Case& c : cases) {
        DSExportOptions options;
        EXPECT_EQ(options.putFormatType(c.type), c.result) << c.type;
        EXPECT_EQ(options.formatDllName, c.name) << c.type;
        EXPECT_EQ(options.formatType, c.stored) << c.type;
    }
    DSExportOptions options;
    ASSERT_HRESULT_SUCCEEDED(options.putFormatType(29));
    ASSERT_HRESULT_SUCCEEDED(options.putFormatType(0));
    EXPECT_EQ(options.formatDllName, L"UXFXLS.DLL") << "no format leaves the name";

    // The destination's name behaves like the format's: going back to type 0 keeps the name that
    // type 1 gave. A refused type, 7, leaves the stored 0 alone.
    ASSERT_HRESULT_SUCCEEDED(options.putDestinationType(1));
    ASSERT_HRESULT_SUCCEEDED(options.putDestinationType(0));
    EXPECT_EQ(options.destinationDllName, L"UXDDISK.DLL");
    EXPECT_EQ(options.putDestinationType(7), E_INVALIDARG);
    EXPECT_EQ(options.destinationType, 0);
}

TEST(ExportOptions, ResetBringsBackEveryDefault)
{
    DSExportOptions options;
    options.diskFileName = L"x.pdf";
    options.excelConstantColumnWidth = 1.5;
    options.xmlAllowMultipleFiles = false;
    ASSERT_HRESULT_SUCCEEDED(options.putFormatType(31));
    // Unlike putFormatType(0), which keeps the last module name, reset empties the name too. The
    // fields changed above show that values are put back; others, such as the Excel area type,
    // were never touched and show the default itself.
    options.reset();
    EXPECT_EQ(options.formatType, 0);
    EXPECT_TRUE(options.formatDllName.empty());
    EXPECT_TRUE(options.diskFileName.empty());
    EXPECT_EQ(options.excelConstantColumnWidth, 720.0);
    EXPECT_EQ(options.excelAreaType, 4);
    EXPECT_EQ(options.excelAreaGroupNumber, 1);
    EXPECT_EQ(options.pdfFirstPageNumber, 1);
    EXPECT_TRUE(options.xmlAllowMultipleFiles);
    EXPECT_TRUE(options.useDefaultCharactersPerInch);
}

TEST(ExportOptions, AnExportGetsTheModulesAndBlocksOfTheTables)
{
    DSExportOptions options;
    ASSERT_HRESULT_SUCCEEDED(options.putFormatType(31));
    ASSERT_HRESULT_SUCCEEDED(options.putDestinationType(1));
    options.diskFileName = L"C:\\out\\q1.pdf";
    options.pdfExportAllPages = false;
    // Above 65535 on purpose: cut to 16 bits, 70000 would arrive as 4464 and 70005 as 4469.
    options.pdfFirstPageNumber = 70000;
    options.pdfLastPageNumber = 70005;

    DSExportSelection selection;
    ASSERT_OK(selectionFromOptions(options, selection));
    EXPECT_EQ(selection.formatModuleName, L"UXFPDF.DLL");
    EXPECT_EQ(selection.destinationModuleName, L"UXDDISK.DLL");
    // Each block is copied out before the next selectionFromOptions call fills the same selection
    // again.
    const auto range = blockAs<ExportPageRangeOptions>(selection.formatOptions);
    // pdfExportAllPages is the inverse of the block's flag: false there becomes a range of 1 here.
    EXPECT_EQ(value(range.hasRange), 1u);
    EXPECT_EQ(value(range.firstPage), 70000u) << "page numbers reach the module whole";
    EXPECT_EQ(value(range.lastPage), 70005u);
    EXPECT_STREQ(value(blockAs<ExportDiskOptions>(selection.destinationOptions).fileName), L"C:\\out\\q1.pdf");

    // The data interchange format is asked for by its older module name.
    ASSERT_HRESULT_SUCCEEDED(options.putFormatType(2));
    EXPECT_EQ(options.formatDllName, L"UXFDIF.DLL");
    // The call writes to the record as well as to the selection: the name that the setter stored,
    // UXFDIF.DLL, is replaced in the options by the older one.
    ASSERT_OK(selectionFromOptions(options, selection));
    EXPECT_EQ(options.formatDllName, L"U2FDIF.DLL");

    // The separated values with delimiters: the first character of the string delimiter and the field delimiter.
    ASSERT_HRESULT_SUCCEEDED(options.putFormatType(7));
    // Two characters are given to show that only the first reaches the block, as a single
    // character; the field delimiter is handed over as a whole string.
    options.charStringDelimiter = L"'x";
    options.charFieldDelimiter = L";";
    options.useReportNumberFormat = true;
    ASSERT_OK(selectionFromOptions(options, selection));
    // The index is the format's place within its module, not the record's type: type 7 becomes
    // index 2.
    EXPECT_EQ(selection.formatIndex, 2u);
    const auto values = blockAs<ExportSeparatedValuesOptions>(selection.formatOptions);
    EXPECT_EQ(value(values.useReportNumberFormat), 1u);
    EXPECT_EQ(value(values.stringDelimiter), L'\'');
    EXPECT_STREQ(value(values.fieldDelimiter), L";");

    // Set directly, without putDestinationType, so the record still holds the name UXDDISK.DLL
    // when the call begins. The call itself empties it, which the setter does not do for type 0.
    options.destinationType = 0;
    ASSERT_OK(selectionFromOptions(options, selection));
    EXPECT_TRUE(selection.destinationModuleName.empty());
    EXPECT_TRUE(options.destinationDllName.empty()) << "an export with no destination empties its name";
}

TEST(ExportOptions, TypesOutsideTheTablesAreInvalidOptions)
{
    // The setter takes these numbers, so it is selectionFromOptions that has to turn them down.
    for (const std::int32_t type : {15, 16, 17, 39}) {
        DSExportOptions options;
        ASSERT_HRESULT_SUCCEEDED(options.putFormatType(type));
        DSExportSelection selection;
        EXPECT_EQ(selectionFromOptions(options, selection), ExportError::invalidOptions) << type;
    }
    DSExportOptions options;
    // Written straight to the field, since the setter refuses a type outside its range, as it did
    // 7 above.
    options.destinationType = 9;
    DSExportSelection selection;
    EXPECT_EQ(selectionFromOptions(options, selection), ExportError::invalidOptions);
}

TEST(ExportOptions, AChoiceIsReadBackFromTheDecodedBlocks)
{
    ExportPaginatedTextOptions paginated;
    paginated.linesPerPage = 60;
    paginated.useDefaultCharactersPerInch = 0;
    paginated.userDefinedCharactersPerInch = 12;
    ExportDiskOptions disk;
    disk.fileName = L"C:\\out\\a.txt";

    DSExportOptions options;
    options.mailSubject = L"left from before";
    // The module name chooses the family and the index the type within it: ztxf_text with 2 gives
    // type 10, and with 1, below, type 9. The block only fills in that type's settings.
    readBackOptions(options, {L"ztxf_text", 2, reinterpret_cast<const ExportOptionBlock*>(&paginated)},
                    {L"u2ddisk", 0, reinterpret_cast<const ExportOptionBlock*>(&disk)});
    EXPECT_EQ(options.formatType, 10);
    EXPECT_EQ(options.numberOfLinesPerPage, 60);
    EXPECT_FALSE(options.useDefaultCharactersPerInch);
    EXPECT_EQ(options.userDefinedCharactersPerInch, 12);
    EXPECT_EQ(options.destinationType, 1);
    EXPECT_EQ(options.diskFileName, L"C:\\out\\a.txt");
    EXPECT_EQ(options.formatDllName, L"ztxf_text");
    EXPECT_TRUE(options.mailSubject.empty()) << "the record starts from its defaults";

    // With no blocks the types are still found, from the names and indexes alone.
    readBackOptions(options, {L"ztxf_text", 1, nullptr}, {L"u2ddisk", 0, nullptr});
    EXPECT_EQ(options.formatType, 9);
    // Neither choice can be matched: u2fxls has no index 11 and u2dnone is no known destination,
    // so both types fall back to 0.
    readBackOptions(options, {L"u2fxls", 11, nullptr}, {L"u2dnone", 0, nullptr});
    EXPECT_EQ(options.formatType, 0) << "an index outside the family";
    EXPECT_EQ(options.destinationType, 0);

    // A block that is shorter than its layout gives only what it holds.
    ExportPageRangeOptions range;
    range.hasRange = 1;
    range.firstPage = 3;
    range.lastPage = 9;
    // The block now claims 12 bytes, though the memory behind it holds the full layout. The range
    // flag lies within them and is taken; the first page does not, so the default 1 stands and not
    // the 3 written above.
    range.size = 12;
    readBackOptions(options, {L"ztxf_pdf", 0, reinterpret_cast<const ExportOptionBlock*>(&range)}, {});
    EXPECT_EQ(options.formatType, 31);
    EXPECT_FALSE(options.pdfExportAllPages);
    EXPECT_EQ(options.pdfFirstPageNumber, 1) << "past the block's end";

    // The XML module as it is installed, under the newer prefix, and under its family's older name.
    ExportXmlOptions xml;
    xml.fileName = L"C:\\out\\sales.xml";
    xml.allowMultipleFiles = 0;
    for (const wchar_t* name : {L"ztxf_xml", L"V2AZIR"}) {
        SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
        // Each reading starts from the defaults, so the second name cannot pass on what the first
        // one left in the record.
        readBackOptions(options, {name, 0, reinterpret_cast<const ExportOptionBlock*>(&xml)}, {});
        EXPECT_EQ(options.formatType, 37);
        EXPECT_EQ(options.xmlFileName, L"C:\\out\\sales.xml");
        EXPECT_FALSE(options.xmlAllowMultipleFiles);
    }
}

TEST(PageRequestArguments, AnArrayOfIntegersOrNoneWhereItMayBeMissing)
{
    // The 99 is there to be removed: a missing argument that is allowed empties the list instead
    // of leaving old values in it.
    std::vector<std::int32_t> values{99};
    Variant missing;
    EXPECT_EQ(PrintExportJob::checkOptionalIntegerArray(missing, values, true), S_OK);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(PrintExportJob::checkOptionalIntegerArray(missing, values, false), DISP_E_TYPEMISMATCH);

    const std::int32_t path[] = {3, 1, 4};
    const Variant array = variantFromIntegerArray(path);
    ASSERT_EQ(PrintExportJob::checkOptionalIntegerArray(array, values, false), S_OK);
    // The order is kept as given, not sorted, since such an array can be a path.
    EXPECT_EQ(values, (std::vector<std::int32_t>{3, 1, 4}));
    // Text is not parsed into numbers, and allowing a missing argument does not excuse one of the
    // wrong type.
    const Variant text(L"3, 1, 4");
    EXPECT_EQ(PrintExportJob::checkOptionalIntegerArray(text, values, true), DISP_E_TYPEMISMATCH);
}

TEST(DestinationJobInformation, FilePatternsComeFromTheTitleAndTheExtensions)
{
    EXPECT_EQ(destinationFilePattern(L"Q1", L"htm"), L"Q1.htm");
    EXPECT_EQ(destinationFilePattern(L"Q1", nullptr), L"Q1.*");
    // A title that is a path gives only its file name, without folder or extension, before the new
    // extension is added. A missing extension becomes an asterisk, and so does an empty title.
    EXPECT_EQ(destinationFilePattern(L"C:\\reports\\2024\\Q1.rpt", L"pdf"), L"Q1.pdf");
    EXPECT_EQ(destinationFilePattern(L"", nullptr), L"*.*");
    const std::wstring longTitle(400, L'a');
    // The 400 characters are cut to 259, and ".pdf" adds four, which makes 263.
    EXPECT_EQ(destinationFilePattern(longTitle, L"pdf").size(), 259u + 4u) << "each part is bounded";

    ExportFormatJobEntry page;
    page.extension = L"htm";
    // Left without an extension, so its pattern ends in an asterisk and the extension in the built
    // entry is null.
    ExportFormatJobEntry picture;
    const ExportFormatJobEntry* entries[] = {&page, &picture};
    ExportFormatJobInformation information;
    information.count = 2;
    information.entries = entries;
    const std::wstring comments = L"for the board";

    std::unique_ptr<DestinationJobInfoBlock> main;
    ASSERT_OK(DestinationJobInfoBlock::build(4, nullptr, &information, L"", L"Q1", L"Sales", &comments, main));
    const DestinationJobInfo& info = main->info();
    EXPECT_EQ(value(info.formatIndex), 4u);
    ASSERT_EQ(value(info.entryCount), 2);
    const DestinationFormatEntry* const* formats = value(info.entries);
    EXPECT_STREQ(value(formats[0]->filePattern), L"Q1.htm");
    EXPECT_STREQ(value(formats[1]->filePattern), L"Q1.*");
    EXPECT_EQ(value(formats[1]->extension), nullptr);
    EXPECT_STREQ(value(info.comments), L"for the board");

    std::unique_ptr<DestinationJobInfoBlock> subreport;
    // Neither format information nor comments are given, and the build still succeeds. The report
    // title comes from the sixth argument, "Details", not from the "Q1" before it that names the
    // files.
    ASSERT_OK(DestinationJobInfoBlock::build(0, nullptr, nullptr, L"", L"Q1", L"Details", nullptr, subreport));
    EXPECT_EQ(value(subreport->info().comments), nullptr);
    EXPECT_STREQ(value(subreport->info().reportTitle), L"Details");
}

} // namespace
} // namespace zentyr::test
