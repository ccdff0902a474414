#include "support/changes/CSSnapshotChangeData.h"

#include "support/com/CSProxy.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

class ReportObjectStandIn : public CSProxy
{
public:
    using CSProxy::CSProxy;

private:
    IUnknown* findInterface(REFIID interfaceId) override
    {
        // Hands out the plain identity, so a caller may use the result only as an IUnknown, which
        // is why the test keeps it in a pointer of that type.
        return interfaceId.Data1 == 0xAF376808 ? identity() : CSProxy::findInterface(interfaceId);
    }
};

class ChangedObject : public CSObjectWithProxy
{
public:
    ObjectDocument* getDocument() const override { return nullptr; }

    bool hasProxyClass = false;

private:
    std::unique_ptr<CSProxy> createProxy() override
    {
        return hasProxyClass ? std::make_unique<ReportObjectStandIn>(*this) : nullptr;
    }
};

TEST(ChangeData, HandsOutItsOwnersProxyOrFailsWithoutOne)
{
    ChangedObject owner;
    CSSnapshotChangeData record(owner);
    const auto change = record.getInterface<IReportObjectChange>();
    ASSERT_TRUE(change);

    ComPtr<IUnknown> object;
    const auto ask = [&] { return change->getChangedObject(reinterpret_cast<IReportObject**>(object.put())); };
    EXPECT_EQ(ask(), E_OUTOFMEMORY);
    EXPECT_FALSE(object);

    owner.hasProxyClass = true;
    // The same record succeeds once a proxy can be made, so the earlier failure was not
    // remembered.
    ASSERT_EQ(ask(), S_OK);
    EXPECT_EQ(getProxiedObject(object.get()), &owner);
}

TEST(ChangeData, RaisesErrorsUnderItsOwnInterfaceAndOutlivesItsReferences)
{
    ChangedObject owner;
    CSSnapshotChangeData record(owner);
    EXPECT_EQ(record.getInterface<ISupportErrorInfo>()->InterfaceSupportsErrorInfo(__uuidof(IReportObjectChange)),
              S_OK);
    EXPECT_EQ(record.getInterface<ISupportErrorInfo>()->InterfaceSupportsErrorInfo(__uuidof(IOwnedChange)), S_FALSE);
    // The interface pointers above were temporaries and have given back their references. The
    // record is a local that its count does not delete, so it can still be asked for an interface
    // at zero.
    EXPECT_EQ(record.referenceCount(), 0u);
    EXPECT_TRUE(record.getInterface<IOwnedChange>());
}

} // namespace
} // namespace zentyr
