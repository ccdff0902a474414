// The members of a report that read, print and export it, and those that steer such runs. Each goes through the
// document's print and export job.
#include "automation/proxies/PropertySetter.h"
#include "automation/report/CMExportOptions.h"
#include "automation/report/CMPrintingStatus.h"
#include "automation/report/CMReport.h"
#include "automation/viewer/CMPageEngine.h"
#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "export/job/PrintExportJob.h"
#include "fields/FieldDatabase.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "records/manager/DataSourceManager.h"
#include "document/ReportSavedData.h"

namespace zentyr {
namespace {

/// The database fields in use, table by table in the order of the report's tables and, within a table, in the order
/// of its columns. A column that no field stands for yet is in use nowhere, and no field is made for it.
std::vector<RDDatabaseFieldDefinition*> rowColumns(const RDReportDefinition& definition)
{
    std::vector<RDDatabaseFieldDefinition*> columns;
    const RDFieldManager* fields = definition.getFieldManager();
    const DBDatabaseDefinition* database = definition.getDatabaseDefinition();
    if (!fields || !database)
        return columns;
    for (const QEObjectRef& table : database->getTables()) {
        for (IQEField* column : table.getChildren()) {
            if (!column || !column->name())
                continue;
            // The name is qualified with its table, so columns of the same name in two tables are
            // looked up as two separate fields.
            RDDatabaseFieldDefinition* field =
                fields->findDatabaseFieldByName(DatabaseColumn{table.getName(), column->name()}.qualifiedName());
            // Both a missing field and one that isRowField rejects are left out, so the result can
            // be shorter than the table's column list and a position in it is not a column number.
            if (field && PrintExportJob::isRowField(*field))
                columns.push_back(field);
        }
    }
    return columns;
}

} // namespace

// The null file name becomes an empty string in PrintOutEx, so both members run the same code and
// differ only in that argument.
HRESULT CMReport::PrintOut(VARIANT promptUser, VARIANT numberOfCopy, VARIANT collated, VARIANT startPageN,
                           VARIANT stopPageN)
{
    return PrintOutEx(promptUser, numberOfCopy, collated, startPageN, stopPageN, nullptr);
}

HRESULT CMReport::PrintOutEx(VARIANT promptUser, VARIANT numberOfCopy, VARIANT collated, VARIANT startPageN,
                             VARIANT stopPageN, BSTR printFileName)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkEditable());
        // The length comes from the BSTR itself, so a name with an embedded null character is
        // taken whole. A null pointer gives an empty string, since a wstring must not be built
        // from null.
        const std::wstring file = printFileName ? std::wstring(printFileName, SysStringLen(printFileName)) : L"";
        return PrintExportJob::of(m_document)
            .printOut(promptUser, numberOfCopy, collated, startPageN, stopPageN, file, __uuidof(IReport));
    });
}

HRESULT CMReport::Export(VARIANT promptUser)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkEditable());
        return PrintExportJob::of(m_document).exportReport(promptUser, __uuidof(IReport));
    });
}

HRESULT CMReport::get_ExportOptions(IExportOptions** options)
{
    return call(options, [&]() -> HRESULT {
        // The job is told to have its options ready before the wrapper is made. The wrapper is a
        // new object on each call, made over the document.
        if (!definition())
            return E_POINTER;
        (void)PrintExportJob::of(m_document).ensureExportOptions();
        return returnValue(makeComObject<CMExportOptions>(m_document), options);
    });
}

HRESULT CMReport::ReadRecords()
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkEditable());
        return PrintExportJob::of(m_document).readRecords(__uuidof(IReport), false);
    });
}

// Passes rows on in both directions: pRowN carries a count in and the job's count out, and pRowset
// receives the rows themselves, with columns in the order that rowColumns gives.
HRESULT CMReport::GetNextRows(LONG startRowN, LONG* pRowN, VARIANT* pRowset)
{
    // Both pointers are tested here because call is handed pRowset alone, while the lambda also
    // reads and writes through pRowN.
    if (!pRowN || !pRowset)
        return E_POINTER;
    return call(pRowset, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        // LONG and std::int32_t are different types on Windows, so the job's count goes through a
        // local variable and is copied back afterwards.
        std::int32_t rows = *pRowN;
        const HRESULT result =
            PrintExportJob::of(m_document)
                .getNextRows(startRowN, rows, *pRowset, rowColumns(*definition()), __uuidof(IReport));
        *pRowN = rows;
        // The result is held until here so that the count is written back on failure as well as on
        // success. Returning straight from the job's call would leave the host with the number it
        // passed in.
        return result;
    });
}

// Asks only for a definition, where the members that start a run go through checkEditable. A
// cancel is meant for a report in the middle of a run, so a stricter check here could refuse it
// just when it is needed.
HRESULT CMReport::CancelPrinting()
{
    return call([&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        PrintExportJob::of(m_document).cancelPrinting();
        return S_OK;
    });
}

HRESULT CMReport::get_HasSavedData(VARIANT_BOOL* value)
{
    return call(value, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        // True only if every document of the tree has data: with a main report and two subreports,
        // one of them without data, the answer is VARIANT_FALSE. Once one document has none, the
        // && keeps the later ones from being asked.
        bool saved = true;
        for (RDReportDocument* report : m_document.getDocumentTree())
            saved = saved && report->savedData().manager().hasData();
        *value = saved ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT CMReport::DiscardSavedData()
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkEditable());
        PrintExportJob::of(m_document).discardSavedData();
        return S_OK;
    });
}

HRESULT CMReport::get_PageEngine(IPageEngine** engine)
{
    return call(engine, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        return returnValue(makeComObject<CMPageEngine>(m_document), engine);
    });
}

HRESULT CMReport::get_PrintingStatus(IPrintingStatus** status)
{
    return call(status, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        return returnValue(makeComObject<CMPrintingStatus>(m_document), status);
    });
}

// The answer is the reverse of what the document reports: with view format entries present it is
// VARIANT_FALSE, with none VARIANT_TRUE. The lambda asks the document alone and does not look at
// the definition, unlike the getters around it.
HRESULT CMReport::get_NeedUpdatePages(VARIANT_BOOL* value)
{
    return call(value, [&]() -> HRESULT {
        *value = m_document.hasViewFormatEntries() ? VARIANT_FALSE : VARIANT_TRUE;
        return S_OK;
    });
}

HRESULT CMReport::get_EnableParameterPrompting(VARIANT_BOOL* value)
{
    return call(value, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        *value = PrintExportJob::of(m_document).getEnableParameterPrompting() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT CMReport::put_EnableParameterPrompting(VARIANT_BOOL value)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkEditable());
        // Compared with zero and not with VARIANT_TRUE, which is -1, so a host that passes 1 also
        // switches prompting on.
        PrintExportJob::of(m_document).setEnableParameterPrompting(value != 0);
        return S_OK;
    });
}

HRESULT CMReport::get_DisplayProgressDialog(VARIANT_BOOL* value)
{
    return call(value, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        *value = PrintExportJob::of(m_document).getDisplayProgressDialog() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT CMReport::put_DisplayProgressDialog(VARIANT_BOOL value)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkEditable());
        // As with parameter prompting, whatever is not zero counts as true.
        PrintExportJob::of(m_document).setDisplayProgressDialog(value != 0);
        return S_OK;
    });
}

// The cast to intptr_t extends the sign: in a 64-bit process 0x80001234 becomes
// 0xFFFFFFFF80001234, which is how Windows widens a 32-bit handle. Going through an unsigned type
// would give a different handle value.
HRESULT CMReport::SetDialogParentWindow(LONG hWnd)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkEditable());
        // A host hands the window as a long; the handle is widened back, as window handles are 32-bit values.
        const auto window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(hWnd));
        return PrintExportJob::of(m_document).setDialogParentWindow(__uuidof(IReport), window);
    });
}

HRESULT CMReport::get_SQLQueryString(BSTR* value)
{
    return call(value, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        // The job's sqlQueryString serves both accessors through one in-out argument. The text
        // must be empty here, because an empty text asks for the query and a filled one replaces
        // it.
        std::wstring text;
        RETURN_IF_FAILED(PrintExportJob::of(m_document).sqlQueryString(__uuidof(IReport), text));
        return returnValue(std::wstring_view(text), value);
    });
}

HRESULT CMReport::put_SQLQueryString(BSTR value)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkEditable());
        // The change is entered first, as every change of a report through automation is; an empty text only reads.
        RETURN_IF_FAILED(recordChangeInHistory(m_document, __uuidof(IReport)));
        // Copied by the BSTR's own length, with null taken as empty text. The job needs a string
        // it can write to, since the same argument brings the query back.
        std::wstring text = value ? std::wstring(value, SysStringLen(value)) : std::wstring();
        return PrintExportJob::of(m_document).sqlQueryString(__uuidof(IReport), text);
    });
}

} // namespace zentyr
