// The report document's designer interface (interfaces/DesignerReport.h), on behalf of the report's automation object,
// which owns it and shares its identity. Every member runs in the automation frame, and answers E_POINTER while the
// document has no definition (but setWorkingEnvironment). Each change is a command of the main document's history.
//
// The designer's dialogs, experts and wizard are shown by the dialog folders that later install them; until then each
// member that opens one answers as for a dialog that the user cancelled, and changes nothing that the dialog's OK
// would change.
//
// Moving or resizing a selection is one command: startChangingReportObjects opens a group, each move or resize of one
// object adds to it, and endChangingReportObjects runs it, confirmed.
#pragma once

#include "framework/InnerObject.h"
#include "interfaces/DesignerReport.h"
#include "support/Status.h"
#include "support/user/DialogRegistry.h"

#include <functional>
#include <memory>
#include <vector>

namespace zentyr {

class CSCommand;
class RDObjectBatchCommand;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;

/// The process-wide working environment, which the automation layer keeps.
struct WorkingEnvironmentAccess
{
    std::function<ZTWorkingEnvironment()> get;
    std::function<void(ZTWorkingEnvironment)> set;
};

class DesignerReport final : public InnerObject<IDReport>
{
public:
    /// `addTypeInfoMembers` brings the members of the report's run-time class up to date, when it has one.
    DesignerReport(IUnknown& outer, RDReportDocument& document, WorkingEnvironmentAccess environment,
                   std::function<HRESULT()> addTypeInfoMembers = {});
    ~DesignerReport() override;

    STDMETHODIMP getFieldDefaultSize(IFieldDefinition* field, LONG* width, LONG* height) override;
    STDMETHODIMP getTextObjectDefaultSize(LONG* width, LONG* height) override;
    STDMETHODIMP getSpecialVarDefaultSize(ZTSpecialVarType type, LONG* width, LONG* height) override;
    STDMETHODIMP canUndo(VARIANT_BOOL* can, BSTR* name) override;
    STDMETHODIMP canRedo(VARIANT_BOOL* can, BSTR* name) override;
    STDMETHODIMP performUndo() override;
    STDMETHODIMP performRedo() override;
    STDMETHODIMP formatSections(ISection* section) override;
    STDMETHODIMP insertGroup() override;
    STDMETHODIMP insertGrandTotal(IFieldObject* object) override;
    STDMETHODIMP insertSubtotal(IFieldObject* object) override;
    STDMETHODIMP insertSummary(IFieldObject* object) override;
    STDMETHODIMP editReportRecordSortOrder(UINT window) override;
    STDMETHODIMP editGroupSortOrder(UINT window, IReportObject* object) override;
    STDMETHODIMP reportExpert(UINT window, IDispatch* data, VARIANT designers, VARIANT_BOOL* cancelled) override;
    STDMETHODIMP getReportViewOptions(VARIANT_BOOL* showRuler, VARIANT_BOOL* showGrid, VARIANT_BOOL* snapToGrid,
                                      LONG* gridSize, VARIANT_BOOL* showFieldView, VARIANT_BOOL* showHiddenSection,
                                      VARIANT_BOOL* fieldsAlphabetically, VARIANT_BOOL* tablesAlphabetically) override;
    STDMETHODIMP DeleteGroup(UINT window) override;
    STDMETHODIMP getPictureSize(UINT window, LONG* width, LONG* height, VARIANT_BOOL* cancel) override;
    STDMETHODIMP cancelInsertOleObject() override;
    STDMETHODIMP getOleSize(LONG* width, LONG* height, VARIANT_BOOL* cancel) override;
    STDMETHODIMP getCrossTabDefaultSize(LONG* width, LONG* height) override;
    STDMETHODIMP insertChart(UINT window, ICrossTabObject* crossTab) override;
    STDMETHODIMP getSubreportDefaultSize(LONG* width, LONG* height) override;
    STDMETHODIMP setPrintDate() override;
    STDMETHODIMP changeSummaryInfo(UINT window) override;
    STDMETHODIMP setDatabaseLocation(UINT window, IDispatch* data) override;
    STDMETHODIMP canEnableLogOffServer(VARIANT_BOOL* can) override;
    STDMETHODIMP LogOnServer() override;
    STDMETHODIMP LogOffServer() override;
    STDMETHODIMP setAliasName(UINT window) override;
    STDMETHODIMP canDoDatabaseVisualLink(VARIANT_BOOL* can) override;
    STDMETHODIMP canDoDatabaseSetAliasName(VARIANT_BOOL* can) override;
    STDMETHODIMP doDatabaseVisualLink(UINT window) override;
    STDMETHODIMP changeReportOptions(UINT window) override;
    STDMETHODIMP fileOptions(UINT window) override;
    STDMETHODIMP changeGroupExpert(UINT window) override;
    STDMETHODIMP getNSummaryFieldsInGroup(LONG* count) override;
    STDMETHODIMP editRecordSelectionFormula(UINT window) override;
    STDMETHODIMP editGroupSelectionFormula(UINT window) override;
    STDMETHODIMP getDesignerStartOptions(VARIANT_BOOL* addViewer, VARIANT_BOOL* setViewerStartPage,
                                         VARIANT_BOOL* promptToAddViewer) override;
    STDMETHODIMP setDesignerStartOptions(VARIANT_BOOL promptToAddViewer) override;
    STDMETHODIMP verifyDatabase(UINT window, IDispatch* data) override;
    STDMETHODIMP newFormula(UINT window) override;
    STDMETHODIMP changePageSetup(UINT window) override;
    STDMETHODIMP addDatabase(UINT window, IDispatch* data) override;
    STDMETHODIMP deleteReportObjects(VARIANT objects) override;
    STDMETHODIMP formatReportObjects(VARIANT objects, UINT window) override;
    STDMETHODIMP changeMultipleObjectFont(VARIANT objects, IDispatch* font) override;
    STDMETHODIMP changeMultipleObjectAlignment(VARIANT objects, ZTAlignment alignment) override;
    STDMETHODIMP startChangingReportObjects(ZTChangeObjectType type) override;
    STDMETHODIMP endChangingReportObjects() override;
    STDMETHODIMP moveOneReportObject(IReportObject* object, ISection* section, LONG x, LONG y, ISection* endSection,
                                     LONG endX, LONG endY) override;
    STDMETHODIMP resizeOneReportObject(IReportObject* object, LONG left, LONG top, LONG right, LONG bottom,
                                       ISection* section, ISection* endSection, LONG endX, LONG endY) override;
    STDMETHODIMP showSQLQuery(UINT window) override;
    STDMETHODIMP canShowSQLQuery(VARIANT_BOOL* can) override;
    STDMETHODIMP newParameterField(UINT window) override;
    STDMETHODIMP deleteGroupByGroupSection(ISection* section) override;
    STDMETHODIMP selectExpert(UINT window, IFieldObject* object) override;
    STDMETHODIMP PrinterSetup(UINT window) override;
    STDMETHODIMP reenterReportExpert(UINT window, IDispatch* components, VARIANT designers) override;
    STDMETHODIMP styleExpert(UINT window) override;
    STDMETHODIMP storeProcParam(UINT window) override;
    STDMETHODIMP canStoreProcParam(VARIANT_BOOL* can) override;
    STDMETHODIMP doSaveCopyAs(IUnknown* storage) override;
    STDMETHODIMP newRunningTotalField(UINT window) override;
    STDMETHODIMP needSQLExpressions(VARIANT_BOOL* need) override;
    STDMETHODIMP newSQLExpressionField(UINT window) override;
    STDMETHODIMP ConvertDatabaseDriver() override;
    STDMETHODIMP addDataEnvironment(IDispatch* data, BSTR text) override;
    STDMETHODIMP getUnboundFieldDefaultSize(ZTFieldValueType type, LONG* width, LONG* height) override;
    STDMETHODIMP insertRunningTotal(IFieldObject* object) override;
    STDMETHODIMP findTextInDesigner(IReportObject* object, UINT window) override;
    STDMETHODIMP canFindTextInDesigner(VARIANT_BOOL* can) override;
    STDMETHODIMP changeReportHierarchicalOptions(UINT window) override;
    STDMETHODIMP getReportInfoStream(IUnknown** stream) override;
    STDMETHODIMP enableInsertSummary(VARIANT_BOOL* enable) override;
    STDMETHODIMP SaveAs() override;
    STDMETHODIMP canUndoEx(VARIANT_BOOL* can, VARIANT* names) override;
    STDMETHODIMP canRedoEx(VARIANT_BOOL* can, VARIANT* names) override;
    STDMETHODIMP performUndoEx(LONG count) override;
    STDMETHODIMP performRedoEx(LONG count) override;
    STDMETHODIMP isOLAPReport(VARIANT_BOOL* is) override;
    STDMETHODIMP changeMultipleObjectFontName(VARIANT objects, BSTR faceName) override;
    STDMETHODIMP changeMultipleObjectFontSize(VARIANT objects, short points) override;
    STDMETHODIMP changeMultipleObjectFontStyle(VARIANT objects, ZTChangeFontStyle style, VARIANT_BOOL on) override;
    STDMETHODIMP setReportAlerts(UINT window) override;
    STDMETHODIMP findTextInDesignerInVS(IReportObject* start, IReportObject* current, VARIANT_BOOL skipEndOfDocument,
                                        BSTR text, LONG options, LONG* results) override;
    STDMETHODIMP MarkAll(BSTR text, LONG options, LONG* results) override;
    STDMETHODIMP Save(IUnknown* storage) override;
    STDMETHODIMP setWorkingEnvironment(ZTWorkingEnvironment environment) override;
    STDMETHODIMP EnumFontFamilies(VARIANT* faces) override;
    STDMETHODIMP EnumFontSizes(BSTR face, VARIANT* sizes) override;
    STDMETHODIMP SetCssClass(UINT window) override;
    STDMETHODIMP getStorage(UINT_PTR* storage) override;
    STDMETHODIMP IsFileVersionCompatible(VARIANT_BOOL* compatible) override;
    STDMETHODIMP doFullSave() override;
    STDMETHODIMP handsOffStorage() override;
    STDMETHODIMP formulaWorkshop(UINT window) override;
    STDMETHODIMP PrinterSetupEx(UINT window, LONG* cancelled) override;

private:
    /// The automation frame, with the report definition that every member needs.
    HRESULT call(const std::function<HRESULT(RDReportDefinition&)>& body);
    /// A failing status with the error information of this interface.
    static HRESULT fromStatus(Status status);
    /// Runs the command, asking first when it cannot be undone.
    HRESULT runConfirmed(std::unique_ptr<CSCommand> command);
    /// Opens the registry's dialog over the document, owned by the window, on the field's object if one is given.
    HRESULT openDialog(DialogId id, UINT window, IFieldObject* field = nullptr);
    /// Adds a move or resize of one object to the open group. Without one, the command has no effect.
    HRESULT collect(std::unique_ptr<CSCommand> command);
    using FontListCommandMaker = std::function<std::unique_ptr<CSCommand>(std::vector<RDReportObject*> objects)>;
    /// Runs the toolbar's font command, made for the selection that the list holds.
    HRESULT runFontListCommand(const VARIANT& list, const FontListCommandMaker& make);
    /// Keeps the host's data object or, without one, its list of designers, for the dialogs that follow.
    /// The host's data object becomes the one that the dialogs read; under ztVS7 its data environment is imported
    /// first. Nothing for none.
    HRESULT takeHostsDataObject(IDispatch* data);
    HRESULT takeHostsDesignContext(IDispatch* data, const VARIANT& designers);
    /// The main document's history, which serves its subreports.
    RDReportDocument& main() const;

    RDReportDocument& m_document;
    WorkingEnvironmentAccess m_environment;
    std::function<HRESULT()> m_addTypeInfoMembers;
    std::unique_ptr<RDObjectBatchCommand> m_openGroup;
};

} // namespace zentyr
