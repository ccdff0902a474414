// The table-linking control (vle.dll): a diagram of a report's tables as boxes of their fields, in which the user
// draws, orders and deletes the links between them. Its host (the link page of the report wizard and of the Database
// Expert) makes the control in a child window of its own, feeds it the tables and links of the report's database
// definition, and reads the links and the diagram's layout back as the page is left:
//
//     CoCreateInstance(tableLinkingControlClassId, ..., IID_PPV_ARGS(&control));
//     control->createWindow(host, controlWindowId, &window);
//     control->initialise(session, browser, connection, directory, buttons, help, icon);
//     control->addTable(orders);  control->addTable(lines);  control->addLink(link);
//     control->getLinkCount(&count);  control->getLink(0, &link);  control->getLayout(&layout);
//
// The control hands back links as query-engine objects that the engine made from the tables' own fields, so that the
// database definition takes them as they are. It tells its host which of the host's buttons apply through the
// button-state callback, asks the host to browse a field's values, to open the report's connections and for the data
// directory through the others. In-process only, used from the thread that made it; every out argument is set (to
// null or zero) when a call fails.
#pragma once

#include "interfaces/QueryEngine.h"

#include <windows.h>

#include <unknwn.h>

#include <cstdint>

namespace zentyr {

inline constexpr CLSID tableLinkingControlClassId = {
    0x9AD507E2, 0x117A, 0x41D2, {0xBC, 0xEB, 0x0D, 0xD3, 0x2B, 0xF4, 0x57, 0xA9}};

/// How a table box names its fields.
enum class LinkFieldCaption : std::int32_t { name = 0, description = 1, nameAndDescription = 2 };

/// The host's answer to a double click on a field: its values. S_FALSE when it cannot show them.
struct ILinkFieldBrowser : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE browseField(IUnknown* field) = 0;
};

/// Opening the report's connections before the control asks a table for its fields.
struct ILinkConnection : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE connect() = 0;
    /// -1 (true) or 0.
    virtual HRESULT STDMETHODCALLTYPE canConnect(std::int16_t* can) = 0;
};

/// The application's current data folder.
struct ILinkDataDirectory : IUnknown
{
    /// Keeps the drive and folder of `path`.
    virtual HRESULT STDMETHODCALLTYPE setDirectory(const wchar_t* path) = 0;
    virtual HRESULT STDMETHODCALLTYPE getDirectory(BSTR* path) = 0;
};

/// Which of the host's buttons apply now. S_FALSE when the host lacks the button.
struct ILinkButtonState : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE enableDeleteLink(BOOL enable) = 0;
    virtual HRESULT STDMETHODCALLTYPE enableLinkOptions(BOOL enable) = 0;
    virtual HRESULT STDMETHODCALLTYPE enableClearLinks(BOOL enable) = 0;
    virtual HRESULT STDMETHODCALLTYPE enableOrderLinks(BOOL enable) = 0;
    /// The two link methods and the button that links by the chosen one, together.
    virtual HRESULT STDMETHODCALLTYPE enableAutoLink(BOOL enable) = 0;
};

struct ILinkHelp : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE showHelp(DWORD contextId) = 0;
};

/// The callbacks that the host hands over at initialisation; each may be null.
struct LinkCallbacks
{
    ILinkFieldBrowser* fieldBrowser = nullptr;
    ILinkConnection* connection = nullptr;
    ILinkDataDirectory* dataDirectory = nullptr;
    ILinkButtonState* buttonState = nullptr;
    ILinkHelp* help = nullptr;
};

struct ITableLinkingControl : IUnknown
{
    /// The control's window, a child of `parent` with the control id given, which the parent sizes.
    virtual HRESULT STDMETHODCALLTYPE createWindow(HWND parent, UINT id, HWND* window) = 0;
    /// E_INVALIDARG without a session. The icon, which may be null, stays the host's.
    virtual HRESULT STDMETHODCALLTYPE initialise(IQueryEngine* session, const LinkCallbacks& callbacks, HICON icon) = 0;
    /// E_INVALIDARG for a table given twice or for no table.
    virtual HRESULT STDMETHODCALLTYPE addTable(IQETable* table) = 0;
    /// E_INVALIDARG for a link whose fields are not those of two tables of the diagram.
    virtual HRESULT STDMETHODCALLTYPE addLink(IQELink* link) = 0;
    /// In the order that the links join. DISP_E_BADINDEX beyond the last.
    virtual HRESULT STDMETHODCALLTYPE getLink(std::int32_t index, IQELink** link) = 0;
    virtual HRESULT STDMETHODCALLTYPE getLinkCount(std::int32_t* count) = 0;
    /// Bit 0 shows each field's type beside it.
    virtual HRESULT STDMETHODCALLTYPE getViewSetting(std::int16_t* setting) = 0;
    virtual HRESULT STDMETHODCALLTYPE setViewSetting(std::int16_t setting) = 0;
    /// The boxes' places, as `getLayout` gives them. E_INVALIDARG for a text that is not such a layout; the boxes then
    /// stay where they were. A box that the text does not place keeps its place.
    virtual HRESULT STDMETHODCALLTYPE setLayout(const wchar_t* layout) = 0;
    virtual HRESULT STDMETHODCALLTYPE getLayout(BSTR* layout) = 0;
    /// The join of the selected link, chosen from a menu. S_FALSE without a selected link or when none was chosen.
    virtual HRESULT STDMETHODCALLTYPE linkOptions() = 0;
    /// S_FALSE without a selected link.
    virtual HRESULT STDMETHODCALLTYPE deleteLink() = 0;
    /// Links each table to an earlier one on the fields that the later one's keys name. The query engine describes no
    /// key fields, so none are found; with `*thenByName` non-zero the tables are then linked by name. `*thenByName`
    /// comes back non-zero when keys found nothing, so that the host offers linking by name.
    virtual HRESULT STDMETHODCALLTYPE linkByKey(std::int32_t* thenByName) = 0;
    /// Links each table to the first earlier one that has fields of the same names and types, on all of them. With
    /// `*thenByKey` non-zero, tables that names do not link are tried by key. `*thenByKey` comes back non-zero when
    /// names found nothing, so that the host offers linking by key.
    virtual HRESULT STDMETHODCALLTYPE linkByName(std::int32_t* thenByKey) = 0;
    /// All links go; with a non-zero `ask` only once the user agrees. S_FALSE when the user did not.
    virtual HRESULT STDMETHODCALLTYPE clearLinks(std::int32_t ask) = 0;
    /// The boxes in rows, in the order of the tables.
    virtual HRESULT STDMETHODCALLTYPE arrange() = 0;
    /// Moves a link, chosen from a menu, to the front of the order. S_FALSE when none was chosen.
    virtual HRESULT STDMETHODCALLTYPE orderLinks() = 0;
    /// What the marks of the boxes mean.
    virtual HRESULT STDMETHODCALLTYPE indexLegend() = 0;
    virtual HRESULT STDMETHODCALLTYPE setDisplayMode(LinkFieldCaption caption) = 0;
    /// As the host is shown: the boxes are measured again for the window's fonts, and the buttons are told their state.
    virtual HRESULT STDMETHODCALLTYPE measureBoxes() = 0;
    virtual HRESULT STDMETHODCALLTYPE reportButtonState() = 0;
    /// Selects the link at `index`, or none beyond the last.
    virtual HRESULT STDMETHODCALLTYPE selectLink(std::int32_t index) = 0;
};

/// The second version: the boxes may list their fields sorted by name.
struct ITableLinkingControl2 : ITableLinkingControl
{
    virtual HRESULT STDMETHODCALLTYPE initialiseSorted(IQueryEngine* session, const LinkCallbacks& callbacks,
                                                       HICON icon, std::int16_t sortFieldNames) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::ITableLinkingControl, 0x51225FFC, 0x8EB2, 0x4E58, 0xA8, 0x26, 0x6E, 0x52, 0xF4, 0x80, 0x2F,
                0x84)
__CRT_UUID_DECL(zentyr::ITableLinkingControl2, 0x0ABCD46A, 0xD593, 0x40B2, 0xAD, 0x5D, 0xE5, 0xA1, 0xA9, 0x30, 0xCD,
                0x57)
__CRT_UUID_DECL(zentyr::ILinkFieldBrowser, 0x3F0B6A10, 0x7C21, 0x4B5E, 0x9A, 0x3D, 0x51, 0x0E, 0x6C, 0x2B, 0x88, 0x41)
__CRT_UUID_DECL(zentyr::ILinkConnection, 0x3F0B6A11, 0x7C21, 0x4B5E, 0x9A, 0x3D, 0x51, 0x0E, 0x6C, 0x2B, 0x88, 0x41)
__CRT_UUID_DECL(zentyr::ILinkDataDirectory, 0x3F0B6A12, 0x7C21, 0x4B5E, 0x9A, 0x3D, 0x51, 0x0E, 0x6C, 0x2B, 0x88, 0x41)
__CRT_UUID_DECL(zentyr::ILinkButtonState, 0x3F0B6A13, 0x7C21, 0x4B5E, 0x9A, 0x3D, 0x51, 0x0E, 0x6C, 0x2B, 0x88, 0x41)
__CRT_UUID_DECL(zentyr::ILinkHelp, 0x3F0B6A14, 0x7C21, 0x4B5E, 0x9A, 0x3D, 0x51, 0x0E, 0x6C, 0x2B, 0x88, 0x41)
