// A document's side of its OLE items, for tests: a root storage in memory and the item numbers.
#pragma once

#include "framework/OleClientItem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentyr::test {

class MemoryItemContainer final : public OleItemContainer
{
public:
    MemoryItemContainer()
    {
        EXPECT_HRESULT_SUCCEEDED(CreateILockBytesOnHGlobal(nullptr, TRUE, m_bytes.put()));
        EXPECT_HRESULT_SUCCEEDED(StgCreateDocfileOnILockBytes(
            m_bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, m_root.put()));
    }

    /// As a document's save into another file: the items are written to a new root, and the old one is given back.
    ComPtr<IStorage> beginSaveAs()
    {
        ComPtr<IStorage> previous = std::move(m_root);
        m_bytes = nullptr;
        EXPECT_HRESULT_SUCCEEDED(CreateILockBytesOnHGlobal(nullptr, TRUE, m_bytes.put()));
        EXPECT_HRESULT_SUCCEEDED(StgCreateDocfileOnILockBytes(
            m_bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, m_root.put()));
        sameAsLoad = false;
        return previous;
    }

    /// The bytes that the root's file takes, free sectors included.
    std::uint64_t fileSize() const
    {
        STATSTG status{};
        EXPECT_HRESULT_SUCCEEDED(m_bytes->Stat(&status, STATFLAG_NONAME));
        return status.cbSize.QuadPart;
    }

    IStorage* getItemRootStorage() override { return m_root.get(); }
    bool isSavingIntoLoadStorage() const override { return sameAsLoad; }
    std::uint32_t takeItemNumber() override { return nextNumber++; }
    void noteItemNumber(std::uint32_t number) override { nextNumber = std::max(nextNumber, number + 1); }

    bool sameAsLoad = true;
    std::uint32_t nextNumber = 1;

private:
    ComPtr<ILockBytes> m_bytes;
    ComPtr<IStorage> m_root;
};

} // namespace zentyr::test
