// The table-linking control's COM object (interfaces/TableLinking.h): each entry checks its arguments and hands the
// work to the canvas, which owns the diagram and the window.
#pragma once

#include "companions/links/LinkCanvas.h"
#include "framework/ComObject.h"
#include "interfaces/TableLinking.h"

namespace zentyr::links {

// Implements the control on a canvas held by value, so diagram, session and callbacks last as long
// as this object. Besides the canvas it keeps only the sorting choice, which addTable needs again
// for each table.
class LinkControl final : public ComObject<ITableLinkingControl2>
{
public:
    HRESULT STDMETHODCALLTYPE createWindow(HWND parent, UINT id, HWND* window) override;
    HRESULT STDMETHODCALLTYPE initialise(IQueryEngine* session, const LinkCallbacks& callbacks, HICON icon) override;
    HRESULT STDMETHODCALLTYPE initialiseSorted(IQueryEngine* session, const LinkCallbacks& callbacks, HICON icon,
                                               std::int16_t sortFieldNames) override;
    HRESULT STDMETHODCALLTYPE addTable(IQETable* table) override;
    // Both of the link's fields must belong to two different tables added before; otherwise the
    // call gives E_INVALIDARG and the diagram keeps its links.
    HRESULT STDMETHODCALLTYPE addLink(IQELink* link) override;
    // On success the caller receives a reference of its own and has to release it.
    HRESULT STDMETHODCALLTYPE getLink(std::int32_t index, IQELink** link) override;
    HRESULT STDMETHODCALLTYPE getLinkCount(std::int32_t* count) override;
    HRESULT STDMETHODCALLTYPE getViewSetting(std::int16_t* setting) override;
    HRESULT STDMETHODCALLTYPE setViewSetting(std::int16_t setting) override;
    HRESULT STDMETHODCALLTYPE setLayout(const wchar_t* layout) override;
    HRESULT STDMETHODCALLTYPE getLayout(BSTR* layout) override;
    HRESULT STDMETHODCALLTYPE linkOptions() override;
    HRESULT STDMETHODCALLTYPE deleteLink() override;
    // `thenByName` goes both ways: nonzero on entry allows the second method, and on return 1 says
    // that the first succeeded without making a link.
    HRESULT STDMETHODCALLTYPE linkByKey(std::int32_t* thenByName) override;
    HRESULT STDMETHODCALLTYPE linkByName(std::int32_t* thenByKey) override;
    HRESULT STDMETHODCALLTYPE clearLinks(std::int32_t ask) override;
    HRESULT STDMETHODCALLTYPE arrange() override;
    HRESULT STDMETHODCALLTYPE orderLinks() override;
    HRESULT STDMETHODCALLTYPE indexLegend() override;
    HRESULT STDMETHODCALLTYPE setDisplayMode(LinkFieldCaption caption) override;
    HRESULT STDMETHODCALLTYPE measureBoxes() override;
    HRESULT STDMETHODCALLTYPE reportButtonState() override;
    HRESULT STDMETHODCALLTYPE selectLink(std::int32_t index) override;

    LinkCanvas& canvas() { return m_canvas; }

protected:
    IUnknown* findInterface(REFIID interfaceId) override;

private:
    /// Links made by one method, then by the other when `thenOther` asks and the first made none.
    HRESULT linkBy(bool byKey, std::int32_t* thenOther);

    LinkCanvas m_canvas;
    // Set by initialiseSorted and read by addTable; false keeps the order in which the table lists
    // its fields.
    bool m_sortFields = false;
};

HRESULT createLinkControl(REFIID interfaceId, void** result);

} // namespace zentyr::links
