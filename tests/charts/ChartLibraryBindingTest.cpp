/*
 * Checks the layer that loads the chart engine and its dialog module at run time and forwards
 * calls to them: what a caller gets while a module is absent, loaded, unloaded or loaded again.
 * The loaded modules are state that the tests share, so the fixture drops the dialog module before
 * a test and puts the engine back after it. A forwarded call looks its entry up by name and keeps
 * the address in the module's table, and after an unload such a call has to answer a fixed failure
 * value instead. Two tests also write installation settings, which decide the folder where the
 * engine is looked for first.
 */
#include "interfaces/ChartDialogs.h"
#include "charts/ChartLibrary.h"
#include "charts/ChartLibraryBinding.h"
#include "model/chart/DSChartInterface.h"
#include "framework/ResourceStrings.h"
#include "support/errors/ErrorChain.h"
#include "support/system/Profile.h"
#include "tests/model/chart/InstallationKey.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentyr::test {
namespace {

/// Each test starts without the dialog module, whatever a test before it left loaded, and leaves the engine loaded
/// from beside the tests, as the other tests of the folder find it.
class ChartLibraryBinding : public testing::Test
{
protected:
    // The unload has to answer 1 even with no dialog module loaded, as is the case before the
    // first test.
    void SetUp() override { ASSERT_EQ(unloadChartDialogLibrary(), 1); }
    void TearDown() override
    {
        (void)unloadChartDialogLibrary();
        // An unload can leave no holder at all, so the holder is tested before it is asked whether
        // it is loaded.
        if (!chartbinding::engine().holder || !chartbinding::engine().holder->isLoaded()) {
            (void)unloadChartLibrary(1);
            ASSERT_EQ(loadChartLibrary(), 1);
        }
    }

    // Asks Windows for the file behind the engine's handle, which tells apart two copies of the
    // same name in different folders. It needs a loaded engine: for a null handle
    // GetModuleFileNameW gives the path of the test program itself.
    static std::wstring loadedEngineFile()
    {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(chartbinding::engine().handle, path, MAX_PATH);
        return path;
    }
};

TEST_F(ChartLibraryBinding, EveryEntryAnswersTheLibrarysFailureOnceTheEngineIsUnloaded)
{
    ASSERT_EQ(loadChartLibrary(), 1);
    // Calling this entry while the engine is loaded gets its address looked up, so its case in the
    // table below also covers an entry that was used before the unload.
    const TDGGraph graph = AllocGraphPtr();
    ASSERT_NE(graph, nullptr);
    FreeGraphPtr(graph);
    ASSERT_EQ(unloadChartLibrary(1), 1);

    TDGAttrValue value{};
    IOPATH path{};
    TDGItemAddress address{1, -3, -3};
    RECT rect{0, 0, 10, 10};
    POINT point{1, 1};
    char text[kChartTextCapacity] = {};
    const double number = 1.5;
    struct Case
    {
        const char* entry;
        std::function<double()> call;
        // A double, so that one table can hold statuses, pointers turned into 1 or 0, and the
        // date's own floating-point result. The failure value differs by entry: 2 for many, but 0
        // for a pointer and also for entries such as StdFormat and IOseek.
        double failure;
    };
    const Case cases[] = {
        {"InitTDGLIB", [] { return InitTDGLIB(); }, 2},
        {"InitExternalPtr", [] { return InitExternalPtr(nullptr, nullptr); }, 2},
        {"AllocGraphPtr", [] { return AllocGraphPtr() ? 1 : 0; }, 0},
        {"TrimSeries", [] { return TrimSeries(nullptr, 1); }, 2},
        {"DESetDestRect", [&] { return DESetDestRect(nullptr, &rect); }, 2},
        {"DrawTheGraph", [] { return DrawTheGraph(nullptr, nullptr, 1, 1, 1); }, 2},
        {"HS_DryRunTheGraph", [] { return HS_DryRunTheGraph(nullptr, nullptr, 1, 1, 1, nullptr); }, 0},
        {"GetGraphAttrSI", [&] { return GetGraphAttrSI(nullptr, 0, 585, &value); }, 2},
        {"StdFormat", [&] { return StdFormat(number, nullptr, text, kChartTextCapacity); }, 0},
        {"Make1900Date", [] { return Make1900Date(2000, 1, 1); }, 0.0},
        {"GetGraphTitle", [&] { return GetGraphTitle(nullptr, text); }, 2},
        {"_SetGraphRowColData", [&] { return _SetGraphRowColData(nullptr, 0, 0, &number); }, 2},
        {"FindDetNode", [&] { return FindDetNode(nullptr, &point, 0) ? 1 : 0; }, 0},
        {"Select_AddItem", [&] { return Select_AddItem(nullptr, nullptr, &address) ? 1 : 0; }, 0},
        {"Select_RebuildList", [] { return Select_RebuildList(nullptr, nullptr); }, 0},
        {"dvScaleHeight", [] { return dvScaleHeight(nullptr, 10); }, 2},
        {"IOopen", [&] { return IOopen(&path, "file", 0, 1); }, 2},
        {"IOseek", [&] { return IOseek(&path, 0, 2); }, 0},
        {"TDIReadPath", [&] { return TDIReadPath(&path, text, 1); }, 0},
        {"OldSave_TIFFGraph", [&] { return OldSave_TIFFGraph(nullptr, 0, 1, 0, text); }, 2},
        {"ExportPNG", [] { return ExportPNG(nullptr, nullptr, "a.png", 10, 10, 0); }, 2},
        // The library answers 0 for a graph file written or read: one that cannot be reached answers otherwise.
        {"Save_TIFFGraphPath", [&] { return Save_TIFFGraphPath(&path, nullptr, 1247, 1, 0); }, 2},
        {"Load_TIFFGraphPath", [&] { return Load_TIFFGraphPath(&path, nullptr, 1247); }, 2},
    };
    for (const Case& each : cases)
        EXPECT_EQ(each.call(), each.failure) << each.entry;
    // Those without a result call nothing, and leave what they would fill as it was.
    TDGDataInfo info{};
    // A value that the call would have to overwrite if it filled the structure; the point's 1 and
    // the name's text below serve the same way.
    info.groups = 7;
    GetGraphDataInfo(nullptr, &info);
    EXPECT_EQ(info.groups, 7);
    dvPoint(nullptr, &point);
    EXPECT_EQ(point.x, 1);
    std::wstring name = L"as it was";
    GetRamFileName(nullptr, name);
    EXPECT_EQ(name, L"as it was");

    EXPECT_EQ(unloadChartLibrary(1), 1) << "with no holder, nothing to do";
    ASSERT_EQ(loadChartLibrary(), 1) << "a new load after an unload";
    // This refusal is the same 2 that the entry gives without an engine, so it is the allocation
    // after it that shows the engine is really back.
    EXPECT_EQ(GetGraphAttrSI(nullptr, 0, 585, &value), 2) << "the library's own refusal of no graph";
    const TDGGraph again = AllocGraphPtr();
    EXPECT_NE(again, nullptr);
    FreeGraphPtr(again);
}

TEST_F(ChartLibraryBinding, AnEntryThatTheModuleLacksIsLookedForAgainAtEachCall)
{
    ASSERT_EQ(loadChartLibrary(), 1);
    // A table of the test's own over the engine's real handle: its entries start empty, and the
    // failed look-ups leave the shared table alone.
    chartbinding::BoundModule<chartbinding::EngineEntry> module;
    module.handle = chartbinding::engine().handle;
    using Allocate = decltype(&::AllocGraphPtr);
    // The slot says where an address is kept and the text says which name is looked up, so a wrong
    // name can be tried on a real entry's slot.
    constexpr auto slot = chartbinding::EngineEntry::AllocGraphPtr;
    // The second round shows that the first failure left nothing behind that a later call would
    // use.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(chartbinding::forward<Allocate>(module, slot, "NoSuchEntry", nullptr), nullptr);
        EXPECT_EQ(module.entries[std::size_t(slot)], nullptr) << "a failed look-up is not kept";
    }
    // The same slot with the right name now succeeds and keeps the address, so the two misses
    // before it did not spoil the slot.
    const TDGGraph graph = chartbinding::forward<Allocate>(module, slot, "AllocGraphPtr", nullptr);
    EXPECT_NE(graph, nullptr);
    EXPECT_NE(module.entries[std::size_t(slot)], nullptr);
    FreeGraphPtr(graph);
}

TEST_F(ChartLibraryBinding, TheEngineComesFromTheSharedFolderOrElseFromBesideTheServer)
{
    InstallationKey key;
    TempFolder shared;
    // The shared folder is still empty, so the first place searched has no engine to offer.
    key.setText(commonFilesValue, shared.path());
    ASSERT_EQ(unloadChartLibrary(1), 1);
    // Cleared so that an error found after the load can only come from the load itself.
    clearCurrentError();
    ASSERT_EQ(loadChartLibrary(), 1) << "the second attempt, beside the server";
    EXPECT_EQ(getCurrentErrorCode(), Status::ok) << "the first place's miss is nobody's error";
    EXPECT_EQ(loadedEngineFile(), moduleFolder() + L"kcxsdk80.dll");
    EXPECT_EQ(loadChartLibrary(), 1);

    // The engine has to go before the next load, since a load with one already present would not
    // show which folder is searched first.
    ASSERT_EQ(unloadChartLibrary(1), 1);
    ASSERT_TRUE(CopyFileW((moduleFolder() + L"kcxsdk80.dll").c_str(), shared.file(L"kcxsdk80.dll").c_str(), TRUE));
    ASSERT_EQ(loadChartLibrary(), 1);
    EXPECT_EQ(loadedEngineFile(), shared.file(L"kcxsdk80.dll"));
    const TDGGraph graph = AllocGraphPtr();
    EXPECT_NE(graph, nullptr);
    FreeGraphPtr(graph);
    // Unloaded while the temporary folder still exists, because Windows does not delete the file
    // of a loaded library. TearDown then runs after the key and the folder are gone, and loads the
    // engine from beside the tests again.
    ASSERT_EQ(unloadChartLibrary(1), 1);
}

TEST_F(ChartLibraryBinding, InstallationSettingsAreReadOnlyWhenTheyAreTexts)
{
    InstallationKey key;
    // Marker texts: one that is still there after a call shows that the call did not write that
    // setting.
    std::wstring commonFiles = L"unread";
    std::wstring supportPath = L"unread";
    EXPECT_EQ(getChartFolders(commonFiles, supportPath), 0) << "no values";
    key.setNumber(commonFilesValue, 3);
    // The support path is valid from here on, so the failure below is due to the common files
    // value alone.
    key.setText(L"ChartSupportPath", L"C:\\Charts\\");
    EXPECT_EQ(readInstallationSetting(commonFilesValue, commonFiles), 0) << "a number is no folder";
    EXPECT_EQ(getChartFolders(commonFiles, supportPath), 0);
    EXPECT_EQ(supportPath, L"unread") << "not read after the folder failed";
    key.setText(commonFilesValue, L"C:\\Shared\\");
    EXPECT_EQ(getChartFolders(commonFiles, supportPath), 1);
    EXPECT_EQ(commonFiles, L"C:\\Shared\\");
    EXPECT_EQ(supportPath, L"C:\\Charts\\");
}

TEST_F(ChartLibraryBinding, EditorDialogsThatCannotBeShownConfirmNothing)
{
    TDGGraph graph = nullptr;
    TDGList list = nullptr;
    std::int32_t value = 0;
    struct Case
    {
        const char* dialog;
        std::function<std::int32_t()> prompt;
    };
    const Case cases[] = {
        {"data analyzer", [&] { return PromptDataAnalyzerDialog(nullptr, nullptr, &graph, 0, &value); }},
        {"chart types", [&] { return PromptChartTypesDialog(nullptr, nullptr, &graph, 1, &value); }},
        {"chart options",
         [&] { return PromptChartOptionsDialog(nullptr, nullptr, &graph, nullptr, &list, 1, &value); }},
        {"formatting", [&] { return PromptFormattingDialog(nullptr, nullptr, &graph, &list, nullptr, &value, 0); }},
        {"series options",
         [&] { return PromptSeriesOptionsDialog(nullptr, nullptr, &graph, nullptr, &list, 1, &value); }},
        {"grid scale", [&] { return PromptGridScaleDialog(nullptr, nullptr, &graph, nullptr, &list, 0, 1, &value); }},
        {"3D view angle", [&] { return Prompt3DViewAnglePresetDialog(nullptr, nullptr, &graph, &value); }},
        {"title", [&] { return PromptTitleDialog(nullptr, nullptr, &graph, nullptr, &value); }},
        {"model preset", [&] { return PromptModelPresetDialog(nullptr, nullptr, &graph, 0, &value); }},
    };
    // The failure without the module is 2, while the same prompts with the module loaded answer 0
    // for a null graph, so the two numbers tell which side answered.
    for (const Case& each : cases)
        EXPECT_EQ(each.prompt(), 2) << each.dialog << ", with no dialog module";

    ASSERT_EQ(ensureChartEditor(), 1) << "the dialog module beside the server";
    EXPECT_EQ(loadChartDialogLibrary(), 1);
    // Nothing here drives a dialog, so each prompt has to come back by itself when it is given a
    // null graph.
    for (const Case& each : cases) {
        EXPECT_EQ(each.prompt(), 0) << each.dialog;
        EXPECT_EQ(graph, nullptr) << each.dialog << " kept the graph";
        EXPECT_EQ(value, 0) << each.dialog;
    }
    ASSERT_EQ(unloadChartDialogLibrary(), 1);
    // This prompt has just been answered by the module, so the 2 shows that an address found
    // earlier is not used after the unload.
    EXPECT_EQ(PromptTitleDialog(nullptr, nullptr, &graph, nullptr, &value), 2);
}

} // namespace
} // namespace zentyr::test
