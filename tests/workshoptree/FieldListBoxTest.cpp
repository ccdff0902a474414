// The field list box of the field pickers: which items a type shows, and how a target list adds and moves items.
#include "fields/RDFormulaFieldDefinition.h"
#include "tests/harness/TestReport.h"
#include "ui/window/Window.h"
#include "ui/workshop-tree/cells/VFieldListBox.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using Kind = FieldListItem::Kind;
using Texts = std::vector<std::wstring>;

struct FieldListBox : testing::Test
{
    FieldListBox()
    {
        const HWND window =
            CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(parent.subclass(window), Status::ok);
        const HWND control =
            CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, 0, 0, 280,
                            280, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(501)), nullptr, nullptr);
        EXPECT_EQ(box.subclass(control), Status::ok);
    }
    ~FieldListBox() override
    {
        box.destroyWindow();
        parent.destroyWindow();
    }
    Texts shown() const
    {
        Texts texts;
        const auto count = static_cast<int>(SendMessageW(box.handle(), LB_GETCOUNT, 0, 0));
        for (int entry = 0; entry < count; ++entry) {
            wchar_t text[128] = {};
            SendMessageW(box.handle(), LB_GETTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }
    static FieldListItem column(const wchar_t* name, ValueType type)
    {
        return {.kind = Kind::column, .text = name, .column = DatabaseColumn{.name = name, .valueType = type}};
    }
    static FieldListItem formula(RDFormulaFieldDefinition& field)
    {
        return {.kind = Kind::field, .text = field.getStoredName(), .field = &field};
    }

    zentyr::test::TestReport report;
    Window parent;
    VFieldListBox box{report.fields()};
};

TEST_F(FieldListBox, ATypeShowsItsFieldsAndTheTablesThatMayHoldOne)
{
    box.items() = {
        {.kind = Kind::heading, .text = L"Database Fields"},
        {.kind = Kind::table, .text = L"Numbers", .table = DatabaseTable{.name = L"Numbers"}},
        column(L"Amount", ValueType::number),
        column(L"Count", ValueType::number),
        {.kind = Kind::table, .text = L"Unopened", .table = DatabaseTable{.name = L"Unopened"}},
        {.kind = Kind::table, .text = L"Names", .table = DatabaseTable{.name = L"Names"}},
        column(L"Name", ValueType::string),
    };
    box.fill(ValueType::string);
    EXPECT_EQ(shown(), (Texts{L"Database Fields", L"Unopened", L"Names", L"Name"}));
    box.fill(std::nullopt);
    EXPECT_EQ(shown().size(), 7U);
}

TEST_F(FieldListBox, AddingAFieldThatIsListedSelectsItAndMovingDownCountsTheMovedItem)
{
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"1");
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E", L"F"})
        ASSERT_TRUE(box.addItem(formula(report.addFormula(name, L"1"))));
    ASSERT_TRUE(box.addItem(formula(tax)));
    ASSERT_TRUE(box.addItem(formula(tax)));
    EXPECT_EQ(box.items().size(), 7U);
    EXPECT_EQ(SendMessageW(box.handle(), LB_GETCURSEL, 0, 0), 6);

    ASSERT_TRUE(box.moveItem(2, 5));
    EXPECT_EQ(shown(), (Texts{L"A", L"B", L"D", L"E", L"C", L"F", L"Tax"}));
    box.removeItem(6);
    EXPECT_EQ(shown().back(), L"F");
    EXPECT_EQ(SendMessageW(box.handle(), LB_GETCURSEL, 0, 0), 5) << "the new last entry";
}

} // namespace
} // namespace zentyr::ui
