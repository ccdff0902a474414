/*
 * Checks the state that applications of the server share: the option groups and export modules
 * that end with the last of them, the reports that hear of setting changes or hold back closing,
 * and the host that receives help requests. A second group of tests copies language modules into a
 * temporary folder and checks which one is chosen. The shared state is reached through
 * process-wide functions, so each test releases its applications, removes its reports and resets
 * the language module before it ends.
 */
#include "automation/application/CMApplication.h"
#include "automation/module/CDesignRunTimeApp.h"
#include "export/ExportModuleRegistry.h"
#include "framework/Bstr.h"
#include "framework/ResourceStrings.h"
#include "support/errors/ErrorChain.h"
#include "support/options/CSOptionStore.h"
#include "support/options/Options.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"

namespace zentyr {
namespace {

TEST(Module, SharedStateEndsWithTheLastApplication)
{
    // The second round shows that the shared state can be built again after it has been let go
    // once.
    for (int round = 0; round < 2; ++round) {
        auto first = makeComObject<CMApplication>();
        auto second = makeComObject<CMApplication>();
        // Called for its effect: the lookups below find the DatabaseOptions group while an
        // application is alive.
        getDatabaseOptions();
        ASSERT_OK(ExportModuleRegistry::instance().ensure());
        first = nullptr;
        EXPECT_TRUE(getOptionGroupMap().findOptionGroup(L"DatabaseOptions"));
        EXPECT_TRUE(ExportModuleRegistry::instance().isInitialised());
        second = nullptr;
        EXPECT_FALSE(getOptionGroupMap().findOptionGroup(L"DatabaseOptions"));
        EXPECT_FALSE(ExportModuleRegistry::instance().isInitialised()) << "the export modules are let go too";
    }
}

TEST(Module, ASettingChangeReachesTheReportsOfTheApplicationByItsSection)
{
    struct Listening final : ApplicationReport
    {
        HRESULT hasRunningJob(bool& running) override
        {
            running = false;
            return S_OK;
        }
        void onSettingsChanged(bool locale, bool system) override { heard.emplace_back(locale, system); }

        std::vector<std::pair<bool, bool>> heard;
    };
    const auto application = makeComObject<CMApplication>();
    // A missing section and an empty one both count as a change of locale and system, while a
    // section of no interest, such as Devices, is not reported at all.
    const struct
    {
        const wchar_t* section;
        std::vector<std::pair<bool, bool>> heard; ///< locale, system
    } cases[] = {
        {L"Windows", {{false, true}}}, {L"INTL", {{true, false}}}, {L"", {{true, true}}},
        {nullptr, {{true, true}}},     {L"Devices", {}},
    };
    for (const auto& each : cases) {
        Listening first;
        Listening second;
        application->addReport(first);
        application->addReport(second);
        // The temporary Bstr lives until the whole call has returned, so the pointer it hands over
        // stays valid.
        EXPECT_EQ(application->settingChanged(each.section ? Bstr(each.section).get() : nullptr), S_OK);
        application->removeReport(first);
        application->removeReport(second);
        // A wide string must not be built from a null pointer, so the case without a section gets
        // a readable name.
        const std::wstring section = each.section ? each.section : L"(none)";
        EXPECT_EQ(first.heard, each.heard) << section;
        EXPECT_EQ(second.heard, each.heard) << section;
    }
}

TEST(Module, AJobOfAnyApplicationKeepsAllFromClosing)
{
    struct Printing final : ApplicationReport
    {
        HRESULT hasRunningJob(bool& running) override
        {
            running = true;
            return S_OK;
        }
        void onSettingsChanged(bool, bool) override {}
    } report;
    const auto busy = makeComObject<CMApplication>();
    const auto idle = makeComObject<CMApplication>();
    VARIANT_BOOL canClose = VARIANT_TRUE;

    // The report belongs to one application and the other is asked, which shows that jobs are
    // looked up across all of them. CanClose returns S_OK either way; the answer is in its
    // argument.
    busy->addReport(report);
    EXPECT_EQ(idle->CanClose(&canClose), S_OK);
    EXPECT_EQ(canClose, VARIANT_FALSE);
    busy->removeReport(report);
    EXPECT_EQ(idle->CanClose(&canClose), S_OK);
    EXPECT_EQ(canClose, VARIANT_TRUE);
}

TEST(Module, HelpGoesToTheHostOfTheNewestApplication)
{
    struct Host final : ComObject<IDApplicationEvents>
    {
        STDMETHODIMP helpRequested(DWORD helpData) override
        {
            topics.push_back(helpData);
            return S_OK;
        }

        std::vector<DWORD> topics;
    };
    // No application exists yet, so this request has no host to go to and must simply pass.
    theApp().requestHelp(1);

    const auto host = makeComObject<Host>();
    const auto application = makeComObject<CMApplication>();
    DWORD cookie = 0;
    ASSERT_EQ(connectSink(*application->identity(), __uuidof(IDApplicationEvents), host.get(), cookie), S_OK);
    auto newer = makeComObject<CMApplication>();
    // The newer application has no sink, and the request does not fall back to the older one. Once
    // the newer is released, topic 3 reaches the host, so its list holds just that topic.
    theApp().requestHelp(2);
    newer = nullptr;
    theApp().requestHelp(3);
    EXPECT_EQ(host->topics, std::vector<DWORD>{3});
}

class LanguageModules : public testing::Test
{
protected:
    static constexpr std::uint32_t version = 0x0A000000;

    // Copies over a file of the same name. A failed assertion leaves this helper but not the
    // calling test.
    void install(const std::wstring& languageText, const wchar_t* source = L"ztlanguage.dll")
    {
        const std::wstring target = m_folder.file(L"res_" + languageText + L".dll");
        ASSERT_TRUE(CopyFileW((moduleFolder() + source).c_str(), target.c_str(), FALSE));
    }

    /// The name of the module that is chosen, or an empty one.
    std::wstring choose(std::uint32_t expectedVersion = version)
    {
        // Reset so that the language seen afterwards comes from this call and not from an earlier
        // choice.
        language = LANG_NEUTRAL;
        const Status status = loadResourceModule(library, m_folder.file(L"res_"), expectedVersion, language);
        EXPECT_EQ(succeeded(status), library != nullptr);
        return library ? library->getLibraryBaseName() : L"";
    }

private:
    // Declared before library and so destroyed after it: the loaded module is let go before the
    // folder that holds its file.
    test::TempFolder m_folder;

protected:
    std::unique_ptr<CSResourceLibrary> library;
    LANGID language = LANG_NEUTRAL;
};

TEST_F(LanguageModules, EachCandidateYieldsToTheOnesBeforeIt)
{
    EXPECT_EQ(choose(), L"");
    install(L"en");
    EXPECT_EQ(choose(), L"res_en");
    install(L"enu");
    EXPECT_EQ(choose(), L"res_enu");
    EXPECT_EQ(language, GetUserDefaultLangID());

    // The digit is the primary language number, 7 for German. The atom alone changes nothing until
    // res_de exists. Global atoms outlive the test, so it is deleted at the end.
    const ATOM german = GlobalAddAtomW(L"ZTWLCID7");
    EXPECT_EQ(choose(), L"res_enu");
    install(L"de");
    EXPECT_EQ(choose(), L"res_de");
    EXPECT_EQ(language, LANG_GERMAN);
    install(L"xx");
    EXPECT_EQ(choose(), L"res_xx");
    EXPECT_EQ(language, LANG_NEUTRAL);
    GlobalDeleteAtom(german);
}

TEST_F(LanguageModules, OnlyTheExpectedVersionServesAndTheServerFillsItsGaps)
{
    // The probe has the name that wins in the test above, yet res_en is chosen below, so a module
    // that does not fit is passed over.
    install(L"xx", L"ztprobe.dll");
    install(L"en");
    EXPECT_EQ(choose(version + 1), L"");
    EXPECT_EQ(getCurrentError()->code(), LibraryError::invalid);
    ASSERT_EQ(choose(), L"res_en");

    // The language module supplies the first text and the server's own resources the second. The
    // handle is withdrawn before library frees the module.
    setLanguageModule(library->handle());
    EXPECT_EQ(resourceString(Status::memoryFull), L"Speicher voll.");
    EXPECT_EQ(resourceString(Status::notSupported), L"Not supported.");
    setLanguageModule(nullptr);
}

} // namespace
} // namespace zentyr
