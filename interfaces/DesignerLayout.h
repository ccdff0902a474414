// The private interfaces through which a designer host reaches the layout's objects, and the standard interface of
// property browsers. None is in the type library.
#pragma once

#include <windows.h>

#include <ole2.h>

#include <cstdint>

namespace zentyr {

/// The areas' face for a designer.
struct IDArea : IUnknown
{
    /// Hides the area for drill-down, or shows it again, as an undoable command. Where the area offers no such choice
    /// it does nothing.
    virtual HRESULT STDMETHODCALLTYPE showHideArea() = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IDArea, 0x2B78E401, 0xE7D0, 0x49BF, 0x8F, 0x16, 0xCF, 0xD6, 0x32, 0x4D, 0xB3, 0x07)

struct ICrossTabObject;
struct IReportObject;

namespace zentyr {

/// A field object's face for a designer: what its menus may offer, and the dialogs that edit its summary and its
/// highlighting. Answers are 1 or 0.
struct IDFieldObject : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE canBeSummarized(BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE canBeSubtotalled(BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE canBeGrandTotalled(BOOL* can) = 0;
    /// The text that the design view shows for the object.
    virtual HRESULT STDMETHODCALLTYPE getFieldFormattedName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE isSummaryField(BOOL* is) = 0;
    virtual HRESULT STDMETHODCALLTYPE editSummaryField() = 0;
    virtual HRESULT STDMETHODCALLTYPE canHighlight(BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE changeHighlight() = 0;
    virtual HRESULT STDMETHODCALLTYPE isFieldObjectInCrossTab(BOOL* is) = 0;
    /// Null, and a failure, outside a cross-tab.
    virtual HRESULT STDMETHODCALLTYPE getFieldObjectInCrossTabParent(ICrossTabObject** parent) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IDFieldObject, 0x2B78E404, 0xE7D0, 0x49BF, 0x8F, 0x16, 0xCF, 0xD6, 0x32, 0x4D, 0xB3, 0x07)

/// How a property browser groups an object's properties.
struct ICategorizeProperties : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE MapPropertyToCategory(DISPID member, LONG* category) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCategoryName(LONG category, LCID locale, BSTR* name) = 0;
};

__CRT_UUID_DECL(ICategorizeProperties, 0x4D07FC10, 0xF931, 0x11CE, 0xB0, 0x01, 0x00, 0xAA, 0x00, 0x68, 0x84, 0xE5)

namespace zentyr {

/// A subreport object's face for a designer: the links dialog, and the reimport that asks first. Answers are 1 or 0.
struct IDSubreportObject : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE updateSubreportLinks(UINT parentWindow) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReimportSubreport(BOOL* reimported) = 0;
    virtual HRESULT STDMETHODCALLTYPE canReimportSubreport(BOOL* can) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IDSubreportObject, 0x2B78E40A, 0xE7D0, 0x49BF, 0x8F, 0x16, 0xCF, 0xD6, 0x32, 0x4D, 0xB3, 0x07)

namespace zentyr {

/// What lies under a point of a cross-tab, for a designer's cursor.
enum ZTGridObjectCursorHitType : std::int32_t {
    ztHitNothing = -1,
    ztHitBottomBorder = 0,
    ztHitRightBorder = 1,
    ztHitBottomRightCorner = 2,
    ztHitRow = 3,
    ztHitColumn = 4,
    ztHitCell = 5,
    ztHitRowLabel = 6,
    ztHitColumnLabel = 7,
    ztHitField = 8,
};

/// A cross-tab's face for a designer: what lies under the cursor, and whether its groups may keep only their top N.
struct IDCrossTabObject : IUnknown
{
    /// The point is in twips from the cross-tab's corner; the object is null where none lies.
    virtual HRESULT STDMETHODCALLTYPE getCursorHitInfo(LONG xOffset, LONG yOffset, IReportObject** object,
                                                       ZTGridObjectCursorHitType* hit) = 0;
    virtual HRESULT STDMETHODCALLTYPE canDoTopN(BOOL* can) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IDCrossTabObject, 0x2B78E40C, 0xE7D0, 0x49BF, 0x8F, 0x16, 0xCF, 0xD6, 0x32, 0x4D, 0xB3, 0x07)
