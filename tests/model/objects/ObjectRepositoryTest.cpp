/*
 * Exercises the round trip of report objects through a repository: an object is turned into
 * repository text, added under a class name, and comes back when a hand-built clipboard block with
 * its id is passed to createFromClipboardData. The repository file is found through a setting in
 * the user's profile, so the fixture points that setting at a temporary file before a session is
 * opened. The last test has a second process update the stored object through the same file, then
 * refreshes the copy that was dropped earlier. Simpler tests cover interface layout, a malformed
 * block and calls made without a repository.
 */
#include "interfaces/RepositoryObjects.h"
#include "formats/object/RDAdornmentType.h"
#include "framework/Bstr.h"
#include "interfaces/RepositorySession.h"
#include "model/objects/picture/RDOleObject.h"
#include "support/pictures/CSGlobalMemory.h"
#include "pages/text/RDParagraph.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/system/Profile.h"
#include "tests/harness/OtherProcess.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TempFolder.h"
#include "tests/model/objects/ObjectFixture.h"

#include <bit>

namespace zentyr::test {
namespace {

using ObjectRepositoryTest = ObjectFixture;

/// The place of a virtual method in its interface, counting from QueryInterface.
template <class Method>
std::size_t positionOf(Method method)
{
    // A pointer to a virtual method begins with its offset in the table, plus one.
    return (std::bit_cast<std::array<std::size_t, 2>>(method)[0] - 1) / sizeof(void*);
}

TEST_F(ObjectRepositoryTest, TheMethodsStandWhereTheComponentHasThem)
{
    // With 8-byte pointers, the method in place 47 lies at offset 376 and its pointer holds 377,
    // so (377 - 1) / 8 gives 47. Places 0 to 2 belong to IUnknown. A method inserted earlier in an
    // interface, or in one of its bases, shifts every later place, and callers bound to the old
    // layout would then reach the wrong method.
    EXPECT_EQ(positionOf(&IExternalTextObject::get_Paragraphs), 47u);
    EXPECT_EQ(positionOf(&IExternalTextObject::put_MaxNumberOfLines), 50u);
    EXPECT_EQ(positionOf(&IExternalTextObject::get_TextFormat), 54u);
    EXPECT_EQ(positionOf(&IExternalParagraphs::get_Item), 12u);
    EXPECT_EQ(positionOf(&IExternalParagraphs::Add), 15u);
    EXPECT_EQ(positionOf(&IExternalTextFormat::get_SuppressIfDuplicated), 11u);
}

TEST_F(ObjectRepositoryTest, ADropWhoseCountsExceedItsBlockIsRefused)
{
    const ComPtr<DataObject> data = makeComObject<DataObject>();
    // The count is little-endian, 0x7FFFFFFF characters, while a single character follows. Twice
    // that count, the length in bytes, no longer fits a signed 32-bit number, so a reader has to
    // compare the count with what remains before it multiplies or allocates.
    data->offer(getRepositoryObjectFormat(), fromHex("FFFFFF7F 4100"));
    std::unique_ptr<RDReportObject> object;
    EXPECT_EQ(createFromClipboardData(*data, detail, object), StreamError::invalidData);
}

TEST_F(ObjectRepositoryTest, WithoutTheRepositoryNothingIsFetched)
{
    RDTextObject& text = placeText(L"ours");
    // This text was placed directly and never dropped from a repository. Both calls must fail with
    // their own status and leave the text as it was.
    EXPECT_EQ(text.applyRepositoryObject(nullptr, false), E_INVALIDARG);
    EXPECT_EQ(text.refreshFromRepository(false), Status::notImplemented);
    EXPECT_EQ(text.getText(), L"ours");
}

/// An object of the repository that holds the report object's text.
ComPtr<IRepositoryObject> contentOf(const RDReportObject& object, IRepositorySession& session)
{
    std::wstring text;
    // This helper returns a value, so it can use only the EXPECT macros: the ASSERT ones return
    // void. After a failure it therefore carries on to the next step.
    EXPECT_OK(object.toRepositoryText(text));
    ComPtr<IRepositoryObject> content;
    EXPECT_EQ(session.CreateObject(content.put()), S_OK);
    EXPECT_EQ(content->put_Content(Bstr(text).get()), S_OK);
    return content;
}

/// A report object stored in a repository file that the user's setting names, and dropped from it into a report.
class ObjectThroughRepositoryTest : public ObjectFixture
{
protected:
    ObjectThroughRepositoryTest()
    {
        EXPECT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, shared));
    }
    ~ObjectThroughRepositoryTest() override
    {
        // The body of a destructor runs before the members are destroyed, so the session is let go
        // while the temporary folder still exists. The setting is then overwritten, since the
        // profile outlives this test and would go on naming its file.
        releaseRepositorySession();
        writeUserProfileString(repositorySection, repositoryFileEntry, L"");
    }

    /// The object's text as the repository keeps it, added under the kind of its class.
    std::wstring store(const RDReportObject& object, std::wstring_view kind)
    {
        ComPtr<IRepositorySession> session;
        EXPECT_EQ(getRepositorySession(session.put()), S_OK);
        const ComPtr<IRepositoryObject> content = contentOf(object, *session);
        // The id of the top folder has to be fetched first, because AddObject takes it as the
        // parent. The id that AddObject hands back is what a later drop or update uses to find the
        // object.
        Bstr top, id;
        EXPECT_EQ(session->GetTopFolderId(top.put()), S_OK);
        EXPECT_EQ(session->AddObject(top.get(), Bstr(kind).get(), Bstr(L"Shared").get(), content.get(), id.put()),
                  S_OK);
        return id.str();
    }

    /// What the repository's window offers when one of its objects is dragged: the id, a number that is not used, the
    /// version, a name that is not used and the class, each text a 32-bit count of characters and the characters.
    std::unique_ptr<RDReportObject> drop(std::wstring_view id, std::uint32_t version, std::wstring_view kind)
    {
        std::vector<std::byte> block;
        const auto number = [&](std::uint32_t value) {
            // Low byte first: 77 becomes 4D 00 00 00.
            for (int shift = 0; shift < 32; shift += 8)
                block.push_back(static_cast<std::byte>(value >> shift));
        };
        // The count is in characters, not bytes, and no terminator follows: "Shared" is written as
        // the number 6 and then 12 bytes.
        const auto text = [&](std::wstring_view value) {
            number(static_cast<std::uint32_t>(value.size()));
            for (const wchar_t each : value) {
                block.push_back(static_cast<std::byte>(each & 0xFF));
                block.push_back(static_cast<std::byte>(each >> 8));
            }
        };
        text(id);
        number(77);
        number(version);
        text(L"Shared");
        text(kind);
        const ComPtr<DataObject> data = makeComObject<DataObject>();
        data->offer(getRepositoryObjectFormat(), block);
        std::unique_ptr<RDReportObject> object;
        EXPECT_OK(createFromClipboardData(*data, detail, object));
        return object;
    }

    // Members are initialised in the order of declaration, so the folder must stay above the path
    // that is made from it.
    TempFolder folder;
    const std::wstring shared = folder.file(L"shared.repository");
};

constexpr wchar_t textClass[] = L"ZentyrEnterprise.MetaData.MetaDataTextObject";
constexpr wchar_t pictureClass[] = L"ZentyrEnterprise.MetaData.MetaDataPictureObject";

TEST_F(ObjectThroughRepositoryTest, ATextDroppedFromTheRepositoryIsTheOneThatWasStored)
{
    RDTextObject& text = placeText(L"First line\nSecond line", {100, 100, 2100, 700});
    text.setMaxNumberOfLines(3);
    RDTextObjectOptions options = text.getOptions();
    options.mask = 0x2;
    options.suppressIfDuplicated = true;
    text.setOptions(options);
    RDAdornmentType border(text.getAdornment());
    border.backColour = RGB(10, 20, 30);
    ASSERT_OK(text.setAdornment(border));

    // The drop claims version 4 although the object has only just been added. The link is expected
    // to repeat the number in the block.
    const std::wstring id = store(text, textClass);
    const auto dropped = objectCast<RDTextObject>(drop(id, 4, textClass));
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->getText(), text.getText());
    // The line feed given to placeText has already become a carriage return and line feed in the
    // source, so the comparison above is between two converted texts.
    EXPECT_EQ(text.getText(), L"First line\r\nSecond line");
    EXPECT_EQ(dropped->getMaxNumberOfLines(), 3);
    EXPECT_TRUE(dropped->getOptions().suppressIfDuplicated);
    EXPECT_EQ(dropped->getSize(), (TwipsSize{2000, 600}));
    EXPECT_EQ(dropped->getAdornment().backColour, RGB(10, 20, 30));
    EXPECT_EQ(dropped->getRepositoryLink().objectId, id);
    EXPECT_EQ(dropped->getRepositoryLink().version, 4u);
    EXPECT_TRUE(dropped->isReadOnly());
    // Its paragraphs and runs, each with its font, are those of the stored text.
    const auto recordsOf = [&](const RDTextObject& object) {
        std::vector<std::string> paragraphs;
        for (std::size_t index = 0; index < object.getContent()->getParagraphCount(); ++index) {
            const RDParagraph& paragraph = *object.getContent()->getParagraph(index);
            paragraphs.push_back(toHex(storedRecords([&](auto& stream) { return paragraph.writeRecords(stream); }, {},
                                                     report.document.get())));
        }
        return paragraphs;
    };
    EXPECT_EQ(recordsOf(*dropped), recordsOf(text));
    // Without this count, two empty lists would also compare equal.
    EXPECT_EQ(recordsOf(text).size(), 2u);
}

TEST_F(ObjectThroughRepositoryTest, APictureDroppedFromTheRepositoryIsAStaticObjectWithTheStoredBitmap)
{
    // A packed bitmap of one pixel of 24 bits at 96 pixels an inch (3780 a metre): the header, then the one row of 3
    // bytes padded to 4.
    const std::vector<std::byte> bitmapBytes = fromHex("28000000 01000000 01000000 0100 1800 00000000 04000000 "
                                                       "C40E0000 C40E0000 00000000 00000000 102030 00");
    CSGlobalMemory bitmap;
    ASSERT_TRUE(bitmap.attachDIB(copyToGlobalMemory(bitmapBytes)));
    auto item = std::make_unique<RDOleItem>(*report.document);
    ASSERT_TRUE(item->createFromDIB(bitmap));
    RDOleObject& stored =
        report.place(std::make_unique<RDOleObject>(&detail, std::move(item)), detail, TwipsRect{0, 0, 1500, 1000});
    // Four different values, so that a side lost or swapped on the way shows up.
    stored.putBackCropping({.cropLeft = -5, .cropTop = -6, .cropRight = -7, .cropBottom = -9});

    const auto dropped = objectCast<RDOleObject>(drop(store(stored, pictureClass), 1, pictureClass));
    ASSERT_TRUE(dropped);
    ASSERT_TRUE(dropped->getItem());
    EXPECT_EQ(dropped->getItem()->getType(), OleItemType::staticPicture);
    const CSPictureCropping& crops = dropped->getCropping();
    EXPECT_EQ(std::tuple(crops.cropLeft, crops.cropTop, crops.cropRight, crops.cropBottom), std::tuple(-5, -6, -7, -9));
    const GlobalMemory back = dropped->getItem()->getGlobalData(CF_DIB);
    ASSERT_TRUE(back);
    // Declared after the memory handle, so the lock is released before the memory is. The span
    // points into the locked block and is copied for the comparison, which covers the header as
    // well as the pixel.
    const LockedGlobal<> lock(back.get());
    const std::span<const std::byte> backBytes = lock.span();
    EXPECT_EQ(std::vector(backBytes.begin(), backBytes.end()), bitmapBytes);
    EXPECT_TRUE(dropped->isReadOnly());
}

// What the other user's process is told.
constexpr wchar_t sharedFileVariable[] = L"ZENTYR_TEST_REPOSITORY";
constexpr wchar_t sharedObjectVariable[] = L"ZENTYR_TEST_REPOSITORY_OBJECT";
// Two minutes; a process still running by then makes the wait return something other than
// WAIT_OBJECT_0, and the test fails instead of hanging.
constexpr DWORD otherUserTimeLimitMs = 120'000;

// The other user, in a process of its own: stores a new edition of the shared text.
TEST(ObjectThroughRepositoryOtherUser, DISABLED_StoresTheSecondEdition)
{
    // A plain TEST, because the fixture would point the setting at a new temporary file instead of
    // the shared one. The DISABLED_ prefix keeps it out of ordinary runs, where the two variables
    // would not be set.
    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, environmentText(sharedFileVariable)));
    TestReport other;
    RDTextObject& text = other.place(RDTextObject::createTextObject(other.detail(), L"Second edition"), other.detail(),
                                     {0, 0, 3000, 500});
    ComPtr<IRepositorySession> session;
    ASSERT_EQ(getRepositorySession(session.put()), S_OK);
    const ComPtr<IRepositoryObject> content = contentOf(text, *session);
    LONG version = 0;
    ASSERT_EQ(session->UpdateObject(Bstr(environmentText(sharedObjectVariable)).get(), content.get(), &version), S_OK);
    // The edition stored first counts as version 1, so one update gives 2.
    EXPECT_EQ(version, 2);
    releaseRepositorySession();
}

TEST_F(ObjectThroughRepositoryTest, ATextReadAgainIsTheEditionThatAnotherUserStored)
{
    const std::wstring id = store(placeText(L"First edition"), textClass);
    auto dropped = objectCast<RDTextObject>(drop(id, 1, textClass));
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->getText(), L"First edition");

    // Set before the process starts, because a child receives its copy of the environment at
    // creation.
    SetEnvironmentVariableW(sharedFileVariable, shared.c_str());
    SetEnvironmentVariableW(sharedObjectVariable, id.c_str());
    const KernelHandle otherUser =
        startTestProcess(L"ObjectThroughRepositoryOtherUser.DISABLED_StoresTheSecondEdition");
    ASSERT_TRUE(otherUser);
    ASSERT_EQ(WaitForSingleObject(otherUser.get(), otherUserTimeLimitMs), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    ASSERT_TRUE(GetExitCodeProcess(otherUser.get(), &exitCode));
    // A failed assertion in the other process reaches this one only as a non-zero exit code.
    ASSERT_EQ(exitCode, 0u) << "the other process could not store its text";

    RDTextObject& placed = report.place(std::move(dropped), detail, TwipsRect{0, 1000, 2000, 1400});
    // This process has not called releaseRepositorySession since it stored the first edition, so
    // the refresh must see a change made by another process in the meantime.
    ASSERT_OK(placed.refreshFromRepository(false));
    EXPECT_EQ(placed.getText(), L"Second edition");
    // The size comes from the new edition too: the text was placed at 2000 by 400, and the other
    // process stored it at 3000 by 500.
    EXPECT_EQ(placed.getSize(), (TwipsSize{3000, 500}));
}

} // namespace
} // namespace zentyr::test
