/*
 * Turns the host's COM calls into operations on one canvas and its diagram. Entries reject null
 * pointers first, then mostly run inside comBoundary and pass back the HRESULT they get. Changes
 * to the diagram are followed by a call that brings the window up to date: measureBoxes after a
 * table, linksChanged after links, InvalidateRect after a layout. The host initialises before it
 * asks for automatic links, which need the session, and adds tables before the links that refer to
 * their fields.
 */
#include "companions/links/LinkControl.h"

#include "framework/Bstr.h"
#include "framework/ClassFactory.h"

namespace zentyr::links {

IUnknown* LinkControl::findInterface(REFIID interfaceId)
{
    // The class derives from ComObject for ITableLinkingControl2, so the plain
    // ITableLinkingControl is answered here by an upcast; any other identifier goes on to
    // ComObject.
    if (interfaceId == __uuidof(ITableLinkingControl))
        return static_cast<ITableLinkingControl*>(this);
    return ComObject::findInterface(interfaceId);
}

HRESULT LinkControl::createWindow(HWND parent, UINT id, HWND* window)
{
    if (!window)
        return E_POINTER;
    return comBoundary([&] { return m_canvas.create(parent, id, *window); });
}

HRESULT LinkControl::initialise(IQueryEngine* session, const LinkCallbacks& callbacks, HICON)
{
    if (!session)
        return E_INVALIDARG;
    m_canvas.setSession(session);
    m_canvas.setCallbacks(callbacks);
    return S_OK;
}

HRESULT LinkControl::initialiseSorted(IQueryEngine* session, const LinkCallbacks& callbacks, HICON icon,
                                      std::int16_t sortFieldNames)
{
    // The flag is kept for the tables added from now on; boxes already in the diagram are not
    // sorted again, and a later plain initialise leaves it as it is.
    m_sortFields = sortFieldNames != 0;
    return initialise(session, callbacks, icon);
}

HRESULT LinkControl::addTable(IQETable* table)
{
    if (!table)
        return E_INVALIDARG;
    return comBoundary([&] {
        // A table whose fields are still unknown is described once its connection is open.
        if (table->fieldCount() == 0)
            if (ILinkConnection* connection = m_canvas.connection()) {
                std::int16_t can = 0;
                // A connection that cannot be opened does not stop the call: the result of connect
                // is not examined, and the table is then added with whatever fields it reports,
                // possibly none.
                if (connection->canConnect(&can) == S_OK && can)
                    connection->connect();
            }
        const HRESULT added = m_canvas.diagram().addTable(*table, m_sortFields);
        // The new box has no measured size until this runs, and arrange places boxes by their
        // sizes.
        if (SUCCEEDED(added))
            m_canvas.measureBoxes();
        return added;
    });
}

HRESULT LinkControl::addLink(IQELink* link)
{
    if (!link)
        return E_INVALIDARG;
    return comBoundary([&] {
        const HRESULT added = m_canvas.diagram().addLink(*link);
        m_canvas.linksChanged();
        return added;
    });
}

HRESULT LinkControl::getLink(std::int32_t index, IQELink** link)
{
    if (!link)
        return E_POINTER;
    *link = nullptr;
    // The index is the link's present position, so it goes stale when links are deleted or
    // reordered. With two links, 0 and 1 are valid, while -1 and 2 give DISP_E_BADINDEX and a null
    // link.
    const std::vector<DiagramLink>& links = m_canvas.diagram().links();
    if (index < 0 || static_cast<std::size_t>(index) >= links.size())
        return DISP_E_BADINDEX;
    *link = ComPtr<IQELink>(links[static_cast<std::size_t>(index)].link).detach();
    return S_OK;
}

HRESULT LinkControl::getLinkCount(std::int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<std::int32_t>(m_canvas.diagram().links().size());
    return S_OK;
}

HRESULT LinkControl::getViewSetting(std::int16_t* setting)
{
    if (!setting)
        return E_POINTER;
    *setting = m_canvas.viewSetting();
    return S_OK;
}

HRESULT LinkControl::setViewSetting(std::int16_t setting)
{
    return comBoundary([&] {
        m_canvas.setViewSetting(setting);
        return S_OK;
    });
}

HRESULT LinkControl::setLayout(const wchar_t* layout)
{
    if (!layout)
        return E_POINTER;
    return comBoundary([&] {
        // readLayout moves no box when it refuses the text, so a repaint is needed only after
        // success. The layout may also be set before the window exists.
        if (!m_canvas.diagram().readLayout(layout))
            return E_INVALIDARG;
        if (m_canvas.window())
            InvalidateRect(m_canvas.window(), nullptr, TRUE);
        return S_OK;
    });
}

HRESULT LinkControl::getLayout(BSTR* layout)
{
    if (!layout)
        return E_POINTER;
    *layout = nullptr;
    return comBoundary([&] {
        *layout = Bstr(m_canvas.diagram().layoutText()).detach();
        return S_OK;
    });
}

HRESULT LinkControl::linkOptions()
{
    return comBoundary([&] { return m_canvas.chooseJoin(); });
}

HRESULT LinkControl::deleteLink()
{
    return comBoundary([&] { return m_canvas.deleteSelected(); });
}

HRESULT LinkControl::linkBy(bool byKey, std::int32_t* thenOther)
{
    if (!thenOther)
        return E_POINTER;
    // Required for both methods, because a search by key can go over to the search by name, which
    // creates its links through the session.
    IQueryEngine* session = m_canvas.session();
    if (!session)
        return E_UNEXPECTED;
    return comBoundary([&] {
        LinkDiagram& diagram = m_canvas.diagram();
        std::size_t made = 0;
        HRESULT result = byKey ? diagram.linkByKey(made) : diagram.linkByName(*session, made);
        // A failure is not the same as finding nothing: it ends the search, and the other method
        // is not tried.
        const bool foundNothing = SUCCEEDED(result) && made == 0;
        // `thenOther` is read here as the caller's wish, before the next statement overwrites it
        // with the answer. If 1 comes in and the first method makes no link, the second runs and 1
        // goes out, whatever the second found; if the first makes two links, 0 goes out.
        if (foundNothing && *thenOther)
            result = byKey ? diagram.linkByName(*session, made) : diagram.linkByKey(made);
        *thenOther = foundNothing ? 1 : 0;
        // Runs after a failure too, since links made before it stay in the diagram.
        m_canvas.linksChanged();
        return result;
    });
}

HRESULT LinkControl::linkByKey(std::int32_t* thenByName)
{
    return linkBy(true, thenByName);
}

HRESULT LinkControl::linkByName(std::int32_t* thenByKey)
{
    return linkBy(false, thenByKey);
}

HRESULT LinkControl::clearLinks(std::int32_t ask)
{
    return comBoundary([&] { return m_canvas.clearLinks(ask != 0); });
}

HRESULT LinkControl::arrange()
{
    return comBoundary([&] {
        m_canvas.arrange();
        return S_OK;
    });
}

HRESULT LinkControl::orderLinks()
{
    return comBoundary([&] { return m_canvas.chooseFirstLink(); });
}

HRESULT LinkControl::indexLegend()
{
    m_canvas.showIndexLegend();
    return S_OK;
}

HRESULT LinkControl::setDisplayMode(LinkFieldCaption caption)
{
    // The value comes from the host and an enum can hold numbers outside its names, so only the
    // three known captions pass.
    if (caption != LinkFieldCaption::name && caption != LinkFieldCaption::description &&
        caption != LinkFieldCaption::nameAndDescription)
        return E_INVALIDARG;
    return comBoundary([&] {
        m_canvas.setCaption(caption);
        return S_OK;
    });
}

HRESULT LinkControl::measureBoxes()
{
    return comBoundary([&] {
        m_canvas.measureBoxes();
        return S_OK;
    });
}

HRESULT LinkControl::reportButtonState()
{
    m_canvas.reportButtonState();
    return S_OK;
}

HRESULT LinkControl::selectLink(std::int32_t index)
{
    // A negative index clears the selection; others go to the canvas as they are, without a
    // comparison with the link count here.
    m_canvas.select(index < 0 ? std::nullopt : std::optional(static_cast<std::size_t>(index)));
    return S_OK;
}

HRESULT createLinkControl(REFIID interfaceId, void** result)
{
    return createComObject<LinkControl>(interfaceId, result);
}

} // namespace zentyr::links
