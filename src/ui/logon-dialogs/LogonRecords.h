// The records through which a database driver describes its logon sheet. Every record is a named value with an info
// bag of "PropInfo_" records that tell how the value is shown: on which page, with which control, with which choices,
// and whether the driver wants to hear of the user's actions on it. The readers here are what every page and control
// uses on them; each answers E_INVALIDARG when the record is missing or its value is not of the type that it needs.
//
//     ComPtr<IQEProperty> kind;
//     if (SUCCEEDED(findPropertyInfo(record, LogonInfo::uiControlType, kind, false)))
//         getLongValue(kind.get(), code);
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/QueryEngineConnection.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace zentyr::ui {

/// The names of the info records.
namespace LogonInfo {
inline constexpr wchar_t tab[] = L"PropInfo_Tab";
inline constexpr wchar_t advanceTab[] = L"PropInfo_AdvanceTab";
inline constexpr wchar_t tabProperties[] = L"PropInfo_TabProperties";
inline constexpr wchar_t requestHandler[] = L"PropInfo_RequestHandler";
inline constexpr wchar_t dialogCaption[] = L"PropInfo_DialogCaption";
inline constexpr wchar_t activePage[] = L"PropInfo_ActivePage";
inline constexpr wchar_t uiControlType[] = L"PropInfo_UiControlType";
inline constexpr wchar_t listValues[] = L"PropInfo_ListValues";
inline constexpr wchar_t fileBrowseFilter[] = L"PropInfo_FileBrowseFilter";
inline constexpr wchar_t fileBrowseInitDir[] = L"PropInfo_FileBrowseInitDir";
inline constexpr wchar_t updateMessageType[] = L"PropInfo_UpdateMessageType";
inline constexpr wchar_t updateToValue[] = L"PropInfo_UpdateToValue";
} // namespace LogonInfo

/// The value types that the readers insist on; any other is a text, or a value shown as one.
namespace LogonValueType {
inline constexpr QEValueType unsignedNumber = QEValueType::uint32;
inline constexpr QEValueType boolean = QEValueType::boolean;
inline constexpr QEValueType textList = QEValueType::string; ///< with a one-dimensional array of texts as its value
} // namespace LogonValueType

/// The control that shows a record on a tab page.
enum class LogonControlKind : std::uint32_t {
    edit = 1,
    hidden = 2,
    listBox = 3,
    dropDownList = 4,
    comboBox = 5,
    checkBox = 6,
    fileBrowse = 7,
    none = 8,
    folderBrowse = 9,
    pushButton = 10,
    commandButton = 11,
    radioButton = 12,
};

/// What the driver is told of a user's action on a control.
namespace LogonMessage {
inline constexpr wchar_t buttonClick[] = L"UI_Message_ButtonClick";
inline constexpr wchar_t selectionChanged[] = L"UI_Message_SeletionChanged";
inline constexpr wchar_t doubleClick[] = L"UI_Message_DoubleClick";
inline constexpr wchar_t dropDown[] = L"UI_Message_DropDown";
inline constexpr wchar_t pageActivated[] = L"";
} // namespace LogonMessage

/// The bits of a record's flags as the sheet reads them.
namespace LogonFlag {
inline constexpr std::uint32_t readOnly = 0x01;
inline constexpr std::uint32_t password = 0x08;
} // namespace LogonFlag

/// Looks `key` up by name in the record's info bag; with `deep`, failing that, in the info bags of the bag's items,
/// depth first, until one of them yields it.
HRESULT findPropertyInfo(IQEProperty* record, std::wstring_view key, ComPtr<IQEProperty>& info, bool deep);

HRESULT getBoolValue(IQEProperty* record, VARIANT_BOOL& value);
HRESULT getLongValue(IQEProperty* record, std::uint32_t& value);
/// Any value, converted to a text when it is not one.
HRESULT getTextValue(IQEProperty* record, std::wstring& text);
/// Appends every text element of the list, in order; other elements are skipped.
HRESULT getTextListValue(IQEProperty* record, std::vector<std::wstring>& texts);
HRESULT setTextValue(IQEProperty* record, std::wstring_view text);
HRESULT setBoolValue(IQEProperty* record, VARIANT_BOOL value);

/// The kind that the record asks for, else a check box for a boolean and an edit box for anything else.
LogonControlKind getUiControlType(IQEProperty* record);

/// The text shown for a record: its caption, or its name when the caption is empty.
std::wstring displayName(IQEProperty* record);

/// Puts "&" before the first letter or digit (of the 7-bit range) whose upper-case form `used` lacks, and adds that
/// form to `used`, which it answers. '\0', and the text unchanged, when no character qualifies.
wchar_t assignMnemonic(std::wstring& text, std::set<wchar_t>& used);

/// The label of a record on a tab page, ending in ":" unless empty, with a mnemonic that no other label or button of
/// the sheet takes. When the caption has no free character, the name's mnemonic follows it in parentheses.
std::wstring makeLogonLabel(IQEProperty* record, std::set<wchar_t>& used);

} // namespace zentyr::ui
