// The connection dialog, driven by control id: it shows the text's properties, writes back what the user edited and
// keeps the rest, leaves the text on Cancel, and asks the report's help callback on Help.
#include "companions/olap/ConnectionDialog.h"
#include "framework/ComObject.h"
#include "tests/olap/SalesCube.h"
#include "tests/ui/DialogDriver.h"

namespace zentyr::test {
namespace {

using namespace olap;

// Keeps the topics in the order of the calls, so a test can check both which topic was asked for
// and how often.
class RecordingHelp final : public ComObject<IOlapHelpCallback>
{
public:
    HRESULT STDMETHODCALLTYPE HelpRequested(long topic, long) override
    {
        topics.push_back(topic);
        return S_OK;
    }
    std::vector<long> topics;
};

// Starts out as a failure that was not cancelled, so a dialog that sets nothing does not pass for
// a success.
struct Shown
{
    HRESULT result = E_FAIL;
    VARIANT_BOOL cancelled = VARIANT_FALSE;
    std::wstring text;
};

// Runs the dialog once on the text given and collects what it leaves behind. The caller queues the
// driver's steps beforehand, and they must end by closing the dialog, or show would not return.
Shown show(const std::wstring& text, DialogDriver& driver, IOlapHelpCallback* help)
{
    ComPtr<IOlapConnectionDialog> dialog;
    EXPECT_EQ(dialog.createInstance(olapConnectionDialogClassId), S_OK);
    EXPECT_OLAP_DONE(dialog->setText(Bstr(text).get()));
    EXPECT_OLAP_DONE(dialog->setOption(-1));
    EXPECT_OLAP_DONE(dialog->setParentWindow(nullptr));
    Shown shown;
    // Has to come before show, which returns only when the dialog has closed.
    driver.startOnNextDialog();
    shown.result = dialog->show(help, &shown.cancelled);
    // Read after a cancelled dialog as well, which is how a test sees that the text stayed as it
    // was.
    BSTR edited = nullptr;
    EXPECT_OLAP_DONE(dialog->getText(&edited));
    shown.text = takeText(edited);
    return shown;
}

// Has a password to replace but no CUBE, so a cube entered in the dialog has to be added to the
// text.
const std::wstring original = L"olap:odbc:CUBEFILE=\"C:\\cubes\\sales.cube\";DATASOURCE=\"sales\";DATABASE=\"reports\";"
                              L"USER=\"ann\";PWD=\"old\"";

TEST(ConnectionDialog, WritesWhatTheUserEditedAndKeepsTheRestOfTheText)
{
    DialogDriver driver;
    std::wstring shownFile, shownUser;
    ComPtr<RecordingHelp> help = makeComObject<RecordingHelp>();
    // The fields are read before any is changed, so they show what the dialog took from the text.
    // Help leaves the dialog open for the next step.
    driver.then([&](HWND dialog) {
        shownFile = DialogDriver::text(dialog, cubeFileEdit);
        shownUser = DialogDriver::text(dialog, userEdit);
        DialogDriver::setText(dialog, cubeEdit, L"Stock \"A\"");
        DialogDriver::setText(dialog, passwordEdit, L"new");
        DialogDriver::click(dialog, IDHELP);
    });
    driver.then([&](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    const Shown shown = show(original, driver, help.get());
    ASSERT_OLAP_DONE(shown.result);
    EXPECT_EQ(shown.cancelled, VARIANT_FALSE);
    EXPECT_EQ(shownFile, L"C:\\cubes\\sales.cube");
    EXPECT_EQ(shownUser, L"ann");
    // The new password stands in the old one's place and CUBE is added at the end. Quotes within a
    // value are doubled: Stock "A" is written as "Stock ""A""". DATABASE, which no step touched,
    // is still there.
    EXPECT_EQ(shown.text, L"olap:odbc:CUBEFILE=\"C:\\cubes\\sales.cube\";DATASOURCE=\"sales\";DATABASE=\"reports\";"
                          L"USER=\"ann\";PWD=\"new\";CUBE=\"Stock \"\"A\"\"\"");
    EXPECT_EQ(help->topics, std::vector<long>{connectionDialogHelpTopic});
}

// Cancelling is no failure of show: the call succeeds and only the flag tells. The user name typed
// before it must not reach the text.
TEST(ConnectionDialog, CancelLeavesTheTextAndAnUnreadableTextIsRefused)
{
    DialogDriver driver;
    driver.then([&](HWND dialog) {
        DialogDriver::setText(dialog, userEdit, L"bob");
        DialogDriver::click(dialog, IDCANCEL);
    });
    const Shown shown = show(original, driver, nullptr);
    ASSERT_OLAP_DONE(shown.result);
    EXPECT_EQ(shown.cancelled, VARIANT_TRUE);
    EXPECT_EQ(shown.text, original);

    ComPtr<IOlapConnectionDialog> dialog;
    ASSERT_EQ(dialog.createInstance(olapConnectionDialogClassId), S_OK);
    // The text is taken without complaint, and only show refuses it.
    ASSERT_OLAP_DONE(dialog->setText(Bstr(L"Data File=x.db").get()));
    VARIANT_BOOL cancelled = VARIANT_FALSE;
    // No driver is started, since the refusal must come before any dialog opens.
    EXPECT_EQ(dialog->show(nullptr, &cancelled), E_INVALIDARG);
}

// Goes from the choice in the dialog to a working connection, then cancels the same browser.
TEST(CubeBrowser, HandsOutAConnectionToTheCubeChosenThatConnectsAndCancellingChoosesNone)
{
    SalesCube sales(SalesDatabase::sqlite);
    ComPtr<IOlapCubeBrowser> browser;
    ASSERT_EQ(browser.createInstance(olapCubeBrowserClassId), S_OK);
    ComPtr<IOlapConnection> chosen;
    {
        // The block ends this driver before the second one below is made.
        DialogDriver driver;
        driver.then([&](HWND dialog) {
            DialogDriver::setText(dialog, cubeFileEdit, sales.cubeFile().c_str());
            DialogDriver::setText(dialog, dataSourceEdit, sales.databaseFile().c_str());
            DialogDriver::click(dialog, IDOK);
        });
        driver.startOnNextDialog();
        ASSERT_OLAP_DONE(browser->select(chosen.put()));
    }
    ASSERT_TRUE(chosen);
    BSTR text = nullptr;
    ASSERT_OLAP_DONE(chosen->text(&text));
    EXPECT_EQ(takeText(text),
              L"olap:sqlite:CUBEFILE=\"" + sales.cubeFile() + L"\";DATASOURCE=\"" + sales.databaseFile() + L"\"");
    // Only a connection that opens proves the chosen one usable, so a fresh object connects by way
    // of it.
    ComPtr<IOlapConnection> connection;
    ASSERT_EQ(connection.createInstance(olapConnectionClassId), S_OK);
    EXPECT_OLAP_DONE(connection->connect(Variant(static_cast<IDispatch*>(chosen.get())), 1));

    DialogDriver driver;
    driver.then([&](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    driver.startOnNextDialog();
    // Unlike the connection dialog, the browser reports Cancel as a failure, E_ABORT. The pointer
    // held the first choice until now, so the check after it shows that no old connection is left
    // to be mistaken for a new one.
    EXPECT_EQ(browser->select(chosen.put()), E_ABORT);
    EXPECT_FALSE(chosen);
}

} // namespace
} // namespace zentyr::test
