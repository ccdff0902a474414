#include "automation/report/CMReport.h"

#include "support/NotBuiltYet.h"

// The members whose work is told elsewhere: running and exporting, options and groups, printer and page, summary
// information, and the report's lists of fields, sorts and alerts.

namespace zentyr {

HRESULT CMReport::get_PrintDate(DATE*)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::put_PrintDate(DATE)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::get_UseIndexForSpeed(VARIANT_BOOL*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_UseIndexForSpeed(VARIANT_BOOL)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_TranslateDosStrings(VARIANT_BOOL*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_TranslateDosStrings(VARIANT_BOOL)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_TranslateDosMemos(VARIANT_BOOL*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_TranslateDosMemos(VARIANT_BOOL)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_ConvertDateTimeType(ZTConvertDateTimeType*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_ConvertDateTimeType(ZTConvertDateTimeType)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_ConvertNullFieldToDefault(VARIANT_BOOL*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_ConvertNullFieldToDefault(VARIANT_BOOL)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_CaseInsensitiveSQLData(VARIANT_BOOL*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_CaseInsensitiveSQLData(VARIANT_BOOL)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_VerifyOnEveryPrint(VARIANT_BOOL*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_VerifyOnEveryPrint(VARIANT_BOOL)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_PrinterName(BSTR*)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::get_DriverName(BSTR*)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::get_PortName(BSTR*)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::get_PaperOrientation(ZTPaperOrientation*)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::put_PaperOrientation(ZTPaperOrientation)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::get_PaperSize(ZTPaperSize*)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::put_PaperSize(ZTPaperSize)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::PrintOut(VARIANT, VARIANT, VARIANT, VARIANT, VARIANT)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::SelectPrinter(BSTR, BSTR, BSTR)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::get_ParameterFields(IParameterFieldDefinitions**)
{
    return unbuilt("the parameter fields of a report");
}

HRESULT CMReport::get_MorePrintEngineErrorMessages(VARIANT_BOOL*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_MorePrintEngineErrorMessages(VARIANT_BOOL)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_LeftMargin(LONG*)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::put_LeftMargin(LONG)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::get_RightMargin(LONG*)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::put_RightMargin(LONG)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::get_TopMargin(LONG*)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::put_TopMargin(LONG)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::get_BottomMargin(LONG*)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::put_BottomMargin(LONG)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::get_PageEngine(IPageEngine**)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::Export(VARIANT)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_ExportOptions(IExportOptions**)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_EnableParameterPrompting(VARIANT_BOOL*)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::put_EnableParameterPrompting(VARIANT_BOOL)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_DisplayProgressDialog(VARIANT_BOOL*)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::put_DisplayProgressDialog(VARIANT_BOOL)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_RecordSelectionFormula(BSTR*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_RecordSelectionFormula(BSTR)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_GroupSelectionFormula(BSTR*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_GroupSelectionFormula(BSTR)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::CancelPrinting()
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_HasSavedData(VARIANT_BOOL*)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::DiscardSavedData()
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_PrintingStatus(IPrintingStatus**)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_ReportTitle(BSTR*)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::put_ReportTitle(BSTR)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::get_ReportSubject(BSTR*)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::put_ReportSubject(BSTR)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::get_ReportAuthor(BSTR*)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::put_ReportAuthor(BSTR)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::get_ReportComments(BSTR*)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::put_ReportComments(BSTR)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::get_ReportTemplate(BSTR*)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::put_ReportTemplate(BSTR)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::get_KeywordsInReport(BSTR*)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::put_KeywordsInReport(BSTR)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::get_ApplicationName(BSTR*)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::put_ApplicationName(BSTR)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::ReadRecords()
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::GetNextRows(LONG, LONG*, VARIANT*)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_PerformGroupingOnServer(VARIANT_BOOL*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_PerformGroupingOnServer(VARIANT_BOOL)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_CanPerformGroupingOnServer(VARIANT_BOOL*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_SQLQueryString(BSTR*)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::put_SQLQueryString(BSTR)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::OpenSubreport(BSTR, IReport**)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::AddGroup(short, IDispatch*, ZTGroupCondition, ZTSortDirection)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::SetDialogParentWindow(LONG)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_EnablePerformQueriesAsynchronously(VARIANT_BOOL*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_EnablePerformQueriesAsynchronously(VARIANT_BOOL)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_EnableSelectDistinctRecords(VARIANT_BOOL*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_EnableSelectDistinctRecords(VARIANT_BOOL)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::AddReportVariable(ZTReportVariableValueType, BSTR, LONG, VARIANT)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::GetReportVariableValue(BSTR, VARIANT*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::SetReportVariableValue(BSTR, VARIANT)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_ReportFormatStyle(ZTReportFormatStyle*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_ReportFormatStyle(ZTReportFormatStyle)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::DeleteGroup(short)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_EnableAsyncQuery(VARIANT_BOOL*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_EnableAsyncQuery(VARIANT_BOOL)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_EnableGeneratingDataForHiddenObject(VARIANT_BOOL*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_EnableGeneratingDataForHiddenObject(VARIANT_BOOL)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_PrinterDuplex(ZTPrinterDuplexType)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::get_PrinterDuplex(ZTPrinterDuplexType*)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::put_PaperSource(ZTPaperSource)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::get_PaperSource(ZTPaperSource*)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::get_SavePreviewPicture(VARIANT_BOOL*)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::put_SavePreviewPicture(VARIANT_BOOL)
{
    return unbuilt("the summary information and print date of a report");
}

HRESULT CMReport::PrinterSetup(LONG)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::AutoSetUnboundFieldSource(ZTBindingMatchType, VARIANT)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_FieldMappingType(ZTFieldMappingType)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_FieldMappingType(ZTFieldMappingType*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_FormulaSyntax(ZTFormulaSyntax*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::put_FormulaSyntax(ZTFormulaSyntax)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_LastGetFormulaSyntax(ZTFormulaSyntax*)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::get_NeedUpdatePages(VARIANT_BOOL*)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::SwapGroups(short, short)
{
    return unbuilt("the options, formulas, groups and variables of a report");
}

HRESULT CMReport::SetUserPaperSize(short, short)
{
    return unbuilt("the printer and page of a report");
}

HRESULT CMReport::PrintOutEx(VARIANT, VARIANT, VARIANT, VARIANT, VARIANT, BSTR)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::PrinterSetupEx(LONG, LONG*)
{
    return unbuilt("the printer and page of a report");
}
} // namespace zentyr
