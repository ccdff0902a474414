// Linked and embedded objects for the tests of the link update.
#pragma once

#include "support/pictures/CSOleItem.h"
#include "tests/harness/OleObjectStub.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentyr::test {

// A linked object whose source is there, has moved to another class, or is gone.
class LinkedObject final : public OleObjectStub<IOleLink>
{
public:
    // Chooses what Update() answers: success, OLE_E_CLASSDIFF until the link is bound with the
    // right option, or goneFailure.
    enum class Source { present, otherClass, gone };
    static constexpr HRESULT goneFailure = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

    explicit LinkedObject(Source source) : source(source) {}

    Source source;
    bool boundEvenIfClassDiffers = false;
    bool bound = false;
    int updates = 0;
    /// Called at each update, before it answers.
    std::function<void()> onUpdate;

    // Failed attempts are counted too. The callback runs before source is read, so a change it
    // makes there already decides this answer.
    STDMETHODIMP Update() override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
        switch (source) {
        case Source::present: return S_OK;
        // Both conditions matter: binding without the option, or unbinding again, brings the class
        // difference back.
        case Source::otherClass: return boundEvenIfClassDiffers && bound ? S_OK : OLE_E_CLASSDIFF;
        case Source::gone: return goneFailure;
        }
        return E_UNEXPECTED;
    }

    STDMETHODIMP SetUpdateOptions(DWORD) override { return S_OK; }
    STDMETHODIMP GetUpdateOptions(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP SetSourceMoniker(IMoniker*, REFCLSID) override { return E_NOTIMPL; }
    STDMETHODIMP GetSourceMoniker(IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP SetSourceDisplayName(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP GetSourceDisplayName(LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP BindToSource(DWORD options, IBindCtx*) override
    {
        // A source that is gone fails before either flag is touched, so the flags describe
        // successful binds only.
        if (source == Source::gone)
            return goneFailure;
        boundEvenIfClassDiffers = (options & OLELINKBIND_EVENIFCLASSDIFF) != 0;
        bound = true;
        return S_OK;
    }
    STDMETHODIMP BindIfRunning() override { return E_NOTIMPL; }
    STDMETHODIMP GetBoundSource(IUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP UnbindSource() override
    {
        bound = false;
        return S_OK;
    }
    // IOleLink's own Update goes through the one above, so both routes share a count and an
    // answer.
    STDMETHODIMP Update(IBindCtx*) override { return Update(); }
};

// Offers no IOleLink, so an item holding it is an embedding and not a link.
class CountedEmbedding final : public OleObjectStub<>
{
public:
    int updates = 0;
    STDMETHODIMP Update() override
    {
        ++updates;
        return S_OK;
    }
};

// Takes the two steps in the order an item needs: the object first, then the end of creation. It
// returns void because the ASSERT macros require that; a failure leaves this function but not the
// calling test.
template <class Object>
void attach(CSOleItem& item, Object& object)
{
    ASSERT_HRESULT_SUCCEEDED(item.attachLoadedObject(*object.identity()));
    ASSERT_TRUE(item.finishCreate(S_OK));
}

} // namespace zentyr::test
