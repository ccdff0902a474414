#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/ComObject.h"
#include "interfaces/RepositoryFormats.h"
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
    HRESULT get(Value* result) { return *result = value, S_OK; }
    HRESULT put(Value given) { return value = given, S_OK; }
    Value value{};
};

template <>
struct Slot<BSTR>
{
    HRESULT get(BSTR* result) { return returnBstr(value, result); }
    HRESULT put(BSTR given) { return value = bstrView(given), S_OK; }
    std::wstring value;
};

template <std::derived_from<IUnknown> Interface>
struct Slot<Interface*>
{
    HRESULT get(Interface** result) { return value.copyTo(result); }
    HRESULT put(Interface* given) { return value = given, S_OK; }
    ComPtr<Interface> value;
};

// clang-format off
#define KEEPS(Type, Name) \
    Slot<Type> Name; \
    STDMETHODIMP get_##Name(Type* value) noexcept override { return Name.get(value); } \
    STDMETHODIMP put_##Name(Type value) noexcept override { return Name.put(value); }

template <class Interface>
struct Fake : ComObject<Interface>
{
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
};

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
    STDMETHODIMP get_Item(LONG index, IUnknown** item) noexcept override { return items[index].get(item); }
    STDMETHODIMP put_Item(LONG index, IUnknown* item) noexcept override { return items[index].put(item); }
    STDMETHODIMP get_Count(LONG* count) noexcept override { return *count = static_cast<LONG>(items.size()), S_OK; }
    STDMETHODIMP Add(IUnknown* item) noexcept override { return put_Item(static_cast<LONG>(items.size()), item); }
    std::map<LONG, Slot<IUnknown*>> items;
};

struct FakeFormula : FakeItem<IExternalFormula> { KEEPS(BSTR, Text) KEEPS(LONG, Syntax) };
struct FakeTabStop : FakeItem<IExternalTabStop> { KEEPS(LONG, Position) KEEPS(LONG, Alignment) };
struct FakeFontColour : FakeItem<IExternalFontColour> { KEEPS(IExternalFont*, Font) KEEPS(LONG, Colour) };

struct FakeBorder : FakeItem<IExternalBorder>
{
    KEEPS(LONG, LeftLineStyle) KEEPS(LONG, RightLineStyle) KEEPS(LONG, TopLineStyle) KEEPS(LONG, BottomLineStyle)
    KEEPS(VARIANT_BOOL, DropShadow) KEEPS(LONG, BackColour) KEEPS(LONG, BorderColour)
    KEEPS(VARIANT_BOOL, TightHorizontal) KEEPS(IExternalConditions*, Conditions)
};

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

struct FakeParagraph : FakeItem<IExternalParagraph>
{
    KEEPS(IExternalParagraphFormat*, Format) KEEPS(IExternalElements*, Elements) KEEPS(IExternalTabStops*, TabStops)
    KEEPS(LONG, Alignment) KEEPS(LONG, ReadingOrder)
};
// clang-format on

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
    }
    ~RepositoryExchange() override { std::ranges::for_each(m_registrations, CoRevokeClassObject); }

    TestReport report;

private:
    template <class Object>
    void offer(const CLSID& classId)
    {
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
    border.setConditionFormula(
        &createFormattingFormula(report.fields(), L"255", FormulaResultKind::foregroundColour, property), property);

    const auto external = makeComObject<FakeBorder>();
    ASSERT_EQ(border.exportToExternal(external.get()), S_OK);
    RDAdornmentType copy;
    ASSERT_EQ(copy.importFromExternalWithFormulas(external.get(), &report.fields()), S_OK);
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

    const auto recordsOf = [&](const RDParagraph& each) {
        return toHex(storedRecords([&](auto& stream) { return each.writeRecords(stream); }, {}, report.document.get()));
    };
    RDParagraph copy(&report.definition());
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(copy.importFromModel(external.get()), S_OK);
        EXPECT_EQ(recordsOf(copy), recordsOf(paragraph));
        copy.appendElement(std::make_unique<RDTextElement>(L"surplus", font, 8));
    }
}

} // namespace
} // namespace zentyr::test
