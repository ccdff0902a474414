// A host works through the Highlighting Expert and Create Alerts, driven by control id: highlighting made in the
// expert prints, pixel for pixel, as the same conditional formatting written by a script, on the rows that SQL
// selects; an alert made in Create Alerts, its condition and message written in the formula workshop, prints as the
// same alert added by a script and fires on the groups that SQL's HAVING keeps; and undo takes each away again.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "interfaces/DesignerLayout.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/host/DesignerHost.h"
#include "tests/host/OrdersByCustomer.h"
#include "tests/host/PrintedWords.h"
#include "tests/ui/DialogDriver.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/alert-dialogs/AlertDialogIds.h"
#include "ui/highlighting/HighlightingIds.h"

#include <gmock/gmock.h>

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace zentyr::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// Types the first comparison value where the expert shows it: in the list of the field's values when it has one,
/// else in the edit.
void typeLowerValue(HWND dialog, const wchar_t* text)
{
    const bool picker = IsWindowVisible(GetDlgItem(dialog, highlightingLowerPicker)) != FALSE;
    const int id = picker ? highlightingLowerPicker : highlightingLowerEdit;
    SetDlgItemTextW(dialog, id, text);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, picker ? CBN_EDITCHANGE : EN_CHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

/// The editor window of the text editor that the workshop's pane shows; null while it shows none.
HWND editorWindow(HWND frame)
{
    HWND pane = GetDlgItem(frame, workshopPaneId);
    HWND editorFrame = pane ? FindWindowExW(pane, nullptr, L"ZentyrDockFrame", nullptr) : nullptr;
    return editorFrame ? GetDlgItem(editorFrame, editorControlId) : nullptr;
}

/// The steps of a workshop that opens next: the formula's text typed, then Save and Close. `frame` is the workshop's
/// frame once it has been shown.
void writeInNextWorkshop(WorkshopDriver& workshop, std::wstring text, HWND& frame)
{
    workshop.startOnNextWorkshop();
    workshop.thenWhen([](HWND shown) { return editorWindow(shown) != nullptr; },
                      [text = std::move(text), &frame](HWND shown) {
                          frame = shown;
                          for (const wchar_t character : text)
                              PostMessageW(editorWindow(shown), WM_CHAR, character, 1);
                          WorkshopDriver::command(shown, workshopSaveAndCloseCommand);
                      });
}

bool closed(HWND frame)
{
    return frame && (!IsWindow(frame) || !IsWindowVisible(frame));
}

class HighlightingAndAlertsHost : public SavingDesignerTest, protected OrdersByCustomer
{
protected:
    /// The report's PDF: its words and its pages drawn in grey.
    struct Printed
    {
        std::vector<Page> pages;
        std::vector<GreyImage> images;
    };
    Printed printed(IReport& report, const wchar_t* name)
    {
        const std::wstring file = folder.file(name);
        ComPtr<IExportOptions> options;
        EXPECT_EQ(report.get_ExportOptions(options.put()), S_OK);
        EXPECT_EQ(options->put_FormatType(ztEFTPortableDocFormat), S_OK);
        EXPECT_EQ(options->put_DestinationType(ztEDTDiskFile), S_OK);
        EXPECT_EQ(options->put_DiskFileName(Bstr(file).get()), S_OK);
        EXPECT_EQ(report.Export(Variant(false)), S_OK) << takeHostError();
        Printed result;
        result.pages = readPdfPages(file, &result.images);
        return result;
    }

    static std::vector<std::string> sortedWords(const Printed& pdf)
    {
        std::vector<std::string> words;
        for (const Page& page : pdf.pages)
            for (const Word& word : page)
                words.push_back(word.text);
        std::ranges::sort(words);
        return words;
    }

    static bool samePixels(const Printed& one, const Printed& other)
    {
        return one.images.size() == other.images.size() &&
               std::ranges::equal(one.images, other.images, [](const GreyImage& a, const GreyImage& b) {
                   return a.width == b.width && a.height == b.height && a.pixels == b.pixels && !a.pixels.empty();
               });
    }

    /// The ids of the detail lines whose amount is printed on a grey ground: the ground just left of the amount's
    /// figures is neither white nor ink.
    static std::vector<double> idsOnGrey(const Printed& pdf)
    {
        constexpr int pixelsPerPoint = 2;
        std::vector<double> ids;
        for (std::size_t index = 0; index < pdf.pages.size() && index < pdf.images.size(); ++index) {
            const GreyImage& image = pdf.images[index];
            for (const std::vector<Word>& line : linesOfPage(pdf.pages[index])) {
                const std::optional<double> id = figureOf(line.front().text);
                if (line.size() != 2 || !id || !figureOf(line.back().text))
                    continue;
                const Word& amount = line.back();
                const int x = static_cast<int>((amount.left - 2) * pixelsPerPoint);
                const int y = static_cast<int>((amount.top + amount.bottom) / 2 * pixelsPerPoint);
                if (x < 0 || y < 0 || x >= image.width || y >= image.height)
                    continue;
                const auto grey =
                    static_cast<unsigned char>(image.pixels[static_cast<std::size_t>(y) * image.width + x]);
                if (grey > 150 && grey < 230)
                    ids.push_back(*id);
            }
        }
        std::ranges::sort(ids);
        return ids;
    }

    /// The messages of the alert's firings, in their order, after the records were read.
    static std::vector<std::wstring> firings(IReport& report, const wchar_t* name)
    {
        ComPtr<IReportAlerts> alerts;
        EXPECT_EQ(report.get_ReportAlerts(alerts.put()), S_OK);
        ComPtr<IReportAlert> alert;
        EXPECT_EQ(alerts->get_Item(Variant(name), alert.put()), S_OK) << takeHostError();
        if (!alert)
            return {};
        ComPtr<IReportAlertInstances> instances;
        EXPECT_EQ(alert->get_AlertInstances(instances.put()), S_OK);
        LONG count = 0;
        EXPECT_EQ(instances->get_Count(&count), S_OK);
        std::vector<std::wstring> messages;
        for (LONG index = 1; index <= count; ++index) {
            ComPtr<IReportAlertInstance> instance;
            EXPECT_EQ(instances->get_Item(index, instance.put()), S_OK);
            Bstr message;
            if (instance)
                EXPECT_EQ(instance->get_AlertMessage(message.put()), S_OK);
            messages.emplace_back(message.view());
        }
        return messages;
    }

    static LONG alertCount(IReport& report)
    {
        ComPtr<IReportAlerts> alerts;
        EXPECT_EQ(report.get_ReportAlerts(alerts.put()), S_OK);
        LONG count = -1;
        EXPECT_EQ(alerts->get_Count(&count), S_OK);
        return count;
    }
};

TEST_F(HighlightingAndAlertsHost, HighlightingMadeInTheExpertPrintsAsTheScriptsFormattingOnSqlsRowsAndUndoes)
{
    ComPtr<IFieldObject> amount;
    ASSERT_NO_FATAL_FAILURE(buildOrders(host.report(), false, &amount));
    const SavedStreams before = host.save();

    // Amounts over 30: bold and red, on silver, in a single box.
    const auto field = queryInterface<IDFieldObject>(amount.get());
    ASSERT_TRUE(field);
    BOOL can = FALSE;
    ASSERT_EQ(field->canHighlight(&can), S_OK);
    EXPECT_TRUE(can);
    std::vector<std::wstring> entries;
    DialogDriver driver;
    driver.then([&](HWND dialog) {
        press(dialog, highlightingNewButton);
        chooseAt(dialog, highlightingOperator, 4); // is greater than
        typeLowerValue(dialog, L"30");
        chooseAt(dialog, highlightingFontStyle, 3); // Bold
        chooseAt(dialog, highlightingBorder, 2);    // Single box
        chooseData(dialog, highlightingFontColour, RGB(255, 0, 0));
        chooseData(dialog, highlightingBackground, RGB(192, 192, 192));
        entries = DialogDriver::lines(dialog, highlightingList);
        DialogDriver::click(dialog, highlightingOkButton);
    });
    driver.startOnNextDialog();
    ASSERT_EQ(field->changeHighlight(), S_OK) << takeHostError();
    EXPECT_EQ(driver.stepsRun(), 1u) << "the expert was shown";
    EXPECT_THAT(entries, ElementsAre(L"value > 30"));
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Highlighting"));

    // Undo gives back the saved report from before, and redo the highlighted one.
    const SavedStreams highlighted = host.save();
    EXPECT_NE(highlighted, before);
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), before);
    ASSERT_EQ(designer->performRedo(), S_OK) << takeHostError();
    EXPECT_EQ(host.save(), highlighted);
    const Printed fromExpert = printed(host.report(), L"expert.pdf");

    // The amounts on silver are those that SQL finds over 30.
    const std::vector<double> overThirty = sqlFigures("SELECT id FROM orders WHERE amount > 30");
    ASSERT_FALSE(overThirty.empty());
    EXPECT_LT(overThirty.size(), 24u);
    EXPECT_THAT(idsOnGrey(fromExpert), ElementsAreArray(overThirty));
    EXPECT_THAT(figuresOf(sortedWords(fromExpert)),
                ElementsAreArray(sqlFigures("SELECT id FROM orders UNION ALL SELECT amount FROM orders")));

    // The same formatting written by a script, as the object's condition formulas, draws the same pages.
    ComPtr<IReport> scripted;
    ASSERT_EQ(host.application().NewReport(scripted.put()), S_OK);
    ComPtr<IFieldObject> scriptedAmount;
    ASSERT_NO_FATAL_FAILURE(buildOrders(*scripted, false, &scriptedAmount));
    const Printed plain = printed(*scripted, L"plain.pdf");
    EXPECT_TRUE(idsOnGrey(plain).empty());
    const std::wstring overThirtyThen = L"if {orders.amount} > 30 then ";
    const std::pair<const wchar_t*, const wchar_t*> formulas[] = {
        {L"FontStyle", L"ztBold"},           {L"FontColor", L"Red"},
        {L"BackColor", L"Silver"},           {L"LeftLineStyle", L"SingleLine"},
        {L"RightLineStyle", L"SingleLine"},  {L"TopLineStyle", L"SingleLine"},
        {L"BottomLineStyle", L"SingleLine"},
    };
    for (const auto& [option, value] : formulas)
        ASSERT_EQ(scriptedAmount->put_ConditionFormula(Variant(option),
                                                       Bstr(overThirtyThen + value + L" else DefaultAttribute").get()),
                  S_OK)
            << option << ": " << takeHostError();
    const Printed fromScript = printed(*scripted, L"script.pdf");
    EXPECT_EQ(sortedWords(fromExpert), sortedWords(fromScript));
    EXPECT_TRUE(samePixels(fromExpert, fromScript)) << "the pages are drawn alike";
    EXPECT_FALSE(samePixels(fromExpert, plain));

    // Undone, the report prints the plain pages again.
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_TRUE(samePixels(printed(host.report(), L"undone.pdf"), plain));
}

TEST_F(HighlightingAndAlertsHost, AnAlertMadeInCreateAlertsFiresOnSqlsGroupsAsTheScriptsAlertAndUndoes)
{
    ASSERT_NO_FATAL_FAILURE(buildOrders(host.report(), true));
    const SavedStreams before = host.save();
    const std::wstring condition = L"Sum ({orders.amount}, {orders.customer}) > 150";
    const std::wstring message = L"{orders.customer}";

    // New in Create Alerts; in Create Alert the name and the default message, the condition and the message formula
    // written in the workshop, then OK; then Close.
    std::vector<std::wstring> lines;
    bool okBeforeCondition = true;
    HWND conditionFrame = nullptr, messageFrame = nullptr;
    WorkshopDriver conditionWorkshop, messageWorkshop;
    DialogDriver create;
    create.then([&](HWND dialog) {
        SetDlgItemTextW(dialog, alertBoxName, L"Big customers");
        SetDlgItemTextW(dialog, alertBoxMessage, L"A big customer");
        okBeforeCondition = isEnabled(dialog, IDOK);
        writeInNextWorkshop(conditionWorkshop, condition, conditionFrame);
        DialogDriver::click(dialog, alertBoxCondition);
    });
    create.thenWhen([&](HWND) { return closed(conditionFrame); },
                    [&](HWND dialog) {
                        writeInNextWorkshop(messageWorkshop, message, messageFrame);
                        DialogDriver::click(dialog, alertBoxMessageFormula);
                    });
    create.thenWhen([&](HWND) { return closed(messageFrame); }, [](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    DialogDriver list;
    list.then([&](HWND dialog) {
        create.startOnNextDialog();
        press(dialog, alertBoxNew);
        HWND items = GetDlgItem(dialog, alertBoxList);
        for (int item = 0; item < ListView_GetItemCount(items); ++item) {
            wchar_t name[128] = {}, status[64] = {};
            ListView_GetItemText(items, item, 0, name, 127);
            ListView_GetItemText(items, item, 1, status, 63);
            lines.push_back(std::wstring(name) + L" " + status);
        }
        DialogDriver::click(dialog, IDOK);
    });
    list.startOnNextDialog();
    ASSERT_EQ(designer->setReportAlerts(0), S_OK) << takeHostError();
    EXPECT_EQ(list.stepsRun(), 1u) << "Create Alerts was shown";
    EXPECT_EQ(create.stepsRun(), 3u) << "Create Alert was shown";
    EXPECT_EQ(conditionWorkshop.stepsRun(), 1u);
    EXPECT_EQ(messageWorkshop.stepsRun(), 1u);
    EXPECT_FALSE(okBeforeCondition) << "an enabled alert waits for its condition";
    EXPECT_THAT(lines, ElementsAre(L"Big customers Enabled"));
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Add Alert"));
    ASSERT_EQ(alertCount(host.report()), 1);
    {
        ComPtr<IReportAlerts> alerts;
        ASSERT_EQ(host.report().get_ReportAlerts(alerts.put()), S_OK);
        ComPtr<IReportAlert> alert;
        ASSERT_EQ(alerts->get_Item(Variant(1), alert.put()), S_OK);
        Bstr defaultMessage, conditionText, messageText;
        ASSERT_EQ(alert->get_DefaultMessage(defaultMessage.put()), S_OK);
        ASSERT_EQ(alert->get_ConditionFormula(conditionText.put()), S_OK);
        ASSERT_EQ(alert->get_MessageFormula(messageText.put()), S_OK);
        EXPECT_EQ(defaultMessage.view(), L"A big customer");
        EXPECT_EQ(conditionText.view(), condition);
        EXPECT_EQ(messageText.view(), message);
    }

    // Undo takes the alert away with its formulas, and gives back the saved report from before; redo puts it back.
    const SavedStreams made = host.save();
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(alertCount(host.report()), 0);
    EXPECT_EQ(host.save(), before);
    ASSERT_EQ(designer->performRedo(), S_OK) << takeHostError();
    EXPECT_EQ(host.save(), made);
    const std::vector<std::string> fromExpert = sortedWords(printed(host.report(), L"expert.pdf"));
    const std::vector<std::wstring> expertFirings = firings(host.report(), L"Big customers");

    // The alert fires once for each customer whose amounts SQL sums over 150, each firing names one of them, and
    // the last firing the last of them.
    const std::string kept = "SELECT customer FROM orders GROUP BY customer HAVING SUM(amount) > 150";
    const auto groups = static_cast<std::size_t>(data.number("SELECT COUNT(*) FROM (" + kept + ")"));
    ASSERT_GT(groups, 0u);
    EXPECT_LT(groups, 4u);
    ASSERT_EQ(expertFirings.size(), groups);
    std::vector<std::wstring> customers;
    for (const std::string& customer : data.rows(kept + " ORDER BY customer"))
        customers.emplace_back(customer.begin(), customer.end());
    for (const std::wstring& fired : expertFirings)
        EXPECT_THAT(customers, testing::Contains(fired));
    EXPECT_EQ(expertFirings.back(), customers.back());

    // The same alert added by a script prints the same report and fires alike.
    ComPtr<IReport> scripted;
    ASSERT_EQ(host.application().NewReport(scripted.put()), S_OK);
    ASSERT_NO_FATAL_FAILURE(buildOrders(*scripted, true));
    ComPtr<IReportAlerts> alerts;
    ASSERT_EQ(scripted->get_ReportAlerts(alerts.put()), S_OK);
    ComPtr<IReportAlert> added;
    ASSERT_EQ(alerts->Add(Bstr(L"Big customers").get(), Bstr(L"A big customer").get(), VARIANT_TRUE,
                          Bstr(condition).get(), Bstr(message).get(), added.put()),
              S_OK)
        << takeHostError();
    EXPECT_EQ(sortedWords(printed(*scripted, L"script.pdf")), fromExpert);
    EXPECT_EQ(firings(*scripted, L"Big customers"), expertFirings);

    // Undone, the report prints as before and holds no alert.
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(sortedWords(printed(host.report(), L"undone.pdf")), fromExpert);
    EXPECT_EQ(alertCount(host.report()), 0);
}

} // namespace
} // namespace zentyr::test
