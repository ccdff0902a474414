#include "companions/olap/ConnectionDialog.h"

#include "companions/olap/ConnectionText.h"
#include "companions/olap/ConnectionTextSyntax.h"
#include "companions/olap/EngineError.h"
#include "framework/Bstr.h"
#include "support/system/DialogLayout.h"

namespace zentyr::olap {
namespace {

constexpr std::wstring_view dialogTitle = L"OLAP Connection";
constexpr short dialogWidth = 260;
constexpr short dialogHeight = 118;

struct EditedProperty
{
    ConnectionDialogItem item;
    const wchar_t* label;
    const wchar_t* property;
    DWORD style;
};

constexpr EditedProperty editedProperties[] = {
    {cubeFileEdit, L"&Cube file:", olapPropertyCubeFile, 0},
    {dataSourceEdit, L"&Database:", olapPropertyDataSource, 0},
    {cubeEdit, L"C&ube:", olapPropertyCube, 0},
    {userEdit, L"&User:", olapPropertyUser, 0},
    {passwordEdit, L"&Password:", olapPropertyPassword, ES_PASSWORD},
};

struct DialogState
{
    ParsedConnectionText* text;
    IOlapHelpCallback* help;
};

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<DialogState*>(lParam);
        for (const EditedProperty& each : editedProperties)
            SetDlgItemTextW(dialog, each.item, state->text->value(each.property).value_or(L"").c_str());
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // A property that the text had stays, emptied if need be; an empty one that it lacked is not added.
            for (const EditedProperty& each : editedProperties) {
                const std::wstring value = itemText(dialog, each.item);
                if (!value.empty() || state->text->find(each.property))
                    state->text->set(each.property, value);
            }
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case IDHELP:
            if (state->help)
                state->help->HelpRequested(connectionDialogHelpTopic, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

HRESULT ConnectionDialog::setText(BSTR text)
{
    return comBoundary([&] {
        m_text = bstrView(text);
        return S_OK;
    });
}

HRESULT ConnectionDialog::setOption(long)
{
    // Every option shows every property that the dialog edits.
    return S_OK;
}

HRESULT ConnectionDialog::setParentWindow(HWND parent)
{
    m_parent = parent;
    return S_OK;
}

HRESULT ConnectionDialog::show(IOlapHelpCallback* help, VARIANT_BOOL* cancelled)
{
    return comBoundary([&]() -> HRESULT {
        if (!cancelled)
            return E_POINTER;
        std::optional<ParsedConnectionText> text =
            m_text.empty() ? ParsedConnectionText{olapProviderSqlite, {}} : parseConnectionText(m_text);
        if (!text)
            return notAConnectionText(m_text);
        DialogLayout layout(dialogTitle, dialogWidth, dialogHeight);
        short y = 7;
        for (const EditedProperty& each : editedProperties) {
            layout.item(DialogItemClass::label, each.label, 0xFFFF, SS_LEFT, 7, static_cast<short>(y + 2), 50, 10);
            layout.item(DialogItemClass::edit, L"", each.item, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | each.style, 60,
                        y, 193, 12);
            y = static_cast<short>(y + 16);
        }
        layout.item(DialogItemClass::button, L"&Help", IDHELP, BS_PUSHBUTTON | WS_TABSTOP, 7,
                    static_cast<short>(dialogHeight - 21), 50, 14);
        layout.okAndCancel(dialogWidth, dialogHeight);
        DialogState state{&*text, help};
        const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.get(), m_parent,
                                                       dialogProcedure, reinterpret_cast<LPARAM>(&state));
        if (answer == -1)
            return failWith(HRESULT_FROM_WIN32(GetLastError()), L"The OLAP connection dialog cannot be shown.");
        *cancelled = answer == IDOK ? VARIANT_FALSE : VARIANT_TRUE;
        if (answer == IDOK)
            m_text = writeConnectionText(*text);
        return S_OK;
    });
}

HRESULT ConnectionDialog::getText(BSTR* text)
{
    return returnBstr(m_text, text);
}

} // namespace zentyr::olap
