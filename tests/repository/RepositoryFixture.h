// A repository file of a test's own, and short ways to its session's calls, each failing the test when refused.
#pragma once

#include "companions/repository/RepositorySession.h"
#include "framework/Bstr.h"
#include "tests/harness/TempFolder.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace zentyr::test {

// Gives repository tests a file with an open session, and wraps the session's COM calls so that
// they take and return wide strings. RepositoryFile opens its session on construction; add and
// update first make a content object and then hand it to the session. The temporaries from bstr
// live to the end of the full expression, so the raw BSTR taken from one is valid for the whole
// call but must not be stored. A refused call is recorded by EXPECT and the helper still returns,
// with whatever its output held.
inline Bstr bstr(std::wstring_view text)
{
    return Bstr(text);
}

/// The session of one file; `session` opens it again, as another user would.
class RepositoryFile
{
public:
    // The path is moved into m_path before the body runs, which open relies on because it reads
    // m_path.
    explicit RepositoryFile(std::wstring path) : m_path(std::move(path)) { m_session = open(); }

    const std::wstring& path() const { return m_path; }
    IRepositorySession& session() const { return *m_session; }

    // Calls openSession again for the same path and leaves m_session alone, so tests can see what
    // another session finds in the file.
    ComPtr<IRepositorySession> open() const
    {
        ComPtr<IRepositorySession> session;
        EXPECT_EQ(repository::openSession(m_path, session), S_OK);
        return session;
    }

    std::wstring topFolder() const
    {
        Bstr id;
        EXPECT_EQ(m_session->GetTopFolderId(id.put()), S_OK);
        return id.str();
    }

    std::wstring addFolder(std::wstring_view parent, std::wstring_view label) const
    {
        Bstr id;
        EXPECT_EQ(m_session->CreateFolder(bstr(parent).get(), bstr(label).get(), id.put()), S_OK);
        return id.str();
    }

    // The object is only a carrier for the text: nothing reaches the file until it is passed to
    // AddObject or UpdateObject.
    ComPtr<IRepositoryObject> content(std::wstring_view text) const
    {
        ComPtr<IRepositoryObject> object;
        EXPECT_EQ(m_session->CreateObject(object.put()), S_OK);
        EXPECT_EQ(object->put_Content(bstr(text).get()), S_OK);
        return object;
    }

    std::wstring add(std::wstring_view folder, std::wstring_view kind, std::wstring_view name,
                     std::wstring_view text) const
    {
        Bstr id;
        EXPECT_EQ(
            m_session->AddObject(bstr(folder).get(), bstr(kind).get(), bstr(name).get(), content(text).get(), id.put()),
            S_OK);
        return id.str();
    }

    // Returns the version that the repository gave this update. A new object has version 1, so its
    // first update returns 2.
    LONG update(std::wstring_view id, std::wstring_view text) const
    {
        LONG version = 0;
        EXPECT_EQ(m_session->UpdateObject(bstr(id).get(), content(text).get(), &version), S_OK);
        return version;
    }

private:
    std::wstring m_path;
    ComPtr<IRepositorySession> m_session;
};

/// What an item says of itself.
struct ItemText
{
    std::wstring name;
    std::wstring id;
    std::wstring kind;
    std::wstring content;

    // Compares all four strings, so that tests can match whole listings in one EXPECT_EQ.
    bool operator==(const ItemText&) const = default;
};

inline ItemText describe(IRepositoryItem& item)
{
    Bstr name, id, kind, content;
    EXPECT_EQ(item.get_Name(name.put()), S_OK);
    EXPECT_EQ(item.get_Id(id.put()), S_OK);
    EXPECT_EQ(item.get_Kind(kind.put()), S_OK);
    ComPtr<IUnknown> object;
    EXPECT_EQ(item.get_Object(object.put()), S_OK);
    // An object without this interface is no failure: its content stays unfilled and the other
    // three fields are still reported.
    if (const auto stored = queryInterface<IRepositoryObject>(object.get()))
        EXPECT_EQ(stored->get_Content(content.put()), S_OK);
    return {name.str(), id.str(), kind.str(), content.str()};
}

} // namespace zentyr::test
