// The mail destination as the server finds and calls it: u2dmapi.dll beside the tests, bound by its binder, sending
// through the system's Simple MAPI to a mail client of the tests' own (tests/modules/mailprovider), which the tests
// name the system's default mail client, as MAPI32 looks for one in the registry.
#include "companions/export/mapi/MailOptionsIds.h"
#include "export/DSExportDestinationLibrary.h"
#include "export/sinks/DestinationJobInfo.h"
#include "framework/ResourceStrings.h"
#include "interfaces/ExportOptionBlocks.h"
#include "tests/harness/StatusChecks.h"
#include "tests/export/job/DefaultMailClient.h"
#include "tests/harness/TempFolder.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zentyr::test {
namespace {

constexpr auto moduleCancelled = static_cast<std::int32_t>(ExportResult::cancelled);

DSExportDestinationLibrary* mailModule(std::vector<std::unique_ptr<DSExportDestinationLibrary>>& binders)
{
    binders = enumerateDestinationModules(L"u2d*.dll", exportServerVersion);
    const auto found =
        std::ranges::find_if(binders, [](const auto& binder) { return binder->getLibraryBaseName() == L"u2dmapi"; });
    return found == binders.end() ? nullptr : found->get();
}

/// The mail module, and the tests' mail client recording into a folder of the test's own.
struct MailDestination : testing::Test
{
    MailDestination() : mail(mailModule(binders)), record(client.recordIn(folder)) {}
    void SetUp() override { ASSERT_NE(mail, nullptr); }

    /// Opens a job of a mail to the list `to`, without job information; what the module answers.
    std::int32_t openMail(const wchar_t* to, ExportJob& job) const
    {
        ExportMapiOptions options;
        options.toList = to;
        const ExportDestinationOutput* output = nullptr;
        return mail->initJob(nullptr, 0, reinterpret_cast<const ExportOptionBlock*>(&options), nullptr, &job, &output);
    }

    /// Delivers a file of the job's that holds `contents`; what the module answers.
    std::int32_t deliver(ExportJob job, std::string_view contents) const
    {
        const std::wstring written = folder.file(L"made.tmp");
        writeFileBytes(written, {reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()});
        const std::vector<const wchar_t*> names{written.c_str()};
        const DeliveryRequestBlock request(names, true, nullptr, nullptr, nullptr);
        return mail->deliver(job, &request.request());
    }

    std::vector<std::unique_ptr<DSExportDestinationLibrary>> binders;
    DSExportDestinationLibrary* mail;
    const DefaultMailClient client;
    TempFolder folder;
    const std::wstring record;
};

TEST_F(MailDestination, SendsTheExportAsAnAttachmentThroughTheSystemsMailClient)
{

    ExportFormatJobEntry pdf;
    pdf.extension = L"pdf";
    const ExportFormatJobEntry* entries[1] = {&pdf};
    ExportFormatJobInformation information;
    information.count = 1;
    information.entries = entries;
    std::unique_ptr<DestinationJobInfoBlock> block;
    ASSERT_OK(DestinationJobInfoBlock::build(0, nullptr, &information, L"", L"Q1", L"Sales", nullptr, block));

    ExportMapiOptions options;
    options.toList = L" ana@example.com ; bo@example.com";
    options.ccList = L"chief@example.com";
    options.subject = L"Sales for Q1 – Grüße";
    options.message = L"The figures are attached.";
    ExportJob job = nullptr;
    const ExportDestinationOutput* output = nullptr;
    ASSERT_EQ(
        mail->initJob(nullptr, 0, reinterpret_cast<const ExportOptionBlock*>(&options), &block->info(), &job, &output),
        0)
        << mail->getErrorText(nullptr);
    EXPECT_EQ(deliver(job, "%PDF"), 0) << mail->getErrorText(job);
    EXPECT_EQ(mail->termJob(job, false), 0);

    EXPECT_EQ(recordedMail(record), L"to: ana@example.com\nto: bo@example.com\ncc: chief@example.com\n"
                                    L"subject: Sales for Q1 – Grüße\ntext: The figures are attached.\n"
                                    L"attachment: Q1.pdf\n");
    const std::vector<std::uint8_t> attached = readFileBytes(record + L".1");
    EXPECT_EQ(std::string(attached.begin(), attached.end()), "%PDF");
}

// A block that names a user logs on to the mail client with the user and password, sends in that session and ends
// it; a password that the client refuses is an error that says so, without the password, and nothing is sent.
TEST_F(MailDestination, LogsOnWithTheBlocksUserAndPasswordAndNeverShowsThePassword)
{
    SetEnvironmentVariableW(L"ZENTYR_MAIL_PASSWORD", L"s3cret-Ü");
    struct Attempt
    {
        const wchar_t* password;
        bool sent;
    };
    for (const Attempt attempt : {Attempt{L"s3cret-Ü", true}, Attempt{L"wrong-pass", false}}) {
        DeleteFileW(record.c_str());
        ExportMapiOptions options;
        options.toList = L"ana@example.com";
        options.subject = L"Orders";
        options.userName = L"sales desk";
        options.password = attempt.password;
        ExportJob job = nullptr;
        const ExportDestinationOutput* output = nullptr;
        ASSERT_EQ(
            mail->initJob(nullptr, 0, reinterpret_cast<const ExportOptionBlock*>(&options), nullptr, &job, &output), 0);
        const std::int32_t delivered = deliver(job, "x");
        if (attempt.sent) {
            EXPECT_EQ(delivered, 0) << mail->getErrorText(job);
            EXPECT_EQ(recordedMail(record), L"from: sales desk\nto: ana@example.com\nsubject: Orders\ntext: \n"
                                            L"attachment: (none)\nlogged off: sales desk\n");
        } else {
            EXPECT_NE(delivered, 0);
            ASSERT_NE(mail->getErrorText(job), nullptr);
            const std::wstring error = mail->getErrorText(job);
            EXPECT_EQ(error, L"The mail could not be sent: the mail client could not log on (Simple MAPI error 3).");
            EXPECT_EQ(error.find(attempt.password), std::wstring::npos);
            EXPECT_EQ(GetFileAttributesW(record.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing was sent";
        }
        EXPECT_EQ(mail->termJob(job, false), 0);
    }
    SetEnvironmentVariableW(L"ZENTYR_MAIL_PASSWORD", nullptr);
}

// A job opened without options, as a prompted export's, asks for the mail: OK without an address in To keeps the
// dialog open on it, and Cancel opens no job.
TEST_F(MailDestination, WithoutOptionsTheUserWritesTheMailAndMustNameSomeone)
{

    DialogDriver driver;
    std::wstring title;
    bool refusedOnTo = false;
    driver.then([&](HWND dialog) {
        wchar_t text[64]{};
        GetWindowTextW(dialog, text, 64);
        title = text;
        DialogDriver::setText(dialog, mailToEdit, L" ; ");
        DialogDriver::setText(dialog, mailSubjectEdit, L"Orders");
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND dialog) {
        refusedOnTo = GetFocus() == GetDlgItem(dialog, mailToEdit);
        DialogDriver::setText(dialog, mailToEdit, L"ana@example.com;bo@example.com");
        DialogDriver::setText(dialog, mailCcEdit, L"chief@example.com");
        DialogDriver::setText(dialog, mailMessageEdit, L"Attached.\r\nAna");
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    ExportJob job = nullptr;
    const ExportDestinationOutput* output = nullptr;
    ASSERT_EQ(mail->initJob(nullptr, 0, nullptr, nullptr, &job, &output), 0) << mail->getErrorText(nullptr);
    EXPECT_EQ(title, L"Send Mail");
    EXPECT_TRUE(refusedOnTo);
    EXPECT_EQ(deliver(job, "a,b"), 0) << mail->getErrorText(job);
    EXPECT_EQ(mail->termJob(job, false), 0);
    EXPECT_EQ(recordedMail(record), L"to: ana@example.com\nto: bo@example.com\ncc: chief@example.com\n"
                                    L"subject: Orders\ntext: Attached.\r\nAna\nattachment: (none)\n");

    DialogDriver cancel;
    cancel.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    cancel.startOnNextDialog();
    job = nullptr;
    EXPECT_EQ(mail->initJob(nullptr, 0, nullptr, nullptr, &job, &output), moduleCancelled);
    EXPECT_EQ(job, nullptr);
}

// The tests' mail client fails a mail when it has nowhere to record it; the destination says so in words.
TEST_F(MailDestination, AMailThatTheMailClientRefusesIsAnErrorThatSaysWhy)
{
    SetEnvironmentVariableW(L"ZENTYR_MAIL_RECORD", nullptr);
    ExportJob job = nullptr;
    ASSERT_EQ(openMail(L"ana@example.com", job), 0);
    EXPECT_NE(deliver(job, "x"), 0);
    ASSERT_NE(mail->getErrorText(job), nullptr);
    EXPECT_EQ(std::wstring(mail->getErrorText(job)),
              L"The mail could not be sent: the mail client failed (Simple MAPI error 2).");
    EXPECT_EQ(mail->termJob(job, false), 0);
}

TEST_F(MailDestination, AMailWithoutARecipientIsRefusedBeforeAnythingIsSent)
{
    ExportJob job = nullptr;
    EXPECT_NE(openMail(L" ; ", job), 0);
    ASSERT_NE(mail->getErrorText(nullptr), nullptr);
    EXPECT_NE(std::wstring(mail->getErrorText(nullptr)).find(L"To list"), std::wstring::npos);
}

} // namespace
} // namespace zentyr::test
