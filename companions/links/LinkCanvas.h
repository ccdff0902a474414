// The window of the table-linking control: it draws the diagram's boxes and links and turns the user's mouse into
// diagram operations. A box moves by its title row; a drag from a field's row to a field of another box links the two
// (inner, on equal values); a click on a link selects it, Delete removes it and a double click opens its join menu; a
// double click on a field asks the host to browse its values; the right button toggles the fields' types. Each change
// of the links or of the selection tells the host's buttons their state.
//
// The control owns the canvas; the window is a child of the host's and goes with it, or with the canvas.
#pragma once

#include "companions/links/LinkDiagram.h"
#include "framework/Handles.h"
#include "interfaces/TableLinking.h"

#include <optional>

namespace zentyr::links {

/// Bits of the view setting.
enum class ViewBit : std::int16_t { fieldTypes = 1 };

class LinkCanvas
{
public:
    LinkCanvas() = default;
    LinkCanvas(const LinkCanvas&) = delete;
    LinkCanvas& operator=(const LinkCanvas&) = delete;
    ~LinkCanvas();

    HRESULT create(HWND parent, UINT id, HWND& window);
    HWND window() const { return m_window; }

    void setSession(IQueryEngine* session) { m_session = ComPtr<IQueryEngine>(session); }
    IQueryEngine* session() const { return m_session.get(); }
    void setCallbacks(const LinkCallbacks& callbacks);
    ILinkConnection* connection() const { return m_connection.get(); }
    LinkDiagram& diagram() { return m_diagram; }

    void setCaption(LinkFieldCaption caption);
    std::int16_t viewSetting() const { return m_view; }
    void setViewSetting(std::int16_t setting);

    /// The boxes' sizes for the window's font; without a window, for the screen's.
    void measureBoxes();
    void arrange();
    void select(std::optional<std::size_t> link);
    std::optional<std::size_t> selectedLink() const { return m_selected; }
    /// After the links changed: the selection is kept where it still names a link, and the window drawn anew.
    void linksChanged();
    void reportButtonState() const;

    HRESULT deleteSelected();
    HRESULT clearLinks(bool ask);
    HRESULT chooseJoin();
    HRESULT chooseFirstLink();
    void showIndexLegend() const;

    /// The middle of a field's row, or of a box's title row, in the window: where a user's pointer would be.
    POINT fieldPoint(FieldPlace place) const;
    POINT titlePoint(std::size_t table) const;

private:
    enum class Drag { none, box, link };

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HDC dc) const;
    void paintTable(HDC dc, const DiagramTable& table, std::size_t index) const;
    void paintLink(HDC dc, const DiagramLink& link, bool selected) const;
    std::wstring fieldText(const DiagramField& field) const;
    std::pair<POINT, POINT> linkEnds(const DiagramLink& link) const;
    std::optional<std::size_t> titleAt(POINT point) const;
    std::optional<FieldPlace> fieldAt(POINT point) const;
    std::optional<std::size_t> linkAt(POINT point) const;
    void onButtonDown(POINT point);
    void onMouseMove(POINT point);
    void onButtonUp(POINT point);
    void onDoubleClick(POINT point);
    void onContextMenu();
    bool isFieldLinked(std::size_t table, std::size_t field) const;
    HFONT font() const;

    LinkDiagram m_diagram;
    ComPtr<IQueryEngine> m_session;
    ComPtr<ILinkFieldBrowser> m_fieldBrowser;
    ComPtr<ILinkConnection> m_connection;
    ComPtr<ILinkButtonState> m_buttonState;
    ComPtr<ILinkHelp> m_help;
    HWND m_window = nullptr;
    FontHandle m_boldFont;
    LinkFieldCaption m_caption = LinkFieldCaption::name;
    std::int16_t m_view = 0;
    int m_rowHeight = 16;
    std::optional<std::size_t> m_selected;
    Drag m_drag = Drag::none;
    std::size_t m_dragTable = 0;
    FieldPlace m_dragFrom{};
    POINT m_dragOffset{};
    POINT m_pointer{};
};

} // namespace zentyr::links
