// The ExportOptions object of a report: the host's view of the export options record of the document's print and
// export job (export/options/DSExportOptions.h). It holds nothing itself, so every object of one report reads and
// writes the same record, which lives as long as the document. No member records an undoable change.
//
// The passwords of the record can be set and not read back: a host that needs one keeps its own copy.
#pragma once

#include "export/options/DSExportOptions.h"
#include "interfaces/ZentyrReports.h"
#include "support/com/CSDualWrapperObject.h"

#include <string>

namespace zentyr {

// Named only by reference in this header, so a declaration is enough and including this header
// does not bring in the whole document class.
class RDReportDocument;

// An inline accessor names one field of the record through a pointer to member and leaves the work
// to the helper for text, flags or numbers. The number helpers fetch the record through record()
// on each call and keep no pointer to it afterwards. A plain new property therefore takes one call
// to the helper that fits its field.
class CMExportOptions final : public Dual<CSDualWrapperObject, IExportOptions>
{
    DECLARE_CLASS(CMExportOptions, CSDualWrapperObject)

public:
    // The document is taken by reference, so there is no null to handle. explicit keeps a document
    // from turning silently into an options object where one is expected.
    explicit CMExportOptions(RDReportDocument& document);

    STDMETHODIMP get_Parent(IReport** value) override;
    STDMETHODIMP get_FormatType(ZTExportFormatType* value) override;
    STDMETHODIMP put_FormatType(ZTExportFormatType value) override;
    STDMETHODIMP get_DestinationType(ZTExportDestinationType* value) override;
    STDMETHODIMP put_DestinationType(ZTExportDestinationType value) override;
    // The compiler ties the helper to the type of the field: getText takes only a pointer to a
    // std::wstring member, so naming a flag or a number here does not compile. Naming the wrong
    // text field does compile, so a copied pair needs the field checked in both its getter and its
    // setter.
    STDMETHODIMP get_ExchangeProfile(BSTR* value) override { return getText(value, &DSExportOptions::exchangeProfile); }
    STDMETHODIMP put_ExchangeProfile(BSTR value) override { return putText(value, &DSExportOptions::exchangeProfile); }
    STDMETHODIMP get_DiskFileName(BSTR* value) override { return getText(value, &DSExportOptions::diskFileName); }
    STDMETHODIMP put_DiskFileName(BSTR value) override { return putText(value, &DSExportOptions::diskFileName); }
    // Flags have helpers of their own, apart from numbers: VARIANT_BOOL is a 16-bit number whose
    // true is -1. A plain cast of a C++ true would give 1, which a host that compares with
    // VARIANT_TRUE would not take for true.
    STDMETHODIMP get_UseReportDateFormat(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::useReportDateFormat);
    }
    STDMETHODIMP put_UseReportDateFormat(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::useReportDateFormat);
    }
    // A field apart from the date flag above: a host that wants both the date and the number flag
    // changed makes two calls.
    STDMETHODIMP get_UseReportNumberFormat(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::useReportNumberFormat);
    }
    STDMETHODIMP put_UseReportNumberFormat(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::useReportNumberFormat);
    }
    // The delimiters are text fields, not single characters, and no length is checked at this
    // point.
    STDMETHODIMP get_CharFieldDelimiter(BSTR* value) override
    {
        return getText(value, &DSExportOptions::charFieldDelimiter);
    }
    STDMETHODIMP put_CharFieldDelimiter(BSTR value) override
    {
        return putText(value, &DSExportOptions::charFieldDelimiter);
    }
    STDMETHODIMP get_CharStringDelimiter(BSTR* value) override
    {
        return getText(value, &DSExportOptions::charStringDelimiter);
    }
    STDMETHODIMP put_CharStringDelimiter(BSTR value) override
    {
        return putText(value, &DSExportOptions::charStringDelimiter);
    }
    STDMETHODIMP get_NumberOfLinesPerPage(short* value) override
    {
        return getNumber(value, &DSExportOptions::numberOfLinesPerPage);
    }
    // A short can be negative, and nothing here refuses it: the value is cast to the type of the
    // field and stored.
    STDMETHODIMP put_NumberOfLinesPerPage(short value) override
    {
        return putNumber(value, &DSExportOptions::numberOfLinesPerPage);
    }
    // Each ODBC accessor names one field and looks at no other, so a host may set these values in
    // any order.
    STDMETHODIMP get_ODBCDataSourceName(BSTR* value) override
    {
        return getText(value, &DSExportOptions::odbcDataSourceName);
    }
    STDMETHODIMP put_ODBCDataSourceName(BSTR value) override
    {
        return putText(value, &DSExportOptions::odbcDataSourceName);
    }
    STDMETHODIMP get_ODBCDataSourceUserID(BSTR* value) override
    {
        return getText(value, &DSExportOptions::odbcDataSourceUserID);
    }
    STDMETHODIMP put_ODBCDataSourceUserID(BSTR value) override
    {
        return putText(value, &DSExportOptions::odbcDataSourceUserID);
    }
    STDMETHODIMP put_ODBCDataSourcePassword(BSTR value) override
    {
        return putText(value, &DSExportOptions::odbcDataSourcePassword);
    }
    STDMETHODIMP get_ODBCExportTableName(BSTR* value) override
    {
        return getText(value, &DSExportOptions::odbcExportTableName);
    }
    STDMETHODIMP put_ODBCExportTableName(BSTR value) override
    {
        return putText(value, &DSExportOptions::odbcExportTableName);
    }
    // A field apart from diskFileName; the XML and application file names further down have their
    // own as well. Setting one file name leaves the others as they were.
    STDMETHODIMP get_HTMLFileName(BSTR* value) override { return getText(value, &DSExportOptions::htmlFileName); }
    STDMETHODIMP put_HTMLFileName(BSTR value) override { return putText(value, &DSExportOptions::htmlFileName); }
    STDMETHODIMP put_ExchangePassword(BSTR value) override
    {
        return putText(value, &DSExportOptions::exchangePassword);
    }
    STDMETHODIMP get_ExchangeDestinationType(ZTExchangeDestinationType* value) override;
    STDMETHODIMP put_ExchangeDestinationType(ZTExchangeDestinationType value) override;
    STDMETHODIMP get_ExchangeFolderPath(BSTR* value) override
    {
        return getText(value, &DSExportOptions::exchangeFolderPath);
    }
    STDMETHODIMP put_ExchangeFolderPath(BSTR value) override
    {
        return putText(value, &DSExportOptions::exchangeFolderPath);
    }
    // The list crosses the interface as one string. Nothing in this accessor splits it or looks at
    // its entries.
    STDMETHODIMP get_MailCcList(BSTR* value) override { return getText(value, &DSExportOptions::mailCcList); }
    STDMETHODIMP put_MailCcList(BSTR value) override { return putText(value, &DSExportOptions::mailCcList); }
    STDMETHODIMP get_MailToList(BSTR* value) override { return getText(value, &DSExportOptions::mailToList); }
    STDMETHODIMP put_MailToList(BSTR value) override { return putText(value, &DSExportOptions::mailToList); }
    STDMETHODIMP get_MailSubject(BSTR* value) override { return getText(value, &DSExportOptions::mailSubject); }
    STDMETHODIMP put_MailSubject(BSTR value) override { return putText(value, &DSExportOptions::mailSubject); }
    STDMETHODIMP get_MailMessage(BSTR* value) override { return getText(value, &DSExportOptions::mailMessage); }
    STDMETHODIMP put_MailMessage(BSTR value) override { return putText(value, &DSExportOptions::mailMessage); }
    STDMETHODIMP get_MailBccList(BSTR* value) override { return getText(value, &DSExportOptions::mailBccList); }
    STDMETHODIMP put_MailBccList(BSTR value) override { return putText(value, &DSExportOptions::mailBccList); }
    // There is a getter only, so a host can read this name but not choose it through this object.
    // The same holds for DestinationDllName.
    STDMETHODIMP get_FormatDllName(BSTR* value) override { return getText(value, &DSExportOptions::formatDllName); }
    STDMETHODIMP get_DestinationDllName(BSTR* value) override
    {
        return getText(value, &DSExportOptions::destinationDllName);
    }
    // Shares its field with ExcelTabHasColumnHeadings below. A host that sets this one to true and
    // then the other to false reads false from both, since the record has a single
    // tabHasColumnHeadings.
    STDMETHODIMP get_ExchangeTabHasColumnHeadings(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::tabHasColumnHeadings);
    }
    STDMETHODIMP put_ExchangeTabHasColumnHeadings(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::tabHasColumnHeadings);
    }
    STDMETHODIMP Reset() override;
    STDMETHODIMP PromptForExportOptions() override;
    STDMETHODIMP get_ExcelTabHasColumnHeadings(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::tabHasColumnHeadings);
    }
    // The setter that runs last decides for the Exchange property too. Splitting the field in two
    // would change what a host sees when it sets one property and reads the other.
    STDMETHODIMP put_ExcelTabHasColumnHeadings(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::tabHasColumnHeadings);
    }
    STDMETHODIMP get_ExcelUseWorksheetFunctions(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::excelUseWorksheetFunctions);
    }
    STDMETHODIMP put_ExcelUseWorksheetFunctions(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::excelUseWorksheetFunctions);
    }
    // The flag and the width below are independent: neither setter touches the field of the other,
    // so a width can be stored while the flag is false.
    STDMETHODIMP get_ExcelUseConstantColumnWidth(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::excelUseConstantColumnWidth);
    }
    STDMETHODIMP put_ExcelUseConstantColumnWidth(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::excelUseConstantColumnWidth);
    }
    STDMETHODIMP get_ExcelConstantColumnWidth(double* value) override
    {
        return getNumber(value, &DSExportOptions::excelConstantColumnWidth);
    }
    // No range is checked: zero and negative widths are cast to the type of the field and stored
    // like any other.
    STDMETHODIMP put_ExcelConstantColumnWidth(double value) override
    {
        return putNumber(value, &DSExportOptions::excelConstantColumnWidth);
    }
    STDMETHODIMP get_ExcelAreaType(ZTAreaKind* value) override;
    STDMETHODIMP put_ExcelAreaType(ZTAreaKind value) override;
    STDMETHODIMP get_ExcelAreaGroupNumber(short* value) override;
    STDMETHODIMP put_ExcelAreaGroupNumber(short value) override;
    STDMETHODIMP get_ExcelUseTabularFormat(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::excelUseTabularFormat);
    }
    STDMETHODIMP put_ExcelUseTabularFormat(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::excelUseTabularFormat);
    }
    STDMETHODIMP get_ApplicationFileName(BSTR* value) override
    {
        return getText(value, &DSExportOptions::applicationFileName);
    }
    STDMETHODIMP put_ApplicationFileName(BSTR value) override
    {
        return putText(value, &DSExportOptions::applicationFileName);
    }
    STDMETHODIMP get_LotusDominoDatabaseName(BSTR* value) override
    {
        return getText(value, &DSExportOptions::lotusDominoDatabaseName);
    }
    STDMETHODIMP put_LotusDominoDatabaseName(BSTR value) override
    {
        return putText(value, &DSExportOptions::lotusDominoDatabaseName);
    }
    STDMETHODIMP get_LotusDominoFormName(BSTR* value) override
    {
        return getText(value, &DSExportOptions::lotusDominoFormName);
    }
    STDMETHODIMP put_LotusDominoFormName(BSTR value) override
    {
        return putText(value, &DSExportOptions::lotusDominoFormName);
    }
    STDMETHODIMP get_LotusDominoComments(BSTR* value) override
    {
        return getText(value, &DSExportOptions::lotusDominoComments);
    }
    STDMETHODIMP put_LotusDominoComments(BSTR value) override
    {
        return putText(value, &DSExportOptions::lotusDominoComments);
    }
    STDMETHODIMP get_HTMLEnableSeparatedPages(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::htmlEnableSeparatedPages);
    }
    STDMETHODIMP put_HTMLEnableSeparatedPages(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::htmlEnableSeparatedPages);
    }
    STDMETHODIMP get_HTMLHasPageNavigator(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::htmlHasPageNavigator);
    }
    // Stored without a look at htmlEnableSeparatedPages, so each of the two flags can be true
    // while the other is false.
    STDMETHODIMP put_HTMLHasPageNavigator(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::htmlHasPageNavigator);
    }
    // The all-pages flag, the first page and the last page are three separate fields. Setting a
    // page number does not clear the flag; a host that needs it changed must do that itself.
    STDMETHODIMP get_PDFExportAllPages(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::pdfExportAllPages);
    }
    STDMETHODIMP put_PDFExportAllPages(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::pdfExportAllPages);
    }
    STDMETHODIMP get_PDFFirstPageNumber(long* value) override
    {
        return getNumber(value, &DSExportOptions::pdfFirstPageNumber);
    }
    // The first page is not compared with the last. A host that moves a range from 1-5 to 10-12
    // can set the first page to 10 while the last is still 5, so the two calls may come in either
    // order.
    STDMETHODIMP put_PDFFirstPageNumber(long value) override
    {
        return putNumber(value, &DSExportOptions::pdfFirstPageNumber);
    }
    STDMETHODIMP get_PDFLastPageNumber(long* value) override
    {
        return getNumber(value, &DSExportOptions::pdfLastPageNumber);
    }
    // Zero, a negative number or a page beyond the end of the report is not refused here; code
    // that uses the range has to expect such values.
    STDMETHODIMP put_PDFLastPageNumber(long value) override
    {
        return putNumber(value, &DSExportOptions::pdfLastPageNumber);
    }
    // The RTF range has its own three fields, so a range set for PDF has no effect on this one.
    STDMETHODIMP get_RTFExportAllPages(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::rtfExportAllPages);
    }
    STDMETHODIMP put_RTFExportAllPages(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::rtfExportAllPages);
    }
    STDMETHODIMP get_RTFFirstPageNumber(long* value) override
    {
        return getNumber(value, &DSExportOptions::rtfFirstPageNumber);
    }
    STDMETHODIMP put_RTFFirstPageNumber(long value) override
    {
        return putNumber(value, &DSExportOptions::rtfFirstPageNumber);
    }
    STDMETHODIMP get_RTFLastPageNumber(long* value) override
    {
        return getNumber(value, &DSExportOptions::rtfLastPageNumber);
    }
    STDMETHODIMP put_RTFLastPageNumber(long value) override
    {
        return putNumber(value, &DSExportOptions::rtfLastPageNumber);
    }
    STDMETHODIMP get_XMLFileName(BSTR* value) override { return getText(value, &DSExportOptions::xmlFileName); }
    STDMETHODIMP put_XMLFileName(BSTR value) override { return putText(value, &DSExportOptions::xmlFileName); }
    STDMETHODIMP get_XMLAllowMultipleFiles(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::xmlAllowMultipleFiles);
    }
    STDMETHODIMP put_XMLAllowMultipleFiles(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::xmlAllowMultipleFiles);
    }
    STDMETHODIMP get_WORDWExportAllPages(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::wordwExportAllPages);
    }
    STDMETHODIMP put_WORDWExportAllPages(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::wordwExportAllPages);
    }
    STDMETHODIMP get_WORDWFirstPageNumber(long* value) override
    {
        return getNumber(value, &DSExportOptions::wordwFirstPageNumber);
    }
    // Passed on as a long, without the wordOf step that the spreadsheet's page numbers take
    // further down, so only the cast to the type of the field can change it.
    STDMETHODIMP put_WORDWFirstPageNumber(long value) override
    {
        return putNumber(value, &DSExportOptions::wordwFirstPageNumber);
    }
    STDMETHODIMP get_WORDWLastPageNumber(long* value) override
    {
        return getNumber(value, &DSExportOptions::wordwLastPageNumber);
    }
    STDMETHODIMP put_WORDWLastPageNumber(long value) override
    {
        return putNumber(value, &DSExportOptions::wordwLastPageNumber);
    }
    // This flag and the number below do not follow each other: setting
    // UserDefinedCharactersPerInch to 12 leaves the flag as it was.
    STDMETHODIMP get_UseDefaultCharactersPerInch(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::useDefaultCharactersPerInch);
    }
    STDMETHODIMP put_UseDefaultCharactersPerInch(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::useDefaultCharactersPerInch);
    }
    STDMETHODIMP get_UserDefinedCharactersPerInch(long* value) override
    {
        return getNumber(value, &DSExportOptions::userDefinedCharactersPerInch);
    }
    STDMETHODIMP put_UserDefinedCharactersPerInch(long value) override
    {
        return putNumber(value, &DSExportOptions::userDefinedCharactersPerInch);
    }
    // The setter stands before the getter here and in the next pair. The order of overrides in
    // this class means nothing to a host, because the slots of the COM vtable are laid out by
    // IExportOptions.
    STDMETHODIMP put_ExcelPageBreaks(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::excelPageBreaks);
    }
    STDMETHODIMP get_ExcelPageBreaks(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::excelPageBreaks);
    }
    STDMETHODIMP put_ExcelConvertDateToString(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::excelConvertDateToString);
    }
    STDMETHODIMP get_ExcelConvertDateToString(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::excelConvertDateToString);
    }
    STDMETHODIMP get_ExcelExportAllPages(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::excelExportAllPages);
    }
    STDMETHODIMP put_ExcelExportAllPages(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::excelExportAllPages);
    }
    // A host reads what was kept, not what it gave: after setting 65537 it reads 1, as 65537 -
    // 65536 = 1.
    STDMETHODIMP get_ExcelFirstPageNumber(long* value) override
    {
        return getNumber(value, &DSExportOptions::excelFirstPageNumber);
    }
    // Cut to 16 bits before the store: 70000 becomes 70000 - 65536 = 4464, and -1 becomes 65535.
    // The cut raises no error, so a host can notice it only by reading the property back.
    STDMETHODIMP put_ExcelFirstPageNumber(long value) override
    {
        return putNumber(wordOf(value), &DSExportOptions::excelFirstPageNumber);
    }
    STDMETHODIMP get_ExcelLastPageNumber(long* value) override
    {
        return getNumber(value, &DSExportOptions::excelLastPageNumber);
    }
    // Each end of the range is cut alone, so a range that was in order need not stay so: 60000 to
    // 70000 is kept as 60000 to 4464.
    STDMETHODIMP put_ExcelLastPageNumber(long value) override
    {
        return putNumber(wordOf(value), &DSExportOptions::excelLastPageNumber);
    }
    STDMETHODIMP get_MailUserName(BSTR* value) override { return getText(value, &DSExportOptions::mailUserName); }
    STDMETHODIMP put_MailUserName(BSTR value) override { return putText(value, &DSExportOptions::mailUserName); }
    STDMETHODIMP put_MailPassword(BSTR value) override { return putText(value, &DSExportOptions::mailPassword); }
    // An enumeration can use the number helper because Out is deduced as the enumeration and
    // static_cast converts the stored value to it. Nothing checks that the value names one of its
    // members.
    STDMETHODIMP get_ExcelExportPageAreaPair(ZTExcelExportPageAreaPair* value) override
    {
        return getNumber(value, &DSExportOptions::excelExportPageAreaPair);
    }
    // A COM host can pass any integer where an enumeration is declared. One outside the list is
    // stored without an error and comes back from the getter.
    STDMETHODIMP put_ExcelExportPageAreaPair(ZTExcelExportPageAreaPair value) override
    {
        return putNumber(value, &DSExportOptions::excelExportPageAreaPair);
    }
    STDMETHODIMP get_ExcelMaintainRelativeObjectPosition(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::excelMaintainRelativeObjectPosition);
    }
    STDMETHODIMP put_ExcelMaintainRelativeObjectPosition(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::excelMaintainRelativeObjectPosition);
    }
    STDMETHODIMP get_ExcelShowGridlines(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::excelShowGridlines);
    }
    STDMETHODIMP put_ExcelShowGridlines(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::excelShowGridlines);
    }
    STDMETHODIMP get_ExcelChopPageHeader(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::excelChopPageHeader);
    }
    STDMETHODIMP put_ExcelChopPageHeader(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::excelChopPageHeader);
    }
    STDMETHODIMP get_ExcelExportImagesInDataOnly(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::excelExportImagesInDataOnly);
    }
    STDMETHODIMP put_ExcelExportImagesInDataOnly(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::excelExportImagesInDataOnly);
    }
    STDMETHODIMP get_ExcelUseFormatInDataOnly(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::excelUseFormatInDataOnly);
    }
    STDMETHODIMP put_ExcelUseFormatInDataOnly(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::excelUseFormatInDataOnly);
    }
    // A further flag follows the same pattern: a bool in DSExportOptions, a getter and a setter in
    // IExportOptions, and two overrides here that name the same field. While an override is
    // missing the class stays abstract and no object of it can be made.
    STDMETHODIMP get_ExcelMaintainColumnAlignment(VARIANT_BOOL* value) override
    {
        return getFlag(value, &DSExportOptions::excelMaintainColumnAlignment);
    }
    STDMETHODIMP put_ExcelMaintainColumnAlignment(VARIANT_BOOL value) override
    {
        return putFlag(value, &DSExportOptions::excelMaintainColumnAlignment);
    }

private:
    /// The record, made on first use; E_POINTER without a definition.
    HRESULT record(DSExportOptions*& options) const;

    // A pointer to member names a field without needing a record to exist. The helper applies it
    // only once it has one.
    HRESULT getText(BSTR* value, std::wstring DSExportOptions::* field) const;
    // By COM convention a null BSTR stands for an empty string, so null has to be expected here as
    // well as text.
    HRESULT putText(BSTR value, std::wstring DSExportOptions::* field);
    HRESULT getFlag(VARIANT_BOOL* value, bool DSExportOptions::* field) const;
    HRESULT putFlag(VARIANT_BOOL value, bool DSExportOptions::* field);
    /// Numbers keep their whole value; a 16-bit field takes the low half of what it is given.
    template <class Out, class Field>
    HRESULT getNumber(Out* value, Field DSExportOptions::* field) const
    {
        // RETURN_IF_FAILED leaves the lambda, not getNumber, so an error from record() passes
        // through call on its way to the host. The host's value is written only after the record
        // has been found.
        return call(value, [&]() -> HRESULT {
            // A read can be the first use of the record and so the call that makes it. The const
            // of this method covers this object only, not the document behind m_document.
            DSExportOptions* options = nullptr;
            RETURN_IF_FAILED(record(options));
            *value = static_cast<Out>(options->*field);
            return S_OK;
        });
    }
    /// The spreadsheet's page numbers are kept in 16 bits, as the stored options have them: the low 16 bits are kept.
    static std::uint16_t wordOf(long value) { return static_cast<std::uint16_t>(value); }
    // In and Field are deduced apart from each other, so the host's type need not be that of the
    // field. A value that does not fit is not refused; the cast decides what is stored.
    template <class In, class Field>
    HRESULT putNumber(In value, Field DSExportOptions::* field)
    {
        // A setter has no result to hand back, so call is given the body alone.
        return call([&]() -> HRESULT {
            DSExportOptions* options = nullptr;
            RETURN_IF_FAILED(record(options));
            // Reached only with a record. When record() fails, the value is dropped and nothing
            // has changed.
            options->*field = static_cast<Field>(value);
            return S_OK;
        });
    }

    // A plain reference: it does not by itself keep the document alive, and it cannot be pointed
    // at another document later.
    RDReportDocument& m_document;
};

} // namespace zentyr
