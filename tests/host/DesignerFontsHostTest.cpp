// The fonts of objects as a host's designer changes them: the toolbar's face, size and style of a selection, which
// keep nothing to undo, and an object's own font, whose font object keeps reaching the object afterwards.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/automation/OrdersTable.h"
#include "tests/host/DesignerHost.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

using testing::ElementsAre;

/// The face, the size in points and the weight that the object's own font object shows now.
struct ShownFont
{
    std::wstring face;
    LONGLONG points = 0;
    SHORT weight = 0;

    bool operator==(const ShownFont&) const = default;
};

ShownFont shownFont(IReportObject& object)
{
    ComPtr<IFontDisp> font;
    if (const auto text = queryInterface<ITextObject>(&object))
        text->get_Font(font.put());
    else if (const auto field = queryInterface<IFieldObject>(&object))
        field->get_Font(font.put());
    const auto standard = font ? queryInterface<IFont>(font.get()) : nullptr;
    ShownFont shown;
    Bstr face;
    CY size{};
    if (!standard || FAILED(standard->get_Name(face.put())) || FAILED(standard->get_Size(&size)) ||
        FAILED(standard->get_Weight(&shown.weight)))
        return {};
    shown.face = face.str();
    shown.points = size.int64 / 10000;
    return shown;
}

class DesignerFonts : public DesignerTest
{
protected:
    /// An amount field in the details, inserted and then taken out of the history.
    ComPtr<IReportObject> addAmountField()
    {
        ComPtr<IDatabaseFieldDefinition> amount;
        if (FAILED(addOrdersTable(host.report())) || FAILED(findOrdersField(host.report(), L"Amount", amount.put())))
            return nullptr;
        const auto field = queryInterface<IFieldDefinition>(amount.get());
        if (FAILED(queryInterface<IDSection>(details.get())->insertFieldObject(field.get(), 240, 0)))
            return nullptr;
        ComPtr<IReportObjects> objects;
        ComPtr<IDispatch> placed;
        LONG count = 0;
        if (FAILED(details->get_ReportObjects(objects.put())) || FAILED(objects->get_Count(&count)) ||
            FAILED(objects->get_Item(Variant(count), placed.put())))
            return nullptr;
        return queryInterface<IReportObject>(placed.get());
    }
};

TEST_F(DesignerFonts, TheToolbarsFaceReachesATextBesideABoxAndLeavesTheBoxAlone)
{
    const auto text = host.addText(*details, L"Beside", 0, 0);
    const auto box = host.addBox(*details, 0, 300, 2000, 600);
    ASSERT_TRUE(text && box);
    const ObjectPlace boxPlace = placeOf(*box);
    ASSERT_EQ(moveObjects(*designer, {text.get()}, *details, {{120, 0}}), S_OK);

    VARIANT list = selectionOf({box.get(), text.get()});
    ASSERT_EQ(designer->changeMultipleObjectFontName(list, Bstr(L"Courier New").get()), S_OK) << takeHostError();
    EXPECT_EQ(shownFont(*text).face, L"Courier New");
    EXPECT_EQ(placeOf(*box), boxPlace);
    EXPECT_TRUE(undoNames(*designer).empty()) << "nothing to undo, and nobody was asked";

    ASSERT_EQ(designer->changeMultipleObjectFontStyle(list, ztFontStyleItalic, 7), S_OK) << "any true switches on";
    ComPtr<IFontDisp> font;
    ASSERT_EQ(queryInterface<ITextObject>(text.get())->get_Font(font.put()), S_OK);
    BOOL italic = FALSE;
    ASSERT_EQ(queryInterface<IFont>(font.get())->get_Italic(&italic), S_OK);
    EXPECT_TRUE(italic);
    VariantClear(&list);
}

TEST_F(DesignerFonts, TheFontObjectGivenToATextKeepsReachingItOutsideTheHistory)
{
    const auto text = host.addText(*details, L"Own", 0, 0);
    const ComPtr<IDispatch> given = standardFont(L"Courier New", 9);
    ASSERT_EQ(queryInterface<IDReportObject>(text.get())->setFont(given.get()), S_OK) << takeHostError();
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Change Font"));
    EXPECT_EQ(shownFont(*text), (ShownFont{L"Courier New", 9, FW_BOLD}));

    // The host changes the font object it gave: the text takes it, and the history stays as it was.
    CY size{.int64 = 14 * 10000LL};
    ASSERT_EQ(queryInterface<IFont>(given.get())->put_Size(size), S_OK);
    EXPECT_EQ(shownFont(*text), (ShownFont{L"Courier New", 14, FW_BOLD}));
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Change Font"));
}

TEST_F(DesignerFonts, TheFontObjectGivenToAFieldChangesItAsAnAutomationChange)
{
    const auto field = addAmountField();
    ASSERT_TRUE(field) << takeHostError();
    const ComPtr<IDispatch> given = standardFont(L"Courier New", 12);
    ASSERT_EQ(queryInterface<IDReportObject>(field.get())->setFont(given.get()), S_OK) << takeHostError();
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Change Font", L"Insert Field"));
    EXPECT_EQ(shownFont(*field).face, L"Courier New");

    ASSERT_EQ(queryInterface<IFont>(given.get())->put_Bold(FALSE), S_OK);
    EXPECT_EQ(shownFont(*field).weight, FW_NORMAL);
    EXPECT_TRUE(undoNames(*designer).empty()) << "a change through automation empties the history";
}

} // namespace
} // namespace zentyr::test
