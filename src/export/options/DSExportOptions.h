// DSExportOptions is what a report's export without the Export dialog uses: which format and destination, and the
// settings of each. The print and export job owns one, made with its defaults on first use and kept while the document
// lives; it is not stored with the report. Hosts see it as the ExportOptions object (automation/report/
// CMExportOptions.h), and every export of the document reads it.
//
// selectionFromOptions turns the record into a DSExportSelection: the module names and indexes of the format and the
// destination, with the option blocks of interfaces/ExportOptionBlocks.h built from the record's fields. The blocks
// point at the record's texts, so the record must not change while the selection is in use.
//
// readBackOptions does the opposite after the user chose in the dialogs: the record is reset, and the module names,
// indexes and the blocks that the modules decoded decide the format and destination types and the fields copied.
//
// Page numbers are kept whole. The blocks' page fields are 32 bits wide, so page 70000 reaches a module as 70000.
#pragma once

#include "interfaces/ExportModule.h"
#include "support/Status.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

/// The export formats that the options name (ZTExportFormatType). 15 to 17 and 39 have no name and are refused.
enum class ExportFormatType : std::int32_t {
    none = 0,
    reportFile = 1,
    dataInterchange = 2,
    recordStyle = 3,
    richText = 4,
    commaSeparatedValues = 5,
    tabSeparatedValues = 6,
    charSeparatedValues = 7,
    text = 8,
    tabSeparatedText = 9,
    paginatedText = 10,
    lotusWks = 11,
    lotusWk1 = 12,
    lotusWk3 = 13,
    wordForWindows = 14,
    excel21 = 18,
    excel30 = 19,
    excel40 = 20,
    excel50 = 21,
    excel50Tabular = 22,
    odbc = 23,
    html32Standard = 24,
    explorer32Extend = 25,
    netscape20 = 26,
    excel70 = 27,
    excel70Tabular = 28,
    excel80 = 29,
    excel80Tabular = 30,
    portableDocument = 31,
    html40 = 32,
    reportFile70 = 33,
    reportDefinition = 34,
    exactRichText = 35,
    excel97 = 36,
    xml = 37,
    excelDataOnly = 38,
    separatedValues = 40,
};
inline constexpr std::int32_t lastExportFormatType = 40;

/// ZTExportDestinationType.
enum class ExportDestinationType : std::int32_t {
    none = 0,
    diskFile = 1,
    mapiMail = 2,
    vimMail = 3,
    exchange = 4,
    application = 5,
    lotusDomino = 6,
};
inline constexpr std::int32_t lastExportDestinationType = 6;

/// ZTExchangeDestinationType: the only two values that ExchangeDestinationType takes.
enum class ExchangeDestinationType : std::int32_t { folder = 0, postDocMessage = 1011 };

struct DSExportOptions
{
    std::int32_t formatType = 0;
    bool useReportNumberFormat = false;
    bool useReportDateFormat = false;
    std::wstring htmlFileName;
    bool tabHasColumnHeadings = true;
    bool excelUseWorksheetFunctions = false;
    bool excelUseConstantColumnWidth = true;
    double excelConstantColumnWidth = 720.0;
    std::uint16_t excelAreaType = 4; ///< an area kind (ZTAreaKind): the details
    std::uint16_t excelAreaGroupNumber = 1;
    bool excelUseTabularFormat = false;
    bool excelPageBreaks = true;
    bool excelConvertDateToString = false;
    bool excelExportAllPages = true;
    std::uint32_t excelFirstPageNumber = 0;
    std::uint32_t excelLastPageNumber = 0;
    std::int32_t excelExportPageAreaPair = 1;
    bool excelMaintainRelativeObjectPosition = true;
    bool excelShowGridlines = false;
    bool excelChopPageHeader = true;
    bool excelExportImagesInDataOnly = false;
    bool excelUseFormatInDataOnly = false;
    bool excelMaintainColumnAlignment = false;
    std::wstring odbcDataSourceName;
    std::wstring odbcDataSourceUserID;
    std::wstring odbcDataSourcePassword;
    std::wstring odbcExportTableName;
    std::wstring charStringDelimiter;
    std::wstring charFieldDelimiter;
    std::uint16_t numberOfLinesPerPage = 0;
    std::int32_t userDefinedCharactersPerInch = 0;
    bool useDefaultCharactersPerInch = true;
    std::wstring formatDllName;
    std::wstring destinationDllName;
    std::int32_t destinationType = 0;
    std::wstring diskFileName;
    std::wstring mailToList;
    std::wstring mailCcList;
    std::wstring mailSubject;
    std::wstring mailMessage;
    std::wstring mailBccList;
    std::wstring mailUserName;
    std::wstring mailPassword;
    std::wstring exchangeProfile;
    std::wstring exchangePassword;
    std::int32_t exchangeDestinationType = 0;
    std::wstring exchangeFolderPath;
    std::wstring applicationFileName;
    std::wstring lotusDominoDatabaseName;
    std::wstring lotusDominoFormName;
    std::wstring lotusDominoComments;
    bool htmlEnableSeparatedPages = false;
    bool htmlHasPageNavigator = false;
    bool pdfExportAllPages = true;
    std::int32_t pdfFirstPageNumber = 1;
    std::int32_t pdfLastPageNumber = 1;
    bool rtfExportAllPages = true;
    std::int32_t rtfFirstPageNumber = 1;
    std::int32_t rtfLastPageNumber = 1;
    bool wordwExportAllPages = true;
    std::int32_t wordwFirstPageNumber = 1;
    std::int32_t wordwLastPageNumber = 1;
    std::wstring xmlFileName;
    bool xmlAllowMultipleFiles = true;

    /// Every field back to its default, texts and module names too.
    void reset() { *this = DSExportOptions{}; }

    /// Stores the type and sets formatDllName from the format table. A type outside 0 to 40 is E_INVALIDARG and
    /// changes nothing; 11 to 13 are stored, leave the name, and give E_NOTIMPL. 0, 15 to 17 and 39 leave the name.
    HRESULT putFormatType(std::int32_t type);
    /// A type outside 0 to 6 is E_INVALIDARG; 0 leaves the name.
    HRESULT putDestinationType(std::int32_t type);
};

/// An option block held by whoever made it: its bytes, which start with their own size.
class ExportOptionBlockCopy
{
public:
    ExportOptionBlockCopy() = default;
    /// A copy of `length` bytes of `block` (its size field when `length` is 0). "Memory full." when it cannot be made.
    static Status copyOf(const ExportOptionBlock& block, std::uint16_t length, ExportOptionBlockCopy& copy);
    template <class Block>
    static ExportOptionBlockCopy of(const Block& block)
    {
        ExportOptionBlockCopy copy;
        const auto* bytes = reinterpret_cast<const std::byte*>(&block);
        copy.m_bytes.assign(bytes, bytes + sizeof(Block));
        return copy;
    }

    bool empty() const { return m_bytes.empty(); }
    std::uint16_t length() const { return static_cast<std::uint16_t>(m_bytes.size()); }
    ExportOptionBlock* get()
    {
        return m_bytes.empty() ? nullptr : reinterpret_cast<ExportOptionBlock*>(m_bytes.data());
    }
    const ExportOptionBlock* get() const
    {
        return m_bytes.empty() ? nullptr : reinterpret_cast<const ExportOptionBlock*>(m_bytes.data());
    }

private:
    std::vector<std::byte> m_bytes;
};

/// One chosen pair of format and destination, for one run. The blocks are what the modules are handed; a selection
/// built from the options owns them (`ownedFormatOptions`), one built in the dialogs points at the job's.
struct DSExportSelection
{
    std::wstring formatModuleName; ///< "UXFPDF.DLL", or a module's base name such as "u2fsepv"
    std::uint32_t formatIndex = 0;
    const ExportOptionBlock* formatOptions = nullptr;
    std::wstring destinationModuleName;
    std::uint32_t destinationIndex = 0;
    const ExportOptionBlock* destinationOptions = nullptr;
    std::uint16_t formatOptionsLength = 0;
    std::uint16_t destinationOptionsLength = 0;
    /// Whether the destination block is in the wide form: the Export dialog leaves the block of an 8-bit destination
    /// module in the module's own form. Format blocks are always wide, since every format module speaks that form.
    bool destinationOptionsWide = true;

    ExportOptionBlockCopy ownedFormatOptions;
    ExportOptionBlockCopy ownedDestinationOptions;

    /// Drops the owned blocks and both pointers.
    void freeBlocks();
};

/// Fills `selection` from `options` and sets the options' module names to the selection's. A format or destination
/// type outside the tables is 31416 "Invalid export options."; type 0 names no module.
Status selectionFromOptions(DSExportOptions& options, DSExportSelection& selection);

/// What a module decoded, for readBackOptions: its base name ("ztxf_" is read as "u2f"), the index, and its block
/// (may be null).
struct DecodedExportChoice
{
    std::wstring_view moduleName;
    std::uint32_t index = 0;
    const ExportOptionBlock* block = nullptr;
};

/// Resets `options`, then sets the module names, the types and the fields that the two decoded blocks give. A name or
/// index outside the tables leaves the type 0. A block shorter than its layout gives only the fields that it holds.
void readBackOptions(DSExportOptions& options, const DecodedExportChoice& format,
                     const DecodedExportChoice& destination);

} // namespace zentyr
