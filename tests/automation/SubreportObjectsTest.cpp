// A host places subreports in a section, names them, opens them as reports, links them to the main report and reads
// their condition formulas.

#include "tests/automation/ErrorText.h"
#include "automation/objects/subreports/RDSubreportObjectProxy.h"
#include "automation/report/CMReport.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/areas/RDSection.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

// Places, names, imports, links and deletes subreports through the automation interfaces and
// checks names, error texts and the number of subdocuments in the main report. The helpers fetch
// the details section and add a subreport to it, and tests work on the interface that comes back.
// The import tests save a second report to a temporary folder, damage copies of it and import
// them. Each subreport object has a document of its own in the main report, which comes and goes
// with the object.
class SubreportObjects : public testing::Test
{
protected:
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);

    // Reaches the details as a host does, through the report's sections by the name "D". The
    // section is looked up again at each call, so a test need not keep it.
    ComPtr<ISection> details()
    {
        ComPtr<ISections> sections;
        EXPECT_EQ(static_cast<IReport*>(&automation)->get_Sections(sections.put()), S_OK);
        ComPtr<ISection> result;
        EXPECT_EQ(sections->get_Item(Variant(L"D"), result.put()), S_OK);
        return result;
    }

    ComPtr<ISubreportObject> addSubreport(const wchar_t* name)
    {
        ComPtr<ISubreportObject> object;
        // ASSERT cannot be used in a function that returns a value, so a failure is only recorded
        // here and the result may be null. Some tests check it before using it.
        EXPECT_EQ(details()->AddSubreportObject(Bstr(name).get(), 0, 300, object.put()), S_OK);
        return object;
    }

    /// Replaces the records of the report file, or of one of its subreports, with bytes that are none.
    static void spoilContents(const std::wstring& file, const wchar_t* subreport = nullptr)
    {
        // Storages and streams inside a compound file can be opened only with exclusive sharing,
        // so the one mode serves for all. It is not transacted, so the writes need no commit.
        constexpr DWORD exclusive = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
        ComPtr<IStorage> root;
        ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, exclusive, nullptr, 0, root.put()), S_OK);
        ComPtr<IStorage> inner;
        if (subreport)
            ASSERT_EQ(root->OpenStorage(subreport, nullptr, exclusive, nullptr, 0, inner.put()), S_OK);
        // Without a subreport name inner stays null and the report's own storage is used. The
        // reference borrows from root or inner, which both live to the end of the function.
        IStorage& storage = subreport ? *inner : *root;
        ComPtr<IStream> contents;
        // STGM_CREATE replaces the existing stream, so nothing of the old records is left behind
        // the junk.
        ASSERT_EQ(storage.CreateStream(L"Contents", STGM_CREATE | exclusive, 0, 0, contents.put()), S_OK);
        constexpr char junk[] = "not records";
        ASSERT_EQ(contents->Write(junk, sizeof junk, nullptr), S_OK);
    }

    // Takes a reference, so the caller must have made sure that the object exists.
    static std::wstring subreportName(ISubreportObject& object)
    {
        Bstr name;
        EXPECT_EQ(object.get_SubreportName(name.put()), S_OK);
        return std::wstring(name.view());
    }
};

TEST_F(SubreportObjects, ASubreportIsNamedUniquelyAndOpensAsOneReport)
{
    const ComPtr<ISubreportObject> first = addSubreport(L"Lines");
    const ComPtr<ISubreportObject> second = addSubreport(L"Notes");
    ASSERT_TRUE(first && second);
    ZTObjectKind kind{};
    ASSERT_EQ(first->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztSubreportObject);
    ComPtr<ISubreportObject> nameless;
    // An empty name is refused when an object is added, and also when one is renamed below.
    EXPECT_EQ(details()->AddSubreportObject(Bstr(L"").get(), 0, 0, nameless.put()), E_INVALIDARG);

    // Renaming to a name in use fails, where adding an object under such a name gives it a number
    // instead, as the next test shows.
    EXPECT_TRUE(FAILED(second->put_SubreportName(Bstr(L"Lines").get())));
    EXPECT_THAT(errorText(), testing::HasSubstr(L"Invalid subreport name."));
    EXPECT_TRUE(FAILED(second->put_SubreportName(Bstr(L"").get())));
    // The object itself is left out of the search for a name in use, so setting the present name
    // again succeeds.
    EXPECT_EQ(second->put_SubreportName(Bstr(L"Notes").get()), S_OK) << "its own name";
    EXPECT_EQ(second->put_SubreportName(Bstr(L"Remarks").get()), S_OK);
    Bstr name;
    ASSERT_EQ(second->get_SubreportName(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"Remarks");

    ComPtr<IReport> once;
    ComPtr<IReport> twice;
    ASSERT_EQ(first->OpenSubreport(once.put()), S_OK);
    ASSERT_EQ(first->OpenSubreport(twice.put()), S_OK);
    // The pointers are equal: opening again hands out the same report, so changes made through one
    // are seen through the other.
    EXPECT_EQ(once.get(), twice.get());

    // The lock of the section that holds the object covers the subreport's name too.
    report.detail().beginFormatting();
    EXPECT_EQ(second->put_SubreportName(Bstr(L"Later").get()), E_ACCESSDENIED);
    report.detail().endFormatting();
}

TEST_F(SubreportObjects, ASecondSubreportOfOneNameIsCountedAsReopeningWouldName)
{
    const ComPtr<ISubreportObject> first = addSubreport(L"Lines");
    const ComPtr<ISubreportObject> second = addSubreport(L"Lines");
    const ComPtr<ISubreportObject> third = addSubreport(L"Lines");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(subreportName(*first), L"Lines");
    // The first keeps the plain name and the counting starts at 01 with the second.
    EXPECT_EQ(subreportName(*second), L"Lines - 01");
    EXPECT_EQ(subreportName(*third), L"Lines - 02");
}

TEST_F(SubreportObjects, AReportThatHoldsSubreportsIsImportedWithoutThem)
{
    // The file's own subreports are numbered from 1, as this report's first one is.
    TempFolder folder;
    const std::wstring path = folder.file(L"lines.rpt");
    {
        // The source report lives only in this block, so it is gone before its file is imported.
        TestReport source;
        ComPtr<ISections> sections;
        ASSERT_EQ(static_cast<IReport*>(&CMReport::attachTo(*source.document))->get_Sections(sections.put()), S_OK);
        ComPtr<ISection> section;
        ASSERT_EQ(sections->get_Item(Variant(L"D"), section.put()), S_OK);
        ComPtr<ISubreportObject> inner;
        ASSERT_EQ(section->AddSubreportObject(Bstr(L"Inner").get(), 0, 0, inner.put()), S_OK);
        // The pointer is reused, because only the objects in the file matter: two subreports, of
        // which none may arrive with the import.
        ASSERT_EQ(section->AddSubreportObject(Bstr(L"Other").get(), 0, 800, inner.put()), S_OK);
        // This name, and not that of the file, becomes the name of the imported subreport.
        source.document->setReportName(L"Imported");
        ASSERT_OK(source.document->saveDocument(path));
    }
    const ComPtr<ISubreportObject> notes = addSubreport(L"Notes");
    ComPtr<ISubreportObject> imported;
    ASSERT_EQ(details()->ImportSubreport(Bstr(path).get(), 0, 1200, imported.put()), S_OK);
    ComPtr<ISubreportObject> again;
    // The same file a second time gives a second subreport, whose name is numbered like that of an
    // added one.
    ASSERT_EQ(details()->ImportSubreport(Bstr(path).get(), 0, 2400, again.put()), S_OK);

    // A file whose own subreport cannot be read is refused, and leaves the report as it was.
    const std::wstring damaged = folder.file(L"damaged.rpt");
    ASSERT_TRUE(CopyFileW(path.c_str(), damaged.c_str(), FALSE));
    // Only the inner subreport is spoiled and the outer records stay readable. The refusal shows
    // that inner subreports are read even though they are not imported.
    spoilContents(damaged, L"Subdocument 1");
    ComPtr<ISubreportObject> refused;
    EXPECT_EQ(details()->ImportSubreport(Bstr(damaged).get(), 0, 3600, refused.put()), E_INVALIDARG);

    EXPECT_EQ(subreportName(*notes), L"Notes") << "the report's own subreport stays";
    EXPECT_EQ(subreportName(*imported), L"Imported");
    EXPECT_EQ(subreportName(*again), L"Imported - 01");
    // Notes and the two imports make three; the refused file left no document behind.
    ASSERT_EQ(report.document->getSubdocumentCount(), 3u);
    // Each document is checked for a count of subdocuments and for objects that would show one:
    // dropping only the documents would leave objects without content.
    for (RDReportDocument* subreport : report.document->getSubreportDocuments()) {
        EXPECT_EQ(subreport->getSubdocumentCount(), 0u) << "subreports are one level deep";
        EXPECT_TRUE(subreport->getReportDefinition()->subreportObjects().empty());
    }
}

TEST_F(SubreportObjects, AFileThatCannotBeImportedSaysWhy)
{
    // The refusal is the wrong argument that it always was, and its description is the reader's own.
    TempFolder folder;
    const std::wstring sound = folder.file(L"sound.rpt");
    {
        TestReport source;
        ASSERT_OK(source.document->saveDocument(sound));
    }
    const std::wstring noReport = folder.file(L"notes.rpt");
    {
        // A plain text file under a report's extension, so that the refusal must come from its
        // content.
        const HANDLE file = CreateFileW(noReport.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        constexpr char text[] = "a note, and no report";
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(file, text, sizeof text, &written, nullptr));
        CloseHandle(file);
    }
    const std::wstring damaged = folder.file(L"damaged.rpt");
    ASSERT_TRUE(CopyFileW(sound.c_str(), damaged.c_str(), FALSE));
    // The records of the report itself are replaced here, while the file remains a proper compound
    // file.
    spoilContents(damaged);
    const std::wstring cut = folder.file(L"cut.rpt");
    ASSERT_TRUE(CopyFileW(sound.c_str(), cut.c_str(), FALSE));
    {
        const HANDLE file = CreateFileW(cut.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        // SetEndOfFile cuts at the file pointer, so the copy keeps its first 778 bytes, and with
        // them the start of a compound file, but loses the rest.
        EXPECT_NE(SetFilePointer(file, 778, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
        EXPECT_TRUE(SetEndOfFile(file));
        CloseHandle(file);
    }
    const struct
    {
        std::wstring file;
        const wchar_t* description;
    } cases[] = {
        {folder.file(L"missing.rpt"), L"File not found."},
        {noReport, L"Not a 4.x or earlier version of Zentyr Reports."},
        {damaged, L"Invalid report schema."},
        {cut, L"Failed to open document."},
    };
    for (const auto& each : cases) {
        ComPtr<ISubreportObject> refused;
        // Clears the thread's error object, so that a case which sets no description cannot pass
        // with the one left by the case before.
        SetErrorInfo(0, nullptr);
        // All four files give the same code, so only the description tells the host what is wrong.
        EXPECT_EQ(details()->ImportSubreport(Bstr(each.file).get(), 0, 0, refused.put()), E_INVALIDARG) << each.file;
        EXPECT_EQ(errorText(), each.description) << each.file;
    }
    EXPECT_EQ(report.document->getSubdocumentCount(), 0u);
}

TEST_F(SubreportObjects, LinksAreCountedFromOneAndGoWithTheirObject)
{
    const ComPtr<ISubreportObject> object = addSubreport(L"Lines");
    ComPtr<ISubreportLinks> links;
    ComPtr<ISubreportLinks> again;
    ASSERT_EQ(object->get_Links(links.put()), S_OK);
    ASSERT_EQ(object->get_Links(again.put()), S_OK);
    // Each call gives a new collection object over the same links.
    EXPECT_NE(links.get(), again.get());
    LONG count = -1;
    ASSERT_EQ(links->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    ComPtr<ISubreportLink> link;
    EXPECT_EQ(links->get_Item(0, link.put()), DISP_E_BADINDEX);
    // The first valid index is 1, but the list is empty, so even that is out of range. Deleting it
    // below gives the same code.
    EXPECT_EQ(links->get_Item(1, link.put()), DISP_E_BADINDEX);
    EXPECT_EQ(links->Delete(1), DISP_E_BADINDEX);
    // The first field does not exist in the report, so no link is made.
    EXPECT_EQ(links->Add(Variant(L"{Orders.Nothing}"), Variant(L"{Orders.Amount}"), link.put()), E_INVALIDARG);

    // Starts as true, so that the false below proves that the failing call still writes its
    // result.
    VARIANT_BOOL reimported = VARIANT_TRUE;
    EXPECT_TRUE(FAILED(object->ReimportSubreport(&reimported)));
    EXPECT_EQ(errorText(), L"Subreport cannot be reimported.");
    EXPECT_EQ(reimported, VARIANT_FALSE);
    ComPtr<IDSubreportObject> designer;
    // The same object also answers this second interface, where a host can ask beforehand whether
    // a reimport is possible.
    ASSERT_EQ(object->QueryInterface(__uuidof(IDSubreportObject), designer.putVoid()), S_OK);
    BOOL can = TRUE;
    ASSERT_EQ(designer->canReimportSubreport(&can), S_OK);
    EXPECT_FALSE(can);

    // The subreport is the only object in the details, so it is the one at index 0. It is deleted
    // through the model while the host still holds the object and its links.
    ASSERT_OK(report->deleteObject(*report.detail().getObjectAt(0), false));
    // The collection outlives the object that it belongs to and answers with an error instead of
    // an old count.
    EXPECT_EQ(links->get_Count(&count), E_POINTER);
    EXPECT_EQ(object->get_Kind(nullptr), E_POINTER);
    EXPECT_EQ(report.document->getSubdocumentCount(), 0u) << "the subreport's document went with its object";
}

TEST_F(SubreportObjects, ConditionFormulasOfTheCaptionsAndTheColourButNoRotation)
{
    const ComPtr<ISubreportObject> object = addSubreport(L"Lines");
    EXPECT_EQ(object->put_ConditionFormula(Variant(220), Bstr(L"\"Show lines\"").get()), S_OK);
    Bstr text;
    ASSERT_EQ(object->get_ConditionFormula(Variant(220), text.put()), S_OK);
    EXPECT_EQ(text.view(), L"\"Show lines\"");
    // A property that has no formula is read successfully, as empty text.
    ASSERT_EQ(object->get_ConditionFormula(Variant(221), text.put()), S_OK);
    EXPECT_EQ(text.view(), L"");
    // The closing quote is missing, so the text does not compile and the call fails.
    EXPECT_TRUE(FAILED(object->put_ConditionFormula(Variant(221), Bstr(L"\"unclosed").get())));
    ASSERT_EQ(object->get_ConditionFormula(Variant(221), text.put()), S_OK);
    EXPECT_EQ(text.view(), L"") << "a caption that does not compile is not taken";
    // 180 is accepted though it was never set, while its neighbour 181 is refused: not every
    // number has a condition formula on a subreport.
    ASSERT_EQ(object->get_ConditionFormula(Variant(180), text.put()), S_OK);
    EXPECT_EQ(object->get_ConditionFormula(Variant(181), text.put()), E_INVALIDARG);
    EXPECT_EQ(object->get_ConditionFormula(Variant(66), text.put()), E_INVALIDARG);
    // A fractional index is refused for its type, with another code than a whole number that the
    // object does not know.
    EXPECT_EQ(object->get_ConditionFormula(Variant(1.5f), text.put()), DISP_E_TYPEMISMATCH);
}

} // namespace
} // namespace zentyr::test
