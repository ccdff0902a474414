// Every dialog template of the resource module, as the keyboard reaches it: Tab goes through the controls that the
// template shows in an order of reading and reaches the closing buttons last, a label's access key lands on the field
// beside or under it, no two controls that the template shows share an access key, and a dialog of its own has at
// most one default button for Enter. Controls that a template hides
// stand in for others later and are not judged here.

#include "framework/ResourceStrings.h"
#include "support/system/DialogTemplate.h"
#include "tests/ui/DialogTemplates.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace zentyr::ui {
namespace {

BOOL CALLBACK addTemplateId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR ids)
{
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<std::uint16_t>*>(ids)->push_back(
            static_cast<std::uint16_t>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

std::vector<std::uint16_t> dialogTemplateIds()
{
    std::vector<std::uint16_t> ids;
    EnumResourceNamesW(resourceModule(), RT_DIALOG, &addTemplateId, reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

INT_PTR CALLBACK plainDialog(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

/// A control of a template as its dialog made it, with its place in the dialog's client area.
struct Control
{
    int id;
    std::wstring text, kind;
    DWORD style;
    RECT place;

    bool isTabStop() const { return (style & WS_TABSTOP) != 0; }
    bool isLabel() const { return kind == L"Static" && (style & SS_TYPEMASK) <= SS_RIGHT && accessKey() != 0; }
    bool isButton() const { return kind == L"Button"; }
    bool isDefaultButton() const { return isButton() && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }
    /// The letter after a single "&", in capitals; 0 without one.
    wchar_t accessKey() const
    {
        if ((kind == L"Static" && (style & SS_NOPREFIX)) || (kind != L"Static" && kind != L"Button"))
            return 0;
        for (std::size_t at = 0; at + 1 < text.size(); ++at)
            if (text[at] == L'&') {
                if (text[at + 1] != L'&')
                    return static_cast<wchar_t>(std::towupper(text[at + 1]));
                ++at;
            }
        return 0;
    }
    /// Controls that the template puts over each other stand in for each other, one shown at a time.
    bool overlaps(const Control& other) const
    {
        RECT common{};
        return IntersectRect(&common, &place, &other.place) != FALSE;
    }
};

/// The controls that the template shows, in their order, which is the order of Tab; nothing when it cannot be made.
std::optional<std::vector<Control>> controlsOf(const DLGTEMPLATE* form, HWND owner)
{
    HWND dialog = CreateDialogIndirectParamW(resourceModule(), form, owner, &plainDialog, 0);
    if (!dialog)
        return std::nullopt;
    std::vector<Control> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        Control control{GetDlgCtrlID(child), {}, {}, static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)), {}};
        wchar_t buffer[512]{};
        GetWindowTextW(child, buffer, static_cast<int>(std::size(buffer)));
        control.text = buffer;
        GetClassNameW(child, buffer, static_cast<int>(std::size(buffer)));
        control.kind = buffer;
        GetWindowRect(child, &control.place);
        // A combo box's window holds its list while it is dropped down: on the dialog it is as tall as its field.
        if (HWND combo = control.kind == WC_COMBOBOXEXW
                             ? reinterpret_cast<HWND>(SendMessageW(child, CBEM_GETCOMBOCONTROL, 0, 0))
                         : control.kind == WC_COMBOBOXW ? child
                                                        : nullptr) {
            COMBOBOXINFO parts{sizeof parts};
            if (GetComboBoxInfo(combo, &parts))
                control.place.bottom = control.place.top + parts.rcItem.bottom + parts.rcItem.top;
        }
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&control.place), 2);
        controls.push_back(std::move(control));
    }
    DestroyWindow(dialog);
    return controls;
}

/// The buttons that close a dialog, which Tab reaches after everything else whatever their place.
bool closesTheDialog(const Control& control)
{
    constexpr int helpCommand = 57670;
    // A Close of a dialog that has neither OK nor Cancel (the Data Explorer's) ends it as OK would.
    const bool isClose = control.text == L"C&lose" || control.text == L"Close";
    return control.isButton() && (control.id == IDOK || control.id == IDCANCEL || control.id == IDHELP ||
                                  control.id == helpCommand || isClose);
}

bool overlapVertically(const RECT& a, const RECT& b)
{
    return a.top < b.bottom && b.top < a.bottom;
}

bool overlapHorizontally(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right;
}

/// Where the order of the tab stops is none of reading, or -1: the index of the stop that Tab should not go to next.
/// Tab may go on along a line, or down to another line anywhere; it goes back up only into a new column: right of
/// where it was, and right of everything it has passed on the line that it goes up to (a group of fields beside
/// another is read down before across). It never goes back left along one line.
int departureFromReading(std::span<const Control* const> order)
{
    for (std::size_t at = 1; at < order.size(); ++at) {
        const RECT& from = order[at - 1]->place;
        const RECT& to = order[at]->place;
        if (to.bottom <= from.top) {
            if (to.left <= from.left)
                return static_cast<int>(at);
            for (std::size_t passed = 0; passed < at; ++passed)
                if (overlapVertically(order[passed]->place, to) && order[passed]->place.right > to.left)
                    return static_cast<int>(at);
        } else if (overlapVertically(from, to) && to.right <= from.left) {
            return static_cast<int>(at);
        }
    }
    return -1;
}

std::wstring nameOf(const Control& control)
{
    return control.text.empty() ? control.kind + L" " + std::to_wstring(control.id) : L"\"" + control.text + L"\"";
}

/// The tab stops that Tab visits, closing buttons left out; of controls that share one place (alternates that the
/// dialog shows one at a time) the first stands for all.
std::vector<const Control*> tabStops(const std::vector<Control>& controls)
{
    std::vector<const Control*> stops;
    for (const Control& control : controls)
        if (control.isTabStop() && !closesTheDialog(control) &&
            std::ranges::none_of(stops, [&](const Control* kept) { return kept->overlaps(control); }))
            stops.push_back(&control);
    return stops;
}

/// The tab stops that come after the first closing button.
std::vector<const Control*> afterTheClosingButtons(const std::vector<Control>& controls)
{
    std::vector<const Control*> later;
    for (auto control = std::ranges::find_if(controls, closesTheDialog); control != controls.end(); ++control)
        if (control->isTabStop() && !closesTheDialog(*control))
            later.push_back(&*control);
    return later;
}

/// The style of a plain or an extended template.
DWORD readDialogStyle(const DLGTEMPLATE* form)
{
    constexpr WORD extendedSignature = 0xFFFF;
    const auto* words = reinterpret_cast<const WORD*>(form);
    if (words[1] == extendedSignature)
        return *reinterpret_cast<const DWORD*>(words + 6); // after version, signature, help id and extended style
    return form->style;
}

/// Every template of the module, made as a plain dialog (none of them needs the code of its class to be made).
struct EveryTemplate : testing::Test
{
    EveryTemplate()
    {
        const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES |
                                                               ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&classes);
        owner = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
        for (std::uint16_t id : dialogTemplateIds()) {
            const auto form = reinterpret_cast<const DLGTEMPLATE*>(loadDialogTemplate(id).data());
            if (std::optional<std::vector<Control>> controls = controlsOf(form, owner)) {
                templates.emplace(id, std::move(*controls));
                if (!(readDialogStyle(form) & WS_CHILD))
                    ownWindows.insert(id);
            } else
                ADD_FAILURE() << "template " << id << " cannot be made";
        }
    }
    ~EveryTemplate() override { DestroyWindow(owner); }

    HWND owner = nullptr;
    std::map<std::uint16_t, std::vector<Control>> templates;
    /// The templates of windows of their own, not of pages or of parts of another dialog.
    std::set<std::uint16_t> ownWindows;
};

/// Parts of templates where Tab takes one row whole before the next, although reading down the columns would do too:
/// the check box and button beside a field belong to its line.
struct RowsFirst
{
    std::uint16_t templateId;
    RECT place; ///< in dialog units
};
constexpr RowsFirst rowsFirst[] = {
    {22744, {7, 96, 323, 123}}, // Enter Parameter Values: the discrete value, "Set to NULL value", "Add"
};

TEST_F(EveryTemplate, TabGoesInAnOrderOfReadingAndToTheClosingButtonsLast)
{
    EXPECT_GE(templates.size(), 30u);
    for (const auto& [id, controls] : templates) {
        const std::vector<const Control*> stops = tabStops(controls);
        if (const int at = departureFromReading(stops); at > 0)
            ADD_FAILURE() << "template " << id << ": Tab goes from " << testing::PrintToString(nameOf(*stops[at - 1]))
                          << " to " << testing::PrintToString(nameOf(*stops[at]));
        for (const Control* later : afterTheClosingButtons(controls))
            ADD_FAILURE() << "template " << id << ": Tab reaches " << testing::PrintToString(nameOf(*later))
                          << " after the closing buttons";
    }
}

// The judge itself, on small templates: fields in rows or in columns read down pass; a climb back to a line already
// left, a jump between columns and back, and a field after the closing buttons do not.
TEST_F(EveryTemplate, TheJudgeTellsAnOrderOfReadingFromOthers)
{
    struct Place
    {
        short x, y;
    };
    const struct
    {
        const char* name;
        std::vector<Place> fields;
        bool readable;
    } cases[] = {
        {"rows", {{7, 7}, {70, 7}, {7, 30}, {70, 30}}, true},
        {"columns read down", {{7, 7}, {7, 30}, {70, 7}, {70, 30}}, true},
        {"a climb back", {{7, 7}, {7, 50}, {7, 30}}, false},
        {"across, down and back", {{7, 7}, {70, 30}, {7, 30}, {70, 7}}, false},
    };
    for (const auto& each : cases) {
        test::DialogTemplate form(L"Judged", 140, 80, WS_POPUP);
        int id = 700;
        for (const Place& place : each.fields)
            form.edit(++id, place.x, place.y, 50);
        form.button(IDOK, L"OK", 83, 60, true);
        const auto controls = controlsOf(form.get(), owner);
        ASSERT_TRUE(controls);
        EXPECT_EQ(departureFromReading(tabStops(*controls)) < 0, each.readable) << each.name;
    }
    test::DialogTemplate late(L"Judged", 140, 80, WS_POPUP);
    late.edit(701, 7, 7, 50).button(IDOK, L"OK", 83, 60, true).edit(702, 7, 30, 50);
    const auto controls = controlsOf(late.get(), owner);
    ASSERT_TRUE(controls);
    ASSERT_EQ(afterTheClosingButtons(*controls).size(), 1u);
    EXPECT_EQ(afterTheClosingButtons(*controls)[0]->id, 702);
}

TEST_F(EveryTemplate, TabTakesTheRowsOfAFieldAndWhatStandsBesideItWhole)
{
    for (const RowsFirst& part : rowsFirst) {
        ASSERT_TRUE(templates.contains(part.templateId));
        const std::vector<Control>& controls = templates[part.templateId];
        RECT place = part.place;
        HWND dialog = CreateDialogIndirectParamW(
            resourceModule(), reinterpret_cast<const DLGTEMPLATE*>(loadDialogTemplate(part.templateId).data()), owner,
            &plainDialog, 0);
        ASSERT_TRUE(dialog);
        MapDialogRect(dialog, &place);
        DestroyWindow(dialog);
        std::vector<const Control*> inside;
        for (const Control* stop : tabStops(controls)) {
            RECT common{};
            if (IntersectRect(&common, &stop->place, &place))
                inside.push_back(stop);
        }
        std::vector<const Control*> rows = inside;
        std::ranges::stable_sort(rows, [](const Control* a, const Control* b) {
            return overlapVertically(a->place, b->place) ? a->place.left < b->place.left : a->place.top < b->place.top;
        });
        EXPECT_EQ(inside, rows) << "template " << part.templateId << ": Tab goes from "
                                << testing::PrintToString(nameOf(*inside.front())) << " in another order";
    }
}

/// The field that a label names: the first tab stop right of it on its line, or else the nearest under it.
const Control* fieldOfLabel(const Control& label, const std::vector<Control>& controls)
{
    const Control* beside = nullptr;
    const Control* under = nullptr;
    for (const Control& control : controls) {
        if (!control.isTabStop())
            continue;
        const RECT& place = control.place;
        if (overlapVertically(place, label.place) && place.left >= label.place.right - 2) {
            if (!beside || place.left < beside->place.left)
                beside = &control;
        } else if (place.top >= label.place.bottom - 2 && overlapHorizontally(place, label.place)) {
            if (!under || place.top < under->place.top)
                under = &control;
        }
    }
    if (!beside || !under)
        return beside ? beside : under;
    // The nearer of the two: a label over a field can have a control far to its right on its line.
    return beside->place.left - label.place.right <= under->place.top - label.place.bottom ? beside : under;
}

/// Access keys that two controls of a template share because their texts are given so.
struct SharedKey
{
    std::uint16_t templateId;
    wchar_t key;
};
constexpr SharedKey sharedKeys[] = {
    {16486, L'D'}, // the parameter field dialog's "&Discrete value(s)" and "&Default Values..."
    {16840, L'F'}, // the Number page's "&Floating" and "Su&ffix"
    {16906, L'E'}, // the custom Date page's day of week "Typ&e:" and "&Encl:"
    {16693, L'P'}, // Report Options' "Res&pect Keep Group Together On First Page" and "&Paste Link"
    {22006, L'P'}, // the Cross-Tab Expert's two "Group O&ptions..." buttons, one of the columns and one of the rows
};

TEST_F(EveryTemplate, ALabelsAccessKeyLandsOnItsFieldAndNoTwoControlsShareOne)
{
    const auto shared = [](std::uint16_t id, wchar_t key) {
        return std::ranges::any_of(sharedKeys,
                                   [&](const SharedKey& each) { return each.templateId == id && each.key == key; });
    };
    for (const auto& [id, controls] : templates) {
        std::map<wchar_t, const Control*> keys;
        for (auto control = controls.begin(); control != controls.end(); ++control) {
            const wchar_t key = control->accessKey();
            if (!key)
                continue;
            if (const auto [kept, fresh] = keys.emplace(key, &*control);
                !fresh && !kept->second->overlaps(*control) && !shared(id, key))
                ADD_FAILURE() << "template " << id << ": " << testing::PrintToString(nameOf(*kept->second)) << " and "
                              << testing::PrintToString(nameOf(*control)) << " share one access key";
            if (!control->isLabel())
                continue;
            const auto next = std::find_if(control + 1, controls.end(), [](const Control& c) { return c.isTabStop(); });
            const Control* field = fieldOfLabel(*control, controls);
            if (next == controls.end() || !field || !next->overlaps(*field))
                ADD_FAILURE() << "template " << id << ": " << testing::PrintToString(nameOf(*control)) << " leads to "
                              << (next == controls.end() ? std::string("nothing")
                                                         : testing::PrintToString(nameOf(*next)))
                              << ", not to "
                              << (field ? testing::PrintToString(nameOf(*field)) : std::string("a field"));
        }
    }
}

// Enter presses the one default button; Escape sends Cancel's command whether or not a button carries it.
TEST_F(EveryTemplate, ADialogOfItsOwnHasOneButtonForEnterAtMost)
{
    EXPECT_GE(ownWindows.size(), 15u);
    for (std::uint16_t id : ownWindows)
        EXPECT_LE(std::ranges::count_if(templates[id], [](const Control& c) { return c.isDefaultButton(); }), 1)
            << "template " << id;
}

} // namespace
} // namespace zentyr::ui
