/*
 * Saves, opens and damages report documents on disk and checks what the document, its file and the
 * messages to the user say afterwards. The fixture first saves a report named "first" to
 * report.rpt; a test opens that file, changes or breaks something, and often opens it again with a
 * second document, so that what reached the disk is judged and not what was in memory. Failures
 * are provoked with a storage that fails at a chosen change, with a rival that holds the file and
 * with altered bytes. A scripted user answers the questions and collects the messages, which are
 * checked by their position.
 */
#include "document/DocumentMessages.h"
#include "document/RDReportDocument.h"
#include "document/RDReportSource.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/files/CSFile.h"
#include "tests/document/FailingStorage.h"
#include "tests/document/PlainContents.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"

#include <random>

namespace zentyr {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;

// A fresh folder, user and report file are made for each test, so nothing that one test does to
// report.rpt reaches another.
class DocumentFile : public testing::Test
{
protected:
    // The report exists in memory alone until the caller saves it. A failure is recorded but does
    // not end the test, since the function has to return a document.
    static RefPtr<RDReportDocument> newReport(const wchar_t* name)
    {
        RefPtr<RDReportDocument> document = RDReportDocument::create();
        EXPECT_OK(document->newDocument());
        document->setReportName(name);
        return document;
    }

    // Each call makes another document on the same file, which is how the tests read back what was
    // saved. The document is returned even when it failed to open.
    RefPtr<RDReportDocument> open(OpenMode mode = OpenMode::readWrite, OpenFrom from = OpenFrom::file) const
    {
        RefPtr<RDReportDocument> document = RDReportDocument::create();
        EXPECT_OK(document->openDocument(path, mode, from));
        return document;
    }

    // A fatal failure here keeps the body of the test from running. The document is a temporary
    // and is gone when the statement ends, so it no longer holds the file when the test opens it.
    void SetUp() override { ASSERT_OK(newReport(L"first")->saveDocument(path)); }

    ScriptedUser user;
    TempFolder folder;
    // Built from folder, which therefore has to be declared before it: members are initialised in
    // the order of their declaration.
    const std::wstring path = folder.file(L"report.rpt");
};

TEST_F(DocumentFile, KeepsWhatTheDocumentItselfHolds)
{
    GuardPages guard;
    {
        // The inner block lets go of this document before the file is opened again, so the values
        // checked below come from the file.
        const auto document = open();
        document->getSummaryInfo().setTitle(L"Sales");
        // The true marks the date as given by the user; without it the save would drop the date.
        document->setPrintDate(2'451'000, true);
        document->identity().firstId = IID_IStorage;
        document->identity().kind = 300;
        document->identity().outputSetting = -1;
        document->setSaveDataWithReport(true);
        document->setModified();
        ASSERT_OK(document->saveCommand());
        EXPECT_FALSE(document->isModified());
        EXPECT_TRUE(document->getSaveDataWithReport()) << "only off for the save, since there is no data";
    }
    const auto document = open();
    EXPECT_EQ(document->getReportName(), L"first");
    EXPECT_EQ(document->getTitle(), L"Sales");
    EXPECT_EQ(document->getPrintDate(), 2'451'000);
    EXPECT_EQ(document->identity().firstId, IID_IStorage);
    EXPECT_EQ(document->identity().kind, 300);
    EXPECT_EQ(document->identity().outputSetting, -1);
    EXPECT_TRUE(document->getSaveDataWithReport());
    EXPECT_FALSE(document->isModified());
    // No temporary file of the save is left beside the report.
    EXPECT_THAT(folder.contents(), ElementsAre(L"report.rpt"));
}

// The moment of the last run is the saved data's own: a save tells the views first, which lets go of what was
// formatted and of that moment, and a report read again has none. A date that the user gave stays through both.
TEST_F(DocumentFile, APrintDateThatARunSetGoesWithTheSaveAndOneThatTheUserGaveStays)
{
    // With false the date and time are those of a run and read -1, which means none, after the
    // save; with true they are kept.
    for (const bool byUser : {false, true}) {
        {
            const auto document = open();
            document->setPrintDate(2'451'000, byUser);
            document->setPrintTime(3600, byUser);
            document->setModified();
            ASSERT_OK(document->saveDocument(path));
            // The date is already gone from the document in memory when the save returns, not just
            // from the report read again.
            EXPECT_EQ(document->getPrintDate(), byUser ? 2'451'000 : -1);
            EXPECT_EQ(document->getPrintTime(), byUser ? 3600 : -1);
        }
        const auto document = open();
        EXPECT_EQ(document->getPrintDate(), byUser ? 2'451'000 : -1) << byUser;
        EXPECT_EQ(document->getPrintTime(), byUser ? 3600 : -1) << byUser;
        EXPECT_EQ(document->isPrintDateTimeSetByUser(), byUser);
    }
}

TEST_F(DocumentFile, TellsHostsWhatTheReportNeedsInPlainRecords)
{
    CSOleStreamFile stream;
    const auto document = open();
    ASSERT_OK(stream.openStream(*document->getRootStorage(), L"ReportInfo"));
    // The buffer takes the length of the stream and not that of the expected bytes, so a stream
    // that is too long fails the comparison as well.
    std::vector<std::uint8_t> bytes(stream.getLength());
    ASSERT_OK(stream.readExactly(bytes.data(), bytes.size()));

    // A record of four bytes opens the list, five records of ten bytes follow that differ in their
    // tag, and one of four bytes closes it: 4 + 5 * 10 + 4 = 58 bytes.
    std::vector<std::uint8_t> expected{0x30, 0, 8, 0};
    // The tag is a byte and not an int, because a braced list of bytes does not accept an int
    // variable: that would be a narrowing conversion.
    for (const std::uint8_t tag : {4, 5, 6, 7, 8})
        expected.insert(expected.end(), {0xF0, tag, 8, 0, 0, 0, 0, 2, 0, 0});
    expected.insert(expected.end(), {0x30, 1, 8, 0});
    EXPECT_EQ(bytes, expected);
}

TEST_F(DocumentFile, OpeningInAnyWayLeavesTheFileAsItWas)
{
    const auto before = readFileBytes(path);
    for (const OpenFrom from : {OpenFrom::file, OpenFrom::temporaryCopy}) {
        for (const OpenMode mode :
             {OpenMode::readWrite, OpenMode::sharedRead, OpenMode::exclusiveRead, OpenMode::discardSavedData}) {
            const auto document = open(mode, from);
            // A temporary copy may be written whatever the mode, so it is not read-only even when
            // it was opened for reading.
            EXPECT_EQ(document->isOpenedReadOnly(), mode != OpenMode::readWrite && from == OpenFrom::file);
            EXPECT_EQ(document->getSaveDataWithReport(), mode != OpenMode::discardSavedData);
            // A stream can be created in each of the eight combinations, a read-only one included.
            // The document goes away unsaved, and the comparison at the end proves that the stream
            // did not reach the file.
            EXPECT_NE(document->openStream(7, StorageMode::create), nullptr);
        }
    }
    EXPECT_EQ(readFileBytes(path), before);
}

TEST_F(DocumentFile, SaveAsWritesACopyAndASourceMovesTheDocument)
{
    const auto document = open();
    document->setModified();
    // A copy changes nothing about the document: it keeps its path and is still modified with
    // regard to its own file.
    ASSERT_OK(document->saveAsCommand(folder.file(L"copy.rpt"), false));
    EXPECT_EQ(document->getPathName(), path);
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(document->saveAsCommand(folder.file(L"other.rpt"), false, 2), Status::notSupported);

    // SaveKind::adopt makes the new file the document's own, which clears the modified state and
    // releases the old file.
    ASSERT_OK(RDFileReportSource(folder.file(L"moved.rpt")).saveDocument(*document, SaveKind::adopt));
    // No title was ever set in this report, so the name of its file stands in for it.
    EXPECT_EQ(document->getTitle(), L"moved.rpt");
    EXPECT_FALSE(document->isModified());
    EXPECT_TRUE(DeleteFileW(path.c_str())) << "the first file has been let go of";
}

TEST_F(DocumentFile, ANewReportCanBeSavedAgainToTheFileThatItAdopted)
{
    const auto document = newReport(L"second");
    // The path already has the report from SetUp(), so the first save replaces a file of another
    // document. The second replaces the file that this document holds itself.
    ASSERT_OK(document->saveDocument(path));
    EXPECT_EQ(document->getPathName(), path);
    EXPECT_OK(document->saveDocument(path));
}

TEST_F(DocumentFile, AReadOnlyDocumentIsNotSavedOverItsFile)
{
    const auto before = readFileBytes(path);
    // The document is a temporary and is gone after this statement, so the file can be read for
    // the comparison.
    EXPECT_EQ(open(OpenMode::sharedRead)->saveDocument(path), FileError::lockViolation);
    EXPECT_EQ(user.messages.at(0).text, L"Unable to write to report.rpt, it is read-only or opened by someone else.");
    EXPECT_EQ(readFileBytes(path), before);

    // A host, which sees no message box, learns the refusal from the chain.
    std::wstring text;
    // The message box names the bare file name, while the text from the chain gives the cause and
    // the full path.
    EXPECT_EQ(getErrorText(getCurrentError(), text), FileError::lockViolation);
    EXPECT_EQ(text, L"The file is in use by another application.\nDetails: " + path);
}

TEST_F(DocumentFile, ASaveThatFailsHalfWayLeavesTheFileAndTheDocumentIntact)
{
    const auto before = readFileBytes(path);
    const auto document = open();
    // No stream can have so long a name.
    ASSERT_OK(document->namedEntries().add(std::wstring(40, L'x'), 5, *document->openStream(5, StorageMode::create)));
    document->setModified();
    // A stream in a compound file can have at most 31 characters in its name. The entry with 40
    // was accepted when it was added and fails now, when its stream is to be made.
    EXPECT_TRUE(failed(document->saveCommand()));
    EXPECT_TRUE(document->isModified());
    EXPECT_THAT(folder.contents(), ElementsAre(L"report.rpt"));

    // Without the entry the same document saves normally: the failed save has not cost it its
    // contents.
    document->namedEntries().clear();
    ASSERT_OK(document->saveAsCommand(folder.file(L"rescued.rpt"), false));
    // Lets go of the file before its bytes are compared.
    document->releaseStorage();
    EXPECT_EQ(readFileBytes(path), before);
}

TEST_F(DocumentFile, ASaveThatFailsAtAnyWriteLeavesTheEarlierFileByteForByte)
{
    const auto before = readFileBytes(path);
    // Declared outside the loop because the number reached is checked after it.
    std::size_t failAt = 1;
    // Each round opens a new document and lets a later change fail, until a save gets through. If
    // a save makes 30 changes, rounds 1 to 30 fail and round 31 succeeds.
    for (;; ++failAt) {
        // Made before the document, so it is destroyed after it and still in force while the
        // document lets go of its files.
        const FailingCompoundFiles files(failAt);
        const auto document = open();
        document->setReportName(L"second");
        document->getSummaryInfo().setTitle(L"Sales");
        document->setModified();
        const Status status = document->saveCommand();
        // Fewer changes than failAt mean that the failure was never reached, so this save has to
        // succeed and the loop is done.
        if (files.changes() < failAt) {
            ASSERT_OK(status);
            break;
        }
        EXPECT_TRUE(failed(status)) << "the save went on after its change " << failAt << " failed";
        EXPECT_TRUE(document->isModified()) << failAt;
        document->releaseStorage();
        EXPECT_EQ(readFileBytes(path), before) << "after its change " << failAt << " failed";
        EXPECT_THAT(folder.contents(), ElementsAre(L"report.rpt")) << failAt;
    }
    // Keeps the loop from passing without a test: if no change were counted, the first round would
    // already leave it, since 0 is less than 1.
    EXPECT_GT(failAt, 10U); // the streams of the file were made, written and committed through the counting storage
    EXPECT_EQ(open()->getReportName(), L"second");
}

TEST_F(DocumentFile, WhenItsFileCannotBeReplacedTheDocumentGoesOnInAnother)
{
    const auto before = readFileBytes(path);
    // Opened from a temporary copy, the document is not read-only despite its mode, so the save is
    // attempted and fails only at replacing the file.
    const auto document = open(OpenMode::sharedRead, OpenFrom::temporaryCopy);
    document->setReportName(L"second");
    CSFile rival;
    // The rival denies others writing but not reading, so the file cannot be replaced while its
    // bytes can still be compared below.
    ASSERT_OK(rival.openFile(path, OpenFlags::read | OpenFlags::shareDenyWrite));

    EXPECT_TRUE(failed(document->saveDocument(path)));
    EXPECT_EQ(user.messages.at(0).caption, L"File Save Failed");
    // The message has to name the file in which the document now lives, or the user could not find
    // the changes again.
    EXPECT_THAT(user.messages.at(0).text, HasSubstr(document->getPathName()));
    EXPECT_NE(document->getPathName(), path);
    EXPECT_EQ(readFileBytes(path), before);

    // The other file is released first, so that it can be opened by a new document, which proves
    // that the changed name is in it.
    document->releaseStorage();
    EXPECT_EQ(RDFileReportSource(document->getPathName()).openDocument()->getReportName(), L"second");
}

TEST_F(DocumentFile, SaysWhyAFileCannotBeOpened)
{
    // The same document goes through three failed attempts, so a failed open also has to leave it
    // fit for another.
    const auto document = RDReportDocument::create();
    EXPECT_TRUE(failed(document->openDocument(folder.file(L"absent.rpt"))));
    EXPECT_THAT(user.messages.at(0).text, HasSubstr(L"absent.rpt\nCannot find this file."));

    EXPECT_EQ(document->openDocument(folder.file(L"Lpt1.rpt")), static_cast<Status>(14598));
    EXPECT_EQ(user.messages.at(1).text, L"Failed to open document.");
    // A device whatever follows the first point of its name, as the platform reads names.
    for (const wchar_t* name : {L"CON.rpt", L"com9", L"NUL", L"clock$", L"con.txt", L"nul.tar.gz", L"AUX .rpt"})
        EXPECT_TRUE(isReservedFileName(name)) << name;
    // The part before the first point has to match as a whole: lpt10 has two digits, comx and com
    // lack the digit, and in my.con the device stands behind the point.
    for (const wchar_t* name : {L"lpt10.rpt", L"console.rpt", L"comx", L"nully.rpt", L"my.con", L"com.rpt"})
        EXPECT_FALSE(isReservedFileName(name)) << name;

    const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o', ' ', 't', 'h', 'e', 'r', 'e'};
    writeFileBytes(path, text);
    EXPECT_EQ(document->openDocument(path), FileError::notAnOldReport);
    EXPECT_EQ(readFileBytes(path), text);
    // The failed open leaves no half-read definition in the document.
    EXPECT_EQ(document->getReportDefinition(), nullptr);
}

TEST_F(DocumentFile, ASaveToADevicesNameIsRefusedWithThatCauseAndWritesNothing)
{
    const auto document = open();
    for (const wchar_t* name : {L"con.rpt", L"Lpt1.rpt", L"NUL", L"com9", L"aux.txt"}) {
        SCOPED_TRACE(name);
        // The refusal holds for both kinds of save, the adopting one here and the copy at the end
        // of the loop.
        EXPECT_EQ(document->saveDocument(folder.file(name)), DocumentError::deviceName);
        std::wstring message;
        EXPECT_EQ(getErrorText(getCurrentError(), message), DocumentError::deviceName);
        EXPECT_EQ(message, std::wstring(name) + L" is the name of a device, not of a file: the document cannot be "
                                                L"saved there.");
        EXPECT_EQ(document->saveDocument(folder.file(name), SaveKind::copy), DocumentError::deviceName);
    }
    EXPECT_EQ(document->getPathName(), path);
    EXPECT_THAT(folder.contents(), ElementsAre(L"report.rpt"));
}

TEST_F(DocumentFile, AReportFileWithoutItsContentsIsDamageNotAMissingFile)
{
    {
        ComPtr<IStorage> storage;
        ASSERT_OK(openCompoundFile(path, storage, StorageMode::readWrite));
        ASSERT_OK(destroyElement(*storage, L"Contents"));
        // In a transacted storage the removal would be lost without the commit. The block then
        // ends so that the storage is released before the document opens the file.
        ASSERT_OK(checkStorageResult(storage->Commit(STGC_DEFAULT)));
    }
    // As a host opens it, which is told the reason that the chain ends in.
    const auto document = RDReportDocument::create();
    EXPECT_TRUE(failed(document->openDocument(path, OpenMode::sharedRead)));
    std::wstring text;
    // The text alone is judged here; the cast drops the status on purpose.
    static_cast<void>(getErrorText(getCurrentError(), text));
    EXPECT_EQ(text, L"The file contains invalid data.");
    // Takes the error away again, so that it does not stay the current one after this test.
    clearCurrentError();
}

TEST_F(DocumentFile, OlderFormsAreToldApartByTheirFirstWord)
{
    // The flag decides where the bytes go: they are either the whole file or the Contents stream
    // of a compound file. The same bytes can give another result in the other place: 00 05 07 00
    // is no old report as a file but the start of an archive in the stream.
    struct OlderForm
    {
        bool isFlatFile;
        std::vector<std::uint8_t> bytes;
        Status expected;
    };
    const OlderForm forms[] = {
        // A tagged file's header record that promises seven bytes and holds none.
        {true, {0x00, 0x10, 0x07, 0x00}, FileError::invalidTlvRecord},
        {true, {0x00, 0x05, 0x07, 0x00}, FileError::notAnOldReport},
        {true, {0x00}, FileError::notAnOldReport},
        {false, {0x00, 0x10, 0x07, 0x00}, FileError::invalidTlvRecord},
        // An archive of version 5 that says it is of version 7.0, and one cut short in its version.
        {false, {0x00, 0x05, 0x07, 0x00, 0x00, 0x00}, DocumentError::invalidVersion},
        {false, {0x02, 0x05, 0x07, 0x00}, ArchiveError::endOfFile},
        {false, {0x03, 0x05, 0x07, 0x00}, DocumentError::invalidSchema},
        {false, {0xFF, 0x0F, 0x07, 0x00}, DocumentError::invalidSchema},
    };
    for (const OlderForm& form : forms) {
        // The int makes the trace show a number, since a byte would be printed as a character.
        SCOPED_TRACE(testing::Message() << form.isFlatFile << " " << int{form.bytes[0]});
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        Status status = Status::ok;
        if (form.isFlatFile) {
            writeFileBytes(path, form.bytes);
            status = document->openDocument(path);
        } else {
            // The flat forms have overwritten the path with a few raw bytes, so a whole report has
            // to be there before it can be opened as a compound file.
            ASSERT_OK(newReport(L"older")->saveDocument(path));
            ComPtr<IStorage> storage;
            ASSERT_OK(openCompoundFile(path, storage, StorageMode::readWrite));
            CSOleStreamFile file;
            ASSERT_OK(file.createStream(*storage, L"Contents"));
            ASSERT_OK(file.write(form.bytes.data(), form.bytes.size()));
            // Closed so that the document can open the stream itself. No commit is needed, because
            // it reads through the same storage object.
            ASSERT_OK(file.close());
            status = document->openInStorage(*storage);
        }
        EXPECT_EQ(status, form.expected);
    }
}

TEST_F(DocumentFile, DamagedContentsFailOrLoadButNeverCrash)
{
    // Plain records, so that the damage reaches the readers and is not simply caught by the decompression.
    ComPtr<IStorage> storage;
    ASSERT_OK(openCompoundFile(path, storage, StorageMode::readWrite));
    const std::vector<std::uint8_t> records = plainContents(*storage);
    // Puts the bytes in place of the Contents stream and reports whether a new document can load
    // them. The storage is used again for each call, so a call replaces the damage of the one
    // before.
    const auto loads = [&](std::span<const std::uint8_t> bytes) {
        CSOleStreamFile file;
        EXPECT_OK(file.createStream(*storage, L"Contents"));
        EXPECT_OK(file.write(bytes.data(), bytes.size()));
        EXPECT_OK(file.close());
        return succeeded(RDReportDocument::create()->openInStorage(*storage));
    };

    // The untouched records have to load in their plain form, or the failures below would prove
    // nothing about the damage.
    ASSERT_TRUE(loads(records));
    // Each cut, at 0, 23, 46 and so on below the full length, has to be noticed: no shortened
    // stream may pass for a whole one.
    for (std::size_t length = 0; length < records.size(); length += 23)
        EXPECT_FALSE(loads(std::span(records).first(length))) << length;
    // The seed is fixed and the generator's sequence is laid down by the standard, so each run
    // makes the same damage.
    std::mt19937 random(1);
    for (int round = 0; round < 400; ++round) {
        auto damaged = records;
        // The value is drawn before the position, since an assignment evaluates its right side
        // first. Swapping the two draws changes the damage that is tried.
        damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        // The result is ignored: a changed byte may be harmless or even equal to the old one. The
        // test is that the call returns.
        loads(damaged);
    }
}

TEST_F(DocumentFile, NamedEntriesTravelWithTheReportUnlessTheyAreSavedData)
{
    {
        const auto document = open();
        for (const wchar_t* name : {L"notes", L"cache.data"}) {
            // Opening stream 90 makes it the highest number seen, so the id allocated for the
            // first entry is 91.
            const auto content = document->openStream(90, StorageMode::create);
            ASSERT_OK(content->write("abc", 3));
            // Writing leaves the position behind the three bytes, so it is set back before the
            // stream is handed over as content.
            ASSERT_OK(content->seekToBegin());
            ASSERT_OK(document->namedEntries().add(name, document->allocateBinaryDataId(), *content));
        }
        ASSERT_OK(document->saveCommand());
    }
    const auto document = open();
    EXPECT_THAT(document->namedEntries().names(), ElementsAre(L"notes"));
    CSOleStreamFile stored;
    // The stream is named after its entry, followed by a blank, the id 91 and the letter l.
    ASSERT_OK(stored.openStream(*document->getRootStorage(), L"notes 91l"));
    EXPECT_EQ(stored.getLength(), 3u);
}

TEST_F(DocumentFile, StreamIdsFollowTheHighestSeenAndWrap)
{
    const auto document = open();
    // The stream does not exist, yet asking for it is enough to count its number as seen.
    EXPECT_EQ(document->openStream(200, StorageMode::read), nullptr);
    EXPECT_EQ(document->allocateBinaryDataId(), 201u);
    EXPECT_EQ(document->openStream(150'000, StorageMode::read), nullptr);
    // After 150000 the numbering starts again at 1. From then on the 500 does not raise it, so the
    // next id is 2.
    EXPECT_EQ(document->allocateBinaryDataId(), 1u);
    EXPECT_EQ(document->openStream(500, StorageMode::read), nullptr);
    EXPECT_EQ(document->allocateBinaryDataId(), 2u);
    // The id 2 was allocated but no stream was made under it, so there is nothing to remove.
    EXPECT_FALSE(document->removeStream(2));
}

TEST_F(DocumentFile, AsksBeforeClosingAModifiedReport)
{
    const auto document = open();
    // An unmodified report may close without a question; the two messages counted at the end
    // belong to the two answers below.
    EXPECT_TRUE(document->saveModified());
    document->setModified();
    user.willPress(IDCANCEL);
    // Cancelling forbids the closing and leaves the report modified, which is why the next call
    // asks again.
    EXPECT_FALSE(document->saveModified());
    user.willPress(IDYES);
    EXPECT_TRUE(document->saveModified());
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(user.messages.size(), 2u);
}

TEST_F(DocumentFile, ASubdocumentKeepsItsTreeAliveAndItsNumber)
{
    GuardPages guard;
    RefPtr<RDReportDocument> main = newReport(L"main");
    // The main document keeps this one alive, while the next two are also held by the test. They
    // get the numbers 1 to 3.
    RDReportDocument* first = main->addSubreportDocument();
    const RefPtr<RDReportDocument> second(main->addSubreportDocument());
    const RefPtr<RDReportDocument> third(main->addSubreportDocument());

    ASSERT_TRUE(main->deleteSubdocument(*second));
    EXPECT_EQ(second->getReportDefinition(), nullptr) << "closed, but still there for its holder";
    // The number 2 is free again after the deletion but is not given out a second time, so the
    // next storage name has 4.
    EXPECT_EQ(main->addSubreportDocument()->getSubdocumentStorageName(), L"Subdocument 4");

    // Detaching takes the subdocument out of the search without closing it for good: reattached,
    // it is found under its old number 1.
    ASSERT_TRUE(main->detachSubdocument(*first));
    EXPECT_EQ(main->findSubdocument(1), nullptr);
    ASSERT_OK(main->reattachSubdocument(*first));
    EXPECT_EQ(main->findSubdocument(1), first);

    // Drops the test's own reference to the main document. The third subdocument still has to
    // reach it, so it must keep the tree alive.
    main = nullptr;
    EXPECT_EQ(third->getMainDocument().getReportName(), L"main");
}

} // namespace
} // namespace zentyr
