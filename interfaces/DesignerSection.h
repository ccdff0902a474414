// A section's face for a designer host: its names and limits, and the edits of a design surface at the points where
// the user drops things. Every change is a named command of the report's history, unlike the changes made through
// ISection. A custom interface, reached from the section's automation object; coordinates are twips.
#pragma once

#include "interfaces/ZentyrReports.h"

#include <windows.h>

#include <ole2.h>

namespace zentyr {

struct IDSection : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getLongDescription(BSTR* text) = 0;  ///< "Group Header #1a: ..."
    virtual HRESULT STDMETHODCALLTYPE getShortDescription(BSTR* text) = 0; ///< "GH1a"
    virtual HRESULT STDMETHODCALLTYPE getAbbreviation(BSTR* text) = 0;     ///< the code that ISection's names take
    virtual HRESULT STDMETHODCALLTYPE insertFieldObject(IFieldDefinition* field, LONG left, LONG top) = 0;
    virtual HRESULT STDMETHODCALLTYPE getMinimumSectionHeight(LONG* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE canInsertSummaryField(VARIANT_BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE canInsertChart(ZTGraphDataType type, short groupNumber, VARIANT_BOOL* can) = 0;
    /// A height below the section's least is raised to it.
    virtual HRESULT STDMETHODCALLTYPE changeSectionHeight(LONG height) = 0;
    virtual HRESULT STDMETHODCALLTYPE insertTextObject(LONG left, LONG top) = 0;
    virtual HRESULT STDMETHODCALLTYPE insertSpecialVarObject(ZTSpecialVarType type, LONG left, LONG top) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteObject(IReportObject* object) = 0;
    virtual HRESULT STDMETHODCALLTYPE insertLineObject(LONG left, LONG top, LONG right, LONG bottom,
                                                       ISection* endSection) = 0;
    virtual HRESULT STDMETHODCALLTYPE insertBoxObject(LONG left, LONG top, LONG right, LONG bottom,
                                                      ISection* endSection) = 0;
    /// Places the picture or OLE object that the report's getPictureSize or getOleSize left pending.
    virtual HRESULT STDMETHODCALLTYPE insertOleObject(LONG left, LONG top) = 0;
    virtual HRESULT STDMETHODCALLTYPE insertCrossTab(UINT window, LONG left, LONG top) = 0;
    virtual HRESULT STDMETHODCALLTYPE insertSubreport(UINT window, LONG left, LONG top, VARIANT designers,
                                                      IDispatch* components) = 0;
    /// In a subreport, after the subreport object's name and an underscore.
    virtual HRESULT STDMETHODCALLTYPE getFullName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE insertSectionBelow() = 0;
    virtual HRESULT STDMETHODCALLTYPE mergeSectionBelow() = 0;
    virtual HRESULT STDMETHODCALLTYPE deleteSection() = 0;
    virtual HRESULT STDMETHODCALLTYPE showHideSection() = 0;
    /// S_FALSE when the clipboard cannot be had.
    virtual HRESULT STDMETHODCALLTYPE pasteObject(LONG left, LONG top, LONG right, LONG bottom, ISection* endSection,
                                                  LONG endRight, LONG endBottom) = 0;
    virtual HRESULT STDMETHODCALLTYPE insertUnboundField(LONG left, LONG top, ZTFieldValueType type) = 0;
    /// Does nothing.
    virtual HRESULT STDMETHODCALLTYPE insertHyperLinks(UINT window, LONG left, LONG top) = 0;
    virtual HRESULT STDMETHODCALLTYPE insertSubreport2(UINT window, LONG left, LONG top, VARIANT reports) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IDSection, 0x2B78E402, 0xE7D0, 0x49BF, 0x8F, 0x16, 0xCF, 0xD6, 0x32, 0x4D, 0xB3, 0x07)
