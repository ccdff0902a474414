// The interfaces through which a host's sinks read the change records. They are not in the type library.
//
// Each definition object is handed out as its proxy, under the interface that the member's comment names.
#pragma once

#include <ole2.h>

namespace zentyr {

// clang-format off

struct ISectionHeightChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getSection(void** section) = 0; ///< ISection
    virtual HRESULT STDMETHODCALLTYPE getOldHeight(LONG* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE getFlag(SHORT* flag) = 0; ///< Always 0.
};

struct ISectionChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getSection(void** section) = 0; ///< ISection
    virtual HRESULT STDMETHODCALLTYPE getValue(SHORT* value) = 0;
};

struct IAreaChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getArea(void** area) = 0; ///< IArea
};

struct IAreaPairChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getArea(void** header) = 0; ///< IArea
    virtual HRESULT STDMETHODCALLTYPE getArea2(void** footer) = 0; ///< IArea
    virtual HRESULT STDMETHODCALLTYPE getValue(SHORT* level) = 0;
};

struct IObjectRectChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getReportObject(void** object) = 0; ///< IReportObject
    virtual HRESULT STDMETHODCALLTYPE getSection(void** section) = 0; ///< ISection
    virtual HRESULT STDMETHODCALLTYPE getRectangle(LONG* left, LONG* top, LONG* right, LONG* bottom) = 0;
    virtual HRESULT STDMETHODCALLTYPE getValue(SHORT* redraws) = 0;
    virtual HRESULT STDMETHODCALLTYPE getValue2(SHORT* isLayoutVariable) = 0;
    virtual HRESULT STDMETHODCALLTYPE getFlag(SHORT* flag) = 0; ///< Always 0.
};

struct IObjectPlacementChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getSection(void** section) = 0; ///< ISection
    virtual HRESULT STDMETHODCALLTYPE getReportObject(void** object) = 0; ///< IReportObject
    virtual HRESULT STDMETHODCALLTYPE getRectangle(LONG* left, LONG* top, LONG* right, LONG* bottom) = 0;
    virtual HRESULT STDMETHODCALLTYPE getValue(SHORT* redraws) = 0;
};

struct IObjectFormatChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getReportObject(void** object) = 0; ///< IReportObject
    virtual HRESULT STDMETHODCALLTYPE getValue(SHORT* wasLayoutVariable) = 0;
};

struct IObjectNameChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getNamedObject(IUnknown** object) = 0; ///< the proxy of an area, section or object
    virtual HRESULT STDMETHODCALLTYPE getText(BSTR* oldName) = 0;
};

struct IObjectRemoveChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getReportObject(void** object) = 0; ///< IReportObject
};

/// A record that names a report: the IReport of the document it describes.
struct IReportChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getReport(void** report) = 0; ///< IReport
};

struct IDataSourceChange : IReportChange {};
struct IReportObjectReportChange : IReportChange {};

/// Several definition objects, each handed out as its proxy's IDispatch in an array.
struct IObjectsChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getObjects(VARIANT* objects) = 0;
};

struct IFieldFormatChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getFieldObject(void** object) = 0; ///< IFieldObject
};

// The changes of fields have three layouts. The field comes under the interface of its kind.

struct IFieldChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getFieldDefinition(void** field) = 0;
};

struct IFieldThenTextChange : IFieldChange
{
    virtual HRESULT STDMETHODCALLTYPE getText(BSTR* oldText) = 0;
};

struct ITextThenFieldChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getText(BSTR* oldText) = 0;
    virtual HRESULT STDMETHODCALLTYPE getFieldDefinition(void** field) = 0;
};

/// A field, then two texts.
struct IFieldThenTwoTextsChange : IFieldThenTextChange
{
    virtual HRESULT STDMETHODCALLTYPE getText2(BSTR* secondText) = 0;
};

struct IFormulaTextChange : ITextThenFieldChange {};
struct IFormulaNameChange : IFieldThenTextChange {};
struct IParameterNameChange : IFieldThenTextChange {};
struct IParameterActionChange : IFieldThenTwoTextsChange {};
struct IRunningTotalNameChange : ITextThenFieldChange {};
struct ISQLExpressionTextChange : ITextThenFieldChange {};
struct ISQLExpressionNameChange : ITextThenFieldChange {};
struct IFieldFirstUseChange : IFieldChange {};
struct IFieldLastUseChange : IFieldChange {};

} // namespace zentyr

#define ZENTYR_CHANGE_UUID(Interface, first) \
    __CRT_UUID_DECL(zentyr::Interface, first, 0x6120, 0x4E28, 0x96, 0xDD, 0x63, 0xFD, 0x2D, 0xC2, 0x7B, 0x7A)

ZENTYR_CHANGE_UUID(ISectionHeightChange, 0xAF376834)
ZENTYR_CHANGE_UUID(IObjectRectChange, 0xAF376835)
ZENTYR_CHANGE_UUID(IObjectPlacementChange, 0xAF376836)
ZENTYR_CHANGE_UUID(IObjectNameChange, 0xAF376837)
ZENTYR_CHANGE_UUID(IObjectFormatChange, 0xAF376839)
ZENTYR_CHANGE_UUID(IObjectRemoveChange, 0xAF37683B)
ZENTYR_CHANGE_UUID(IFieldFormatChange, 0xAF37683C)
ZENTYR_CHANGE_UUID(ISectionChange, 0xAF37683D)
ZENTYR_CHANGE_UUID(IAreaChange, 0xAF37683E)
ZENTYR_CHANGE_UUID(IFormulaTextChange, 0xAF37683F)
ZENTYR_CHANGE_UUID(IAreaPairChange, 0xAF376840)
ZENTYR_CHANGE_UUID(IDataSourceChange, 0xAF376843)
ZENTYR_CHANGE_UUID(IFormulaNameChange, 0xAF376844)
ZENTYR_CHANGE_UUID(IParameterNameChange, 0xAF376845)
ZENTYR_CHANGE_UUID(IParameterActionChange, 0xAF376846)
ZENTYR_CHANGE_UUID(IReportObjectReportChange, 0xAF376847)
ZENTYR_CHANGE_UUID(IRunningTotalNameChange, 0xAF376848)
ZENTYR_CHANGE_UUID(ISQLExpressionTextChange, 0xAF376849)
ZENTYR_CHANGE_UUID(ISQLExpressionNameChange, 0xAF37684A)
ZENTYR_CHANGE_UUID(IObjectsChange, 0xAF376853)
ZENTYR_CHANGE_UUID(IFieldFirstUseChange, 0xAF376854)
ZENTYR_CHANGE_UUID(IFieldLastUseChange, 0xAF376855)

// clang-format on
