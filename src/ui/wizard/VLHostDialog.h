// The child dialog of the link page that holds the table-linking control (interfaces/TableLinking.h) with the buttons
// that drive it. The page makes it on each activation, feeds it the report's tables and links through the operations
// below (each gives the control's HRESULT) and reads the links and the layout back before it deletes it.
//
//     VLHostDialog host(page);
//     if (succeeded(host.create(page)) && host.createControl()) { host.initialise(...); ... }
//
// The control's window fills the dialog beside the column of buttons and grows with it. The radios choose how "&Link"
// links; the control says through the button-state callback which buttons apply.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/TableLinking.h"
#include "ui/dialogs/CSResizeDialog.h"
#include "ui/wizard/LinkHostCallbacks.h"

#include <string>

namespace zentyr {
class DBDatabaseDefinition;
}

namespace zentyr::ui {

/// The link methods of the radio group, in its order.
enum class LinkMethodChoice : int { byName = 0, byKey = 1 };

class VLHostDialog final : public CSResizeDialog
{
public:
    explicit VLHostDialog(HWND parent);
    ~VLHostDialog() override;

    /// Makes the control in its window and the callbacks. False, once the user was told "vle.dll can't be loaded.",
    /// when the control cannot be made.
    bool createControl();

    HRESULT initialise(IQueryEngine* session, DBDatabaseDefinition* database, LinkFieldCaption caption,
                       bool sortFieldNames);
    HRESULT addTable(IQETable& table);
    HRESULT addLink(IQELink& link);
    HRESULT getLinkCount(std::int32_t& count);
    HRESULT getLink(std::int32_t index, ComPtr<IQELink>& link);
    HRESULT setLayout(const std::wstring& layout);
    HRESULT getLayout(std::wstring& layout);
    HRESULT setViewSetting(std::int16_t setting);
    HRESULT getViewSetting(std::int16_t& setting);
    HRESULT autoArrange();
    /// Links by the chosen method, as "&Link" does.
    HRESULT autoLink();
    HRESULT resetState();

    void setFlags(std::int32_t byKey, std::int32_t byName)
    {
        m_byKeyFlag = byKey;
        m_byNameFlag = byName;
    }
    std::int32_t byKeyFlag() const { return m_byKeyFlag; }
    std::int32_t byNameFlag() const { return m_byNameFlag; }
    /// Shows the method in the radios.
    void setLinkMethod(LinkMethodChoice method);
    /// The method that the radios show.
    LinkMethodChoice getLinkMethod();

    ITableLinkingControl* control() const { return m_control.get(); }
    HWND controlWindow() const { return m_controlWindow; }

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void placeControlWindow();
    void onCommand(int id);

    int m_linkMethod = static_cast<int>(LinkMethodChoice::byName);
    ComPtr<ITableLinkingControl> m_control;
    HWND m_controlWindow = nullptr; // a child of the dialog, which destroys it
    ComPtr<IQueryEngine> m_session;
    ComPtr<LinkFieldBrowser> m_fieldBrowser;
    ComPtr<LinkConnection> m_connection;
    ComPtr<LinkDataDirectory> m_dataDirectory;
    ComPtr<LinkButtonState> m_buttonState;
    ComPtr<LinkHelp> m_help;
    std::int32_t m_byKeyFlag = 1;
    std::int32_t m_byNameFlag = 1;
};

} // namespace zentyr::ui
