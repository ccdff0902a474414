// The table-linking control over the query engine's tables of an SQLite file: linking by name and by key with their
// in and out flags, links drawn with the mouse from field to field, selected, deleted and refused, and the layout text
// that it gives back and accepts again, refusing any other.

#include "companions/links/LinkControl.h"
#include "framework/Bstr.h"
#include "tests/harness/SqliteFixture.h"

#include <gmock/gmock.h>

#include <windowsx.h>

#include <map>
#include <string>
#include <vector>

namespace zentyr::links {
namespace {

using test::SqliteFixture;

/// What the control told the host's buttons last.
class RecordedButtons final : public ComObject<ILinkButtonState>
{
public:
    HRESULT STDMETHODCALLTYPE enableDeleteLink(BOOL enable) override { return keep("delete", enable); }
    HRESULT STDMETHODCALLTYPE enableLinkOptions(BOOL enable) override { return keep("options", enable); }
    HRESULT STDMETHODCALLTYPE enableClearLinks(BOOL enable) override { return keep("clear", enable); }
    HRESULT STDMETHODCALLTYPE enableOrderLinks(BOOL enable) override { return keep("order", enable); }
    HRESULT STDMETHODCALLTYPE enableAutoLink(BOOL enable) override { return keep("link", enable); }

    // Read with operator[], so a button that the control has never mentioned reads as false, the
    // same as one that it disabled.
    std::map<std::string, bool> state;

private:
    // Overwrites the earlier value, so a test sees the latest call for each button and not how
    // many there were. Any nonzero BOOL counts as enabled.
    HRESULT keep(const char* button, BOOL enable)
    {
        state[button] = enable != FALSE;
        return S_OK;
    }
};

std::vector<std::wstring> linkNames(ITableLinkingControl& control)
{
    std::vector<std::wstring> names;
    std::int32_t count = 0;
    EXPECT_EQ(control.getLinkCount(&count), S_OK);
    for (std::int32_t index = 0; index < count; ++index) {
        ComPtr<IQELink> link;
        EXPECT_EQ(control.getLink(index, link.put()), S_OK);
        names.push_back(std::wstring(link->fromField()->longName()) + L" -> " + link->toField()->longName());
    }
    return names;
}

std::wstring layoutOf(ITableLinkingControl& control)
{
    Bstr layout;
    EXPECT_EQ(control.getLayout(layout.put()), S_OK);
    return layout.str();
}

// Packs client coordinates as mouse messages carry them, x in the low 16 bits and y in the high
// 16. Points inside the 700 by 500 window fit easily.
LPARAM at(POINT point)
{
    return MAKELPARAM(point.x, point.y);
}

struct LinkControlTest : testing::Test
{
    // Each step needs the one before it: the connection comes from the engine, and the control's
    // window needs a parent before initialise is called. The checks are EXPECT because
    // GoogleTest's fatal assertions cannot be used in a constructor.
    LinkControlTest()
    {
        EXPECT_EQ(engine.createInstance(queryEngineClassId), S_OK);
        EXPECT_EQ(engine->createConnection(connection.put()), S_OK);
        EXPECT_EQ(connection->setConnectionText(L"Data File=" + data.path()), S_OK);
        EXPECT_EQ(connection->connect(), S_OK);
        parent.reset(CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr,
                                     nullptr, nullptr));
        EXPECT_EQ(control->createWindow(parent.get(), 1, &window), S_OK);
        // Fills the parent, so that the tests' fixed points, such as 690, 490, lie inside the
        // control's window.
        MoveWindow(window, 0, 0, 700, 500, FALSE);
        EXPECT_EQ(control->initialise(engine.get(), {.buttonState = buttons.get()}, nullptr), S_OK);
    }

    // Finds the table in the database and adds it to the diagram; the order of the calls gives the
    // table index that the tests pass to fieldPoint and titlePoint. The returned pointer is not an
    // extra reference: the ComPtr in tables keeps the object alive, even when the vector grows and
    // moves its elements.
    IQETable* add(const wchar_t* name)
    {
        ComPtr<IQETable>& table = tables.emplace_back();
        EXPECT_EQ(connection->findTable(name, QETableKind::table, table.put()), S_OK);
        EXPECT_EQ(control->addTable(table.get()), S_OK);
        return table.get();
    }

    // SendMessageW returns only after the window has handled the message, so no message loop is
    // needed and the result can be checked straight away.
    void drag(POINT from, POINT to) const
    {
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at(from));
        SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, at(to));
        SendMessageW(window, WM_LBUTTONUP, 0, at(to));
    }

    // Declared first and so destroyed last, after the connection and the tables that use the
    // database. The columns are chosen for linking by name: orders and lines share an INTEGER id
    // and a BLOB note, while the id of other is TEXT.
    SqliteFixture data{R"(
        CREATE TABLE orders(id INTEGER, amount NUMERIC, note BLOB);
        CREATE TABLE lines(id INTEGER, qty INTEGER, note BLOB);
        CREATE TABLE other(code TEXT, id TEXT))"};
    ComPtr<IQueryEngine> engine;
    ComPtr<IQEConnection> connection;
    std::vector<ComPtr<IQETable>> tables;
    WindowHandle parent;
    // A plain handle that the fixture does not destroy itself; as a child, the window goes with
    // its parent at the latest.
    HWND window = nullptr;
    ComPtr<RecordedButtons> buttons = makeComObject<RecordedButtons>();
    // Declared after the parent window and the button recorder, so the fixture lets go of the
    // control before either of them.
    ComPtr<LinkControl> control = makeComObject<LinkControl>();
};

TEST_F(LinkControlTest, ByNameEachLaterTableJoinsTheFirstThatSharesAFieldOfItsKindAndLinkedTablesStayAsTheyAre)
{
    add(L"orders");
    add(L"lines");
    add(L"other");
    std::int32_t thenByKey = 0;
    ASSERT_EQ(control->linkByName(&thenByKey), S_OK);
    // The BLOB fields of the same name stay apart, and so does the text "id" of the third table.
    EXPECT_THAT(linkNames(*control), testing::ElementsAre(L"orders.id -> lines.id"));
    // Still 0, because this call made a link. The second call below finds nothing to add and sets
    // the flag to 1.
    EXPECT_EQ(thenByKey, 0);
    EXPECT_TRUE(buttons->state["clear"]);
    EXPECT_FALSE(buttons->state["delete"]); // nothing selected

    // Again: nothing new, so the host is told to offer the other method.
    ASSERT_EQ(control->linkByName(&thenByKey), S_OK);
    EXPECT_THAT(linkNames(*control), testing::SizeIs(1));
    EXPECT_EQ(thenByKey, 1);
}

TEST_F(LinkControlTest, ByKeyFindsNoKeysAndLinksByNameOnlyWhenItsFlagAsks)
{
    add(L"orders");
    add(L"lines");
    std::int32_t thenByName = 0;
    // The flag goes in as 0, so the control may not fall back to names. It makes no link and sets
    // the flag to 1, which the next call passes back in as the consent to link by name.
    ASSERT_EQ(control->linkByKey(&thenByName), S_OK);
    EXPECT_THAT(linkNames(*control), testing::IsEmpty());
    EXPECT_EQ(thenByName, 1);
    ASSERT_EQ(control->linkByKey(&thenByName), S_OK);
    EXPECT_THAT(linkNames(*control), testing::ElementsAre(L"orders.id -> lines.id"));
    EXPECT_EQ(thenByName, 1);
    EXPECT_EQ(control->linkByKey(nullptr), E_POINTER);
}

TEST_F(LinkControlTest, ADragFromFieldToFieldLinksThemAClickSelectsALinkAndDeleteRemovesIt)
{
    add(L"orders");
    add(L"lines");
    // Gives the boxes their places first, since the points of the drags below are computed from
    // them.
    ASSERT_EQ(control->arrange(), S_OK);
    LinkCanvas& canvas = control->canvas();
    // orders.amount onto lines.qty, then a drag that ends in the same box, which links nothing.
    drag(canvas.fieldPoint({0, 1}), canvas.fieldPoint({1, 1}));
    // Starts and ends in table 0. The checks after it show that the first link is still the only
    // one and still selected.
    drag(canvas.fieldPoint({0, 0}), canvas.fieldPoint({0, 1}));
    EXPECT_THAT(linkNames(*control), testing::ElementsAre(L"orders.amount -> lines.qty"));
    EXPECT_TRUE(buttons->state["delete"]); // the new link is selected
    EXPECT_TRUE(buttons->state["options"]);

    // A click beside the boxes clears the selection; one on the line selects the link again.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(690, 490));
    EXPECT_FALSE(buttons->state["delete"]);
    const POINT from = canvas.fieldPoint({0, 1});
    const POINT to = canvas.fieldPoint({1, 1});
    const DiagramTable& orders = canvas.diagram().tables()[0];
    const DiagramTable& lines = canvas.diagram().tables()[1];
    // Makes sure of a gap between the two boxes; without it the computed point could fall on a box
    // instead of on the line.
    ASSERT_LT(orders.place.x + orders.size.cx, lines.place.x);
    // Halfway across the gap and halfway between the heights of the two fields, where the line
    // must pass. If the gap ran from x 150 to 250 and the fields were at y 40 and 60, the point
    // would be 200, 50.
    const POINT middle{(orders.place.x + orders.size.cx + lines.place.x) / 2, (from.y + to.y) / 2};
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at(middle));
    SendMessageW(window, WM_LBUTTONUP, 0, at(middle));
    EXPECT_TRUE(buttons->state["delete"]);

    // Sent straight to the window, so the test does not depend on which window has the keyboard
    // focus. The last argument is a repeat count of 1.
    SendMessageW(window, WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_THAT(linkNames(*control), testing::IsEmpty());
    EXPECT_FALSE(buttons->state["clear"]);
    // With nothing left to delete, the call succeeds without effect and reports S_FALSE rather
    // than an error.
    EXPECT_EQ(control->deleteLink(), S_FALSE);
}

TEST_F(LinkControlTest, ItsLayoutTextComesBackAsItGaveItAndAnyOtherTextIsRefusedWithTheBoxesLeftWhereTheyAre)
{
    add(L"orders");
    add(L"lines");
    ASSERT_EQ(control->arrange(), S_OK);
    const std::wstring arranged = layoutOf(*control);
    LinkCanvas& canvas = control->canvas();
    const POINT title = canvas.titlePoint(1);
    // Dragging by the title moves the box, whereas a drag that starts on a field draws a link.
    drag(title, {title.x + 40, title.y + 200});
    const std::wstring moved = layoutOf(*control);
    const POINT place = canvas.diagram().tables()[1].place;
    // One heading line, then a line for each table in diagram order: x, tab, y, tab, name. The
    // places are read back from the diagram, so the check does not assume that the box moved by
    // exactly 40 and 200; the EXPECT_NE below shows that it did move.
    EXPECT_EQ(moved, std::wstring(LinkDiagram::layoutHeading) + L"\r\n" +
                         std::to_wstring(canvas.diagram().tables()[0].place.x) + L'\t' +
                         std::to_wstring(canvas.diagram().tables()[0].place.y) + L"\torders\r\n" +
                         std::to_wstring(place.x) + L'\t' + std::to_wstring(place.y) + L"\tlines\r\n");
    EXPECT_NE(moved, arranged);

    const Bstr first(arranged);
    ASSERT_EQ(control->setLayout(first.get()), S_OK);
    EXPECT_EQ(layoutOf(*control), arranged);
    // In turn: no text, no heading, a row without a table name, an x that is no number, and a
    // heading with another number.
    for (const wchar_t* foreign :
         {L"", L"orders 10 10", L"Table links layout 1\r\n10\t10\r\n", L"Table links layout 1\r\nx\t10\torders\r\n",
          L"Table links layout 2\r\n10\t10\torders\r\n"}) {
        const Bstr text(foreign);
        EXPECT_EQ(control->setLayout(text.get()), E_INVALIDARG) << foreign;
        // Two of the refused texts hold a row for orders, so this also shows that a text is not
        // applied in part before it is refused.
        EXPECT_EQ(layoutOf(*control), arranged) << foreign;
    }
    // A table that the text does not know is passed over.
    const Bstr unknown(L"Table links layout 1\r\n5\t6\tcustomers\r\n");
    // Well formed, so it is accepted although it moves nothing; orders and lines, which it leaves
    // out, keep their places.
    EXPECT_EQ(control->setLayout(unknown.get()), S_OK);
    EXPECT_EQ(layoutOf(*control), arranged);
}

TEST_F(LinkControlTest, ALinkOfATableOutsideTheDiagramAndATableGivenTwiceAreRefused)
{
    IQETable* orders = add(L"orders");
    ComPtr<IQETable> other;
    // Found through the connection but never passed to addTable, so the diagram does not hold it.
    ASSERT_EQ(connection->findTable(L"other", QETableKind::table, other.put()), S_OK);
    ComPtr<IQELink> outside;
    // The engine itself accepts this link between two tables, so the refusal that follows comes
    // from the control, which wants both ends in its diagram.
    ASSERT_EQ(engine->createLink(orders->findField(L"id"), other->findField(L"id"), QEJoin::inner,
                                 QELinkComparison::equal, outside.put()),
              S_OK);
    EXPECT_EQ(control->addLink(outside.get()), E_INVALIDARG);
    EXPECT_EQ(control->addTable(orders), E_INVALIDARG);
    EXPECT_THAT(linkNames(*control), testing::IsEmpty());
}

} // namespace
} // namespace zentyr::links
