// The option blocks that the server builds from a report's export options and hands to the export modules, and that
// the modules hand back decoded when a host reads a choice back into the options (interfaces/ExportModule.h).
//
// Every block begins with its own size, has no gaps, and holds texts as pointers to zero-terminated UTF-16 strings
// that belong to whoever made the block. The offsets in the comments are those of the 32-bit modules; the 64-bit build
// keeps the order with wider pointers, and `size` is then the block's own sizeof. Booleans are 32-bit 0 or 1 unless
// the field says otherwise. A field named unusedN is written as 0 and not read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentyr {

#pragma pack(push, 1)

/// The number and date formats of the data interchange and record formats.
struct ExportNumberDateOptions
{
    std::uint16_t size = sizeof(ExportNumberDateOptions);
    std::uint32_t useReportNumberFormat = 0; ///< 2
    std::uint32_t useReportDateFormat = 0;   ///< 6
};

/// The separated-values formats. `stringDelimiter` and `fieldDelimiter` are set only for the formats with delimiters.
struct ExportSeparatedValuesOptions
{
    std::uint16_t size = sizeof(ExportSeparatedValuesOptions);
    std::uint32_t useReportNumberFormat = 0; ///< 2
    std::uint32_t useReportDateFormat = 0;   ///< 6
    wchar_t stringDelimiter = 0;             ///< 10: one character; 0 for none
    const wchar_t* fieldDelimiter = nullptr; ///< 12
    std::uint16_t unused16 = 0;              ///< 16
};

/// The paginated text format.
struct ExportPaginatedTextOptions
{
    std::uint16_t size = sizeof(ExportPaginatedTextOptions);
    std::uint16_t linesPerPage = 0;                 ///< 2
    std::uint32_t useDefaultCharactersPerInch = 0;  ///< 4
    std::uint32_t userDefinedCharactersPerInch = 0; ///< 8
};

/// The spreadsheet formats that take options.
struct ExportExcelOptions
{
    std::uint16_t size = sizeof(ExportExcelOptions);
    std::uint32_t tabHasColumnHeadings = 0;           ///< 2
    std::uint32_t useConstantColumnWidth = 0;         ///< 6
    double constantColumnWidth = 0;                   ///< 10
    std::uint32_t useTabularFormat = 0;               ///< 18
    std::uint16_t areaType = 0;                       ///< 22
    std::uint16_t areaGroupNumber = 0;                ///< 24
    std::uint32_t useWorksheetFunctions = 0;          ///< 26
    std::uint32_t pageBreaks = 0;                     ///< 30
    std::uint32_t convertDateToString = 0;            ///< 34
    std::uint32_t exportAllPages = 0;                 ///< 38
    std::uint16_t unused42 = 0;                       ///< 42
    std::uint16_t unused44 = 0;                       ///< 44
    std::uint32_t one46 = 1;                          ///< 46: always 1
    std::uint32_t firstPageNumber = 0;                ///< 50
    std::uint32_t lastPageNumber = 0;                 ///< 54
    std::uint32_t chopPageHeader = 0;                 ///< 58
    std::uint32_t exportImagesInDataOnly = 0;         ///< 62
    std::uint32_t useFormatInDataOnly = 0;            ///< 66
    std::uint32_t maintainColumnAlignment = 0;        ///< 70
    std::uint32_t maintainRelativeObjectPosition = 0; ///< 74
    std::uint32_t showGridlines = 0;                  ///< 78
    std::uint16_t exportPageAreaPair = 0;             ///< 82
};

/// Export into a database table through ODBC. The password is handed to the module and never kept by the server
/// beyond the options record.
struct ExportOdbcOptions
{
    std::uint16_t size = sizeof(ExportOdbcOptions);
    const wchar_t* dataSourceName = nullptr; ///< 2
    const wchar_t* userId = nullptr;         ///< 6
    const wchar_t* password = nullptr;       ///< 10
    const wchar_t* tableName = nullptr;      ///< 14
    std::uint16_t unused18 = 0;              ///< 18
};

struct ExportHtmlOptions
{
    std::uint16_t size = sizeof(ExportHtmlOptions);
    const wchar_t* fileName = nullptr;      ///< 2
    std::uint32_t hasPageNavigator = 0;     ///< 6
    std::uint32_t enableSeparatedPages = 0; ///< 10
    std::uint16_t unused14 = 0;             ///< 14
    std::uint16_t unused16 = 0;             ///< 16
    std::uint32_t unused18 = 0;             ///< 18
    std::uint32_t unused22 = 0;             ///< 22
};

struct ExportXmlOptions
{
    std::uint16_t size = sizeof(ExportXmlOptions);
    const wchar_t* fileName = nullptr;    ///< 2
    std::uint16_t allowMultipleFiles = 0; ///< 6
};

/// The disk destination: the file that the export becomes.
struct ExportDiskOptions
{
    std::uint16_t size = sizeof(ExportDiskOptions);
    const wchar_t* fileName = nullptr; ///< 2
};

struct ExportMapiOptions
{
    std::uint16_t size = sizeof(ExportMapiOptions);
    const wchar_t* toList = nullptr;   ///< 2
    const wchar_t* ccList = nullptr;   ///< 6
    const wchar_t* subject = nullptr;  ///< 10
    const wchar_t* message = nullptr;  ///< 14
    std::uint16_t unused18 = 0;        ///< 18
    std::uint32_t unused20 = 0;        ///< 20
    const wchar_t* userName = nullptr; ///< 24
    const wchar_t* password = nullptr; ///< 28
    std::uint16_t unused32 = 0;        ///< 32
};

struct ExportVimOptions
{
    std::uint16_t size = sizeof(ExportVimOptions);
    const wchar_t* toList = nullptr;   ///< 2
    const wchar_t* ccList = nullptr;   ///< 6
    const wchar_t* bccList = nullptr;  ///< 10
    const wchar_t* subject = nullptr;  ///< 14
    const wchar_t* message = nullptr;  ///< 18
    const wchar_t* userName = nullptr; ///< 22
    const wchar_t* password = nullptr; ///< 26
    std::uint16_t unused30 = 0;        ///< 30
};

struct ExportExchangeOptions
{
    std::uint16_t size = sizeof(ExportExchangeOptions);
    const wchar_t* profile = nullptr;    ///< 2
    const wchar_t* password = nullptr;   ///< 6
    std::uint16_t destinationType = 0;   ///< 10
    const wchar_t* folderPath = nullptr; ///< 12
    std::uint16_t unused16 = 0;          ///< 16
};

struct ExportApplicationOptions
{
    std::uint16_t size = sizeof(ExportApplicationOptions);
    const wchar_t* fileName = nullptr; ///< 2
};

struct ExportDominoOptions
{
    std::uint16_t size = sizeof(ExportDominoOptions);
    const wchar_t* databaseName = nullptr; ///< 2
    const wchar_t* formName = nullptr;     ///< 6
    const wchar_t* comments = nullptr;     ///< 10
    std::uint16_t unused14 = 0;            ///< 14
};

#pragma pack(pop)

static_assert(sizeof(ExportNumberDateOptions) == 10);
static_assert(sizeof(ExportPaginatedTextOptions) == 12);
static_assert(sizeof(ExportExcelOptions) == 84 && offsetof(ExportExcelOptions, firstPageNumber) == 50 &&
              offsetof(ExportExcelOptions, exportPageAreaPair) == 82);
static_assert(sizeof(void*) != 4 || (sizeof(ExportSeparatedValuesOptions) == 18 &&
                                     offsetof(ExportSeparatedValuesOptions, fieldDelimiter) == 12));
static_assert(sizeof(void*) != 4 || sizeof(ExportOdbcOptions) == 20);
static_assert(sizeof(void*) != 4 || (sizeof(ExportHtmlOptions) == 26 && offsetof(ExportHtmlOptions, unused22) == 22));
static_assert(sizeof(void*) != 4 || sizeof(ExportXmlOptions) == 8);
static_assert(sizeof(void*) != 4 || sizeof(ExportDiskOptions) == 6);
static_assert(sizeof(void*) != 4 || (sizeof(ExportMapiOptions) == 34 && offsetof(ExportMapiOptions, userName) == 24));
static_assert(sizeof(void*) != 4 || sizeof(ExportVimOptions) == 32);
static_assert(sizeof(void*) != 4 ||
              (sizeof(ExportExchangeOptions) == 18 && offsetof(ExportExchangeOptions, folderPath) == 12));
static_assert(sizeof(void*) != 4 || sizeof(ExportApplicationOptions) == 6);
static_assert(sizeof(void*) != 4 || sizeof(ExportDominoOptions) == 16);

} // namespace zentyr
