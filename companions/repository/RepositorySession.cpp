/*
 * Gives COM callers sessions on a repository store, and a display object that turns an object id
 * into a folder path. A session method hands its string arguments to the store, then returns
 * copied results as strings or as small COM objects that hold their own data. Changes made to a
 * fetched object therefore stay in that object until UpdateObject writes its content back. Work on
 * the store runs inside repositoryCall, which turns a StoreFailure into a result with error
 * information. The display object reads the folders through a session's store, so it needs a
 * session made here.
 */
#include "companions/repository/RepositorySession.h"

#include "companions/repository/ModelObjects.h"
#include "companions/repository/RepositoryStore.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/ErrorInfo.h"
#include "interfaces/RepositoryObjects.h"

#include <memory>
#include <utility>
#include <vector>

namespace zentyr::repository {

namespace {

constexpr wchar_t sourceName[] = L"Zentyr Repository";

/// Runs a call of the module: a failure of the store becomes its result with error information.
template <class Body>
HRESULT repositoryCall(REFIID interfaceId, Body&& body) noexcept
{
    // Two layers: the inner catch deals with StoreFailure alone, and any other exception passes on
    // to comBoundary. A failed HRESULT that the body returns, rather than throws, passes through
    // without a description being set here.
    return comBoundary([&]() -> HRESULT {
        try {
            return std::forward<Body>(body)();
        } catch (const StoreFailure& failure) {
            setErrorInfo({interfaceId, failure.description, sourceName});
            return failure.result;
        }
    });
}

// A null BSTR is a valid empty string in COM and becomes an empty view. The length comes from the
// BSTR itself, so embedded null characters are kept. The view owns nothing and must not outlive
// the BSTR; code that keeps the text copies it into a wstring.
std::wstring_view textOf(BSTR text)
{
    return {text ? text : L"", SysStringLen(text)};
}

/// What the object of an added or updated item holds; only our own objects can be stored.
std::wstring contentOf(IRepositoryObject* object)
{
    if (!object)
        throw StoreFailure{E_POINTER, L"No object was given."};
    Bstr content;
    // The object's own failure code is passed on, so the caller sees why the read failed, with a
    // description added.
    if (const HRESULT result = object->get_Content(content.put()); FAILED(result))
        throw StoreFailure{result, L"The object's content cannot be read."};
    // The text is returned as a copy, because the BSTR belongs to the local Bstr.
    return content.str();
}

// A filter for ListChildren, which reads the kind straight from the field rather than through the
// interface. Until SetText succeeds the kind is empty, the same as passing no criteria.
class Criteria final : public ComObject<IRepositoryCriteria>
{
public:
    std::wstring kind;

    HRESULT STDMETHODCALLTYPE SetText(BSTR name, BSTR value) override
    {
        return repositoryCall(__uuidof(IRepositoryCriteria), [&] {
            if (textOf(name) != repositoryKindCriterion)
                throw StoreFailure{E_INVALIDARG,
                                   L"The repository cannot choose by '" + std::wstring(textOf(name)) + L"'."};
            // A later call replaces the kind, and a null value makes it empty again. An unknown
            // name throws before this line, so the earlier kind stays.
            kind = textOf(value);
            return S_OK;
        });
    }
};

/// An object's content, as fetched or to be added. A folder's answers its label too.
class StoredContent final : public ComObject<IRepositoryObject, IRepositoryFolder>
{
public:
    StoredContent(std::wstring content, bool isFolder) : m_content(std::move(content)), m_isFolder(isFolder) {}

    HRESULT STDMETHODCALLTYPE get_Content(BSTR* text) override { return returnBstr(m_content, text); }
    HRESULT STDMETHODCALLTYPE put_Content(BSTR text) override
    {
        return comBoundary([&] {
            m_content = textOf(text);
            return S_OK;
        });
    }
    // The label is the content itself, since CreateFolder stores a folder's label as its content.
    HRESULT STDMETHODCALLTYPE get_Label(BSTR* label) override { return returnBstr(m_content, label); }

protected:
    IUnknown* findInterface(REFIID interfaceId) override
    {
        // Both interfaces are implemented by the class, so the folder interface has to be held
        // back here for an object that is no folder. The flag never changes after construction,
        // which keeps the answers of QueryInterface the same for the object's whole life, as COM
        // requires.
        if (interfaceId == __uuidof(IRepositoryFolder) && !m_isFolder)
            return nullptr;
        return ComObject::findInterface(interfaceId);
    }

private:
    std::wstring m_content;
    bool m_isFolder;
};

// One stored object as it was when read; it keeps a copy and does not go back to the store.
class Item final : public ComObject<IRepositoryItem>
{
public:
    explicit Item(StoredObject object) : m_object(std::move(object)) {}

    HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) override { return returnBstr(m_object.name, name); }
    HRESULT STDMETHODCALLTYPE get_Id(BSTR* id) override { return returnBstr(m_object.id, id); }
    HRESULT STDMETHODCALLTYPE get_Kind(BSTR* kind) override { return returnBstr(m_object.kind, kind); }
    HRESULT STDMETHODCALLTYPE get_Object(IUnknown** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        return comBoundary([&] {
            // A new StoredContent is made on each call, so put_Content on one changes neither this
            // item nor the object from another call. The reference from detach passes to the
            // caller.
            const bool isFolder = m_object.kind == repositoryFolderKind;
            *object = makeComObject<StoredContent>(m_object.content, isFolder).detach()->identity();
            return S_OK;
        });
    }

private:
    StoredObject m_object;
};

// The result of one ListChildren call, fixed when it is made: later additions or deletions in the
// store do not change the count or the indexes.
class Items final : public ComObject<IRepositoryItems>
{
public:
    explicit Items(std::vector<StoredObject> objects) : m_objects(std::move(objects)) {}

    HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override
    {
        if (!count)
            return E_POINTER;
        *count = static_cast<LONG>(m_objects.size());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_Item(LONG index, IRepositoryItem** item) override
    {
        if (!item)
            return E_POINTER;
        *item = nullptr;
        // Indexes start at zero: with three objects, 0 to 2 are valid, while 3 and -1 give
        // E_INVALIDARG. The sign is tested first because the cast would turn a negative index into
        // a huge unsigned one.
        if (index < 0 || static_cast<std::size_t>(index) >= m_objects.size())
            return E_INVALIDARG;
        return comBoundary([&] {
            *item = makeComObject<Item>(m_objects[static_cast<std::size_t>(index)]).detach();
            return S_OK;
        });
    }

private:
    std::vector<StoredObject> m_objects;
};

// Ties the COM interfaces to one store, which the constructor opens and the session keeps for its
// lifetime. Methods with a single out value go through call; those with none, and Fetch, use
// repositoryCall directly.
class Session final : public ComObject<IRepositorySession, IExternalRepository,
                                       SupportsErrorInfo<IRepositorySession, IExternalRepository>>
{
public:
    explicit Session(const std::wstring& path) : m_store(std::make_shared<RepositoryStore>(path)) {}

    RepositoryStore& store() { return *m_store; }

    HRESULT STDMETHODCALLTYPE GetTopFolderId(BSTR* id) override
    {
        return call(id, [&] { return returnBstr(m_store->topFolderId(), id); });
    }

    HRESULT STDMETHODCALLTYPE ListChildren(BSTR folderId, IRepositoryCriteria* criteria,
                                           IRepositoryItems** children) override
    {
        return call(children, [&] {
            std::wstring kind;
            if (criteria) {
                // Only our own criteria can be read.
                auto* ours = dynamic_cast<Criteria*>(criteria);
                // Returned rather than thrown, so this refusal carries no description. Null
                // criteria are allowed and leave the kind empty.
                if (!ours)
                    return E_INVALIDARG;
                kind = ours->kind;
            }
            *children = makeComObject<Items>(m_store->children(textOf(folderId), kind)).detach();
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE AddObject(BSTR folderId, BSTR kind, BSTR name, IRepositoryObject* object,
                                        BSTR* newId) override
    {
        return call(newId, [&] {
            // An empty kind is refused, and so is the folder kind: folders come from CreateFolder,
            // which also stores the label as content, and get_Label relies on that.
            if (textOf(kind).empty() || textOf(kind) == repositoryFolderKind)
                return E_INVALIDARG;
            // The content is read before the store is touched, so an object that cannot be read
            // adds nothing.
            const std::wstring content = contentOf(object);
            return returnBstr(m_store->add(textOf(folderId), textOf(kind), textOf(name), content), newId);
        });
    }

    HRESULT STDMETHODCALLTYPE CreateFolder(BSTR parentId, BSTR label, BSTR* newId) override
    {
        return call(newId, [&] {
            return returnBstr(
                m_store->add(textOf(parentId), repositoryFolderKind, textOf(label), std::wstring(textOf(label))),
                newId);
        });
    }

    HRESULT STDMETHODCALLTYPE ReadObject(BSTR id, IRepositoryItem** item, LONG* version) override
    {
        // Both pointers are checked and the version is zeroed here, because call looks after only
        // one out value, the item.
        if (!item || !version)
            return E_POINTER;
        *version = 0;
        return call(item, [&] {
            StoredObject object = m_store->get(textOf(id));
            // The version is taken out before the object is moved into the item. It is handed out
            // only once the item exists, so a failure leaves a null item and version 0.
            const LONG itsVersion = object.version;
            *item = makeComObject<Item>(std::move(object)).detach();
            *version = itsVersion;
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE UpdateObject(BSTR id, IRepositoryObject* object, LONG* version) override
    {
        return call(version, [&] {
            *version = m_store->update(textOf(id), contentOf(object));
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE RenameObject(BSTR id, BSTR name) override
    {
        return repositoryCall(__uuidof(IRepositorySession), [&] {
            m_store->rename(textOf(id), textOf(name));
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE DeleteObject(BSTR id) override
    {
        return repositoryCall(__uuidof(IRepositorySession), [&] {
            m_store->remove(textOf(id));
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE CreateObject(IRepositoryObject** object) override
    {
        // The new object is empty and belongs to no folder; it reaches the store only when passed
        // to AddObject or UpdateObject.
        return call(object, [&] {
            *object = makeComObject<StoredContent>(std::wstring(), false).detach();
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE CreateCriteria(IRepositoryCriteria** criteria) override
    {
        return call(criteria, [&] {
            *criteria = makeComObject<Criteria>().detach();
            return S_OK;
        });
    }

    /// The report object that the object of this id holds, made again from its content.
    STDMETHOD(Fetch)(BSTR objectId, IUnknown** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // Does not use call, since that would report errors under IRepositorySession instead of
        // the interface that declares Fetch.
        return repositoryCall(__uuidof(IExternalRepository), [&] {
            const StoredObject stored = m_store->get(textOf(objectId));
            ComPtr<IUnknown> made;
            // Whatever code loadModelText fails with, the caller gets E_FAIL with a description.
            // The object is built in a ComPtr first, so the out pointer stays null until it is
            // complete.
            if (FAILED(loadModelText(stored.content, made)))
                throw StoreFailure{E_FAIL, L"The object holds no report object."};
            *object = made.detach();
            return S_OK;
        });
    }

private:
    /// A call with one out value, cleared first.
    template <class Out, class Body>
    HRESULT call(Out* out, Body&& body) noexcept
    {
        // The null check comes before the body runs, so bodies write through the pointer without
        // testing it. Clearing sets a string or interface pointer to null and a LONG to 0, which
        // is what the caller finds if the body fails before writing.
        if (!out)
            return E_POINTER;
        *out = {};
        return repositoryCall(__uuidof(IRepositorySession), std::forward<Body>(body));
    }

    std::shared_ptr<RepositoryStore> m_store;
};

// Holds an id set through put_ObjectId and looks its path up afresh on each GetDisplayText, so a
// rename shows the next time. Without an id set, it works with an empty one.
class IdDisplay final : public ComObject<IRepositoryIdDisplay>
{
public:
    HRESULT STDMETHODCALLTYPE put_ObjectId(BSTR id) override
    {
        return comBoundary([&] {
            m_id = textOf(id);
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetDisplayText(IRepositorySession* session, BSTR* text) override
    {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        return repositoryCall(__uuidof(IRepositoryIdDisplay), [&] {
            // Only a session of this module knows the folders; any other shows the id.
            auto* ours = dynamic_cast<Session*>(session);
            // A null session also ends here with an empty chain, because dynamic_cast of null
            // gives null. A StoreFailure from the lookup is different: it makes the call fail and
            // does not fall back to the id.
            const std::vector<StoredObject> chain = ours ? ours->store().ancestry(m_id) : std::vector<StoredObject>();
            if (chain.empty())
                return returnBstr(m_id, text);
            std::wstring path;
            // The chain is walked from its last entry to its first, with a slash before each name:
            // a chain of "Sales", "Reports" becomes "/Reports/Sales".
            for (auto part = chain.rbegin(); part != chain.rend(); ++part)
                path += L'/' + part->name;
            return returnBstr(path, text);
        });
    }

private:
    std::wstring m_id;
};

} // namespace

HRESULT openSession(const std::wstring& path, ComPtr<IRepositorySession>& session) noexcept
{
    // The store is opened while the session is constructed, so construction has to run inside
    // repositoryCall for a StoreFailure to become a result. The caller's pointer is assigned only
    // after that succeeds.
    return repositoryCall(__uuidof(IRepositorySession), [&] {
        session = makeComObject<Session>(path);
        return S_OK;
    });
}

HRESULT makeIdDisplay(ComPtr<IRepositoryIdDisplay>& display) noexcept
{
    // Making the display touches no store, so comBoundary alone is enough.
    return comBoundary([&] {
        display = makeComObject<IdDisplay>();
        return S_OK;
    });
}

} // namespace zentyr::repository
