/*
 * Pins down ownership and copying in the COM, string, variant and array wrappers, and the position
 * that an enumerator's clone keeps. Object lifetime is observed through ModuleLock's count.
 */
#include "framework/ComObject.h"
#include "framework/Enumerator.h"
#include "framework/SafeArray.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

class Counted final : public ComObject<IPersist>
{
public:
    STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
};

TEST(Owners, AnObjectLivesUntilItsLastOwnerGoes)
{
    // A baseline, so that only the object made here is measured.
    const long locks = ModuleLock::count();
    ComPtr<Counted> object = makeComObject<Counted>();
    EXPECT_FALSE(object.as<IStream>());
    Variant holder(object->identity());
    SafeArray array = SafeArray::ofVariants({holder, Variant(L"text")});
    SafeArray copy = SafeArray::copyOf(array.get());

    object = nullptr;
    holder = Variant(1);
    array.reset();
    EXPECT_EQ(ModuleLock::count(), locks + 1);
    // The array moves into a temporary Variant that dies with this statement, taking the last
    // reference along.
    std::move(copy).toVariant();
    EXPECT_EQ(ModuleLock::count(), locks);
}

TEST(Owners, StringsKeepEmbeddedNulls)
{
    // Without the explicit length, the text would end at the null and be just "a".
    const std::wstring text(L"a\0b", 3);
    const Bstr original(text);
    EXPECT_EQ(Bstr(original).view(), text);
    EXPECT_EQ(variantToString(Variant(text)), text);
    EXPECT_EQ(bstrView(nullptr), L"");
}

TEST(Owners, AVariantCopiesTheValueBehindReferences)
{
    LONG number = 7;
    VARIANT reference{};
    reference.vt = VT_BYREF | VT_I4;
    reference.plVal = &number;
    VARIANT variable{};
    variable.vt = VT_BYREF | VT_VARIANT;
    variable.pvarVal = &reference;

    // Both references are followed now, down to the 7; the later 8 shows only through variable.
    const Variant copy(variable);
    number = 8;
    EXPECT_EQ(variantToInt(copy), 7);
    EXPECT_EQ(variantToInt(variable), 8);
    EXPECT_EQ(variantToInt(Variant(L"seven")), std::nullopt);
}

TEST(Owners, ArrayDataIsNotLentAsAnotherSize)
{
    const SafeArray array(VT_I2, 3);
    EXPECT_EQ(array.data<SHORT>().size(), 3u);
    // Three SHORTs are 6 bytes, and three LONGs would read 12, so the mismatched view is empty.
    EXPECT_EQ(array.data<LONG>().size(), 0u);
}

TEST(Enumerator, AClonePicksUpWhereItsOriginalStands)
{
    const auto original = makeComObject<VariantEnumerator>(std::vector{Variant(1), Variant(2), Variant(3)});
    ASSERT_EQ(original->Skip(1), S_OK);
    ComPtr<IEnumVARIANT> clone;
    ASSERT_EQ(original->Clone(clone.put()), S_OK);
    // This exhausts the original, yet the clone still has 2 and 3 to give.
    EXPECT_EQ(original->Skip(5), S_FALSE);

    Variant items[3];
    ULONG fetched = 0;
    EXPECT_EQ(clone->Next(3, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(items[0].lVal, 2);
    EXPECT_EQ(items[1].lVal, 3);
}

} // namespace
} // namespace zentyr
