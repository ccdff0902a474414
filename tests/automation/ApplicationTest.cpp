// The Application opens and makes reports, and says why a file would not open.

#include "automation/application/CMApplication.h"
#include "automation/report/CMReport.h"
#include "framework/Bstr.h"
#include "framework/Handles.h"
#include "framework/ErrorInfo.h"
#include "framework/Variant.h"
#include "support/com/ComErrors.h"
#include "tests/automation/InstalledProxies.h"
#include "document/DocumentMessages.h"
#include "tests/harness/LegacyReportRecords.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UnixShell.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>

namespace zentyr::test {
namespace {

// Opens, makes and saves reports through the application object as a host would, and checks both
// the HRESULT and the error text left for the host. Each test has a temporary folder of its own,
// and files are written there, apart from those of the full disk test, which mounts a small file
// system. The save tests turn on which report holds which file, so the points where a reference is
// released are part of what they check: a report opened from a file keeps others from writing it
// until its last reference goes.
class Application : public testing::Test
{
protected:
    InstalledProxies proxies;
    ComPtr<CMApplication> application = makeComObject<CMApplication>();
    TempFolder folder;

    std::wstring describeError()
    {
        // With no error information present the text is empty, so a check of the text also fails
        // when a call fails without saying why. Read it right after the call in question, before
        // another call can replace it.
        const std::optional<ErrorInfo> error = takeErrorInfo();
        return error ? error->description : L"";
    }

    /// The title of the report that a file holds.
    std::wstring titleOf(const std::wstring& path)
    {
        // Released on return, so that looking at a title leaves no report open on the file and the
        // caller can go on to save over it.
        ComPtr<IReport> opened;
        EXPECT_EQ(application->OpenReport(Bstr(path).get(), Variant::missing(), opened.put()), S_OK);
        Bstr title;
        // After a failed opening there is no report to ask. The title then stays empty, and the
        // caller's comparison fails as well as the check above.
        if (opened)
            EXPECT_EQ(opened->get_ReportTitle(title.put()), S_OK);
        return std::wstring(title.view());
    }
};

TEST_F(Application, OpensWhatItSavedAndNamesWhyAFileWouldNotOpen)
{
    ComPtr<IReport> report;
    ASSERT_EQ(application->NewReport(report.put()), S_OK);
    ComPtr<ISections> sections;
    ASSERT_EQ(report->get_Sections(sections.put()), S_OK);
    LONG count = 0;
    ASSERT_EQ(sections->get_Count(&count), S_OK);
    // A new report comes with five sections.
    EXPECT_EQ(count, 5);
    const std::wstring path = folder.file(L"new.rpt");
    ASSERT_EQ(report->SaveAs(Bstr(path).get(), ztDefaultFileFormat), S_OK);
    report.reset();
    sections.reset();

    // The method may be left out or be 0 or 1. Each pass has its own pointer, so one report is let
    // go before the same path is opened again.
    for (const Variant& method : {Variant::missing(), Variant(0), Variant(1)}) {
        ComPtr<IReport> opened;
        ASSERT_EQ(application->OpenReport(Bstr(path).get(), method, opened.put()), S_OK);
        ComPtr<IApplication> owner;
        ASSERT_EQ(opened->get_Application(owner.put()), S_OK);
        // Pointers can only be compared as the same interface, hence the cast. The report names
        // the application that opened it, not a new one.
        EXPECT_EQ(owner.get(), static_cast<IApplication*>(application.get()));
    }

    // A designer opens it for changing.
    const auto designer = queryInterface<IDApplication>(static_cast<IApplication*>(application.get()));
    ASSERT_TRUE(designer);
    ComPtr<IReport> designed;
    ASSERT_EQ(designer->openReport(Bstr(path).get(), designed.put()), S_OK);
    // Casting down to CMReport holds only because the designer hands out that object itself and no
    // proxy for it. Opened without a name of its own, the document has an empty secondary name.
    EXPECT_EQ(static_cast<CMReport*>(designed.get())->document().getSecondaryName(), L"");
    designed.reset();
    // One that it knows by a name of its own.
    ASSERT_EQ(designer->openReportAs(Bstr(path).get(), Bstr(L"Invoices").get(), designed.put()), S_OK);
    EXPECT_EQ(static_cast<CMReport*>(designed.get())->document().getSecondaryName(), L"Invoices");
    designed.reset();

    ComPtr<IReport> none;
    EXPECT_TRUE(FAILED(designer->openReport(Bstr(folder.file(L"missing.rpt")).get(), none.put())));
    EXPECT_FALSE(none);
    // 2 is the first number past the accepted ones. The text "0" is refused for its type, although
    // it would read as an accepted number. Both use a path that opens otherwise, so the method
    // alone is at fault.
    EXPECT_EQ(application->OpenReport(Bstr(path).get(), Variant(2), none.put()), E_INVALIDARG);
    EXPECT_EQ(application->OpenReport(Bstr(path).get(), Variant(L"0"), none.put()), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(application->OpenReport(Bstr(folder.file(L"missing.rpt")).get(), Variant::missing(), none.put()),
              static_cast<HRESULT>(0x80043AC3));
    EXPECT_THAT(describeError(), testing::StartsWith(L"File not found."));

    const std::wstring text = folder.file(L"text.rpt");
    // The stream is a temporary, destroyed at the end of the statement, so the text is written out
    // and the file closed before it is opened as a report.
    std::ofstream(text.c_str()) << "no report";
    EXPECT_EQ(application->OpenReport(Bstr(text).get(), Variant::missing(), none.put()),
              static_cast<HRESULT>(0x80043AE3));
    // A file that is there but holds no report gets another code and text than a missing one, so
    // the host can tell the two apart.
    EXPECT_EQ(describeError(), L"Invalid TLV record.");
    // None of the failed calls above left a report in the pointer.
    EXPECT_FALSE(none);
}

TEST_F(Application, RefusesADeviceBeforeOpeningIt)
{
    const auto designer = queryInterface<IDApplication>(static_cast<IApplication*>(application.get()));
    ASSERT_TRUE(designer);
    // "aux.dat" is the device too: reading it waited for ever.
    for (const wchar_t* name : {L"con.rpt", L"Lpt1.rpt", L"com9", L"NUL", L"nul.txt", L"aux.dat"}) {
        // A device is known by the name before the extension and in any case, so "Lpt1.rpt" and
        // "nul.txt" are refused like "NUL". The two calls get the name in two shapes, behind a
        // folder's path and bare, and both must be refused.
        ComPtr<IReport> none;
        EXPECT_TRUE(FAILED(application->OpenReport(Bstr(folder.file(name)).get(), Variant::missing(), none.put())));
        EXPECT_THAT(describeError(), testing::StartsWith(L"Failed to open document.")) << name;
        EXPECT_TRUE(FAILED(designer->openReport(Bstr(name).get(), none.put())));
        EXPECT_THAT(describeError(), testing::StartsWith(L"Failed to open document.")) << name;
        EXPECT_FALSE(none);
    }
}

TEST_F(Application, NamesTheQueryEngineSessionWhenItCannotBeRead)
{
    const SqliteFixture data("CREATE TABLE orders(amount NUMERIC); INSERT INTO orders VALUES (1)");
    const std::wstring path = folder.file(L"orders.rpt");
    {
        // Saved and closed inside this block, so that nothing of the report holds the file when it
        // is opened and copied below.
        TestReport report;
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.amount"));
        ASSERT_OK(report.document->saveDocument(path));
        report.document->closeDocument();
    }
    ComPtr<IReport> opened;
    // The whole file has to open first: only then does the later failure show that the missing
    // session is the cause.
    ASSERT_EQ(application->OpenReport(Bstr(path).get(), Variant::missing(), opened.put()), S_OK) << describeError();
    // Lets go of the file before it is copied.
    opened.reset();

    const std::wstring withoutSession = folder.file(L"without-session.rpt");
    ASSERT_TRUE(CopyFileW(path.c_str(), withoutSession.c_str(), FALSE));
    {
        ComPtr<IStorage> root;
        // Opened in direct mode, the default, so the removal of the element takes effect without a
        // commit. The exclusive mode shuts out every other opener, which is why the storage is
        // closed by the end of this block before the report is opened.
        ASSERT_EQ(StgOpenStorage(withoutSession.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                 root.put()),
                  S_OK);
        ASSERT_EQ(root->DestroyElement(L"QESession"), S_OK);
    }
    EXPECT_TRUE(FAILED(application->OpenReport(Bstr(withoutSession).get(), Variant::missing(), opened.put())));
    // What could not be loaded, and why.
    EXPECT_THAT(describeError(), testing::StartsWith(L"Failed to load database information.\nDetails: Failed to load "
                                                     L"Query Engine session."));
}

TEST_F(Application, TellsOfAnOlderFormatFileOfALaterVersionThatItsVersionIsNotRead)
{
    // Only the version differs from what the helper makes by itself, so the refusal is due to 10.3
    // and not to some other flaw in the records.
    LegacyReport report;
    report.major = 10;
    report.minor = 3;
    const std::wstring path = folder.file(L"later.rpt");
    writeFileBytes(path, report.records().bytes());
    ComPtr<IReport> opened;
    // The document's own error number reaches the host wrapped as an automation code, so the test
    // names the error and not a bare number.
    EXPECT_EQ(application->OpenReport(Bstr(path).get(), Variant::missing(), opened.put()),
              automationErrorCode(static_cast<std::uint16_t>(DocumentError::invalidVersion)));
    EXPECT_THAT(describeError(), testing::StartsWith(L"Invalid report version."));
}

// Save, as SaveAs, writes a copy: a new report stays on no file, so that it writes the same path again and another
// report may write over it, and a report opened from a file stays on it, holding it.
TEST_F(Application, SaveWritesACopyAndLeavesTheReportOnItsOwnFile)
{
    ComPtr<IReport> report;
    ASSERT_EQ(application->NewReport(report.put()), S_OK);
    const std::wstring path = folder.file(L"twice.rpt");
    ASSERT_EQ(report->Save(Bstr(path).get()), S_OK);
    // The changed title tells the two saves apart: if the second had not reached the file, the
    // title read back would not be "Second".
    ASSERT_EQ(report->put_ReportTitle(Bstr(L"Second").get()), S_OK);
    // The description is streamed only if the check fails, so it is not read on success.
    ASSERT_EQ(report->Save(Bstr(path).get()), S_OK) << describeError();
    EXPECT_EQ(titleOf(path), L"Second");

    // Nothing holds the copy: another report writes over it.
    ComPtr<IReport> other;
    ASSERT_EQ(application->NewReport(other.put()), S_OK);
    ASSERT_EQ(other->put_ReportTitle(Bstr(L"Other").get()), S_OK);
    EXPECT_EQ(other->Save(Bstr(path).get()), S_OK) << describeError();
    EXPECT_EQ(titleOf(path), L"Other");
    other.reset();

    // A report that saved over its own file holds it; saved elsewhere, it goes on with its own file, and the copy is
    // nobody's.
    ASSERT_EQ(application->OpenReport(Bstr(path).get(), Variant::missing(), report.put()), S_OK);
    ASSERT_EQ(report->Save(Bstr(path).get()), S_OK) << describeError();
    const std::wstring copy = folder.file(L"elsewhere.rpt");
    ASSERT_EQ(report->put_ReportTitle(Bstr(L"Copied").get()), S_OK);
    ASSERT_EQ(report->Save(Bstr(copy).get()), S_OK) << describeError();
    // The copy can be opened while the report that wrote it is still open, because that report did
    // not move to it.
    EXPECT_EQ(titleOf(copy), L"Copied");
    ASSERT_EQ(application->NewReport(other.put()), S_OK);
    // The same report is tried on both files: the path that the opened report holds is refused,
    // the copy is not. That shows which of the two files the report stayed on after it was saved
    // elsewhere.
    EXPECT_TRUE(FAILED(other->Save(Bstr(path).get())));
    EXPECT_EQ(other->Save(Bstr(copy).get()), S_OK) << describeError();
    other.reset();
    ASSERT_EQ(report->put_ReportTitle(Bstr(L"Own").get()), S_OK);
    // The holder itself may still write its own file, even after a save to another path in
    // between.
    EXPECT_EQ(report->Save(Bstr(path).get()), S_OK) << describeError();
    // Lets go of the file, so the title below comes from what was written to disk.
    report.reset();
    EXPECT_EQ(titleOf(path), L"Own");
}

TEST_F(Application, SaveAsWritesACopyAndAnOpenedReportSavesOverItsOwnFile)
{
    ComPtr<IReport> report;
    ASSERT_EQ(application->NewReport(report.put()), S_OK);
    const std::wstring path = folder.file(L"own.rpt");
    const std::wstring copy = folder.file(L"copy.rpt");
    // This save only creates the file: a new report does not go on to hold it, so it can be opened
    // by path next.
    ASSERT_EQ(report->Save(Bstr(path).get()), S_OK);
    // Saved over its own file, the report holds it.
    ASSERT_EQ(application->OpenReport(Bstr(path).get(), Variant::missing(), report.put()), S_OK);
    ASSERT_EQ(report->Save(Bstr(path).get()), S_OK) << describeError();
    ASSERT_EQ(report->put_ReportTitle(Bstr(L"Copied").get()), S_OK);
    ASSERT_EQ(report->SaveAs(Bstr(copy).get(), ztDefaultFileFormat), S_OK) << describeError();

    // The report stays on its own file, which it holds; the copy is nobody's.
    ComPtr<IReport> other;
    ASSERT_EQ(application->NewReport(other.put()), S_OK);
    EXPECT_TRUE(FAILED(other->Save(Bstr(path).get())));
    EXPECT_EQ(other->Save(Bstr(copy).get()), S_OK) << describeError();
    other.reset();
    // Released so that the path is free for the next opening.
    report.reset();

    // Open, change and save to the same path, as a host does most often.
    ASSERT_EQ(application->OpenReport(Bstr(path).get(), Variant::missing(), report.put()), S_OK);
    ASSERT_EQ(report->put_ReportTitle(Bstr(L"Saved").get()), S_OK);
    EXPECT_EQ(report->Save(Bstr(path).get()), S_OK) << describeError();
    ASSERT_EQ(report->put_ReportTitle(Bstr(L"Saved as").get()), S_OK);
    // Both ways of saving are tried in turn on one open report. The title was changed between
    // them, so the text read back shows that the later one was written.
    EXPECT_EQ(report->SaveAs(Bstr(path).get(), ztDefaultFileFormat), S_OK) << describeError();
    report.reset();
    EXPECT_EQ(titleOf(path), L"Saved as");

    // While another holds the file, it stays as it was, the host hears why, and nothing is left beside it.
    ASSERT_EQ(application->OpenReport(Bstr(path).get(), Variant::missing(), report.put()), S_OK);
    {
        // Others may read the file while this handle is open, but neither write nor delete it, so
        // the save cannot put a new file in its place. The handle closes with the block, and the
        // same save works after it.
        const KernelHandle held(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        EXPECT_TRUE(FAILED(report->Save(Bstr(path).get())));
        EXPECT_THAT(describeError(), testing::HasSubstr(L"The file is in use by another application."));
    }
    // What the save of a process that was killed left beside the report goes with the next save.
    std::ofstream(folder.file(L"~ztr{11111111-2222-E333-4444-555555555555}.tmp").c_str());
    EXPECT_EQ(report->Save(Bstr(path).get()), S_OK) << describeError();
    report.reset();
    // The whole folder is listed, so this covers both the failed save, which may leave nothing of
    // its own, and the planted temporary file, which the good save has to remove.
    EXPECT_THAT(folder.contents(), testing::UnorderedElementsAre(L"copy.rpt", L"own.rpt"));
}

TEST_F(Application, ASaveToADevicesNameIsRefusedBeforeTheDeviceIsOpened)
{
    ComPtr<IReport> report;
    ASSERT_EQ(application->NewReport(report.put()), S_OK);
    for (const wchar_t* name : {L"con.rpt", L"Lpt1.rpt", L"NUL", L"com9", L"aux.txt"}) {
        const std::wstring path = folder.file(name);
        EXPECT_TRUE(FAILED(report->Save(Bstr(path).get()))) << name;
        // The whole text is compared. It names only the last part of the path, as the host wrote
        // it, and not the folder. SaveAs has to leave the same text as Save.
        EXPECT_EQ(describeError(),
                  std::wstring(name) + L" is the name of a device, not of a file: the document cannot be saved there.");
        EXPECT_TRUE(FAILED(report->SaveAs(Bstr(path).get(), ztDefaultFileFormat))) << name;
        EXPECT_EQ(describeError(),
                  std::wstring(name) + L" is the name of a device, not of a file: the document cannot be saved there.");
    }
}

TEST_F(Application, AFailedSaveToAFullDiskSaysSoAndLeavesNothingBehind)
{
    // A small file system of this machine's own, which Wine reaches through drive Z.
    const UnixScratch scratch(L"zentyr-full");
    const std::wstring disk = scratch.hostPath(L"disk");
    // The commands are chained, so the file "mounted" is made only if both mkdir and mount worked.
    // Its absence, checked next, means that the machine does not allow mounting, and the test is
    // skipped instead of failed.
    ASSERT_TRUE(runShell(L"mkdir " + disk + L" && mount -t tmpfs -o size=64k zentyr " + disk + L" && touch " +
                             scratch.hostPath(L"mounted"),
                         scratch.hostPath(L"tried")));
    if (GetFileAttributesW(scratch.drivePath(L"mounted").c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "this machine does not let the tests mount a small file system";
    // The shell needs the Unix form of a path, the Windows calls and streams the drive form. Both
    // name the same folder.
    std::wstring folderOnDisk = scratch.drivePath(L"disk");
    std::ranges::replace(folderOnDisk, L'/', L'\\');
    const std::wstring report = folderOnDisk + L"\\report.rpt";
    {
        // The disk is filled, all but a little room.
        std::ofstream((folderOnDisk + L"\\room").c_str(), std::ios::binary) << std::string(2048, 'r');
        std::ofstream filler((folderOnDisk + L"\\filler").c_str(), std::ios::binary);
        const std::string block(1024, 'f');
        // Each block is flushed, since a full disk would otherwise stay hidden in the stream's
        // buffer. The loop ends at the first write that does not fit, and the end of the block
        // closes the file.
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    // Removing this small file after the rest is full leaves a little space, so the disk is not
    // wholly full when the save begins, but has too little for a report.
    DeleteFileW((folderOnDisk + L"\\room").c_str());

    ComPtr<IReport> opened;
    ASSERT_EQ(application->NewReport(opened.put()), S_OK);
    // The results and texts of both saves are gathered now and judged only after the unmounting,
    // so that a failed check does not leave the file system mounted. Each text is read before the
    // next save can replace it.
    const HRESULT saved = opened->Save(Bstr(report).get());
    const std::wstring error = describeError();
    const HRESULT savedAs = opened->SaveAs(Bstr(report).get(), ztDefaultFileFormat);
    const std::wstring errorAs = describeError();
    WIN32_FIND_DATAW found{};
    std::vector<std::wstring> left;
    if (HANDLE search = FindFirstFileW((folderOnDisk + L"\\*").c_str(), &found); search != INVALID_HANDLE_VALUE) {
        do {
            // Leaves out the entries "." and "..", and with them any other name that begins with a
            // dot.
            if (found.cFileName[0] != L'.')
                left.emplace_back(found.cFileName);
        } while (FindNextFileW(search, &found));
        // Has to come before the unmounting: an open search on the folder could keep the file
        // system in use.
        FindClose(search);
    }
    runShell(L"umount " + disk, scratch.hostPath(L"unmounted"));

    EXPECT_TRUE(FAILED(saved));
    EXPECT_THAT(error, testing::HasSubstr(L"Disk full."));
    EXPECT_TRUE(FAILED(savedAs));
    EXPECT_THAT(errorAs, testing::HasSubstr(L"Disk full."));
    // Neither the report nor a temporary file of either save may remain; the filler is the test's
    // own.
    EXPECT_THAT(left, testing::ElementsAre(L"filler"));
}

TEST_F(Application, ChecksLogonsBeforeTheDatabaseLayerHearsOfThem)
{
    const Variant missing = Variant::missing();
    // Arguments are checked before any connection is tried: a null name is an invalid argument,
    // and a number where text belongs is a type mismatch. So the test needs no server.
    EXPECT_EQ(application->LogOnServer(nullptr, Bstr(L"server").get(), missing, missing, missing), E_INVALIDARG);
    EXPECT_EQ(application->LogOffServer(Bstr(L"odbc").get(), nullptr, missing, missing, missing), E_INVALIDARG);
    EXPECT_EQ(application->LogOnServer(Bstr(L"odbc").get(), Bstr(L"server").get(), Variant(3), missing, missing),
              DISP_E_TYPEMISMATCH);
    // This way of logging on answers that it is not implemented, even with both arguments given.
    EXPECT_EQ(application->LogOnServerWithPrivateInfo(Bstr(L"odbc").get(), Variant(L"text")), E_NOTIMPL);
    short version = 0;
    ASSERT_EQ(application->GetVersion(&version), S_OK);
    EXPECT_EQ(version, 0x0900);
    // Without a report there is nothing for the wizard to work on, and the call returns the error
    // for a null pointer.
    EXPECT_EQ(application->RunReportWizard(nullptr, missing), E_POINTER);
}

} // namespace
} // namespace zentyr::test
