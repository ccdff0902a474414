// A class of OLE objects that a test offers to the process, as an application's server offers its objects: a new
// object is an empty embedding of a fixed extent. With InsertableClassEntry the class is also listed as insertable
// among the registered classes, where the system's Insert Object dialog looks for what it may offer. The entry goes in
// the classes of the whole machine: a test's HKEY_CURRENT_USER is a private key (PrivateRegistry), which the classes
// root that the dialog reads does not see.
//
//     OfferedClass offered;                  // OleCreate(insertableClassId, ...) now makes an InsertableObject
//     InsertableClassEntry listed(L"Test Drawing");
#pragma once

#include "framework/ComObject.h"
#include "tests/harness/OleObjectStub.h"

#include <gtest/gtest.h>

#include <string>

namespace zentyr::test {

// {6B1E3C52-41D7-4E0A-9C3B-5D2F1A7E0B61}
inline constexpr CLSID insertableClassId = {
    0x6b1e3c52, 0x41d7, 0x4e0a, {0x9c, 0x3b, 0x5d, 0x2f, 0x1a, 0x7e, 0x0b, 0x61}};

class InsertableObject final : public OleObjectStub<IPersistStorage>
{
public:
    /// 2540 × 1270 hundredths of a millimetre: 1440 × 720 twips.
    static constexpr SIZEL extent{2540, 1270};

    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* classId) override { return GetClassID(classId); }
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override
    {
        if (aspect != DVASPECT_CONTENT)
            return E_FAIL;
        *size = extent;
        return S_OK;
    }

    STDMETHODIMP GetClassID(CLSID* classId) override
    {
        *classId = insertableClassId;
        return S_OK;
    }
    STDMETHODIMP IsDirty() override { return S_FALSE; }
    STDMETHODIMP InitNew(IStorage*) override { return S_OK; }
    STDMETHODIMP Load(IStorage*) override { return S_OK; }
    STDMETHODIMP Save(IStorage*, BOOL) override { return S_OK; }
    STDMETHODIMP SaveCompleted(IStorage*) override { return S_OK; }
    STDMETHODIMP HandsOffStorage() override { return S_OK; }
};

class InsertableObjectFactory final : public ComObject<IClassFactory>
{
public:
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID id, void** result) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return makeComObject<InsertableObject>()->QueryInterface(id, result);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

/// While it lives, new objects of insertableClassId are made in this process.
class OfferedClass
{
public:
    OfferedClass()
    {
        EXPECT_HRESULT_SUCCEEDED(CoRegisterClassObject(insertableClassId,
                                                       makeComObject<InsertableObjectFactory>()->identity(),
                                                       CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_registration));
    }
    ~OfferedClass() { CoRevokeClassObject(m_registration); }
    OfferedClass(const OfferedClass&) = delete;
    OfferedClass& operator=(const OfferedClass&) = delete;

private:
    DWORD m_registration = 0;
};

/// While it lives, insertableClassId is listed under the name as an insertable class.
class InsertableClassEntry
{
public:
    explicit InsertableClassEntry(const std::wstring& name)
    {
        const std::wstring insertable = m_key + L"\\Insertable";
        EXPECT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, m_key.c_str(), nullptr, REG_SZ, name.c_str(),
                                  static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, insertable.c_str(), nullptr, REG_SZ, L"", sizeof(wchar_t)),
                  ERROR_SUCCESS);
    }
    ~InsertableClassEntry() { RegDeleteTreeW(HKEY_CLASSES_ROOT, m_key.c_str()); }
    InsertableClassEntry(const InsertableClassEntry&) = delete;
    InsertableClassEntry& operator=(const InsertableClassEntry&) = delete;

private:
    const std::wstring m_key = L"CLSID\\{6B1E3C52-41D7-4E0A-9C3B-5D2F1A7E0B61}";
};

} // namespace zentyr::test
