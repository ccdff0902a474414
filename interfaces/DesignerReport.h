// The report's face for a designer host: undo and redo, the designer's dialogs and experts, the default sizes of new
// objects, changes of several objects at once, the storage that the host keeps the report in, and the small queries
// that enable the host's menus. A custom interface, called through its table of functions: scripts cannot reach it.
//
// Every change made through it is a named command of the report's history, so the host's Undo and Redo entries show
// the names that the designer's own show. Without a report definition every member answers E_POINTER, except
// setWorkingEnvironment.
//
// Booleans are the automation's 16-bit ones. Lengths are twips. A window handle owns the dialog that a member opens
// (0 for none). The members follow in their table's order; member n has the id 0x60010000 + n, where SaveAs is 76 and
// canUndoEx 78.
#pragma once

#include "interfaces/ZentyrReports.h"

#include <windows.h>

#include <ocidl.h>
#include <ole2.h>

namespace zentyr {

/// What startChangingReportObjects collects.
enum ZTChangeObjectType : LONG {
    ztMoveReportObject = 0,
    ztResizeReportObject = 1,
};

/// The style that changeMultipleObjectFontStyle switches.
enum ZTChangeFontStyle : LONG {
    ztFontStyleBold = 0,
    ztFontStyleItalic = 1,
    ztFontStyleUnderline = 2,
};

struct IDReport : IUnknown
{
    // Default sizes of new objects
    virtual HRESULT STDMETHODCALLTYPE getFieldDefaultSize(IFieldDefinition* field, LONG* width, LONG* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE getTextObjectDefaultSize(LONG* width, LONG* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE getSpecialVarDefaultSize(ZTSpecialVarType type, LONG* width, LONG* height) = 0;

    // Undo and redo: whether there is a command, and its name ("Move Objects"); null when there is none.
    virtual HRESULT STDMETHODCALLTYPE canUndo(VARIANT_BOOL* can, BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE canRedo(VARIANT_BOOL* can, BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE performUndo() = 0;
    virtual HRESULT STDMETHODCALLTYPE performRedo() = 0;

    virtual HRESULT STDMETHODCALLTYPE formatSections(ISection* section) = 0;
    virtual HRESULT STDMETHODCALLTYPE insertGroup() = 0;
    virtual HRESULT STDMETHODCALLTYPE insertGrandTotal(IFieldObject* object) = 0;
    virtual HRESULT STDMETHODCALLTYPE insertSubtotal(IFieldObject* object) = 0;
    virtual HRESULT STDMETHODCALLTYPE insertSummary(IFieldObject* object) = 0;
    virtual HRESULT STDMETHODCALLTYPE editReportRecordSortOrder(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE editGroupSortOrder(UINT window, IReportObject* object) = 0;
    /// Answers when the user cancelled the gallery, chose a blank report or cancelled the wizard.
    virtual HRESULT STDMETHODCALLTYPE reportExpert(UINT window, IDispatch* data, VARIANT designers,
                                                   VARIANT_BOOL* cancelled) = 0;
    virtual HRESULT STDMETHODCALLTYPE getReportViewOptions(VARIANT_BOOL* showRuler, VARIANT_BOOL* showGrid,
                                                           VARIANT_BOOL* snapToGrid, LONG* gridSize,
                                                           VARIANT_BOOL* showFieldView, VARIANT_BOOL* showHiddenSection,
                                                           VARIANT_BOOL* fieldsAlphabetically,
                                                           VARIANT_BOOL* tablesAlphabetically) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteGroup(UINT window) = 0;
    /// Asks for a picture file and keeps the picture pending for the next insertion of a picture.
    virtual HRESULT STDMETHODCALLTYPE getPictureSize(UINT window, LONG* width, LONG* height, VARIANT_BOOL* cancel) = 0;
    virtual HRESULT STDMETHODCALLTYPE cancelInsertOleObject() = 0;
    virtual HRESULT STDMETHODCALLTYPE getOleSize(LONG* width, LONG* height, VARIANT_BOOL* cancel) = 0;
    virtual HRESULT STDMETHODCALLTYPE getCrossTabDefaultSize(LONG* width, LONG* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE insertChart(UINT window, ICrossTabObject* crossTab) = 0;
    virtual HRESULT STDMETHODCALLTYPE getSubreportDefaultSize(LONG* width, LONG* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE setPrintDate() = 0;
    virtual HRESULT STDMETHODCALLTYPE changeSummaryInfo(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE setDatabaseLocation(UINT window, IDispatch* data) = 0;
    virtual HRESULT STDMETHODCALLTYPE canEnableLogOffServer(VARIANT_BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE LogOnServer() = 0;
    virtual HRESULT STDMETHODCALLTYPE LogOffServer() = 0;
    virtual HRESULT STDMETHODCALLTYPE setAliasName(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE canDoDatabaseVisualLink(VARIANT_BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE canDoDatabaseSetAliasName(VARIANT_BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE doDatabaseVisualLink(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE changeReportOptions(UINT window) = 0;
    /// S_FALSE when the user cancels the sheet.
    virtual HRESULT STDMETHODCALLTYPE fileOptions(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE changeGroupExpert(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE getNSummaryFieldsInGroup(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE editRecordSelectionFormula(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE editGroupSelectionFormula(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE getDesignerStartOptions(VARIANT_BOOL* addViewer, VARIANT_BOOL* setViewerStartPage,
                                                              VARIANT_BOOL* promptToAddViewer) = 0;
    virtual HRESULT STDMETHODCALLTYPE setDesignerStartOptions(VARIANT_BOOL promptToAddViewer) = 0;
    virtual HRESULT STDMETHODCALLTYPE verifyDatabase(UINT window, IDispatch* data) = 0;
    virtual HRESULT STDMETHODCALLTYPE newFormula(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE changePageSetup(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE addDatabase(UINT window, IDispatch* data) = 0;

    // Several objects at once: an array of their automation objects (VT_ARRAY | VT_DISPATCH), one command for all.
    virtual HRESULT STDMETHODCALLTYPE deleteReportObjects(VARIANT objects) = 0;
    virtual HRESULT STDMETHODCALLTYPE formatReportObjects(VARIANT objects, UINT window) = 0;
    /// `font` is a standard font object.
    virtual HRESULT STDMETHODCALLTYPE changeMultipleObjectFont(VARIANT objects, IDispatch* font) = 0;
    virtual HRESULT STDMETHODCALLTYPE changeMultipleObjectAlignment(VARIANT objects, ZTAlignment alignment) = 0;

    // Moving or resizing a selection as one command: start, one call for each object, end. Nothing changes before
    // the end, and a call outside a started change does nothing.
    virtual HRESULT STDMETHODCALLTYPE startChangingReportObjects(ZTChangeObjectType type) = 0;
    virtual HRESULT STDMETHODCALLTYPE endChangingReportObjects() = 0;
    /// The end section and point are those of a line or box that ends in another section; null for none.
    virtual HRESULT STDMETHODCALLTYPE moveOneReportObject(IReportObject* object, ISection* section, LONG x, LONG y,
                                                          ISection* endSection, LONG endX, LONG endY) = 0;
    virtual HRESULT STDMETHODCALLTYPE resizeOneReportObject(IReportObject* object, LONG left, LONG top, LONG right,
                                                            LONG bottom, ISection* section, ISection* endSection,
                                                            LONG endX, LONG endY) = 0;

    virtual HRESULT STDMETHODCALLTYPE showSQLQuery(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE canShowSQLQuery(VARIANT_BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE newParameterField(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE deleteGroupByGroupSection(ISection* section) = 0;
    virtual HRESULT STDMETHODCALLTYPE selectExpert(UINT window, IFieldObject* object) = 0;
    virtual HRESULT STDMETHODCALLTYPE PrinterSetup(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE reenterReportExpert(UINT window, IDispatch* components, VARIANT designers) = 0;
    virtual HRESULT STDMETHODCALLTYPE styleExpert(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE storeProcParam(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE canStoreProcParam(VARIANT_BOOL* can) = 0;

    // The storage that the host keeps the report in
    /// Saves into a copy; the report keeps its own storage.
    virtual HRESULT STDMETHODCALLTYPE doSaveCopyAs(IUnknown* storage) = 0;

    virtual HRESULT STDMETHODCALLTYPE newRunningTotalField(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE needSQLExpressions(VARIANT_BOOL* need) = 0;
    virtual HRESULT STDMETHODCALLTYPE newSQLExpressionField(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE ConvertDatabaseDriver() = 0;
    virtual HRESULT STDMETHODCALLTYPE addDataEnvironment(IDispatch* data, BSTR text) = 0;
    virtual HRESULT STDMETHODCALLTYPE getUnboundFieldDefaultSize(ZTFieldValueType type, LONG* width, LONG* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE insertRunningTotal(IFieldObject* object) = 0;
    virtual HRESULT STDMETHODCALLTYPE findTextInDesigner(IReportObject* object, UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE canFindTextInDesigner(VARIANT_BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE changeReportHierarchicalOptions(UINT window) = 0;
    /// The report's "ReportInfo" stream, for reading.
    virtual HRESULT STDMETHODCALLTYPE getReportInfoStream(IUnknown** stream) = 0;
    virtual HRESULT STDMETHODCALLTYPE enableInsertSummary(VARIANT_BOOL* enable) = 0;
    /// Asks for a file and saves the report there; a cancel is an error ("User cancelled.").
    virtual HRESULT STDMETHODCALLTYPE SaveAs() = 0;
    /// Every name that undo (redo) would take, next first, as an array of texts; left as passed when there is none.
    virtual HRESULT STDMETHODCALLTYPE canUndoEx(VARIANT_BOOL* can, VARIANT* names) = 0;
    virtual HRESULT STDMETHODCALLTYPE canRedoEx(VARIANT_BOOL* can, VARIANT* names) = 0;
    /// Undoes (redoes) up to `count` commands, and stops at the first failure.
    virtual HRESULT STDMETHODCALLTYPE performUndoEx(LONG count) = 0;
    virtual HRESULT STDMETHODCALLTYPE performRedoEx(LONG count) = 0;
    virtual HRESULT STDMETHODCALLTYPE isOLAPReport(VARIANT_BOOL* is) = 0;
    virtual HRESULT STDMETHODCALLTYPE changeMultipleObjectFontName(VARIANT objects, BSTR faceName) = 0;
    virtual HRESULT STDMETHODCALLTYPE changeMultipleObjectFontSize(VARIANT objects, short points) = 0;
    virtual HRESULT STDMETHODCALLTYPE changeMultipleObjectFontStyle(VARIANT objects, ZTChangeFontStyle style,
                                                                    VARIANT_BOOL on) = 0;
    virtual HRESULT STDMETHODCALLTYPE setReportAlerts(UINT window) = 0;

    // Find: options are 1 match case, 2 whole words, 4 backwards; a result adds 1 found, 2 end of the report reached,
    // 4 back at the start object or the current one.
    virtual HRESULT STDMETHODCALLTYPE findTextInDesignerInVS(IReportObject* start, IReportObject* current,
                                                             VARIANT_BOOL skipEndOfDocument, BSTR text, LONG options,
                                                             LONG* results) = 0;
    /// Selects every match; `results` is their number.
    virtual HRESULT STDMETHODCALLTYPE MarkAll(BSTR text, LONG options, LONG* results) = 0;

    /// Saves into the storage, which becomes the report's own.
    virtual HRESULT STDMETHODCALLTYPE Save(IUnknown* storage) = 0;
    /// For the whole process; needs no report.
    virtual HRESULT STDMETHODCALLTYPE setWorkingEnvironment(ZTWorkingEnvironment environment) = 0;
    /// The faces of the printer's fonts, sorted, as an array of texts; left as passed when there is none.
    virtual HRESULT STDMETHODCALLTYPE EnumFontFamilies(VARIANT* faces) = 0;
    /// The sizes that the toolbar offers for a scalable face; left as passed for any other.
    virtual HRESULT STDMETHODCALLTYPE EnumFontSizes(BSTR face, VARIANT* sizes) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCssClass(UINT window) = 0;
    /// The report's storage with one reference, as a number; 0 for none.
    virtual HRESULT STDMETHODCALLTYPE getStorage(UINT_PTR* storage) = 0;
    /// -1 when the report's file is of the present form.
    virtual HRESULT STDMETHODCALLTYPE IsFileVersionCompatible(VARIANT_BOOL* compatible) = 0;
    virtual HRESULT STDMETHODCALLTYPE doFullSave() = 0;
    /// Lets the storage go while the host replaces its file.
    virtual HRESULT STDMETHODCALLTYPE handsOffStorage() = 0;
    virtual HRESULT STDMETHODCALLTYPE formulaWorkshop(UINT window) = 0;
    /// `cancelled` is 1 when the user cancelled the dialog.
    virtual HRESULT STDMETHODCALLTYPE PrinterSetupEx(UINT window, LONG* cancelled) = 0;
};

/// The designer protocol's face of an object whose class changes at run time: the report, whose members are its
/// sections and objects. A host reads the class again when the cookie has changed.
struct IProvideDynamicClassInfo : IProvideClassInfo
{
    /// A null `type` asks for the cookie alone.
    virtual HRESULT STDMETHODCALLTYPE GetDynamicClassInfo(ITypeInfo** type, DWORD* cookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE FreezeShape() = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IProvideDynamicClassInfo, 0x468CFB80, 0xB4F9, 0x11CF, 0x80, 0xDD, 0x00, 0xAA, 0x00, 0x61, 0x48,
                0x95)
__CRT_UUID_DECL(zentyr::IDReport, 0x2B78E400, 0xE7D0, 0x49BF, 0x8F, 0x16, 0xCF, 0xD6, 0x32, 0x4D, 0xB3, 0x07)
