// The repository's report objects: each keeps what it is given, the serializer writes the text that the repository
// keeps (written out by hand below), and an object of the repository is made again from that text. Damaged text is
// refused.
#include "companions/repository/ModelObjects.h"
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "interfaces/RepositoryObjects.h"
#include "tests/harness/RandomSeed.h"
#include "tests/repository/RepositoryFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Builds report objects through their COM classes, has the serializer write them, and compares the
// result with model texts spelled out by hand. The border test goes round through a repository
// file: the hand-written text is stored with RepositoryFile::add and Fetch makes the object from
// it. The picture and damage tests call loadModelText directly on the text. The last test mutates
// the two known texts at random and checks that whatever still loads reaches a stable written
// form. A change to the written format therefore has to be carried into the literals here.
constexpr DWORD anyContext = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER;
constexpr wchar_t textKind[] = L"ZentyrEnterprise.MetaData.MetaDataTextObject";

// Asks for either server context, so the caller need not know how the class is hosted. The check
// is an EXPECT because gtest's ASSERT macros return void and cannot stand in a function with a
// result.
template <class Interface>
ComPtr<Interface> made(const CLSID& classId)
{
    ComPtr<Interface> object;
    EXPECT_EQ(object.createInstance(classId, anyContext), S_OK);
    return object;
}

// Goes through the serializer's COM interface, whereas the mutation test calls saveModelText
// directly.
std::wstring serialized(IUnknown* object)
{
    const auto serializer = made<IExternalSerializer>(ExternalClass::serializer);
    Bstr text;
    EXPECT_EQ(serializer->SaveToText(object, text.put()), S_OK);
    return text.str();
}

// A border whose back colour has a condition at the third place of its list, as the serializer writes it: the mark,
// then "{", the class, the count of values and each value ("l" a number, "n" never given, "o" an object, "s" a count,
// ":" and the characters), the count of items with each one's index and value, and "}".
constexpr wchar_t borderText[] = L"ZRM1 o{{AD91F68A-BF9C-40C5-B67F-AEFD34C6F716} 9 l1 n n n l-1 l255 n n "
                                 L"o{{A026B567-F965-407C-B8F7-DD10D63B3F54} 0 1 2 "
                                 L"o{{22FEFFA3-CFE4-4663-BC65-6F2AD8491975} 2 s9:{t.a} = 1 l2 0 } } 0 } ";

TEST(RepositoryReportObjects, ABorderIsWrittenAsTheRepositoryKeepsItAndMadeAgainFromIt)
{
    const auto formula = made<IExternalFormula>(ExternalClass::formula);
    ASSERT_EQ(formula->put_Text(Bstr(L"{t.a} = 1").get()), S_OK);
    ASSERT_EQ(formula->put_Syntax(externalBasicSyntax), S_OK);
    const auto conditions = made<IExternalConditions>(ExternalClass::conditions);
    // Setting index 2 of an empty list makes it three long: the count is the highest index plus
    // one, and the gap reads back as S_OK with a null item. The text still lists one item, because
    // it records indexes and not gaps.
    ASSERT_EQ(conditions->put_Item(2, formula.get()), S_OK);
    LONG count = 0;
    ASSERT_EQ(conditions->get_Count(&count), S_OK);
    EXPECT_EQ(count, 3);
    ComPtr<IUnknown> nothing;
    ASSERT_EQ(conditions->get_Item(1, nothing.put()), S_OK);
    EXPECT_FALSE(nothing);

    const auto border = made<IExternalBorder>(ExternalClass::border);
    ASSERT_EQ(border->put_LeftLineStyle(1), S_OK);
    ASSERT_EQ(border->put_DropShadow(VARIANT_TRUE), S_OK);
    ASSERT_EQ(border->put_BackColour(255), S_OK);
    ASSERT_EQ(border->put_Conditions(conditions.get()), S_OK);
    // Properties that were not set must come out as n, not as a default number, so the comparison
    // also proves that the setters touched nothing else.
    EXPECT_EQ(serialized(border.get()), borderText);

    TempFolder folder;
    const RepositoryFile file(folder.file(L"objects.repository"));
    // The stored text is the literal and not the serializer's output, so reading is checked
    // independently of writing.
    const std::wstring id = file.add(file.topFolder(), textKind, L"Border", borderText);
    ComPtr<IExternalRepository> repository;
    ASSERT_EQ(file.session().QueryInterface(__uuidof(IExternalRepository), reinterpret_cast<void**>(repository.put())),
              S_OK);
    ComPtr<IUnknown> fetched;
    ASSERT_EQ(repository->Fetch(bstr(id).get(), fetched.put()), S_OK);
    const auto back = fetched.as<IExternalBorder>();
    ASSERT_TRUE(back);
    LONG number = 0;
    VARIANT_BOOL flag = VARIANT_FALSE;
    // The comma makes the getter run before number is read. The same variable serves each getter,
    // so the 0 for the right line style, written as n, proves that the getter stored a value over
    // the earlier 1.
    EXPECT_EQ((back->get_LeftLineStyle(&number), number), 1);
    EXPECT_EQ((back->get_RightLineStyle(&number), number), 0);
    EXPECT_EQ((back->get_DropShadow(&flag), flag), VARIANT_TRUE);
    EXPECT_EQ((back->get_BackColour(&number), number), 255);
    ComPtr<IExternalConditions> backConditions;
    ASSERT_EQ(back->get_Conditions(backConditions.put()), S_OK);
    ASSERT_TRUE(backConditions);
    ComPtr<IUnknown> item;
    ASSERT_EQ(backConditions->get_Item(2, item.put()), S_OK);
    const auto backFormula = item.as<IExternalFormula>();
    ASSERT_TRUE(backFormula);
    Bstr text;
    ASSERT_EQ(backFormula->get_Text(text.put()), S_OK);
    EXPECT_EQ(text.str(), L"{t.a} = 1");
    // Writing the fetched object again must give the same text, which also covers the properties
    // not read one by one above, such as the formula's syntax.
    EXPECT_EQ(serialized(fetched.get()), borderText);
}

TEST(RepositoryReportObjects, APictureKeepsItsNaturalSizeCropsAndBytesThereAndBack)
{
    const auto picture = made<IExternalPicture>(ExternalClass::pictureObject);
    const auto asObject = picture.as<IExternalReportObject>();
    const auto asOle = picture.as<IExternalOlePicture>();
    ASSERT_TRUE(asObject && asOle);
    // Two interfaces of one object each have a width: the report object's is a LONG, the picture's
    // a double. They are stored as separate values, l1440 and d3ff8000000000000, so setting one
    // must not disturb the other.
    ASSERT_EQ(asObject->put_Width(1440), S_OK);
    ASSERT_EQ(picture->put_Width(1.5), S_OK);
    const auto cropping = made<IExternalCropping>(ExternalClass::cropping);
    ASSERT_EQ(cropping->put_Bottom(-40), S_OK);
    ASSERT_EQ(picture->put_Cropping(cropping.get()), S_OK);
    ASSERT_EQ(asOle->put_PictureKind(IExternalOlePicture::bitmapKind), S_OK);
    const auto stream = made<IStream>(ExternalClass::memoryStream);
    // The last byte is zero, so the data would come out short if its length were taken from a
    // terminator. The text gives the count first, then two hex digits a byte: b3:01ab00.
    const std::uint8_t bytes[] = {0x01, 0xAB, 0x00};
    ULONG written = 0;
    ASSERT_EQ(stream->Write(bytes, sizeof bytes, &written), S_OK);
    // The stream is handed over as Write left it, positioned after the third byte, and all three
    // bytes are still expected in the text.
    ASSERT_EQ(asOle->put_Data(stream.get()), S_OK);

    // Left and top never given, then the widths: the report object's and the picture's, the bits of 1.5.
    const std::wstring text = serialized(picture.get());
    // Eleven values in order: n n l1440 n n n, the cropping object, the double, n, the kind l1 and
    // the bytes. In the double, 3ff is the biased exponent of 2^0 and the 8 after it is the half,
    // giving 1.5. The cropping has 4 values, with the bottom at -40 as the last.
    EXPECT_EQ(text, L"ZRM1 o{{9D31A6F0-64B2-4C8E-A715-2E90C34B71D6} 11 n n l1440 n n n "
                    L"o{{5B7E2C14-3A9D-4F61-8C02-71E4A93D5F28} 4 n n n l-40 0 } d3ff8000000000000 n l1 b3:01ab00 0 } ");

    ComPtr<IUnknown> back;
    ASSERT_EQ(repository::loadModelText(text, back), S_OK);
    double natural = 0;
    LONG width = 0;
    ASSERT_EQ(back.as<IExternalPicture>()->get_Width(&natural), S_OK);
    ASSERT_EQ(back.as<IExternalReportObject>()->get_Width(&width), S_OK);
    EXPECT_EQ(std::pair(natural, width), std::pair(1.5, 1440L));
    ComPtr<IStream> data;
    ASSERT_EQ(back.as<IExternalOlePicture>()->get_Data(data.put()), S_OK);
    ASSERT_TRUE(data);
    // One byte more than was stored, so that surplus data would show as a count of 4. Reading
    // starts without a seek, so the stream that get_Data returns must stand at its beginning.
    std::uint8_t read[4]{};
    ULONG count = 0;
    ASSERT_EQ(data->Read(read, sizeof read, &count), S_OK);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(std::vector(read, read + 3), std::vector(bytes, bytes + 3));
}

TEST(RepositoryReportObjects, WhatIsNoObjectOfTheModelIsRefused)
{
    // Every shortened text, and texts whose counts or classes are wrong.
    const std::wstring whole = borderText;
    ComPtr<IUnknown> object;
    // Runs from the empty text up to the text without its final space, so even that last character
    // is required.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_EQ(repository::loadModelText(whole.substr(0, length), object), E_FAIL) << length;
    // In order: a character after the end; 8 values for a border, which has 9; a class id whose
    // last digit differs; a string count far past the end of the text; a number too large for a
    // 32-bit LONG; two billion items announced with one present; and two items that both claim
    // index 1.
    const std::wstring damaged[] = {
        whole + L"x",
        L"ZRM1 o{{AD91F68A-BF9C-40C5-B67F-AEFD34C6F716} 8 l1 n n n n n n n 0 } ",
        L"ZRM1 o{{AD91F68A-BF9C-40C5-B67F-AEFD34C6F717} 9 n n n n n n n n n 0 } ",
        L"ZRM1 o{{AD91F68A-BF9C-40C5-B67F-AEFD34C6F716} 9 n n n n n n n s99999:x n 0 } ",
        L"ZRM1 o{{AD91F68A-BF9C-40C5-B67F-AEFD34C6F716} 9 n n n n n n n l99999999999 n 0 } ",
        L"ZRM1 o{{A026B567-F965-407C-B8F7-DD10D63B3F54} 0 2000000000 0 z } ",
        L"ZRM1 o{{A026B567-F965-407C-B8F7-DD10D63B3F54} 0 2 1 z 1 z } ",
    };
    for (const std::wstring& each : damaged)
        EXPECT_EQ(repository::loadModelText(each, object), E_FAIL) << each;
    // The same pointer went through all the loads above, so a refused load must leave no
    // half-built object behind.
    EXPECT_FALSE(object);

    // A list that holds itself has no text; nor has what is not the model's.
    const auto conditions = made<IExternalConditions>(ExternalClass::conditions);
    ASSERT_EQ(conditions->Add(conditions.get()), S_OK);
    const auto serializer = made<IExternalSerializer>(ExternalClass::serializer);
    Bstr text;
    EXPECT_EQ(serializer->SaveToText(conditions.get(), text.put()), E_INVALIDARG);
    // Clearing place 0 breaks the cycle. A reference-counted object that holds a reference to
    // itself would not reach zero when the test lets go of it.
    EXPECT_EQ(conditions->put_Item(0, nullptr), S_OK);
    EXPECT_EQ(serializer->SaveToText(made<IStream>(ExternalClass::memoryStream).get(), text.put()), E_INVALIDARG);

    // A folder holds no report object; an id that nothing has is the repository's own failure.
    TempFolder folder;
    const RepositoryFile file(folder.file(L"objects.repository"));
    const auto repository = queryInterface<IExternalRepository>(&file.session());
    ASSERT_TRUE(repository);
    // The two failures stay distinct: the folder's id exists but yields no model object, which is
    // E_FAIL, while an unknown id gives noSuchObject.
    EXPECT_EQ(repository->Fetch(bstr(file.topFolder()).get(), object.put()), E_FAIL);
    EXPECT_EQ(repository->Fetch(bstr(L"{0}").get(), object.put()), RepositoryResult::noSuchObject);
    EXPECT_FALSE(object);
}

TEST(RepositoryReportObjects, AMutatedTextIsRefusedOrReadAsOneThatIsWrittenTheSame)
{
    const std::wstring seeds[] = {
        borderText,
        L"ZRM1 o{{9D31A6F0-64B2-4C8E-A715-2E90C34B71D6} 11 n n l1440 n n n "
        L"o{{5B7E2C14-3A9D-4F61-8C02-71E4A93D5F28} 4 n n n l-40 0 } d3ff8000000000000 n l1 b3:01ab00 0 } ",
    };
    // Digits, type letters, braces and separators of the format, so that many changes stay close
    // to valid text and get past the first checks of the reader.
    constexpr std::wstring_view alphabet = L"0123456789-nlcdszbo{}: ABF";
    // The seed is printed, so that a failing run can be repeated with the same mutations; the
    // round number in the messages then points to the text.
    std::mt19937 random(printedSeed(L"ZENTYR_MODEL_TEXT_SEED", "mutated model texts"));
    int read = 0;
    for (int round = 0; round < 4000; ++round) {
        std::wstring text = seeds[round % std::size(seeds)];
        // One to three changes, each a replacement, a removal or an insertion. Both seeds are far
        // longer than three characters, so the text cannot become empty and the remainder by its
        // size is defined.
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int change = 0; change < changes; ++change) {
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
            case 0: text[at] = alphabet[random() % alphabet.size()]; break;
            case 1: text.erase(at, 1); break;
            default: text.insert(at, 1, alphabet[random() % alphabet.size()]);
            }
        }
        ComPtr<IUnknown> object;
        const HRESULT result = repository::loadModelText(text, object);
        // Refusal has the one code E_FAIL, so any other result fails the test, whatever the
        // mutation did.
        ASSERT_TRUE(result == S_OK || result == E_FAIL) << round;
        if (result != S_OK)
            continue;
        ++read;
        // The mutated text is not compared with its rewriting, since a reader may accept another
        // spelling of the same object. What must hold is that the first rewriting loads, and that
        // writing it once more changes nothing.
        std::wstring again;
        ASSERT_EQ(repository::saveModelText(object.get(), again), S_OK) << round;
        ComPtr<IUnknown> second;
        ASSERT_EQ(repository::loadModelText(again, second), S_OK) << round;
        std::wstring third;
        ASSERT_EQ(repository::saveModelText(second.get(), third), S_OK) << round;
        EXPECT_EQ(third, again) << round;
    }
    // Some mutations (a digit for a digit) leave a text that is still an object.
    EXPECT_GT(read, 0);
}

} // namespace
} // namespace zentyr::test
