// The report document's designer interface (interfaces/DesignerReport.h), on behalf of the report's automation object,
// which owns it and shares its identity. Every member runs in the automation frame, and answers E_POINTER while the
// document has no definition (but setWorkingEnvironment). Each change is a command of the main document's history.
//
// The members come in families, each a class of its own in report/ over the call frame that DesignerMembers gives
// them all (the automation frame, the interface's error information, the running of commands and the opening of the
// designer's dialogs): insert, edit (the history and the changes of a selection), format, groups and sorting,
// formulas, experts, file and storage, database, options and find. This class passes each member to its family.
//
// The designer's dialogs, experts and wizard are shown by the dialog folders that later install them; until then each
// member that opens one answers as for a dialog that the user cancelled, and changes nothing that the dialog's OK
// would change.
#pragma once

#include "framework/InnerObject.h"
#include "designer/interfaces/report/DesignerDatabaseMembers.h"
#include "designer/interfaces/report/DesignerEditMembers.h"
#include "designer/interfaces/report/DesignerExpertMembers.h"
#include "designer/interfaces/report/DesignerFindMembers.h"
#include "designer/interfaces/report/DesignerFormatMembers.h"
#include "designer/interfaces/report/DesignerFormulaMembers.h"
#include "designer/interfaces/report/DesignerGroupMembers.h"
#include "designer/interfaces/report/DesignerInsertMembers.h"
#include "designer/interfaces/report/DesignerOptionMembers.h"
#include "designer/interfaces/report/DesignerStorageMembers.h"

#include <functional>

namespace zentyr {

// Only a reference to the document passes through this class, which keeps none itself, so the
// incomplete type is enough.
class RDReportDocument;

// Each interface member is a single call to a family, with the arguments unchanged and the
// family's HRESULT returned as it is. Nothing is checked, caught or converted here, so work added
// to one of these bodies would run outside the families' call frame, where an exception would
// leave through the COM boundary. `override` ties the signatures to IDReport: a parameter changed
// on one side alone does not compile. The order of the members here does not matter to callers,
// because IDReport sets the order of the vtable.
class DesignerReport final : public InnerObject<IDReport>
{
public:
    /// `addTypeInfoMembers` brings the members of the report's run-time class up to date, when it has one.
    DesignerReport(IUnknown& outer, RDReportDocument& document, WorkingEnvironmentAccess environment,
                   std::function<HRESULT()> addTypeInfoMembers = {});
    // Members go in reverse order of declaration: the experts family first and `m_environment`
    // last, after the families that were built from it.
    ~DesignerReport() override;

    // The default sizes of fields, texts, special variables, cross-tabs, subreports and unbound
    // fields are all asked of `m_insert`. The out pointers go on unchecked, so a null one is for
    // the family to answer.
    STDMETHODIMP getFieldDefaultSize(IFieldDefinition* field, LONG* width, LONG* height) override
    {
        return m_insert.getFieldDefaultSize(field, width, height);
    }
    STDMETHODIMP getTextObjectDefaultSize(LONG* width, LONG* height) override
    {
        return m_insert.getTextObjectDefaultSize(width, height);
    }
    // A COM caller can pass any integer as `type`; its range is not tested before the family sees
    // it.
    STDMETHODIMP getSpecialVarDefaultSize(ZTSpecialVarType type, LONG* width, LONG* height) override
    {
        return m_insert.getSpecialVarDefaultSize(type, width, height);
    }
    // By COM's rule for out strings, the caller frees the name with SysFreeString. `canUndoEx` and
    // `canRedoEx` are the forms that give several names, in a VARIANT.
    STDMETHODIMP canUndo(VARIANT_BOOL* can, BSTR* name) override { return m_edit.canUndo(can, name); }
    STDMETHODIMP canRedo(VARIANT_BOOL* can, BSTR* name) override { return m_edit.canRedo(can, name); }
    STDMETHODIMP performUndo() override { return m_edit.performUndo(); }
    STDMETHODIMP performRedo() override { return m_edit.performRedo(); }
    STDMETHODIMP formatSections(ISection* section) override { return m_format.formatSections(section); }
    // In spite of their names, this and the next three members belong to the groups family and not
    // to `m_insert`.
    STDMETHODIMP insertGroup() override { return m_groups.insertGroup(); }
    STDMETHODIMP insertGrandTotal(IFieldObject* object) override { return m_groups.insertGrandTotal(object); }
    STDMETHODIMP insertSubtotal(IFieldObject* object) override { return m_groups.insertSubtotal(object); }
    STDMETHODIMP insertSummary(IFieldObject* object) override { return m_groups.insertSummary(object); }
    // `window` is the handle of the dialog's owner. Window handles have 32 significant bits on
    // 64-bit Windows too, so a UINT can carry one; it is widened again where an HWND is needed.
    STDMETHODIMP editReportRecordSortOrder(UINT window) override { return m_groups.editReportRecordSortOrder(window); }
    STDMETHODIMP editGroupSortOrder(UINT window, IReportObject* object) override
    {
        return m_groups.editGroupSortOrder(window, object);
    }
    // A cancelled dialog counts as no failure, so the HRESULT alone cannot tell it from a finished
    // one; `cancelled` is there to tell the caller which it was.
    STDMETHODIMP reportExpert(UINT window, IDispatch* data, VARIANT designers, VARIANT_BOOL* cancelled) override
    {
        return m_experts.reportExpert(window, data, designers, cancelled);
    }
    // Seven of the eight results are of the same type, VARIANT_BOOL*, so two of them swapped on
    // the way to the family would still compile and would give the caller the wrong options. Keep
    // the order of IDReport in both lists.
    STDMETHODIMP getReportViewOptions(VARIANT_BOOL* showRuler, VARIANT_BOOL* showGrid, VARIANT_BOOL* snapToGrid,
                                      LONG* gridSize, VARIANT_BOOL* showFieldView, VARIANT_BOOL* showHiddenSection,
                                      VARIANT_BOOL* fieldsAlphabetically, VARIANT_BOOL* tablesAlphabetically) override
    {
        return m_options.getReportViewOptions(showRuler, showGrid, snapToGrid, gridSize, showFieldView,
                                              showHiddenSection, fieldsAlphabetically, tablesAlphabetically);
    }
    STDMETHODIMP DeleteGroup(UINT window) override { return m_groups.DeleteGroup(window); }
    STDMETHODIMP getPictureSize(UINT window, LONG* width, LONG* height, VARIANT_BOOL* cancel) override
    {
        return m_insert.getPictureSize(window, width, height, cancel);
    }
    STDMETHODIMP cancelInsertOleObject() override { return m_insert.cancelInsertOleObject(); }
    STDMETHODIMP getOleSize(LONG* width, LONG* height, VARIANT_BOOL* cancel) override
    {
        return m_insert.getOleSize(width, height, cancel);
    }
    STDMETHODIMP getCrossTabDefaultSize(LONG* width, LONG* height) override
    {
        return m_insert.getCrossTabDefaultSize(width, height);
    }
    STDMETHODIMP insertChart(UINT window, ICrossTabObject* crossTab) override
    {
        return m_insert.insertChart(window, crossTab);
    }
    STDMETHODIMP getSubreportDefaultSize(LONG* width, LONG* height) override
    {
        return m_insert.getSubreportDefaultSize(width, height);
    }
    STDMETHODIMP setPrintDate() override { return m_options.setPrintDate(); }
    // The summary information is the storage family's, not the options family's, although the
    // member changes settings of the report.
    STDMETHODIMP changeSummaryInfo(UINT window) override { return m_storage.changeSummaryInfo(window); }
    STDMETHODIMP setDatabaseLocation(UINT window, IDispatch* data) override
    {
        return m_database.setDatabaseLocation(window, data);
    }
    // The answer is in the flag; the HRESULT says only whether the question could be answered. The
    // other `can` members split their result in the same way, so a caller has to look at both.
    STDMETHODIMP canEnableLogOffServer(VARIANT_BOOL* can) override { return m_database.canEnableLogOffServer(can); }
    STDMETHODIMP LogOnServer() override { return m_database.LogOnServer(); }
    STDMETHODIMP LogOffServer() override { return m_database.LogOffServer(); }
    STDMETHODIMP setAliasName(UINT window) override { return m_database.setAliasName(window); }
    STDMETHODIMP canDoDatabaseVisualLink(VARIANT_BOOL* can) override { return m_database.canDoDatabaseVisualLink(can); }
    STDMETHODIMP canDoDatabaseSetAliasName(VARIANT_BOOL* can) override
    {
        return m_database.canDoDatabaseSetAliasName(can);
    }
    STDMETHODIMP doDatabaseVisualLink(UINT window) override { return m_database.doDatabaseVisualLink(window); }
    STDMETHODIMP changeReportOptions(UINT window) override { return m_options.changeReportOptions(window); }
    STDMETHODIMP fileOptions(UINT window) override { return m_options.fileOptions(window); }
    // The word "expert" does not decide the family: this one goes to the groups and `selectExpert`
    // to the formulas, while `m_experts` has `reportExpert`, `reenterReportExpert` and
    // `styleExpert`.
    STDMETHODIMP changeGroupExpert(UINT window) override { return m_groups.changeGroupExpert(window); }
    STDMETHODIMP getNSummaryFieldsInGroup(LONG* count) override { return m_groups.getNSummaryFieldsInGroup(count); }
    STDMETHODIMP editRecordSelectionFormula(UINT window) override
    {
        return m_formulas.editRecordSelectionFormula(window);
    }
    STDMETHODIMP editGroupSelectionFormula(UINT window) override
    {
        return m_formulas.editGroupSelectionFormula(window);
    }
    STDMETHODIMP getDesignerStartOptions(VARIANT_BOOL* addViewer, VARIANT_BOOL* setViewerStartPage,
                                         VARIANT_BOOL* promptToAddViewer) override
    {
        return m_options.getDesignerStartOptions(addViewer, setViewerStartPage, promptToAddViewer);
    }
    // Of the three flags that `getDesignerStartOptions` reads, only the prompt can be set through
    // this interface.
    STDMETHODIMP setDesignerStartOptions(VARIANT_BOOL promptToAddViewer) override
    {
        return m_options.setDesignerStartOptions(promptToAddViewer);
    }
    STDMETHODIMP verifyDatabase(UINT window, IDispatch* data) override
    {
        return m_database.verifyDatabase(window, data);
    }
    STDMETHODIMP newFormula(UINT window) override { return m_formulas.newFormula(window); }
    STDMETHODIMP changePageSetup(UINT window) override { return m_options.changePageSetup(window); }
    STDMETHODIMP addDatabase(UINT window, IDispatch* data) override { return m_database.addDatabase(window, data); }
    // The VARIANT is passed on by value, which copies the structure but not the array or object
    // that it refers to. The caller still owns the contents and clears them, so a family must not
    // clear its argument, and must copy what it wants to keep after the call.
    STDMETHODIMP deleteReportObjects(VARIANT objects) override { return m_edit.deleteReportObjects(objects); }
    STDMETHODIMP formatReportObjects(VARIANT objects, UINT window) override
    {
        return m_format.formatReportObjects(objects, window);
    }
    STDMETHODIMP changeMultipleObjectFont(VARIANT objects, IDispatch* font) override
    {
        return m_format.changeMultipleObjectFont(objects, font);
    }
    STDMETHODIMP changeMultipleObjectAlignment(VARIANT objects, ZTAlignment alignment) override
    {
        return m_format.changeMultipleObjectAlignment(objects, alignment);
    }
    // The start, the moves and resizes, and the end are separate COM calls, and this class keeps
    // nothing between them. What one call leaves for the next has to live in `m_edit`, so these
    // four members must stay with the same family object.
    STDMETHODIMP startChangingReportObjects(ZTChangeObjectType type) override
    {
        return m_edit.startChangingReportObjects(type);
    }
    STDMETHODIMP endChangingReportObjects() override { return m_edit.endChangingReportObjects(); }
    // `section` with `x` and `y` is one place and `endSection` with `endX` and `endY` another. The
    // two groups have the same types, so exchanging them would compile.
    STDMETHODIMP moveOneReportObject(IReportObject* object, ISection* section, LONG x, LONG y, ISection* endSection,
                                     LONG endX, LONG endY) override
    {
        return m_edit.moveOneReportObject(object, section, x, y, endSection, endX, endY);
    }
    // The rectangle is given by its edges and not by a size: an object at left 100 that is 400
    // wide has right 500.
    STDMETHODIMP resizeOneReportObject(IReportObject* object, LONG left, LONG top, LONG right, LONG bottom,
                                       ISection* section, ISection* endSection, LONG endX, LONG endY) override
    {
        return m_edit.resizeOneReportObject(object, left, top, right, bottom, section, endSection, endX, endY);
    }
    STDMETHODIMP showSQLQuery(UINT window) override { return m_database.showSQLQuery(window); }
    STDMETHODIMP canShowSQLQuery(VARIANT_BOOL* can) override { return m_database.canShowSQLQuery(can); }
    STDMETHODIMP newParameterField(UINT window) override { return m_formulas.newParameterField(window); }
    // Names the group by its section and takes no window, whereas `DeleteGroup` takes a window and
    // no group.
    STDMETHODIMP deleteGroupByGroupSection(ISection* section) override
    {
        return m_groups.deleteGroupByGroupSection(section);
    }
    STDMETHODIMP selectExpert(UINT window, IFieldObject* object) override
    {
        return m_formulas.selectExpert(window, object);
    }
    STDMETHODIMP PrinterSetup(UINT window) override { return m_options.PrinterSetup(window); }
    STDMETHODIMP reenterReportExpert(UINT window, IDispatch* components, VARIANT designers) override
    {
        return m_experts.reenterReportExpert(window, components, designers);
    }
    STDMETHODIMP styleExpert(UINT window) override { return m_experts.styleExpert(window); }
    // Stored procedure parameters are handled with the formulas and the parameter fields, not with
    // the database members.
    STDMETHODIMP storeProcParam(UINT window) override { return m_formulas.storeProcParam(window); }
    STDMETHODIMP canStoreProcParam(VARIANT_BOOL* can) override { return m_formulas.canStoreProcParam(can); }
    // The storage comes as a plain IUnknown, so the family has to query it for the interface that
    // it needs and must expect that query to fail.
    STDMETHODIMP doSaveCopyAs(IUnknown* storage) override { return m_storage.doSaveCopyAs(storage); }
    STDMETHODIMP newRunningTotalField(UINT window) override { return m_formulas.newRunningTotalField(window); }
    STDMETHODIMP needSQLExpressions(VARIANT_BOOL* need) override { return m_formulas.needSQLExpressions(need); }
    STDMETHODIMP newSQLExpressionField(UINT window) override { return m_formulas.newSQLExpressionField(window); }
    STDMETHODIMP ConvertDatabaseDriver() override { return m_database.ConvertDatabaseDriver(); }
    STDMETHODIMP addDataEnvironment(IDispatch* data, BSTR text) override
    {
        return m_database.addDataEnvironment(data, text);
    }
    STDMETHODIMP getUnboundFieldDefaultSize(ZTFieldValueType type, LONG* width, LONG* height) override
    {
        return m_insert.getUnboundFieldDefaultSize(type, width, height);
    }
    // Goes to `m_insert`, while `newRunningTotalField` goes to `m_formulas`: the first starts from
    // a field object in the report, the second only from an owner window.
    STDMETHODIMP insertRunningTotal(IFieldObject* object) override { return m_insert.insertRunningTotal(object); }
    STDMETHODIMP findTextInDesigner(IReportObject* object, UINT window) override
    {
        return m_find.findTextInDesigner(object, window);
    }
    STDMETHODIMP canFindTextInDesigner(VARIANT_BOOL* can) override { return m_find.canFindTextInDesigner(can); }
    STDMETHODIMP changeReportHierarchicalOptions(UINT window) override
    {
        return m_groups.changeReportHierarchicalOptions(window);
    }
    // An interface given back through an out pointer carries a reference of its own by COM's
    // rules, which the caller releases.
    STDMETHODIMP getReportInfoStream(IUnknown** stream) override { return m_storage.getReportInfoStream(stream); }
    STDMETHODIMP enableInsertSummary(VARIANT_BOOL* enable) override { return m_groups.enableInsertSummary(enable); }
    STDMETHODIMP SaveAs() override { return m_storage.SaveAs(); }
    STDMETHODIMP canUndoEx(VARIANT_BOOL* can, VARIANT* names) override { return m_edit.canUndoEx(can, names); }
    STDMETHODIMP canRedoEx(VARIANT_BOOL* can, VARIANT* names) override { return m_edit.canRedoEx(can, names); }
    // `count` is signed and goes on as given, so zero and negative counts reach the edit family as
    // well.
    STDMETHODIMP performUndoEx(LONG count) override { return m_edit.performUndoEx(count); }
    STDMETHODIMP performRedoEx(LONG count) override { return m_edit.performRedoEx(count); }
    STDMETHODIMP isOLAPReport(VARIANT_BOOL* is) override { return m_database.isOLAPReport(is); }
    STDMETHODIMP changeMultipleObjectFontName(VARIANT objects, BSTR faceName) override
    {
        return m_format.changeMultipleObjectFontName(objects, faceName);
    }
    STDMETHODIMP changeMultipleObjectFontSize(VARIANT objects, short points) override
    {
        return m_format.changeMultipleObjectFontSize(objects, points);
    }
    // The style and its state are separate arguments, so the same member switches a style on or
    // off.
    STDMETHODIMP changeMultipleObjectFontStyle(VARIANT objects, ZTChangeFontStyle style, VARIANT_BOOL on) override
    {
        return m_format.changeMultipleObjectFontStyle(objects, style, on);
    }
    STDMETHODIMP setReportAlerts(UINT window) override { return m_formulas.setReportAlerts(window); }
    // Takes the text and the options as arguments and has no window, unlike `findTextInDesigner`,
    // which is given neither text nor options.
    STDMETHODIMP findTextInDesignerInVS(IReportObject* start, IReportObject* current, VARIANT_BOOL skipEndOfDocument,
                                        BSTR text, LONG options, LONG* results) override
    {
        return m_find.findTextInDesignerInVS(start, current, skipEndOfDocument, text, options, results);
    }
    STDMETHODIMP MarkAll(BSTR text, LONG options, LONG* results) override
    {
        return m_find.MarkAll(text, options, results);
    }
    STDMETHODIMP Save(IUnknown* storage) override { return m_storage.Save(storage); }
    // `m_environment` is not assigned here; the options family makes the change through the access
    // that it was given at construction.
    STDMETHODIMP setWorkingEnvironment(ZTWorkingEnvironment environment) override
    {
        return m_options.setWorkingEnvironment(environment);
    }
    // The caller owns the VARIANT that comes back, here and from `EnumFontSizes`, and releases its
    // contents with VariantClear.
    STDMETHODIMP EnumFontFamilies(VARIANT* faces) override { return m_format.EnumFontFamilies(faces); }
    STDMETHODIMP EnumFontSizes(BSTR face, VARIANT* sizes) override { return m_format.EnumFontSizes(face, sizes); }
    STDMETHODIMP SetCssClass(UINT window) override { return m_format.SetCssClass(window); }
    // UINT_PTR is as wide as a pointer, so the value is not cut on 64-bit Windows, as it would be
    // in the UINT that the window arguments use.
    STDMETHODIMP getStorage(UINT_PTR* storage) override { return m_storage.getStorage(storage); }
    STDMETHODIMP IsFileVersionCompatible(VARIANT_BOOL* compatible) override
    {
        return m_storage.IsFileVersionCompatible(compatible);
    }
    STDMETHODIMP doFullSave() override { return m_storage.doFullSave(); }
    STDMETHODIMP handsOffStorage() override { return m_storage.handsOffStorage(); }
    STDMETHODIMP formulaWorkshop(UINT window) override { return m_formulas.formulaWorkshop(window); }
    // Differs from `PrinterSetup` in telling whether the user cancelled. The flag is a LONG of
    // four bytes, not a VARIANT_BOOL of two, so a pointer to one must not be passed for the other.
    STDMETHODIMP PrinterSetupEx(UINT window, LONG* cancelled) override
    {
        return m_options.PrinterSetupEx(window, cancelled);
    }

private:
    // Must stay the first of these members: C++ initializes members in the order of their
    // declaration, whatever the constructor's list says, and each family below is built from this
    // one. Declared after them, it would be read before it exists.
    WorkingEnvironmentAccess m_environment;
    DesignerInsertMembers m_insert;
    DesignerEditMembers m_edit;
    DesignerFormatMembers m_format;
    DesignerGroupMembers m_groups;
    DesignerFormulaMembers m_formulas;
    // The only family that is also given the outer object, the automation object whose identity
    // this interface shares.
    DesignerStorageMembers m_storage;
    DesignerDatabaseMembers m_database;
    DesignerOptionMembers m_options;
    DesignerFindMembers m_find;
    // Takes over the type-info callback, which the constructor moves into it; no other member of
    // this class keeps a copy.
    DesignerExpertMembers m_experts;
};

} // namespace zentyr
