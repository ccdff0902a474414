// A subreport imported from a report that the repository holds is read again from it: another user's process stores
// a new version of that report, and this one's subreport becomes it.

#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "framework/Bstr.h"
#include "model/RDReportDefinition.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "pages/fonts/FontManager.h"
#include "support/com/ComMessages.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/errors/CSErrorInfo.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/system/Profile.h"
#include "tests/harness/OtherProcess.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace zentyr::test {
namespace {

constexpr wchar_t reportKind[] = L"ZentyrEnterprise.MetaData.MetaDataReport";
// What the storing process is told.
constexpr wchar_t sharedFileVariable[] = L"ZENTYR_TEST_REPOSITORY";
constexpr wchar_t sharedObjectVariable[] = L"ZENTYR_TEST_REPOSITORY_OBJECT";
constexpr wchar_t sharedFolderVariable[] = L"ZENTYR_TEST_REPOSITORY_FOLDER";
constexpr DWORD storerTimeLimitMs = 120'000;

/// How the repository keeps a report: each byte of its file as two upper-case hexadecimal digits, in order.
std::wstring storedForm(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(bytes.empty());
    constexpr wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring text;
    for (const char each : bytes) {
        const auto byte = static_cast<unsigned char>(each);
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

/// A report file whose one formula is named `edition`, stamped as changed when `stamp` says, or now.
void saveEdition(const std::wstring& path, std::wstring_view edition, std::optional<DateTime> stamp = {})
{
    TestReport source;
    source.addFormula(edition, L"1");
    if (stamp)
        source.document->setModificationStamp(stamp->day, stamp->second);
    ASSERT_OK(source.document->saveDocument(path));
    source.document->closeDocument();
}

/// The copies of repository reports that are left in the temporary folder.
int copiesLeft()
{
    wchar_t folder[MAX_PATH + 1]{};
    GetTempPathW(MAX_PATH + 1, folder);
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((std::wstring(folder) + L"rpt*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int count = 1;
    while (FindNextFileW(search, &found))
        ++count;
    FindClose(search);
    return count;
}

ComPtr<IRepositoryObject> contentOf(IRepositorySession& session, const std::wstring& text)
{
    ComPtr<IRepositoryObject> object;
    EXPECT_EQ(session.CreateObject(object.put()), S_OK);
    EXPECT_EQ(object->put_Content(Bstr(text).get()), S_OK);
    return object;
}

ComPtr<IRepositorySession> heldSession()
{
    ComPtr<IRepositorySession> session;
    EXPECT_EQ(getRepositorySession(session.put()), S_OK);
    return session;
}

class RepositorySubreport : public testing::Test
{
protected:
    RepositorySubreport()
    {
        sub.getReportDefinition()->setFieldDatabase(&report.database);
        EXPECT_OK(sub.getReportDefinition()->initialise());
        EXPECT_OK(sub.createFormulaInterface());
        sub.setReportName(L"Shared");
        LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
        object = &report.place(
            std::make_unique<RDSubreportObject>(&report.detail(), font, RGB(0, 0, 0), sub.getSubdocumentNumber()),
            report.detail(), {0, 0, 3000, 400});
    }

    void TearDown() override { releaseRepositorySession(); }

    void nameRepositoryFile() { ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, shared)); }

    /// The formula names of the subreport's report as it is now.
    bool subreportHas(std::wstring_view formula) const
    {
        return object->getSubreportDefinition()->getFieldManager()->findFormulaField(formula) != nullptr;
    }

    TempFolder folder;
    const std::wstring shared = folder.file(L"shared.repository");
    TestReport report;
    RDReportDocument& sub = *report.document->addSubreportDocument();
    RDSubreportObject* object = nullptr;
};

// The other user, in a process of its own: stores the second edition of the shared report.
TEST(RepositorySubreportStorer, DISABLED_StoresTheSecondEdition)
{
    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, environmentText(sharedFileVariable)));
    const std::wstring path = environmentText(sharedFolderVariable) + L"\\second.rpt";
    saveEdition(path, L"Second");
    LONG version = 0;
    ASSERT_EQ(heldSession()->UpdateObject(Bstr(environmentText(sharedObjectVariable)).get(),
                                          contentOf(*heldSession(), storedForm(path)).get(), &version),
              S_OK);
    EXPECT_EQ(version, 2);
    releaseRepositorySession();
}

TEST_F(RepositorySubreport, IsReadAgainFromTheReportThatAnotherUserStored)
{
    nameRepositoryFile();
    const ComPtr<IRepositorySession> session = heldSession();
    ASSERT_TRUE(session);
    // Stamped long ago, so that no stamp of the present can pass for that of the stored report.
    saveEdition(folder.file(L"first.rpt"), L"First", DateTime{dateToDayNumber(2019, 3, 4), timeToSecondOfDay(5, 6, 7)});
    Bstr top, id;
    ASSERT_EQ(session->GetTopFolderId(top.put()), S_OK);
    ASSERT_EQ(session->AddObject(top.get(), Bstr(reportKind).get(), Bstr(L"Shared").get(),
                                 contentOf(*session, storedForm(folder.file(L"first.rpt"))).get(), id.put()),
              S_OK);
    sub.sourceRef() = RDReportSourceRef(L"qxcuid:///" + id.str());
    sub.sourceRef().setReimportsOnOpening(true);
    EXPECT_EQ(sub.sourceRef().repositoryObjectId(), id.str());

    // The first import, asked for.
    RDReportDocument::SubreportRefresh result;
    ASSERT_OK(report.document->refreshSubreport(*object, ReimportOccasion::onRequest, result));
    EXPECT_TRUE(result.refreshed);
    EXPECT_TRUE(subreportHas(L"First"));
    RDReportDocument& first = *object->getSubreportDocument();
    EXPECT_NE(&first, &sub);
    EXPECT_EQ(first.sourceRef().getLocation(), L"qxcuid:///" + id.str());
    EXPECT_EQ(first.getReportName(), L"Shared");
    // A repository report has no file whose time would be taken.
    EXPECT_FALSE(first.sourceRef().fileStampDiffers({}));

    // Unchanged in the repository, a second later: nothing happens on opening.
    Sleep(1100);
    ASSERT_OK(report.document->refreshSubreport(*object, ReimportOccasion::onOpening, result));
    EXPECT_FALSE(result.refreshed);
    EXPECT_EQ(object->getSubreportDocument(), &first);

    // Another process stores the second edition, stamped now.
    SetEnvironmentVariableW(sharedFileVariable, shared.c_str());
    SetEnvironmentVariableW(sharedObjectVariable, id.get());
    SetEnvironmentVariableW(sharedFolderVariable, folder.path().c_str());
    ASSERT_EQ(runTestProcess(L"RepositorySubreportStorer.DISABLED_StoresTheSecondEdition", storerTimeLimitMs), 0u)
        << "the other process could not store its report";

    report.document->refreshSubreports(ReimportOccasion::onOpening);
    EXPECT_TRUE(subreportHas(L"Second"));
    EXPECT_FALSE(subreportHas(L"First"));
    EXPECT_EQ(object->getSubreportDocument()->sourceRef().getLocation(), L"qxcuid:///" + id.str());
    EXPECT_EQ(object->getSubreportDocument()->getReportName(), L"Shared");
    EXPECT_EQ(copiesLeft(), 0);
}

TEST_F(RepositorySubreport, WhatCannotBeReadLeavesTheSubreportAsItWas)
{
    sub.sourceRef() = RDReportSourceRef(L"qxruid:///{0}");
    RDReportDocument::SubreportRefresh result;
    // Without the setting there is no repository.
    EXPECT_EQ(report.document->refreshSubreport(*object, ReimportOccasion::onRequest, result),
              ForeignError::accessDenied);
    clearCurrentError();

    nameRepositoryFile();
    const ComPtr<IRepositorySession> session = heldSession();
    ASSERT_TRUE(session);
    Bstr top;
    ASSERT_EQ(session->GetTopFolderId(top.put()), S_OK);
    // An id that the repository does not know, and texts that hold no report.
    struct Case
    {
        std::wstring content;
        Status status;
    };
    const Case cases[] = {
        {L"", FileError::generic},
        {L"ABC", FileError::generic},
        {L"0G", FileError::generic},
        {L"6E6F74", FileError::generic},
    };
    EXPECT_EQ(report.document->refreshSubreport(*object, ReimportOccasion::onRequest, result),
              ForeignError::repositoryItem);
    clearCurrentError();
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << std::string(each.content.begin(), each.content.end()));
        Bstr id;
        ASSERT_EQ(session->AddObject(top.get(), Bstr(reportKind).get(), Bstr(L"Broken").get(),
                                     contentOf(*session, each.content).get(), id.put()),
                  S_OK);
        sub.sourceRef().setLocation(L"qxcuid:///" + id.str());
        EXPECT_EQ(report.document->refreshSubreport(*object, ReimportOccasion::onRequest, result), each.status);
        clearCurrentError();
        EXPECT_FALSE(result.refreshed);
        EXPECT_EQ(object->getSubreportDocument(), &sub);
    }
    EXPECT_EQ(copiesLeft(), 0);
}

} // namespace
} // namespace zentyr::test
