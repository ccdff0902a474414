/*
 * Sends borders, object formats, paragraphs and pictures to a repository's COM model and back, and
 * checks that they return the same. The model is played by fakes that store what is put and hand
 * it out again. The fixture registers a factory for each class the exchange may create, so the
 * code tested gets fakes when it asks COM for a class id. Tests make the outermost fake
 * themselves, export into it, look into its public slots where the stored form matters, and import
 * from it into another object.
 */
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/ComObject.h"
#include "interfaces/RepositoryFormats.h"
#include "interfaces/RepositoryObjects.h"
#include "model/objects/picture/RDOleObject.h"
#include "support/pictures/CSGlobalMemory.h"
#include "pages/fonts/FontManager.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/RDTextElement.h"
#include "tests/harness/TestReport.h"

#include <map>

namespace zentyr::test {
namespace {

// A model that keeps whatever it is given.

template <class Value>
struct Slot
{
    // The comma stores the value first and then yields S_OK. The result pointer is used unchecked,
    // so callers must pass a real one.
    HRESULT get(Value* result) { return *result = value, S_OK; }
    HRESULT put(Value given) { return value = given, S_OK; }
    // Starts as zero or false, which is what a property reads as before anything is put.
    Value value{};
};

template <>
struct Slot<BSTR>
{
    // The slot owns a copy of the text, so the caller may free its BSTR after put. A get makes a
    // string of its own for the caller.
    HRESULT get(BSTR* result) { return returnBstr(value, result); }
    HRESULT put(BSTR given) { return value = bstrView(given), S_OK; }
    std::wstring value;
};

template <std::derived_from<IUnknown> Interface>
struct Slot<Interface*>
{
    HRESULT get(Interface** result) { return value.copyTo(result); }
    HRESULT put(Interface* given) { return value = given, S_OK; }
    // Null until something is put, so tests check the pointer before they look inside.
    ComPtr<Interface> value;
};

// clang-format off
#define KEEPS(Type, Name) \
    Slot<Type> Name; \
    STDMETHODIMP get_##Name(Type* value) noexcept override { return Name.get(value); } \
    STDMETHODIMP put_##Name(Type value) noexcept override { return Name.put(value); }

// The methods of IDispatch all refuse. Code under test has to use the model through its
// interfaces, as calls by name or dispatch id would fail.
template <class Interface>
struct Fake : ComObject<Interface>
{
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
};

// The reserved methods need a body, or the fakes would be abstract and could not be created. Their
// answer turns a call to one into a visible failure.
template <class Interface>
struct FakeItem : Fake<Interface>
{
    STDMETHODIMP reserved0() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP reserved1() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP reserved2() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP reserved3() noexcept override { return E_NOTIMPL; }
};

template <class Interface>
struct FakeList : FakeItem<Interface>
{
    STDMETHODIMP reserved4() noexcept override { return E_NOTIMPL; }
    // Items are found by an index that starts at 0, and each slot holds a plain IUnknown, so the
    // reader has to query for the interface it wants.
    STDMETHODIMP get_Item(LONG index, IUnknown** item) noexcept override { return items[index].get(item); }
    STDMETHODIMP put_Item(LONG index, IUnknown* item) noexcept override { return items[index].put(item); }
    STDMETHODIMP get_Count(LONG* count) noexcept override { return *count = static_cast<LONG>(items.size()), S_OK; }
    // The size is the next free index as long as the items are numbered without gaps: with two
    // items, at 0 and 1, the new one goes to 2.
    STDMETHODIMP Add(IUnknown* item) noexcept override { return put_Item(static_cast<LONG>(items.size()), item); }
    std::map<LONG, Slot<IUnknown*>> items;
};

// In these fakes KEEPS makes a public slot named like the property, together with its getter and
// setter. Tests can therefore read a stored value directly, as in external->Rotation.value.
struct FakeFormula : FakeItem<IExternalFormula> { KEEPS(BSTR, Text) KEEPS(LONG, Syntax) };
struct FakeTabStop : FakeItem<IExternalTabStop> { KEEPS(LONG, Position) KEEPS(LONG, Alignment) };
struct FakeFontColour : FakeItem<IExternalFontColour> { KEEPS(IExternalFont*, Font) KEEPS(LONG, Colour) };

// Conditions starts out null, so an exporter with formulas has to put a list there itself. The
// fixture offers a class for it.
struct FakeBorder : FakeItem<IExternalBorder>
{
    KEEPS(LONG, LeftLineStyle) KEEPS(LONG, RightLineStyle) KEEPS(LONG, TopLineStyle) KEEPS(LONG, BottomLineStyle)
    KEEPS(VARIANT_BOOL, DropShadow) KEEPS(LONG, BackColour) KEEPS(LONG, BorderColour)
    KEEPS(VARIANT_BOOL, TightHorizontal) KEEPS(IExternalConditions*, Conditions)
};

// Built on Fake directly, because this interface has no reserved methods that FakeItem could
// override.
struct FakeObjectFormat : Fake<IExternalObjectFormat>
{
    KEEPS(VARIANT_BOOL, Suppress) KEEPS(VARIANT_BOOL, KeepTogether) KEEPS(VARIANT_BOOL, SplitBorder)
    KEEPS(LONG, HorizontalAlignment) KEEPS(VARIANT_BOOL, CanGrow) KEEPS(BSTR, ToolTipText) KEEPS(BSTR, CssClass)
    KEEPS(LONG, HyperlinkType) KEEPS(BSTR, HyperlinkText) KEEPS(LONG, Rotation) KEEPS(IExternalConditions*, Conditions)
};

struct FakeFont : FakeItem<IExternalFont>
{
    KEEPS(BSTR, Name) KEEPS(CY, Size) KEEPS(VARIANT_BOOL, Bold) KEEPS(VARIANT_BOOL, Italic)
    KEEPS(VARIANT_BOOL, Underline) KEEPS(VARIANT_BOOL, StrikeOut) KEEPS(LONG, Weight) KEEPS(LONG, CharSet)
};

struct FakeTextElement : FakeItem<IExternalTextElement>
{
    // Lists hand out elements as IUnknown, and a reader may ask for the general element interface
    // first. That request is answered with the text element interface; other ids pass through
    // unchanged.
    STDMETHODIMP QueryInterface(REFIID id, void** result) override
    {
        return FakeItem::QueryInterface(id == __uuidof(IExternalElement) ? __uuidof(IExternalTextElement) : id, result);
    }
    KEEPS(IExternalFontColour*, FontColour) KEEPS(LONG, Reserved6) KEEPS(LONG, Reserved8) KEEPS(LONG, Reserved10)
    KEEPS(LONG, Reserved12) KEEPS(LONG, Reserved14) KEEPS(LONG, Reserved16) KEEPS(BSTR, Text)
    KEEPS(LONG, CharacterSpacing)
};

struct FakeParagraphFormat : FakeItem<IExternalParagraphFormat>
{
    KEEPS(LONG, FirstLineIndent) KEEPS(LONG, LeftIndent) KEEPS(LONG, RightIndent) KEEPS(LONG, LineSpacingType)
    KEEPS(double, LineSpacing)
};

// Alignment and reading order sit on the paragraph itself, while indents and line spacing belong
// to the separate format object. RDParagraph keeps all of them in one style, so an exchange has to
// split and rejoin them.
struct FakeParagraph : FakeItem<IExternalParagraph>
{
    KEEPS(IExternalParagraphFormat*, Format) KEEPS(IExternalElements*, Elements) KEEPS(IExternalTabStops*, TabStops)
    KEEPS(LONG, Alignment) KEEPS(LONG, ReadingOrder)
};
struct FakeCropping : FakeItem<IExternalCropping> { KEEPS(LONG, Left) KEEPS(LONG, Top) KEEPS(LONG, Right) KEEPS(LONG, Bottom) };
// clang-format on

/// A picture object of the repository's model, in all three of its roles.
// clang-format off
struct FakePicture : ComObject<IExternalReportObject, IExternalPicture, IExternalOlePicture>
{
    // Fake and FakeItem wrap a single interface, so an object with three has to repeat their
    // methods. One definition here overrides the method in each base that declares it.
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP reserved0() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP reserved1() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP reserved2() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP reserved3() noexcept override { return E_NOTIMPL; }

    // The position can only be put, so plain fields are enough and tests read them directly.
    STDMETHODIMP put_Left(LONG value) noexcept override { return left = value, S_OK; }
    STDMETHODIMP put_Top(LONG value) noexcept override { return top = value, S_OK; }
    // Two of the interfaces have a width and a height, one in LONG and one in double. The
    // parameter type picks the overload: LONG values go to the slots Width and Height, doubles to
    // naturalWidth and naturalHeight.
    KEEPS(LONG, Width) KEEPS(LONG, Height) KEEPS(IExternalBorder*, Border) KEEPS(IExternalObjectFormat*, Format)
    KEEPS(IExternalCropping*, Cropping) KEEPS(LONG, PictureKind) KEEPS(IStream*, Data)
    STDMETHODIMP get_Width(double* value) noexcept override { return naturalWidth.get(value); }
    STDMETHODIMP put_Width(double value) noexcept override { return naturalWidth.put(value); }
    STDMETHODIMP get_Height(double* value) noexcept override { return naturalHeight.get(value); }
    STDMETHODIMP put_Height(double value) noexcept override { return naturalHeight.put(value); }

    // Starts at -1 so that a 0 put by the exporter differs from a position never put.
    LONG left = -1;
    LONG top = -1;
    Slot<double> naturalWidth;
    Slot<double> naturalHeight;
};
// clang-format on

/// A packed bitmap of 3 by 2 pixels of 24 bits at 96 pixels an inch (3780 a metre), written out: the header, then
/// each row of 9 bytes padded to 12, the bottom row first.
std::vector<std::byte> smallBitmap()
{
    // clang-format off
    const std::uint8_t bytes[] = {
        40, 0, 0, 0,  3, 0, 0, 0,  2, 0, 0, 0,  1, 0,  24, 0,  0, 0, 0, 0,  24, 0, 0, 0,
        0xC4, 0x0E, 0, 0,  0xC4, 0x0E, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,
        0x00, 0x00, 0xFF,  0x00, 0xFF, 0x00,  0xFF, 0x00, 0x00,  0, 0, 0,
        0x10, 0x20, 0x30,  0x40, 0x50, 0x60,  0x70, 0x80, 0x90,  0, 0, 0,
    };
    // clang-format on
    const auto span = std::as_bytes(std::span(bytes));
    // The span only refers to the local array, so the bytes are copied into the vector that is
    // returned.
    return {span.begin(), span.end()};
}

// Reads the whole stream and leaves its position moved. The size comes from Stat, asked without
// the name, which the caller would otherwise have to free.
std::vector<std::byte> bytesOf(IStream& stream)
{
    STATSTG about{};
    EXPECT_EQ(stream.Stat(&about, STATFLAG_NONAME), S_OK);
    std::vector<std::byte> bytes(static_cast<std::size_t>(about.cbSize.QuadPart));
    const LARGE_INTEGER start{};
    // The writer may have left the position at the end, where a read would find nothing, so
    // reading starts from the beginning.
    EXPECT_EQ(stream.Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    ULONG read = 0;
    EXPECT_EQ(stream.Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read), S_OK);
    return bytes;
}

/// The repository's stream over memory.
struct MemoryStreamFactory : ComObject<IClassFactory>
{
    STDMETHODIMP CreateInstance(IUnknown*, REFIID id, void** result) override
    {
        ComPtr<IStream> stream;
        // TRUE makes the stream free its memory when the last reference goes, so nobody has to
        // keep the handle.
        RETURN_IF_FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()));
        // The query takes a reference for the caller before the local pointer gives up its own, so
        // the stream survives the return.
        return stream->QueryInterface(id, result);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

// Makes a new object for each request, so no two objects of the model share their slots. The
// reference taken by QueryInterface keeps the object alive once the temporary pointer is gone.
template <class Object>
struct FakeFactory : ComObject<IClassFactory>
{
    STDMETHODIMP CreateInstance(IUnknown*, REFIID id, void** result) override
    {
        return makeComObject<Object>()->QueryInterface(id, result);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

class RepositoryExchange : public testing::Test
{
protected:
    // Registering the classes lets COM find them within this process without registry entries. COM
    // must already be initialised on the thread. Paragraph and picture are not offered, since the
    // tests create those fakes themselves. A new kind of nested object needs both a fake and a
    // line here.
    RepositoryExchange()
    {
        offer<FakeList<IExternalConditions>>(ExternalClass::conditions);
        offer<FakeList<IExternalElements>>(ExternalClass::elements);
        offer<FakeList<IExternalTabStops>>(ExternalClass::tabStops);
        offer<FakeFormula>(ExternalClass::formula);
        offer<FakeFont>(ExternalClass::font);
        offer<FakeFontColour>(ExternalClass::fontColour);
        offer<FakeTextElement>(ExternalClass::textElement);
        offer<FakeTabStop>(ExternalClass::tabStop);
        offer<FakeParagraphFormat>(ExternalClass::paragraphFormat);
        offer<FakeBorder>(ExternalClass::border);
        offer<FakeObjectFormat>(ExternalClass::objectFormat);
        offer<FakeCropping>(ExternalClass::cropping);
        CoRegisterClassObject(ExternalClass::memoryStream, makeComObject<MemoryStreamFactory>().get(),
                              CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_registrations.emplace_back());
    }
    // Revoking makes COM release the factories, so the class ids do not stay bound to them for
    // later tests.
    ~RepositoryExchange() override { std::ranges::for_each(m_registrations, CoRevokeClassObject); }

    TestReport report;

private:
    template <class Object>
    void offer(const CLSID& classId)
    {
        // COM takes its own reference to the factory, so the temporary pointer may go. The cookie
        // is written during the call, before a later registration can make the vector grow and
        // move its elements.
        CoRegisterClassObject(classId, makeComObject<FakeFactory<Object>>().get(), CLSCTX_INPROC_SERVER,
                              REGCLS_MULTIPLEUSE, &m_registrations.emplace_back());
    }

    std::vector<DWORD> m_registrations;
};

TEST_F(RepositoryExchange, ABorderGoesThereAndBackWithItsFormulas)
{
    constexpr auto property = FormatPropertyId::foreColor;
    RDAdornmentType border;
    border.leftLineStyle = LineStyle::openEdge;
    border.topLineStyle = LineStyle::dottedLine;
    border.dropShadow = true;
    // The formula is created in the report's fields, the same place the import is given below for
    // the formulas it makes.
    border.setConditionFormula(
        &createFormattingFormula(report.fields(), L"255", FormulaResultKind::foregroundColour, property), property);

    const auto external = makeComObject<FakeBorder>();
    ASSERT_EQ(border.exportToExternal(external.get()), S_OK);
    RDAdornmentType copy;
    ASSERT_EQ(copy.importFromExternalWithFormulas(external.get(), &report.fields()), S_OK);
    // An open edge does not survive the exchange and comes back as no line. The original is
    // changed to match, so the comparison covers all the rest, the formula included.
    border.leftLineStyle = LineStyle::noLine;
    EXPECT_FALSE(copy.isChangedByOther(border));
}

TEST_F(RepositoryExchange, AnObjectFormatGoesThereAndBack)
{
    RDReportObjectFormat format;
    format.visible = false;
    format.rotation = 270;
    format.hyperlinkType = HyperlinkType::email;
    format.hyperlinkText = L"mailto:someone";

    const auto external = makeComObject<FakeObjectFormat>();
    ASSERT_EQ(format.exportToExternal(external.get()), S_OK);
    // The model holds a code and not the angle: 270 degrees is stored as 2, and the import has to
    // turn it back into 270.
    EXPECT_EQ(external->Rotation.value, 2);
    RDReportObjectFormat copy;
    ASSERT_EQ(copy.importFromExternalWithFormulas(external.get(), &report.fields()), S_OK);
    EXPECT_FALSE(copy.isChangedByOther(format));
}

TEST_F(RepositoryExchange, ImportingAParagraphAgainLeavesItTheSame)
{
    LogicalFont* font = report->getFontManager()->getFont({L"Arial"}, {.size = 210, .italic = true});
    RDParagraph paragraph(&report.definition());
    paragraph.style() = {.leftIndent = 30, .alignment = HorizontalAlignment::right};
    paragraph.addTabStop(TabKind::centre, 500);
    paragraph.appendElement(std::make_unique<RDTextElement>(L"text", font, 7, 100));
    const auto external = makeComObject<FakeParagraph>();
    ASSERT_EQ(paragraph.exportToModel(external.get()), S_OK);

    // Comparing the written records covers everything a stored paragraph holds, from style and tab
    // stops to fonts and spacing, without naming each value.
    const auto recordsOf = [&](const RDParagraph& each) {
        return toHex(storedRecords([&](auto& stream) { return each.writeRecords(stream); }, {}, report.document.get()));
    };
    RDParagraph copy(&report.definition());
    // The run added at the end of the first round must be gone after the second import. An import
    // that appended to the old contents, or left part of them, would give different records.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(copy.importFromModel(external.get()), S_OK);
        EXPECT_EQ(recordsOf(copy), recordsOf(paragraph));
        copy.appendElement(std::make_unique<RDTextElement>(L"surplus", font, 8));
    }
}

TEST_F(RepositoryExchange, AStaticPictureGoesThereWithItsBitmapAndCropsAndComesBackAsOne)
{
    RDSection& detail = report.detail();
    CSGlobalMemory bitmap;
    ASSERT_TRUE(bitmap.attachDIB(copyToGlobalMemory(smallBitmap())));
    auto item = std::make_unique<RDOleItem>(*report.document);
    ASSERT_TRUE(item->createFromDIB(bitmap));
    // The rectangle runs from 100 to 1600 and from 100 to 1100, which gives the width of 1500 and
    // the height of 1000 expected below.
    RDOleObject& stored =
        report.place(std::make_unique<RDOleObject>(&detail, std::move(item)), detail, TwipsRect{100, 100, 1600, 1100});
    // Four different values, so that two sides exchanged on the way would show. They are negative,
    // and the sign has to survive as well.
    const CSPictureCropping crops{.cropLeft = -10, .cropTop = -20, .cropRight = -30, .cropBottom = -40};
    stored.putBackCropping(crops);

    const auto metadata = makeComObject<FakePicture>();
    // FakePicture inherits IUnknown through three interfaces, so the cast has to say which one is
    // meant; the conversion would be ambiguous without it.
    ASSERT_EQ(stored.fillRepositoryObject(static_cast<IExternalReportObject*>(metadata.get())), S_OK);
    // The object stands at 100, 100 in its section, but the position is stored as 0, 0. Only its
    // size goes along.
    EXPECT_EQ(metadata->left, 0);
    EXPECT_EQ(metadata->top, 0);
    EXPECT_EQ(metadata->Width.value, 1500);
    EXPECT_EQ(metadata->Height.value, 1000);
    ASSERT_TRUE(metadata->Cropping.value);
    // The cast down is valid because the fixture offers FakeCropping for that class id, so the
    // exporter can have created nothing else through it.
    const auto* cropping = static_cast<FakeCropping*>(metadata->Cropping.value.get());
    EXPECT_EQ(std::tuple(cropping->Left.value, cropping->Top.value, cropping->Right.value, cropping->Bottom.value),
              std::tuple(-10, -20, -30, -40));
    EXPECT_EQ(metadata->PictureKind.value, 1);
    ASSERT_TRUE(metadata->Data.value);
    // The packed bitmap goes into the stream byte for byte, starting with its own header and with
    // no file header in front.
    EXPECT_EQ(bytesOf(*metadata->Data.value), smallBitmap());
    const std::optional<TwipsSize> natural = stored.getNaturalSize();
    // The natural size is optional, so the stored values are compared only when the object can
    // tell it.
    if (natural) {
        EXPECT_EQ(metadata->naturalWidth.value, natural->width);
        EXPECT_EQ(metadata->naturalHeight.value, natural->height);
    }

    // Read back into an object that has no picture yet, as a pasted one: the picture's width and height, truncated,
    // are its size.
    metadata->naturalWidth.value = 2400.9;
    metadata->naturalHeight.value = 1800.2;
    // The size of 100 by 100 is only a start: the import has to replace it with the one from the
    // metadata.
    RDOleObject& pasted =
        report.place(std::make_unique<RDOleObject>(&detail, std::make_unique<RDOleItem>(*report.document)), detail,
                     TwipsRect{0, 0, 100, 100});
    ASSERT_EQ(pasted.applyRepositoryObject(static_cast<IExternalReportObject*>(metadata.get()), true), S_OK);
    ASSERT_TRUE(pasted.getItem());
    EXPECT_EQ(pasted.getItem()->getType(), OleItemType::staticPicture);
    EXPECT_EQ(pasted.getSize(), (TwipsSize{2400, 1800}));
    const CSPictureCropping& back = pasted.getCropping();
    EXPECT_EQ(std::tuple(back.cropLeft, back.cropTop, back.cropRight, back.cropBottom), std::tuple(-10, -20, -30, -40));
    // A second export shows that the pasted object holds the bitmap itself and can pass it on
    // unchanged, not just that its type and size were set.
    const auto again = makeComObject<FakePicture>();
    ASSERT_EQ(pasted.fillRepositoryObject(static_cast<IExternalReportObject*>(again.get())), S_OK);
    ASSERT_TRUE(again->Data.value);
    EXPECT_EQ(bytesOf(*again->Data.value), smallBitmap());

    // Any kind of picture but a bitmap, and an object of the model that is no picture, are refused.
    metadata->PictureKind.value = 2;
    // Only the kind has changed since the import that succeeded, so nothing else can be the reason
    // for the refusal.
    EXPECT_EQ(pasted.applyRepositoryObject(static_cast<IExternalReportObject*>(metadata.get()), true), E_FAIL);
    const auto border = makeComObject<FakeBorder>();
    EXPECT_TRUE(FAILED(pasted.applyRepositoryObject(border.get(), true)));
    // A refused import leaves the picture that the object already had.
    EXPECT_EQ(pasted.getItem()->getType(), OleItemType::staticPicture);
}

} // namespace
} // namespace zentyr::test
