// The objects through which the table-linking control calls back into its host (interfaces/TableLinking.h): browsing
// a field's values, opening the report's connections, the application's data folder, the host's buttons and help. The
// host makes them with its window and hands them to the control; the control's references keep them.
#pragma once

#include "framework/ComObject.h"
#include "interfaces/TableLinking.h"

#include <array>

namespace zentyr {
class DBDatabaseDefinition;
}

namespace zentyr::ui {

/// The help topics of the control are the application's from this offset on.
inline constexpr LPARAM linkHelpContextBase = 0x20000;

class LinkFieldBrowser final : public ComObject<ILinkFieldBrowser>
{
public:
    void attach(HWND owner, DBDatabaseDefinition* database)
    {
        m_owner = owner;
        m_database = database;
    }
    /// S_FALSE without a field, a database or the query engine's field.
    HRESULT STDMETHODCALLTYPE browseField(IUnknown* field) override;

private:
    HWND m_owner = nullptr;
    DBDatabaseDefinition* m_database = nullptr;
};

class LinkConnection final : public ComObject<ILinkConnection>
{
public:
    void attach(DBDatabaseDefinition* database) { m_database = database; }
    /// S_OK whatever the connections' outcome.
    HRESULT STDMETHODCALLTYPE connect() override;
    HRESULT STDMETHODCALLTYPE canConnect(std::int16_t* can) override;

private:
    DBDatabaseDefinition* m_database = nullptr;
};

class LinkDataDirectory final : public ComObject<ILinkDataDirectory>
{
public:
    HRESULT STDMETHODCALLTYPE setDirectory(const wchar_t* path) override;
    /// The folder last kept, at first the "DataDirectory" of the database options.
    HRESULT STDMETHODCALLTYPE getDirectory(BSTR* path) override;
};

/// The host's buttons, in the order of their entries; the last stands for the two methods and "&Link".
enum class LinkButton { deleteLink, linkOptions, clearLinks, orderLinks, autoLink, count };

class LinkButtonState final : public ComObject<ILinkButtonState>
{
public:
    /// The buttons' windows; the link methods come with "&Link".
    void attach(const std::array<HWND, static_cast<std::size_t>(LinkButton::count)>& buttons, HWND byName, HWND byKey)
    {
        m_buttons = buttons;
        m_byName = byName;
        m_byKey = byKey;
    }
    HRESULT STDMETHODCALLTYPE enableDeleteLink(BOOL enable) override
    {
        return enableOne(LinkButton::deleteLink, enable);
    }
    HRESULT STDMETHODCALLTYPE enableLinkOptions(BOOL enable) override
    {
        return enableOne(LinkButton::linkOptions, enable);
    }
    HRESULT STDMETHODCALLTYPE enableClearLinks(BOOL enable) override
    {
        return enableOne(LinkButton::clearLinks, enable);
    }
    HRESULT STDMETHODCALLTYPE enableOrderLinks(BOOL enable) override
    {
        return enableOne(LinkButton::orderLinks, enable);
    }
    HRESULT STDMETHODCALLTYPE enableAutoLink(BOOL enable) override;

private:
    HRESULT enableOne(LinkButton button, BOOL enable);

    std::array<HWND, static_cast<std::size_t>(LinkButton::count)> m_buttons{};
    HWND m_byName = nullptr;
    HWND m_byKey = nullptr;
};

class LinkHelp final : public ComObject<ILinkHelp>
{
public:
    void attach(HWND host) { m_host = host; }
    HRESULT STDMETHODCALLTYPE showHelp(DWORD contextId) override;

private:
    HWND m_host = nullptr;
};

} // namespace zentyr::ui
