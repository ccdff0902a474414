// A compound file that fails its n-th change: every call that writes, creates, removes, renames or commits counts, in
// the file itself and in every stream and storage opened or made in it.
#pragma once

#include "framework/ComPtr.h"
#include "support/files/Storage.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace zentyr::test {

// Counts changes and picks the one that fails. Every wrapper made from one file holds a reference
// to the same budget, so the count runs across streams and storages in the order of their calls.
class WriteBudget
{
public:
    /// No change fails while `failAt` is 0.
    explicit WriteBudget(std::size_t failAt) : m_failAt(failAt) {}

    /// The result of the change that is about to be made: a write fault for the chosen one.
    bool allows() { return ++m_count != m_failAt; }
    // Includes the change that was refused. A run with `failAt` 0 therefore gives the number of
    // changes in all, and the values from 1 up to it each pick a different one to fail.
    std::size_t count() const { return m_count; }

private:
    std::size_t m_failAt;
    // Raised before it is compared, so the first change is number 1 and a `failAt` of 0 is not
    // met. With `failAt` 3, creating a stream is 1, a write to it is 2, and the commit after that
    // is refused; the fourth change goes through again.
    std::size_t m_count = 0;
};

// The part that both wrappers share: COM identity, the reference count and the gate in front of
// changes. It owns one reference to the inner object and lets go of it when its own count reaches
// zero.
template <class Interface>
class CountedObject : public Interface
{
public:
    // The budget is held by reference, so it must outlive every wrapper, including those handed
    // out later by `Clone`, `OpenStream` and the like.
    CountedObject(ComPtr<Interface> inner, WriteBudget& budget) : m_inner(std::move(inner)), m_budget(budget) {}
    virtual ~CountedObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        // Only these two interfaces are answered, and with the wrapper itself. Passing other
        // requests on to the inner object would hand out a pointer whose changes are not counted.
        if (iid == IID_IUnknown || iid == __uuidof(Interface)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // Kept in a local because the member is gone once the object has deleted itself. The
        // destructor is virtual, so deleting through this base also destroys the derived wrapper.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    // Asks the budget first and runs `call` only if it agrees. A refused change never reaches the
    // inner object, which stays as it was, and the caller's output arguments are left untouched.
    template <class Call>
    HRESULT changing(Call call)
    {
        return m_budget.allows() ? call() : STG_E_WRITEFAULT;
    }

    ComPtr<Interface> m_inner;
    WriteBudget& m_budget;

private:
    // Starts at 1 for whoever creates the object: `wrap` stores the new pointer through `put()`
    // without a further `AddRef`.
    ULONG m_references = 1;
};

class CountedStream final : public CountedObject<IStream>
{
public:
    using CountedObject::CountedObject;

    // A null stream stays null, so a caller can still tell that there is none.
    static ComPtr<IStream> wrap(ComPtr<IStream> inner, WriteBudget& budget)
    {
        ComPtr<IStream> wrapped;
        if (inner)
            *wrapped.put() = new CountedStream(std::move(inner), budget);
        return wrapped;
    }

    HRESULT STDMETHODCALLTYPE Read(void* bytes, ULONG count, ULONG* read) override
    {
        return m_inner->Read(bytes, count, read);
    }
    HRESULT STDMETHODCALLTYPE Write(const void* bytes, ULONG count, ULONG* written) override
    {
        return changing([&] { return m_inner->Write(bytes, count, written); });
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        return m_inner->Seek(move, origin, position);
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override
    {
        return changing([&] { return m_inner->SetSize(size); });
    }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override
    {
        return m_inner->CopyTo(target, count, read, written);
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override
    {
        return changing([&] { return m_inner->Commit(flags); });
    }
    // Passed on without being counted, as are reading, seeking and locking.
    HRESULT STDMETHODCALLTYPE Revert() override { return m_inner->Revert(); }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override
    {
        return m_inner->LockRegion(offset, count, type);
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override
    {
        return m_inner->UnlockRegion(offset, count, type);
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override { return m_inner->Stat(stat, flags); }
    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override
    {
        ComPtr<IStream> inner;
        // Left through here on failure, before `*clone` is set. Otherwise the clone is wrapped
        // with the same budget, so that writing through it counts as well, and `detach` gives its
        // one reference to the caller.
        RETURN_IF_FAILED(m_inner->Clone(inner.put()));
        *clone = wrap(std::move(inner), m_budget).detach();
        return S_OK;
    }
};

class CountedStorage final : public CountedObject<IStorage>
{
public:
    using CountedObject::CountedObject;

    static ComPtr<IStorage> wrap(ComPtr<IStorage> inner, WriteBudget& budget)
    {
        ComPtr<IStorage> wrapped;
        if (inner)
            *wrapped.put() = new CountedStorage(std::move(inner), budget);
        return wrapped;
    }

    HRESULT STDMETHODCALLTYPE CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                           IStream** stream) override
    {
        // The creation itself costs one change; what is later written to the new stream is counted
        // by its own wrapper. If the budget refuses, no stream is made and `wrapped` does not run.
        return changing(
            [&] { return wrapped(m_inner->CreateStream(name, mode, reserved1, reserved2, stream), stream); });
    }
    HRESULT STDMETHODCALLTYPE OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2,
                                         IStream** stream) override
    {
        // Opening changes nothing and is free, but the result must still be wrapped, or writes to
        // the opened stream would escape the count.
        return wrapped(m_inner->OpenStream(name, reserved1, mode, reserved2, stream), stream);
    }
    HRESULT STDMETHODCALLTYPE CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                            IStorage** storage) override
    {
        return changing(
            [&] { return wrapped(m_inner->CreateStorage(name, mode, reserved1, reserved2, storage), storage); });
    }
    HRESULT STDMETHODCALLTYPE OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude,
                                          DWORD reserved, IStorage** storage) override
    {
        return wrapped(m_inner->OpenStorage(name, priority, mode, exclude, reserved, storage), storage);
    }
    HRESULT STDMETHODCALLTYPE CopyTo(DWORD count, const IID* excluded, SNB exclude, IStorage* target) override
    {
        return m_inner->CopyTo(count, excluded, exclude, target);
    }
    HRESULT STDMETHODCALLTYPE MoveElementTo(const OLECHAR* name, IStorage* target, const OLECHAR* newName,
                                            DWORD flags) override
    {
        // One change, however much data the moved element holds.
        return changing([&] { return m_inner->MoveElementTo(name, target, newName, flags); });
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override
    {
        // A commit can be the chosen change too, so a save can be made to fail after all its
        // writes have succeeded.
        return changing([&] { return m_inner->Commit(flags); });
    }
    HRESULT STDMETHODCALLTYPE Revert() override { return m_inner->Revert(); }
    HRESULT STDMETHODCALLTYPE EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                                           IEnumSTATSTG** elements) override
    {
        return m_inner->EnumElements(reserved1, reserved2, reserved3, elements);
    }
    HRESULT STDMETHODCALLTYPE DestroyElement(const OLECHAR* name) override
    {
        return changing([&] { return m_inner->DestroyElement(name); });
    }
    HRESULT STDMETHODCALLTYPE RenameElement(const OLECHAR* oldName, const OLECHAR* newName) override
    {
        return changing([&] { return m_inner->RenameElement(oldName, newName); });
    }
    HRESULT STDMETHODCALLTYPE SetElementTimes(const OLECHAR* name, const FILETIME* created, const FILETIME* accessed,
                                              const FILETIME* modified) override
    {
        return changing([&] { return m_inner->SetElementTimes(name, created, accessed, modified); });
    }
    HRESULT STDMETHODCALLTYPE SetClass(REFCLSID id) override
    {
        return changing([&] { return m_inner->SetClass(id); });
    }
    HRESULT STDMETHODCALLTYPE SetStateBits(DWORD bits, DWORD mask) override
    {
        return changing([&] { return m_inner->SetStateBits(bits, mask); });
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override { return m_inner->Stat(stat, flags); }

private:
    // Replaces the object that a successful call put in `*element` with a counted wrapper around
    // it. On failure the result and `*element` are passed back as the inner storage left them.
    template <class Element>
    HRESULT wrapped(HRESULT result, Element** element)
    {
        if (SUCCEEDED(result)) {
            // Takes over the reference that the call returned, without adding one. The wrapper
            // then owns it, and the caller receives the wrapper's single reference in its place.
            ComPtr<Element> inner;
            *inner.put() = *element;
            // Chosen at compile time, since each `wrap` accepts only its own interface and the
            // other branch would not compile.
            if constexpr (std::is_same_v<Element, IStream>)
                *element = CountedStream::wrap(std::move(inner), m_budget).detach();
            else
                *element = CountedStorage::wrap(std::move(inner), m_budget).detach();
        }
        return result;
    }
};

/// While it lives, every compound file made is counted against one budget.
class FailingCompoundFiles
{
public:
    explicit FailingCompoundFiles(std::size_t failAt) : m_budget(failAt)
    {
        // The filter captures `this`, which is why copying is deleted. Files that it wrapped refer
        // to `m_budget` and must be released before this object goes.
        setCompoundFileFilter(
            [this](ComPtr<IStorage> file) { return CountedStorage::wrap(std::move(file), m_budget); });
    }
    // Sets an empty filter, not the one that was there before, so two of these must not overlap.
    ~FailingCompoundFiles() { setCompoundFileFilter({}); }
    FailingCompoundFiles(const FailingCompoundFiles&) = delete;
    FailingCompoundFiles& operator=(const FailingCompoundFiles&) = delete;

    // The total over all files made since construction, not for one file.
    std::size_t changes() const { return m_budget.count(); }

private:
    WriteBudget m_budget;
};

} // namespace zentyr::test
