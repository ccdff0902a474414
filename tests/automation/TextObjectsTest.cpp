// A host writes texts into a section and lays out their characters and paragraphs.

#include "automation/objects/RDTextObjectProxy.h"
#include "automation/report/CMReport.h"
#include "designer/commands/text/TextFormatCommands.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "interfaces/DesignerTextObject.h"
#include "model/NewObjectOptions.h"
#include "model/areas/RDSection.h"
#include "pages/fonts/LogicalFont.h"
#include "support/com/ComErrors.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/EditSink.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

#include <olectl.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace zentyr::test {
namespace {

/// A big-endian number of a font file's table.
std::uint32_t readBigEndian(const std::vector<std::uint8_t>& table, std::size_t offset, std::size_t bytes)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        value = value << 8 | table.at(offset + i);
    return value;
}

/// The width of `text` in twips at `size` twips by the advances that the font file holds for its letters (its
/// horizontal metrics table), which no device rounds.
double designWidth(const wchar_t* face, Twips size, std::wstring_view text)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    const HFONT font = CreateFontW(-2048, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
    const HGDIOBJ previous = SelectObject(dc, font);
    const auto table = [&](const char(&tag)[5]) {
        const DWORD name = static_cast<DWORD>(tag[0] | tag[1] << 8 | tag[2] << 16 | tag[3] << 24);
        std::vector<std::uint8_t> bytes(GetFontData(dc, name, 0, nullptr, 0));
        GetFontData(dc, name, 0, bytes.data(), static_cast<DWORD>(bytes.size()));
        return bytes;
    };
    constexpr std::size_t unitsPerEmOffset = 18;
    constexpr std::size_t metricCountOffset = 34;
    constexpr std::size_t metricBytes = 4;
    const std::uint32_t unitsPerEm = readBigEndian(table("head"), unitsPerEmOffset, 2);
    const std::uint32_t metricCount = readBigEndian(table("hhea"), metricCountOffset, 2);
    const std::vector<std::uint8_t> metrics = table("hmtx");
    std::vector<WORD> glyphs(text.size());
    GetGlyphIndicesW(dc, text.data(), static_cast<int>(text.size()), glyphs.data(), 0);
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);

    double units = 0;
    for (const WORD glyph : glyphs)
        units += readBigEndian(metrics, std::min<std::uint32_t>(glyph, metricCount - 1) * metricBytes, 2);
    return units * size / unitsPerEm;
}

class TextObjects : public testing::Test
{
protected:
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);

    ComPtr<ISection> details()
    {
        ComPtr<ISections> sections;
        EXPECT_EQ(static_cast<IReport*>(&automation)->get_Sections(sections.put()), S_OK);
        ComPtr<ISection> result;
        EXPECT_EQ(sections->get_Item(Variant(L"D"), result.put()), S_OK);
        return result;
    }
    ComPtr<ITextObject> addText(const wchar_t* words)
    {
        ComPtr<ITextObject> text;
        EXPECT_EQ(details()->AddTextObject(Bstr(words).get(), 100, 50, Variant::missing(), text.put()), S_OK);
        return text;
    }
    static std::wstring textOf(ITextObject* text)
    {
        Bstr words;
        EXPECT_EQ(text->get_Text(words.put()), S_OK);
        return std::wstring(words.view());
    }
};

TEST_F(TextObjects, ATextIsPlacedWithItsWordsAndReplacedWhole)
{
    ComPtr<ITextObject> refused;
    EXPECT_EQ(details()->AddTextObject(Bstr(L"Total").get(), 0, 0, Variant(L"yes"), refused.put()), E_INVALIDARG);
    EXPECT_FALSE(refused);

    report.document->setModified(false);
    const ComPtr<ITextObject> text = addText(L"Total");
    ASSERT_TRUE(text);
    EXPECT_TRUE(report.document->isModified());
    ZTObjectKind kind{};
    EXPECT_EQ(text->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztTextObject);
    EXPECT_EQ(textOf(text.get()), L"Total");
    LONG width = 0;
    EXPECT_EQ(text->get_Width(&width), S_OK);
    EXPECT_GT(width, 0) << "the text is measured";

    EXPECT_EQ(text->SetText(Bstr(L"Grand total").get()), S_OK);
    EXPECT_EQ(textOf(text.get()), L"Grand total");
    ComPtr<ITextObject> withFormat;
    EXPECT_EQ(details()->AddTextObject(nullptr, 0, 0, Variant(true), withFormat.put()), S_OK);
    EXPECT_EQ(textOf(withFormat.get()), L"");
}

TEST_F(TextObjects, ParagraphsTakeOnlyWhatFits)
{
    const ComPtr<ITextObject> text = addText(L"Total");
    EXPECT_EQ(text->put_HorAlignment(static_cast<ZTAlignment>(0)), S_OK);
    ZTAlignment alignment{};
    EXPECT_EQ(text->get_HorAlignment(&alignment), S_OK);
    EXPECT_EQ(alignment, ztLeftAlign) << "a text has no alignment by value type";
    EXPECT_EQ(text->put_HorAlignment(ztRightAlign), S_OK);
    EXPECT_EQ(text->get_HorAlignment(&alignment), S_OK);
    EXPECT_EQ(alignment, ztRightAlign);
    EXPECT_EQ(text->put_HorAlignment(static_cast<ZTAlignment>(5)), automationErrorCode(30482));

    EXPECT_EQ(text->SetLineSpacing(1.5, ztLineSpacingMultiple), S_OK);
    double spacing = 0;
    EXPECT_EQ(text->get_LineSpacing(&spacing), S_OK);
    EXPECT_EQ(spacing, 1.5);
    EXPECT_EQ(text->SetLineSpacing(2.0, static_cast<ZTLineSpacingType>(3)), E_INVALIDARG);
    EXPECT_EQ(text->SetLineSpacing(1e300, ztLineSpacingExact), E_INVALIDARG);
    EXPECT_EQ(text->get_LineSpacing(&spacing), S_OK);
    EXPECT_EQ(spacing, 1.5);
    EXPECT_EQ(text->SetLineSpacing(300, ztLineSpacingExact), S_OK);
    ZTLineSpacingType type{};
    EXPECT_EQ(text->get_LineSpacingType(&type), S_OK);
    EXPECT_EQ(type, ztLineSpacingExact);

    ASSERT_EQ(text->put_Width(2000), S_OK);
    EXPECT_EQ(text->put_LeftIndent(2001), E_INVALIDARG);
    EXPECT_EQ(text->put_LeftIndent(-1), E_INVALIDARG);
    EXPECT_EQ(text->put_LeftIndent(2000), S_OK);
    LONG indent = 0;
    EXPECT_EQ(text->get_LeftIndent(&indent), S_OK);
    EXPECT_EQ(indent, 2000);

    EXPECT_EQ(text->put_MaxNumberOfLines(-1), E_INVALIDARG);
    EXPECT_EQ(text->put_MaxNumberOfLines(3), S_OK);
    short lines = 0;
    EXPECT_EQ(text->get_MaxNumberOfLines(&lines), S_OK);
    EXPECT_EQ(lines, 3);
}

TEST_F(TextObjects, AFontSizeBetweenWholePointsIsTakenAsItWasGiven)
{
    const ComPtr<ITextObject> text = addText(L"Total");
    ComPtr<IFontDisp> font;
    ASSERT_EQ(text->get_Font(font.put()), S_OK);
    ComPtr<IFont> oleFont;
    ASSERT_EQ(font->QueryInterface(IID_IFont, oleFont.putVoid()), S_OK);
    ASSERT_EQ(oleFont->put_Size(CY{.int64 = 125000}), S_OK);
    const RDReportObject& object = *report.detail().getObjectAt(0);
    ASSERT_TRUE(object.getFont());
    EXPECT_EQ(object.getFont()->style().size, 250) << "12.5 points";
    CY size{};
    ASSERT_EQ(oleFont->get_Size(&size), S_OK);
    EXPECT_EQ(size.int64, 125000);
}

TEST_F(TextObjects, TheFontObjectIsKeptUntilAnotherIsGiven)
{
    const ComPtr<ITextObject> text = addText(L"Total");
    ComPtr<IFontDisp> first, second;
    ASSERT_EQ(text->get_Font(first.put()), S_OK);
    ASSERT_EQ(text->get_Font(second.put()), S_OK);
    EXPECT_EQ(first.get(), second.get());

    // A change through the font object reaches the text.
    ComPtr<IFont> handedOut;
    ASSERT_EQ(first->QueryInterface(IID_IFont, handedOut.putVoid()), S_OK);
    report.document->setModified(false);
    ASSERT_EQ(handedOut->put_Bold(TRUE), S_OK);
    const RDReportObject& changed = *report.detail().getObjectAt(0);
    ASSERT_TRUE(changed.getFont());
    EXPECT_GE(changed.getFont()->style().weight, FW_BOLD);
    EXPECT_TRUE(report.document->isModified());

    wchar_t face[] = L"Arial";
    FONTDESC description{.cbSizeofstruct = sizeof description,
                         .lpstrName = face,
                         .cySize = {.int64 = 240000},
                         .sWeight = FW_BOLD,
                         .sCharset = DEFAULT_CHARSET};
    ComPtr<IFontDisp> bold;
    ASSERT_EQ(OleCreateFontIndirect(&description, IID_IFontDisp, bold.putVoid()), S_OK);
    EXPECT_EQ(text->putref_Font(nullptr), E_POINTER);
    ASSERT_EQ(text->putref_Font(bold.get()), S_OK);
    const RDReportObject& object = *report.detail().getObjectAt(0);
    ASSERT_TRUE(object.getFont());
    EXPECT_EQ(object.getFont()->style().size, 480) << "24 points";
    ComPtr<IFontDisp> now;
    ASSERT_EQ(text->get_Font(now.put()), S_OK);
    EXPECT_EQ(now.get(), bold.get());
}

// The text sheet's Format Object gives the text a font of its own: the font object handed out before shows the old one,
// so the text lets it go, and a host's later change of it reaches the text no more.
TEST_F(TextObjects, FormatObjectLetsGoOfTheFontObjectHandedOutBefore)
{
    const ComPtr<ITextObject> text = addText(L"Total");
    ComPtr<IFontDisp> before;
    ASSERT_EQ(text->get_Font(before.put()), S_OK);
    RDReportObject& object = *report.detail().getObjectAt(0);
    const RDReportObjectFormat format;
    const RDAdornmentType border;
    const RDTextObjectOptions options;
    TextFormatChange change{.objectFormat = format, .options = options, .border = border};
    change.charFormat.mask = CSCharFormat::italicBit;
    change.charFormat.effects = CSCharFormat::italicBit;
    ASSERT_EQ(report.document->doCommand(std::make_unique<RDTextFormatCommand>(*report.document, object, change)),
              Status::ok);

    ComPtr<IFont> stale;
    ASSERT_EQ(before->QueryInterface(IID_IFont, stale.putVoid()), S_OK);
    ASSERT_EQ(stale->put_Bold(TRUE), S_OK);
    ASSERT_TRUE(object.getFont());
    EXPECT_LT(object.getFont()->style().weight, FW_BOLD) << "the old font object still reaches the text";
    EXPECT_TRUE(object.getFont()->style().italic);
    ComPtr<IFontDisp> after;
    ASSERT_EQ(text->get_Font(after.put()), S_OK);
    EXPECT_NE(after.get(), before.get());
    ComPtr<IFont> shown;
    ASSERT_EQ(after->QueryInterface(IID_IFont, shown.putVoid()), S_OK);
    BOOL italic = FALSE;
    ASSERT_EQ(shown->get_Italic(&italic), S_OK);
    EXPECT_TRUE(italic);
}

TEST_F(TextObjects, ConditionFormulasAndRefusals)
{
    const ComPtr<ITextObject> text = addText(L"Total");
    EXPECT_EQ(text->put_ConditionFormula(Variant(63), Bstr(L"crLeft").get()), E_INVALIDARG);
    EXPECT_EQ(text->put_ConditionFormula(Variant(L"CssClass"), Bstr(L"\"x\"").get()), E_INVALIDARG);
    EXPECT_EQ(text->put_ConditionFormula(Variant(2.5), Bstr(L"true").get()), DISP_E_TYPEMISMATCH);
    ASSERT_EQ(text->put_ConditionFormula(Variant(L"suppress"), Bstr(L"true").get()), S_OK);
    Bstr formula;
    EXPECT_EQ(text->get_ConditionFormula(Variant(60), formula.put()), S_OK);
    EXPECT_EQ(formula.view(), L"true");
    ComPtr<IDispatch> elements;
    EXPECT_EQ(text->get_FieldElements(elements.put()), E_NOTIMPL);

    // A formula that does not compile is the compiler's error, and the one before it stays.
    const HRESULT broken = text->put_ConditionFormula(Variant(60), Bstr(L"1 +").get());
    EXPECT_TRUE(FAILED(broken) && HRESULT_FACILITY(broken) == FACILITY_ITF) << std::hex << broken;
    EXPECT_EQ(text->get_ConditionFormula(Variant(60), formula.put()), S_OK);
    EXPECT_EQ(formula.view(), L"true");
    EXPECT_TRUE(FAILED(text->put_ConditionFormula(Variant(L"HyperLink"), Bstr(L"{Orders.Nowhere}").get())));
    EXPECT_EQ(text->get_ConditionFormula(Variant(67), formula.put()), S_OK);
    EXPECT_EQ(formula.view(), L"") << "a new formula that does not compile is not kept";

    // While a report runs only what holds for one formatting may change; once deleted, nothing.
    report.detail().enterRunMode();
    EXPECT_EQ(text->put_CharacterSpacing(20), E_ACCESSDENIED);
    EXPECT_EQ(text->SetLineSpacing(1.0, ztLineSpacingMultiple), E_ACCESSDENIED);
    ComPtr<ITextObject> none;
    EXPECT_EQ(details()->AddTextObject(Bstr(L"x").get(), 0, 0, Variant::missing(), none.put()), E_ACCESSDENIED);
}

TEST_F(TextObjects, AHostWatchesTheTextsPropertiesAsItWatchesAnyObjects)
{
    const ComPtr<ITextObject> text = addText(L"Total");
    const auto points = queryInterface<IConnectionPointContainer>(text.get());
    ASSERT_TRUE(points);

    // The size that in-place editing asks for comes first, then the changes of properties.
    ComPtr<IEnumConnectionPoints> listed;
    ASSERT_EQ(points->EnumConnectionPoints(listed.put()), S_OK);
    std::vector<IID> kinds;
    for (ComPtr<IConnectionPoint> each; listed->Next(1, each.put(), nullptr) == S_OK;) {
        IID kind{};
        ASSERT_EQ(each->GetConnectionInterface(&kind), S_OK);
        kinds.push_back(kind);
    }
    EXPECT_EQ(kinds, (std::vector<IID>{__uuidof(IDTextSizeEvents), IID_IPropertyNotifySink}));

    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(points->FindConnectionPoint(IID_IPropertyNotifySink, point.put()), S_OK);
    const auto sink = makeComObject<EditSink>();
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink->identity(), &cookie), S_OK);
    constexpr DISPID textColorId = 117;
    EXPECT_EQ(text->put_TextColor(RGB(200, 0, 0)), S_OK);
    EXPECT_THAT(sink->asked, testing::ElementsAre(textColorId));

    // A host that refuses the edit keeps the colour as it was.
    sink->answer = S_FALSE;
    EXPECT_EQ(text->put_TextColor(RGB(0, 0, 200)), S_OK);
    OLE_COLOR colour = 0;
    EXPECT_EQ(text->get_TextColor(&colour), S_OK);
    EXPECT_EQ(colour, RGB(200, 0, 0));
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
}

TEST_F(TextObjects, ADeletedTextAnswersThatItHasGone)
{
    const ComPtr<ITextObject> text = addText(L"Total");
    ASSERT_EQ(details()->DeleteObject(Variant(1)), S_OK);
    Bstr words;
    EXPECT_EQ(text->get_Text(words.put()), E_POINTER);
    EXPECT_EQ(text->SetText(Bstr(L"x").get()), E_POINTER);
    EXPECT_EQ(text->put_TextColor(0), E_POINTER);
    ComPtr<IFontDisp> font;
    EXPECT_EQ(text->get_Font(font.put()), E_POINTER);
    // That it has gone comes before what is wrong with the value.
    EXPECT_EQ(text->put_LeftLineStyle(static_cast<ZTLineStyle>(9)), E_POINTER);
    EXPECT_EQ(text->put_BorderColor(0x7FFFFFFF), E_POINTER);
    EXPECT_EQ(text->put_TextRotationAngle(static_cast<ZTRotationAngle>(5)), E_POINTER);
    EXPECT_EQ(text->put_HorAlignment(static_cast<ZTAlignment>(9)), E_POINTER);
}

TEST_F(TextObjects, ATextIsAsWideAsItsFontDrawsIt)
{
    // Measured in whole screen pixels a digit of a 10 point face is 105 twips wide where the face gives it 111, and
    // the page, the PDF and the web page, which draw the face's own advances, would cut the last letter.
    const LOGFONTW& font = getNewObjectOptions().getFont(NewObjectFontKind::text);
    for (const wchar_t* words : {L"Region total", L"0123456789", L"Wimbledon"}) {
        const ComPtr<ITextObject> text = addText(words);
        LONG width = 0;
        EXPECT_EQ(text->get_Width(&width), S_OK);
        const double expected = designWidth(font.lfFaceName, font.lfHeight, words);
        // Each letter may round its advance by up to half a twip.
        const double allowed = static_cast<double>(std::wcslen(words)) / 2 + 1;
        EXPECT_NEAR(width, expected, allowed) << words << " in " << font.lfFaceName << " at " << font.lfHeight;
    }
}

} // namespace
} // namespace zentyr::test
