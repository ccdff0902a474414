/*
 * Checks how an OLE item tells its owner of changes, and how it goes to and from its record in a
 * report. Record bytes come from writing a real item or are spelled out by hand, are read back
 * through RDOleItem::readNew, and are compared with what the item then says of itself. A
 * MemoryItemContainer plays the document's part, supplying the root storage and the item numbers.
 * Where loading may speak to the user, a ScriptedUser is set up first so that its messages can be
 * counted.
 */
#include "model/objects/picture/RDOleItem.h"
#include "support/pictures/CSGlobalMemory.h"
#include "tests/harness/MemoryItemContainer.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace zentyr::test {
namespace {

class RecordingOwner final : public OleItemOwner
{
public:
    void onItemChanged(int aspect) override { aspects.push_back(aspect); }
    std::vector<int> aspects;
};

TEST(RDOleItem, TheOwnerHearsOfChangesOfTheObjectItsStateAndItsAspect)
{
    // An empty told means that the owner gets no call at all. A change of the object or of its
    // state arrives as aspect -1 and not as the parameter, 1 or 0; a change of aspect passes its
    // parameter on, here 4.
    const struct
    {
        OleNotification notification;
        DWORD parameter;
        std::optional<int> told;
    } cases[] = {
        {OleNotification::changed, 1, -1},         {OleNotification::changedState, 0, -1},
        {OleNotification::changedAspect, 4, 4},    {OleNotification::closed, 0, std::nullopt},
        {OleNotification::saved, 0, std::nullopt}, {OleNotification::renamed, 0, std::nullopt},
    };
    MemoryItemContainer container;
    for (const auto& sample : cases) {
        RDOleItem item(container);
        RecordingOwner owner;
        item.setOwner(&owner);
        item.onChange(sample.notification, sample.parameter);
        // Comparing whole vectors fixes the number of calls too: {4, 4} would fail against {4}.
        EXPECT_EQ(owner.aspects, sample.told ? std::vector{*sample.told} : std::vector<int>{})
            << static_cast<int>(sample.notification);
    }
}

TEST(RDOleItem, ASecondOwnerDetachesTheFirstAndANotificationThenReachesNobody)
{
    MemoryItemContainer container;
    RDOleItem item(container);
    RecordingOwner first;
    RecordingOwner second;
    item.setOwner(&first);
    item.setOwner(&second);
    // The second owner does not take the first one's place: after both calls the item has no
    // owner.
    EXPECT_EQ(item.getOwner(), nullptr);
    item.onChange(OleNotification::changed, 0);
    EXPECT_TRUE(first.aspects.empty());
    EXPECT_TRUE(second.aspects.empty());
}

std::vector<std::byte> storedItem(MemoryItemContainer& container)
{
    RDOleItem item(container);
    CSGlobalMemory dib;
    EXPECT_OK(dib.decodePictureFile(fixturePath(L"pictures\\colour.bmp")));
    EXPECT_TRUE(item.createFromDIB(dib));
    return storedRecords([&](CSRecordStream& stream) { return item.writeRecords(stream); });
}

TEST(RDOleItem, Record189HoldsTheItemsRecord)
{
    MemoryItemContainer container;
    const std::vector<std::byte> bytes = storedItem(container);
    // BD is 189, and 0A is the length of what follows: 10 bytes, made up of 4, 2 and 4. The first
    // four hold the item number, here 1.
    EXPECT_TRUE(hasBytes(bytes, "40BD 0A 00000001 0000 00000001"));

    ScriptedUser user;
    std::unique_ptr<RDOleItem> item;
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return RDOleItem::readNew(stream, container, item); }));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getType(), OleItemType::staticPicture);
    EXPECT_EQ(item->getStaticFormat(), OleStaticFormat::dib);
    EXPECT_FALSE(item->keepsStoredObject());
    EXPECT_TRUE(user.messages.empty());
}

TEST(RDOleItem, ARecordThatEndsTooSoonGivesNoItem)
{
    MemoryItemContainer container;
    // The pointer starts out filled, so the null check below proves that a failed read empties it.
    std::unique_ptr<RDOleItem> item = std::make_unique<RDOleItem>(container);
    // The header promises 0A, that is 10 bytes, but 4 follow.
    const std::vector<std::byte> bytes = fromHex("40BD 0A 00000001");
    EXPECT_TRUE(failed(
        loadRecords(bytes, [&](CSRecordStream& stream) { return RDOleItem::readNew(stream, container, item); })));
    EXPECT_FALSE(item);
}

// A stored object that cannot be loaded: a static enhanced metafile whose picture is junk.
void storeUnloadableObject(IStorage& root, const wchar_t* name)
{
    // A failed ASSERT leaves this helper but not the test that called it. The storage and the
    // stream are opened for exclusive use and close as they go out of scope, which lets the item
    // open them afterwards.
    ComPtr<IStorage> storage;
    ASSERT_HRESULT_SUCCEEDED(
        root.CreateStorage(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, storage.put()));
    const CLSID enhancedMetafile = {0x00000319, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    ASSERT_HRESULT_SUCCEEDED(WriteClassStg(storage.get(), enhancedMetafile));
    ComPtr<IStream> stream;
    ASSERT_HRESULT_SUCCEEDED(
        storage->CreateStream(L"CONTENTS", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.put()));
    ASSERT_HRESULT_SUCCEEDED(stream->Write("not an object", 13, nullptr));
}

TEST(RDOleItem, DataThatCannotBeLoadedShowsABlankOnceAndIsSavedBackUnchanged)
{
    MemoryItemContainer container;
    // The 3 in the name ties this storage to the item number 00000003 in the record below.
    storeUnloadableObject(*container.getItemRootStorage(), L"Embedding 3");
    const std::vector<std::byte> bytes = fromHex("40BD 0A 00000003 0001 00000001");

    ScriptedUser user;
    std::unique_ptr<RDOleItem> item;
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return RDOleItem::readNew(stream, container, item); }));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getType(), OleItemType::staticPicture);
    EXPECT_EQ(item->getItemNumber(), 3u);
    EXPECT_TRUE(item->keepsStoredObject());
    // The kept object's number stays taken: a new item numbered 3 would be saved over it.
    EXPECT_EQ(container.takeItemNumber(), 4u);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].caption, L"Cannot Load Ole Object");
    EXPECT_EQ(user.messages[0].text,
              L"An Ole object in this report could not be loaded. It has been replaced by a blank object.");
    EXPECT_EQ(user.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));

    // Saved as another file: the record is as it was read, and the stored object goes along as it was.
    ComPtr<IStorage> previous = container.beginSaveAs();
    const std::vector<std::byte> written =
        storedRecords([&](CSRecordStream& stream) { return item->writeRecords(stream); });
    EXPECT_EQ(written, bytes);
    ASSERT_HRESULT_SUCCEEDED(item->handsOffStorage());
    previous = nullptr;

    {
        // The inner scope ends this exclusive opening before saveCompleted is called, after which
        // the item has to keep the same object.
        ComPtr<IStorage> kept;
        ASSERT_HRESULT_SUCCEEDED(container.getItemRootStorage()->OpenStorage(
            L"Embedding 3", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, kept.put()));
        ComPtr<IStream> stream;
        ASSERT_HRESULT_SUCCEEDED(
            kept->OpenStream(L"CONTENTS", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put()));
        char text[32] = {};
        ULONG read = 0;
        ASSERT_HRESULT_SUCCEEDED(stream->Read(text, sizeof text, &read));
        EXPECT_EQ(std::string(text, read), "not an object");
    }
    // The item goes on keeping the object, now from the new file.
    ASSERT_HRESULT_SUCCEEDED(item->saveCompleted());
    EXPECT_TRUE(item->keepsStoredObject());
}

} // namespace
} // namespace zentyr::test
