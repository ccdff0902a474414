// The advanced page of the logon sheet: every record of the driver's advanced tab as a row of name and value, edited
// one at a time as texts in the Edit Property Value dialog, which writes into the record at once. A password is
// listed masked and edited with hidden characters.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/QueryEngineConnection.h"
#include "ui/dialogs/CSPropertySheetEx.h"
#include "ui/dialogs/ControlBindings.h"

#include <string>

namespace zentyr::ui {

class DbLogonSheet;

/// The list of the advanced page: one row a record, the record as the row's data.
class DbLogonPropertyListCtrl : public Window
{
public:
    void initColumns();
    /// Shows the records of the collection, which the list then holds.
    void fillList(IQEProperties* collection);
    void addProperty();
    void editValue();
    void removeProperty();
    IQEProperties* collection() const { return m_collection.get(); }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    int selectedRow() const;
    void setRow(int row, IQEProperty* record, const std::wstring& name, const std::wstring& value, bool insert);

    ComPtr<IQEProperties> m_collection;
};

class DbLogonAdvancePage : public CSPropertyPageEx
{
public:
    DbLogonAdvancePage(DbLogonSheet& sheet, std::wstring headerTitle, std::wstring headerSubtitle);

    void setRecord(IQEProperty* record) { m_record = record; }
    IQEProperty* record() const { return m_record.get(); }
    /// Empties the list until the page is shown again.
    void clearList();
    DbLogonPropertyListCtrl& list() { return m_list; }

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override { return true; }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void fillFrom(IQEProperty* contents);

    DbLogonSheet& m_sheet;
    ComPtr<IQEProperty> m_record;
    DbLogonPropertyListCtrl m_list;
};

/// A record's name and its value as texts, as the Edit Property Value dialog edits them.
struct LogonPropertyText
{
    std::wstring name;
    std::wstring value;
};

class DbLogonAdvancePageEditValueDialog : public Dialog
{
public:
    /// `flags` are the record's: bit 0 makes the value read-only, bit 3 hides its characters.
    DbLogonAdvancePageEditValueDialog(std::wstring name, std::wstring value, std::uint32_t flags, bool nameReadOnly,
                                      HWND parent = nullptr);

    const std::wstring& getNameText() const { return m_property.name; }
    const std::wstring& getValueText() const { return m_property.value; }

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LogonPropertyText m_property;
    BoundControls<LogonPropertyText> m_controls;
    bool m_nameReadOnly;
    std::uint32_t m_flags;
};

/// How a password stands in the list.
inline constexpr wchar_t maskedValue[] = L"********";

} // namespace zentyr::ui
