/*
 * Feeds progress reports to status sinks and checks the numbers and texts that come out. The
 * synchronous sink is read back through snapshots, the export sink writes into real but hidden
 * windows whose text is read back, and the status bar sink is asked for its text directly. A
 * separate test follows the reference count of a sink up to the release that clears the caller's
 * pointer.
 */
#include "records/source/DSProgressStatusSinks.h"
#include "records/source/DSSyncStatusSink.h"
#include "tests/harness/StatusChecks.h"

#include <windows.h>

namespace zentyr {
namespace {

using Snapshot = DSSyncStatusSink::Snapshot;

void expectNumbers(const DSSyncStatusSink& sink, std::uint32_t current, std::uint32_t total)
{
    const Snapshot shown = sink.snapshot();
    EXPECT_EQ(shown.current, current);
    EXPECT_EQ(shown.total, total);
}

TEST(SyncStatusSink, ScalesAndStretchesProgress)
{
    struct Case
    {
        std::uint32_t current, total, scale;
        std::uint32_t shownCurrent, shownTotal;
    };
    // With a scale, the shown current is current * scale / total and the scale becomes the total:
    // 1 * 10 / 3 gives 3 of 10. Without one, 250 of 200 raises the total to 250 + 250 / 10 = 275.
    const Case cases[] = {
        {50, 200, 100, 25, 100},   // a quarter of the scale
        {200, 200, 100, 100, 100}, // all of it
        {1, 3, 10, 3, 10},         // truncated, not rounded
        {250, 200, 0, 250, 275},   // past the end: the total grows by a tenth
        {7, 9, 0, 7, 9},           // unscaled
    };
    for (const Case& each : cases) {
        DSSyncStatusSink sink(nullptr);
        EXPECT_TRUE(sink.showProgress(each.current, each.total, each.scale, 0));
        expectNumbers(sink, each.shownCurrent, each.shownTotal);
    }

    DSSyncStatusSink sink(nullptr);
    sink.showCount(4, 9);
    sink.showProgress(3, 0, 0, 0); // nothing to show
    expectNumbers(sink, 4, 9);
    EXPECT_EQ(sink.snapshot().text, L"4 of 9");
}

TEST(SyncStatusSink, NamesWhatRecordsAreReadFrom)
{
    DSSyncStatusSink sink(nullptr);
    sink.showReadingRecords(12, 40, false, false);
    EXPECT_EQ(sink.snapshot().text, L"Reading Records");
    expectNumbers(sink, 12, 40);
    sink.showReadingRecords(1, 2, false, true);
    EXPECT_EQ(sink.snapshot().text, L"Reading Saved Records");
    // With both flags set, the converting text wins over the one for saved records.
    sink.showReadingRecords(1, 2, true, true);
    EXPECT_EQ(sink.snapshot().text, L"Converting Records");

    sink.setProgress(5, 0); // a total of 0 changes nothing
    expectNumbers(sink, 1, 2);
    // The text keeps the 7 as given, while the stored number is held at 2, one below the count of
    // 3.
    sink.showSavingSubreportData(7, 3);
    EXPECT_EQ(sink.snapshot().text, L"Saving data for subreports: 7 of 3");
    expectNumbers(sink, 2, 3); // an index past the count shows the last
    sink.showPhase(DSStatusSink::Phase::accessingDatabase);
    EXPECT_EQ(sink.snapshot().text, L"Accessing Database");
    sink.showReadingOlapGridCells(1, 4);
    EXPECT_EQ(sink.snapshot().text, L"Reading OLAP grid cells: 25%");

    // Deactivating first shows that the reset also makes the sink active again.
    sink.setActive(false);
    sink.resetProgress();
    const Snapshot reset = sink.snapshot();
    EXPECT_TRUE(reset.text.empty());
    EXPECT_EQ(reset.current + reset.total, 0u);
    EXPECT_TRUE(reset.active);
}

TEST(StatusSink, LastReleaseClearsItsHolder)
{
    DSStatusSink* holder = new DSSyncStatusSink(nullptr);
    // The new object starts without a reference: of the two added here, the first release leaves
    // one and the pointer intact, and the second clears it.
    holder->addRef();
    holder->addRef();
    holder->release(&holder);
    ASSERT_NE(holder, nullptr);
    holder->release(&holder);
    EXPECT_EQ(holder, nullptr);
}

/// A window with the three controls of the export progress dialog.
class ExportDialog
{
public:
    ExportDialog()
    {
        m_window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // The dash marks a control that no sink has written to, which the check of a zero total
        // relies on.
        for (const int id : {17008, 17009, 17176})
            CreateWindowExW(0, L"STATIC", L"-", WS_CHILD, 0, 0, 10, 10, m_window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    ~ExportDialog() { DestroyWindow(m_window); }
    // A copy would destroy the same window a second time.
    ExportDialog(const ExportDialog&) = delete;
    ExportDialog& operator=(const ExportDialog&) = delete;

    HWND handle() const { return m_window; }
    std::wstring text(int id) const
    {
        wchar_t buffer[32] = {};
        GetDlgItemTextW(m_window, id, buffer, 32);
        return buffer;
    }

private:
    HWND m_window;
};

TEST(ExportProgressStatusSink, ShowsCountsAndACappedPercentage)
{
    ExportDialog dialog;
    ASSERT_NE(dialog.handle(), nullptr);
    DSExportProgressStatusSink sink(dialog.handle());

    sink.showReadingRecords(42, 100, false, false);
    sink.setTotal(100);
    EXPECT_EQ(dialog.text(17008), L"42");
    EXPECT_EQ(dialog.text(17009), L"100");

    sink.setProgress(5, 0);
    EXPECT_EQ(dialog.text(17176), L"-");
    // The control shows one percent more than was reached, 50 for 49 of 100, but stays at 100 at
    // the end.
    sink.setProgress(49, 100);
    EXPECT_EQ(dialog.text(17176), L"50");
    sink.setProgress(100, 100);
    EXPECT_EQ(dialog.text(17176), L"100");
}

TEST(StatusBarStatusSink, ShowsNothingWithoutAStatusBar)
{
    DSStatusBarStatusSink sink;
    // The call returns false without a bar to write to, yet the text is still kept.
    EXPECT_FALSE(sink.showFormattingPage(3));
    EXPECT_EQ(sink.getText(), L"Formatting Page 3");
}

} // namespace
} // namespace zentyr
