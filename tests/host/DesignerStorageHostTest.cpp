// A container that keeps the report in its own compound file: it hands the report a storage to start in or read
// from, saves it there or into a copy, and takes the storage back while it replaces its file.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/host/DesignerHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zentyr::test {
namespace {

bool holdsContents(IStorage& storage)
{
    ComPtr<IStream> contents;
    return SUCCEEDED(storage.OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contents.put()));
}

UINT_PTR heldStorage(IDReport& designer)
{
    UINT_PTR held = 0;
    EXPECT_EQ(designer.getStorage(&held), S_OK);
    if (held)
        reinterpret_cast<IStorage*>(held)->Release();
    return held;
}

class DesignerStorage : public DesignerTest
{};

TEST_F(DesignerStorage, TheReportSavesIntoAContainersStorageAndTakesItOnlyWhenTold)
{
    const auto persist = queryInterface<IPersistStorage>(&host.report());
    ASSERT_TRUE(persist);
    CLSID classId{};
    ASSERT_EQ(persist->GetClassID(&classId), S_OK);
    EXPECT_EQ(classId, CLSID_Report);
    static_cast<void>(host.addText(*details, L"Kept", 0, 0));
    EXPECT_EQ(persist->IsDirty(), S_OK);

    // A copy through either face leaves the report on the storage that it had.
    const UINT_PTR own = heldStorage(*designer);
    const ComPtr<IStorage> copy = storageInMemory();
    ASSERT_EQ(persist->Save(copy.get(), FALSE), S_OK) << takeHostError();
    EXPECT_TRUE(holdsContents(*copy));
    const ComPtr<IStorage> other = storageInMemory();
    ASSERT_EQ(designer->doSaveCopyAs(other.get()), S_OK);
    EXPECT_TRUE(holdsContents(*other));
    EXPECT_EQ(heldStorage(*designer), own);

    ASSERT_EQ(persist->SaveCompleted(copy.get()), S_OK);
    EXPECT_EQ(heldStorage(*designer), reinterpret_cast<UINT_PTR>(copy.get()));
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    // Unchanged since, a save into its own storage writes nothing.
    const ComPtr<IStorage> untouched = storageInMemory();
    ASSERT_EQ(persist->Save(untouched.get(), TRUE), S_OK);
    EXPECT_FALSE(holdsContents(*untouched));

    ASSERT_EQ(designer->handsOffStorage(), S_OK);
    EXPECT_EQ(heldStorage(*designer), 0U) << "the storage is the container's until it hands one back";
    ASSERT_EQ(persist->SaveCompleted(copy.get()), S_OK);
    EXPECT_EQ(heldStorage(*designer), reinterpret_cast<UINT_PTR>(copy.get()));
}

TEST_F(DesignerStorage, AContainersReportStartsEmptyInItsStorageOrIsReadFromIt)
{
    const ComPtr<IStorage> saved = storageInMemory();
    static_cast<void>(host.addText(*details, L"Kept", 0, 0));
    ASSERT_EQ(queryInterface<IPersistStorage>(&host.report())->Save(saved.get(), FALSE), S_OK);

    ComPtr<IPersistStorage> fresh;
    ASSERT_EQ(host.server().createReport(IID_IPersistStorage, fresh.putVoid()), S_OK);
    const ComPtr<IStorage> start = storageInMemory();
    ASSERT_EQ(fresh->InitNew(start.get()), S_OK) << takeHostError();
    EXPECT_EQ(fresh->InitNew(start.get()), CO_E_ALREADYINITIALIZED);
    EXPECT_EQ(fresh->Load(saved.get()), CO_E_ALREADYINITIALIZED);
    ComPtr<IAreas> areas;
    ASSERT_EQ(queryInterface<IReport>(fresh.get())->get_Areas(areas.put()), S_OK);
    long count = -1;
    ASSERT_EQ(areas->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0) << "the container lays the report out";
    ComPtr<IApplication> application;
    EXPECT_EQ(queryInterface<IReport>(fresh.get())->get_Application(application.put()), S_OK);
    EXPECT_TRUE(application);
    fresh = nullptr;

    ComPtr<IPersistStorage> read;
    ASSERT_EQ(host.server().createReport(IID_IPersistStorage, read.putVoid()), S_OK);
    ASSERT_EQ(read->Load(saved.get()), S_OK) << takeHostError();
    ComPtr<IReportObjects> objects;
    ASSERT_EQ(sectionOfArea(*queryInterface<IReport>(read.get()), L"D")->get_ReportObjects(objects.put()), S_OK);
    ASSERT_EQ(objects->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(read->IsDirty(), S_FALSE);
}

// The section's Add members build a report as a script does: each records a change that nobody can undo, which
// empties the designer's history, as every other change through automation does.
TEST_F(DesignerStorage, AnObjectAddedThroughAutomationEmptiesTheDesignersHistory)
{
    const std::vector<std::function<HRESULT()>> additions = {
        [&] {
            ComPtr<ITextObject> text;
            return details->AddTextObject(Bstr(L"Added").get(), 0, 400, Variant::missing(), text.put());
        },
        [&] {
            ComPtr<IBoxObject> box;
            return details->AddBoxObject(0, 0, 500, 200, Variant::missing(), box.put());
        },
        [&] {
            ComPtr<ISubreportObject> subreport;
            return details->AddSubreportObject(Bstr(L"Lines").get(), 0, 0, subreport.put());
        },
    };
    const auto moved = host.addText(*details, L"Moved", 0, 0);
    for (const auto& add : additions) {
        ASSERT_EQ(moveObjects(*designer, {moved.get()}, *details, {{120, 0}}), S_OK);
        ASSERT_EQ(undoNames(*designer), std::vector<std::wstring>{L"Move Objects"});
        ASSERT_EQ(add(), S_OK) << takeHostError();
        EXPECT_TRUE(undoNames(*designer).empty());
        EXPECT_TRUE(redoNames(*designer).empty());
    }
}

} // namespace
} // namespace zentyr::test
