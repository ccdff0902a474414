// A report whose selection rests on two parameters, printed by the desktop user: the run opens Enter Parameter
// Values, the user gives a range and a list of values, and the printed details are the orders that SQL selects with
// the same values.
#include "export/sinks/DSPrintSink.h"
#include "export/sinks/DSScreenDrawContext.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "pages/formatted/PFFormattedFieldObject.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/formatted/PFFormattedSection.h"
#include "support/user/DesktopUser.h"
#include "tests/export/job/OrdersReport.h"
#include "tests/harness/StatusChecks.h"
#include "tests/ui/DialogDriver.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"
#include "ui/parameter-dialogs/VEnterParameterValuesDialog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

using namespace parameter_ids;
using test::DialogDriver;

/// Notes the order number of every detail that is printed.
class DetailNotingDevice final : public PrintDevice
{
public:
    DetailNotingDevice(RDReportDocument& document, const RDFieldDefinition& id) : m_drawing(document), m_id(id) {}

    CSDrawContext& drawing() override { return m_drawing; }
    std::uint32_t maxCopies() override { return 1; }
    bool setCopies(std::uint32_t, bool) override { return true; }
    bool startDocument(const std::wstring&, const std::wstring&) override { return true; }
    bool startPage() override { return true; }
    Status drawSheet(PFFormattedPage& page, TwipsPoint, const TwipsRect&) override
    {
        for (const auto& section : page.sections())
            for (const auto& object : section->objects())
                if (const auto* field = dynamic_cast<const PFFormattedFieldObject*>(object.get());
                    field && field->getReportObject().getFieldDefinition() == &m_id)
                    ids.push_back(std::stod(field->getText()));
        return Status::ok;
    }
    void endPage() override {}
    void endDocument(bool) override {}

    std::vector<double> ids;

private:
    DSScreenDrawContext m_drawing;
    const RDFieldDefinition& m_id;
};

TEST(PromptedPrint, TheRangeAndTheListThatTheUserGivesSelectThePrintedRecords)
{
    DesktopUser desktop;
    UserInterface* scripted = installUserInterface(&desktop);
    installParameterDialogs(true);

    test::OrdersReport orders{120};
    RDPromptingVarFieldDefinition* amount = nullptr;
    RDPromptingVarFieldDefinition* ids = nullptr;
    ASSERT_OK(orders.report.fields().addPromptingVarField(
        L"Amount", {.valueType = ValueType::number, .kind = DiscreteOrRangeKind::range}, amount));
    ASSERT_OK(orders.report.fields().addPromptingVarField(
        L"Ids", {.valueType = ValueType::number, .allowsMultipleValues = true}, ids));
    orders.report->setFormulaText(*orders.report->getRecordSelection(),
                                  L"{orders.amount} in {?Amount} or {orders.id} in {?Ids}",
                                  FormulaSyntax::zentyrScript);

    DialogDriver driver;
    bool prompted = false;
    driver.then([&](HWND dialog) {
        prompted = true;
        // Amount: from 20 up to, but not including, 40.
        DialogDriver::setText(dialog, startEdit, L"20");
        DialogDriver::setText(dialog, endEdit, L"40");
        SendDlgItemMessageW(dialog, includeEnd, BM_CLICK, 0, 0);
        SendDlgItemMessageW(dialog, parameterList, LB_SETCURSEL, 1, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(parameterList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, parameterList)));
        for (const wchar_t* id : {L"3", L"100", L"7"}) {
            DialogDriver::setText(dialog, discreteEdit, id);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(addValue, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, addValue)));
        }
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();

    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    const Status prepared = orders.job().prepareRecords(parameters, dataSource);
    installParameterDialogs(false);
    installUserInterface(scripted);
    ASSERT_OK(prepared);
    ASSERT_TRUE(prompted) << "the run opened the dialog";

    DSPrintSink sink(nullptr, dataSource, *orders.report.document);
    sink.setShowProgress(false);
    DetailNotingDevice device(*orders.report.document, *orders.id);
    ASSERT_OK(sink.print({}, nullptr, device, {360, 360, 12240, 15480}));

    const std::vector<double> selected = orders.data.numbers(
        "SELECT id FROM orders WHERE (amount >= 20 AND amount < 40) OR id IN (3, 100, 7) ORDER BY id");
    std::vector<double> printed = device.ids;
    std::ranges::sort(printed);
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(printed, selected);
}

} // namespace
} // namespace zentyr::ui
