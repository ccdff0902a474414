#include "interfaces/RepositoryObjects.h"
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
    EXPECT_EQ(positionOf(&IExternalTextObject::get_Paragraphs), 47u);
    EXPECT_EQ(positionOf(&IExternalTextObject::put_MaxNumberOfLines), 50u);
    EXPECT_EQ(positionOf(&IExternalTextObject::get_TextFormat), 54u);
    EXPECT_EQ(positionOf(&IExternalParagraphs::get_Item), 12u);
    EXPECT_EQ(positionOf(&IExternalParagraphs::Add), 15u);
    EXPECT_EQ(positionOf(&IExternalTextFormat::get_SuppressIfDuplicated), 11u);
}

TEST_F(ObjectRepositoryTest, WithoutTheComponentNothingChanges)
{
    RDTextObject& text = placeText(L"ours");
    std::wstring serialized = L"before";
    EXPECT_EQ(text.toRepositoryText(serialized), Status::notSupported);
    EXPECT_EQ(serialized, L"before");
    EXPECT_EQ(text.applyRepositoryObject(nullptr, false), E_INVALIDARG);
    EXPECT_EQ(text.refreshFromRepository(false), Status::notImplemented);
    EXPECT_EQ(text.getText(), L"ours");
}

TEST_F(ObjectRepositoryTest, ADropWhoseCountsExceedItsBlockIsRefused)
{
    const ComPtr<DataObject> data = makeComObject<DataObject>();
    data->offer(getRepositoryObjectFormat(), fromHex("FFFFFF7F 4100"));
    std::unique_ptr<RDReportObject> object;
    EXPECT_EQ(createFromClipboardData(*data, detail, object), StreamError::invalidData);
}

} // namespace
} // namespace zentyr::test
