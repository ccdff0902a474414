// The dialog in which the user edits a connection text: the cube file, the database, the cube, the user and the
// password. It keeps the text's other properties as they are; OK writes the edited text, Cancel leaves it, and Help
// asks the report's help callback for the dialog's topic.
#pragma once

#include "framework/ComObject.h"
#include "framework/ErrorInfo.h"
#include "interfaces/olap/OlapEngine.h"

#include <string>

namespace zentyr::olap {

/// The items of the dialog.
enum ConnectionDialogItem : WORD {
    cubeFileEdit = 101,
    dataSourceEdit = 102,
    cubeEdit = 103,
    userEdit = 104,
    passwordEdit = 105,
};

/// The topic that the dialog's Help asks for.
inline constexpr long connectionDialogHelpTopic = 1;

class ConnectionDialog final : public ComObject<IOlapConnectionDialog, SupportsErrorInfo<IOlapConnectionDialog>>
{
public:
    HRESULT STDMETHODCALLTYPE setText(BSTR text) override;
    HRESULT STDMETHODCALLTYPE setOption(long option) override;
    HRESULT STDMETHODCALLTYPE setParentWindow(HWND parent) override;
    HRESULT STDMETHODCALLTYPE show(IOlapHelpCallback* help, VARIANT_BOOL* cancelled) override;
    HRESULT STDMETHODCALLTYPE getText(BSTR* text) override;

private:
    std::wstring m_text;
    HWND m_parent = nullptr;
};

} // namespace zentyr::olap
