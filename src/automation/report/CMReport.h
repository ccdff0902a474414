// The automation object of a report document: what a host holds as its IReport. The document owns it, and each of its
// references keeps the document alive, so the two share one identity. It finds the document's definition again on
// every call: a member that needs one answers E_POINTER while there is none.
//
// A host may also name the report's sections and objects as if they were members: `report.DetailSection1`, and those
// of a subreport after the subreport's name and an underscore.
#pragma once

#include "automation/application/CMApplication.h"
#include "interfaces/ZentyrReports.h"
#include "support/com/CSConnectionHolder.h"
#include "support/com/CSDualObject.h"
#include "automation/proxies/PropertySetter.h"
#include "document/DocumentObserver.h"
#include "model/RDReportOptions.h"
#include "support/drawing/Geometry.h"

#include <functional>
#include <memory>
#include <string>

#include <span>
#include <string_view>

namespace zentyr {

class CSSummaryInfo;
class DesignerReport;
class ReportClassInfo;
class ReportStoragePersistence;
/// An option of the report that is on or off: which it is, and what a change of it tells.
struct ReportFlagOption;
class RDFormulaFieldDefinition;
struct PageMargins;
struct PrinterNames;
class FLFormulaVariableValues;
class RDReportDefinition;
class RDReportDocument;
class ReportViewerInterfaces;

class CMReport final : public Dual<CSDualObject, IReport>, public ApplicationReport, private DocumentObserver
{
    DECLARE_CLASS(CMReport, CSDualObject)

public:
    /// Gives the document its automation object, unless it has one; either way gives that.
    static CMReport& attachTo(RDReportDocument& document);
    /// Null for a document without one.
    static CMReport* of(const RDReportDocument& document);

    explicit CMReport(RDReportDocument& document);
    CMReport(const CMReport&) = delete;
    ~CMReport() override;

    ObjectDocument* getDocument() const override;
    RDReportDocument& document() const { return m_document; }

    /// The report belongs to the Application, which it keeps alive, and which lists it while it lives.
    void setApplication(CMApplication& application);
    CMApplication* getApplication() const { return m_application.get(); }

    HRESULT hasRunningJob(bool& running) override;
    void onSettingsChanged(bool localeChanged, bool systemChanged) override;

    // The events of IReportEvent, told to every connected host while the report has a definition. A host's answer
    // comes back through its out-arguments only: a failing sink cannot fail the report.

    /// True when a host asks to cancel.
    bool fireNoData();
    void fireBeforeFormatPage(LONG pageNumber);
    void fireAfterFormatPage(LONG pageNumber);
    /// True when a host asks for the usual mapping. A host may change the array of the report's fields.
    bool fireFieldMapping(VARIANT& reportFields, const VARIANT& databaseFields);

    // What the document tells while its pages are formatted and its database is mapped, raised as those events.
    void onNoData(bool& cancel) override;
    void onBeforeFormatPage(std::uint32_t pageNumber) override;
    void onAfterFormatPage(std::uint32_t pageNumber) override;
    bool onFieldMapping(FieldMappingEvent& event) override;
    /// The Format event of a section that a host holds; while it runs the document lends the handlers the record.
    bool onFormatSection(RDSection& section, DSRecordWindow& window) override;
    FormatSectionAnswer answerForFormatSection(const RDSection& section) const override;

    // Members that a host names as the report's sections and objects.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID interfaceId, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID interfaceId, LCID locale, WORD flags, DISPPARAMS* arguments,
                                     VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override;

    STDMETHODIMP get_Areas(IAreas** value) override;
    STDMETHODIMP get_Sections(ISections** value) override;
    STDMETHODIMP get_PrintDate(DATE* value) override;
    STDMETHODIMP put_PrintDate(DATE value) override;
    STDMETHODIMP get_UseIndexForSpeed(VARIANT_BOOL* value) override;
    STDMETHODIMP put_UseIndexForSpeed(VARIANT_BOOL value) override;
    STDMETHODIMP get_TranslateDosStrings(VARIANT_BOOL* value) override;
    STDMETHODIMP put_TranslateDosStrings(VARIANT_BOOL value) override;
    STDMETHODIMP get_TranslateDosMemos(VARIANT_BOOL* value) override;
    STDMETHODIMP put_TranslateDosMemos(VARIANT_BOOL value) override;
    STDMETHODIMP get_ConvertDateTimeType(ZTConvertDateTimeType* value) override;
    STDMETHODIMP put_ConvertDateTimeType(ZTConvertDateTimeType value) override;
    STDMETHODIMP get_ConvertNullFieldToDefault(VARIANT_BOOL* value) override;
    STDMETHODIMP put_ConvertNullFieldToDefault(VARIANT_BOOL value) override;
    STDMETHODIMP get_CaseInsensitiveSQLData(VARIANT_BOOL* value) override;
    STDMETHODIMP put_CaseInsensitiveSQLData(VARIANT_BOOL value) override;
    STDMETHODIMP get_VerifyOnEveryPrint(VARIANT_BOOL* value) override;
    STDMETHODIMP put_VerifyOnEveryPrint(VARIANT_BOOL value) override;
    STDMETHODIMP get_Database(IDatabase** value) override;
    STDMETHODIMP get_PrinterName(BSTR* value) override;
    STDMETHODIMP get_DriverName(BSTR* value) override;
    STDMETHODIMP get_PortName(BSTR* value) override;
    STDMETHODIMP get_PaperOrientation(ZTPaperOrientation* value) override;
    STDMETHODIMP put_PaperOrientation(ZTPaperOrientation value) override;
    STDMETHODIMP get_PaperSize(ZTPaperSize* value) override;
    STDMETHODIMP put_PaperSize(ZTPaperSize value) override;
    STDMETHODIMP Save(BSTR pReportFileName) override;
    STDMETHODIMP PrintOut(VARIANT promptUser, VARIANT numberOfCopy, VARIANT collated, VARIANT startPageN,
                          VARIANT stopPageN) override;
    STDMETHODIMP SelectPrinter(BSTR pDriverName, BSTR pPrinterName, BSTR pPortName) override;
    STDMETHODIMP get_FormulaFields(IFormulaFieldDefinitions** value) override;
    STDMETHODIMP get_ParameterFields(IParameterFieldDefinitions** value) override;
    STDMETHODIMP get_GroupNameFields(IGroupNameFieldDefinitions** value) override;
    STDMETHODIMP get_SummaryFields(ISummaryFieldDefinitions** value) override;
    STDMETHODIMP get_Kind(ZTReportKind* value) override;
    STDMETHODIMP get_Parent(IReport** value) override;
    STDMETHODIMP get_NumberOfGroup(LONG* value) override;
    STDMETHODIMP get_MorePrintEngineErrorMessages(VARIANT_BOOL* value) override;
    STDMETHODIMP put_MorePrintEngineErrorMessages(VARIANT_BOOL value) override;
    STDMETHODIMP get_LeftMargin(LONG* value) override;
    STDMETHODIMP put_LeftMargin(LONG value) override;
    STDMETHODIMP get_RightMargin(LONG* value) override;
    STDMETHODIMP put_RightMargin(LONG value) override;
    STDMETHODIMP get_TopMargin(LONG* value) override;
    STDMETHODIMP put_TopMargin(LONG value) override;
    STDMETHODIMP get_BottomMargin(LONG* value) override;
    STDMETHODIMP put_BottomMargin(LONG value) override;
    STDMETHODIMP get_PageEngine(IPageEngine** value) override;
    STDMETHODIMP Export(VARIANT promptUser) override;
    STDMETHODIMP get_ExportOptions(IExportOptions** value) override;
    STDMETHODIMP get_Application(IApplication** value) override;
    STDMETHODIMP get_EnableParameterPrompting(VARIANT_BOOL* value) override;
    STDMETHODIMP put_EnableParameterPrompting(VARIANT_BOOL value) override;
    STDMETHODIMP get_DisplayProgressDialog(VARIANT_BOOL* value) override;
    STDMETHODIMP put_DisplayProgressDialog(VARIANT_BOOL value) override;
    STDMETHODIMP get_RecordSelectionFormula(BSTR* value) override;
    STDMETHODIMP put_RecordSelectionFormula(BSTR value) override;
    STDMETHODIMP get_GroupSelectionFormula(BSTR* value) override;
    STDMETHODIMP put_GroupSelectionFormula(BSTR value) override;
    STDMETHODIMP get_RecordSortFields(ISortFields** value) override;
    STDMETHODIMP CancelPrinting() override;
    STDMETHODIMP get_HasSavedData(VARIANT_BOOL* value) override;
    STDMETHODIMP DiscardSavedData() override;
    STDMETHODIMP get_PrintingStatus(IPrintingStatus** value) override;
    STDMETHODIMP get_ReportTitle(BSTR* value) override;
    STDMETHODIMP put_ReportTitle(BSTR value) override;
    STDMETHODIMP get_ReportSubject(BSTR* value) override;
    STDMETHODIMP put_ReportSubject(BSTR value) override;
    STDMETHODIMP get_ReportAuthor(BSTR* value) override;
    STDMETHODIMP put_ReportAuthor(BSTR value) override;
    STDMETHODIMP get_ReportComments(BSTR* value) override;
    STDMETHODIMP put_ReportComments(BSTR value) override;
    STDMETHODIMP get_ReportTemplate(BSTR* value) override;
    STDMETHODIMP put_ReportTemplate(BSTR value) override;
    STDMETHODIMP get_KeywordsInReport(BSTR* value) override;
    STDMETHODIMP put_KeywordsInReport(BSTR value) override;
    STDMETHODIMP get_ApplicationName(BSTR* value) override;
    STDMETHODIMP put_ApplicationName(BSTR value) override;
    STDMETHODIMP ReadRecords() override;
    STDMETHODIMP GetNextRows(LONG startRowN, LONG* pRowN, VARIANT* pRowset) override;
    STDMETHODIMP get_RunningTotalFields(IRunningTotalFieldDefinitions** value) override;
    STDMETHODIMP get_PerformGroupingOnServer(VARIANT_BOOL* value) override;
    STDMETHODIMP put_PerformGroupingOnServer(VARIANT_BOOL value) override;
    STDMETHODIMP get_CanPerformGroupingOnServer(VARIANT_BOOL* value) override;
    STDMETHODIMP get_SQLQueryString(BSTR* value) override;
    STDMETHODIMP put_SQLQueryString(BSTR value) override;
    STDMETHODIMP get_SQLExpressionFields(ISQLExpressionFieldDefinitions** value) override;
    STDMETHODIMP OpenSubreport(BSTR pSubreportName, IReport** ppSubreport) override;
    STDMETHODIMP get_GroupSortFields(ISortFields** value) override;
    STDMETHODIMP AddGroup(short GroupNumber, IDispatch* pConditionField, ZTGroupCondition Condition,
                          ZTSortDirection SortDirection) override;
    STDMETHODIMP SetDialogParentWindow(LONG hWnd) override;
    STDMETHODIMP get_EnablePerformQueriesAsynchronously(VARIANT_BOOL* value) override;
    STDMETHODIMP put_EnablePerformQueriesAsynchronously(VARIANT_BOOL value) override;
    STDMETHODIMP get_EnableSelectDistinctRecords(VARIANT_BOOL* value) override;
    STDMETHODIMP put_EnableSelectDistinctRecords(VARIANT_BOOL value) override;
    STDMETHODIMP AddReportVariable(ZTReportVariableValueType type, BSTR pName, LONG arraySize,
                                   VARIANT reserved) override;
    STDMETHODIMP GetReportVariableValue(BSTR pName, VARIANT* ppVar) override;
    STDMETHODIMP SetReportVariableValue(BSTR pName, VARIANT var) override;
    STDMETHODIMP get_ReportFormatStyle(ZTReportFormatStyle* value) override;
    STDMETHODIMP put_ReportFormatStyle(ZTReportFormatStyle value) override;
    STDMETHODIMP DeleteGroup(short GroupNumber) override;
    STDMETHODIMP get_EnableAsyncQuery(VARIANT_BOOL* value) override;
    STDMETHODIMP put_EnableAsyncQuery(VARIANT_BOOL value) override;
    STDMETHODIMP get_EnableGeneratingDataForHiddenObject(VARIANT_BOOL* value) override;
    STDMETHODIMP put_EnableGeneratingDataForHiddenObject(VARIANT_BOOL value) override;
    STDMETHODIMP put_PrinterDuplex(ZTPrinterDuplexType value) override;
    STDMETHODIMP get_PrinterDuplex(ZTPrinterDuplexType* value) override;
    STDMETHODIMP put_PaperSource(ZTPaperSource value) override;
    STDMETHODIMP get_PaperSource(ZTPaperSource* value) override;
    STDMETHODIMP get_SavePreviewPicture(VARIANT_BOOL* value) override;
    STDMETHODIMP put_SavePreviewPicture(VARIANT_BOOL value) override;
    STDMETHODIMP PrinterSetup(LONG hWnd) override;
    STDMETHODIMP AutoSetUnboundFieldSource(ZTBindingMatchType matchType, VARIANT bindSubReports) override;
    STDMETHODIMP SaveAs(BSTR pFilePath, ZTReportFileFormat fileFormat) override;
    STDMETHODIMP put_FieldMappingType(ZTFieldMappingType value) override;
    STDMETHODIMP get_FieldMappingType(ZTFieldMappingType* value) override;
    STDMETHODIMP get_FormulaSyntax(ZTFormulaSyntax* value) override;
    STDMETHODIMP put_FormulaSyntax(ZTFormulaSyntax value) override;
    STDMETHODIMP get_LastGetFormulaSyntax(ZTFormulaSyntax* value) override;
    STDMETHODIMP get_NeedUpdatePages(VARIANT_BOOL* value) override;
    STDMETHODIMP get_ReportAlerts(IReportAlerts** value) override;
    STDMETHODIMP SwapGroups(short sourceGroupN, short targetGroupN) override;
    STDMETHODIMP SetUserPaperSize(short length, short Width) override;
    STDMETHODIMP PrintOutEx(VARIANT promptUser, VARIANT numberOfCopy, VARIANT collated, VARIANT startPageN,
                            VARIANT stopPageN, BSTR printFileName) override;
    STDMETHODIMP PrinterSetupEx(LONG hWnd, LONG* retVal) override;

private:
    /// The definition, or null; the report's members fail with E_POINTER without one.
    RDReportDefinition* definition() const;
    /// The definition for a member that changes it: E_POINTER without one, E_ACCESSDENIED while the report runs.
    HRESULT editableDefinition(RDReportDefinition*& report) const;
    /// The same check for a member that does not need the definition itself.
    HRESULT checkEditable() const;
    /// Whether the path names the report's own file.
    bool isOwnFile(const std::wstring& path) const;
    /// IReport's, then those that a viewer or a container holds.
    IUnknown* findInterface(REFIID interfaceId) override;

    // The steps that the report's own setters share.
    SetterContext reportSetterContext() const;
    HRESULT getReportFlag(VARIANT_BOOL* value, const std::function<bool(const RDReportDefinition&)>& read);
    HRESULT getReportOption(VARIANT_BOOL* value, const ReportFlagOption& flag);
    HRESULT putReportOption(VARIANT_BOOL value, const ReportFlagOption& flag);
    HRESULT putObsoleteOption(VARIANT_BOOL value);
    HRESULT getSelectionFormula(BSTR* value, RDFormulaFieldDefinition* (RDReportDefinition::*formula)() const);
    HRESULT getSummaryText(BSTR* value, std::wstring (CSSummaryInfo::*read)() const);
    HRESULT putSummaryText(BSTR text, bool (CSSummaryInfo::*write)(std::wstring_view), bool testsBusy);
    HRESULT putSelectionFormula(BSTR text, RDFormulaFieldDefinition* (RDReportDefinition::*formula)() const,
                                bool isRecordSelection);
    static bool canGroupOnServer(const RDReportDefinition& report);
    HRESULT getMargin(LONG* value, Twips PageMargins::* side);
    HRESULT putMargin(LONG value, Twips PageMargins::* side);
    // The printer's names and settings (ReportPrinterMembers.cpp).
    HRESULT getPrinterName(BSTR* value, std::wstring PrinterNames::* name);
    HRESULT getDeviceModeField(std::int32_t* value, DWORD field);
    /// Paper sources and duplex modes are taken as they come.
    HRESULT putDeviceModeField(DWORD field, std::int32_t value, std::int32_t lowest = INT32_MIN,
                               std::int32_t highest = INT32_MAX);
    HRESULT changeDeviceMode(DWORD fields, const std::function<void(DEVMODEW&)>& change);
    HRESULT selectPrinterFromSettings(const PrinterNames& names, const DEVMODEW* settings);
    HRESULT runPrinterSetup(LONG window, bool& cancelled);
    /// The values of the report's variables while pages are formatted and a host hears of it; null at any other time.
    FLFormulaVariableValues* formattingVariables() const;
    /// The records read for the report and its subreports, which a change of how they are read makes stale.
    void discardSavedRecords();
    /// The arguments come last first, as IDispatch::Invoke takes them.
    void fireEvent(DISPID member, std::span<VARIANT> arguments);

    RDReportDocument& m_document;
    ComPtr<CMApplication> m_application;
    CSConnectionHolder<IReportEvent> m_events{*this};
    std::unique_ptr<ReportViewerInterfaces> m_viewer;
    std::unique_ptr<DesignerReport> m_designer;
    std::unique_ptr<ReportClassInfo> m_classInfo;
    std::unique_ptr<ReportStoragePersistence> m_storage;
};

} // namespace zentyr
