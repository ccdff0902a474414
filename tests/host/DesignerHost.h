// A host that designs reports as a form designer does: it loads the built server by its file, makes a report, reaches
// the designer interfaces of the report, its sections and its objects through QueryInterface alone, and drives them.
// Its steps are small functions that the dialog tests reuse; DesignerHostTest.cpp is their first user.
//
//     DesignerHost host;
//     host.start();
//     const auto text = host.addText(host.section(L"D"), L"Total", 0, 0);
//     moveObjects(*host.designer(), {text.get()}, host.section(L"D"), {{240, 0}});
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/DesignerReport.h"
#include "interfaces/DesignerReportObject.h"
#include "interfaces/DesignerSection.h"
#include "interfaces/ZentyrReports.h"
#include "tests/automation/LoadedServer.h"
#include "tests/harness/StorageInMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace zentyr::test {

/// Every stream of a saved report, by its path in the storage ("Subdocument 1/Contents"), but the summary, whose
/// dates are those of the save itself. A "Contents" stream is held as the records that it enciphers.
using SavedStreams = std::map<std::wstring, std::vector<std::byte>>;

/// A report as its designer saves a copy of it, which leaves the report as it is.
SavedStreams savedCopyOf(IDReport& designer);

/// The same streams with each record stream deciphered and expanded: two saves of a report with its records compare
/// equal although each draws its own vectors.
SavedStreams plainRecordStreams(const SavedStreams& streams);

/// The section of the area with that code ("RH", "PH", "D", ...) and that place in it, from 1; null if none.
ComPtr<ISection> sectionOfArea(IReport& report, const wchar_t* code, int index = 1);

/// Adds the table of a database file (SQLite) to the report, as IDatabaseTables.Add with the file and the table's
/// name alone; the answer of Add.
HRESULT addFileTable(IReport& report, const std::wstring& file, const wchar_t* table);

class DesignerHost
{
public:
    /// Loads the server and makes a new report; false if either fails.
    bool start();
    /// Lets the report and the Application go. Afterwards the server may unload.
    void stop();
    bool canUnload() const { return m_server.canUnloadNow() == S_OK; }
    const LoadedServer& server() const { return m_server; }

    IApplication& application() const { return *m_application; }
    IReport& report() const { return *m_report; }
    ComPtr<IDReport> designer() const { return queryInterface<IDReport>(m_report.get()); }

    /// The first section of the area with that code ("RH", "PH", "D", ...).
    ComPtr<ISection> section(const wchar_t* area, int index = 1) const;
    ComPtr<IReportObject> addText(ISection& section, const wchar_t* text, LONG left, LONG top) const;
    ComPtr<IReportObject> addBox(ISection& section, LONG left, LONG top, LONG right, LONG bottom) const;

    /// The report as the designer saves a copy of it, which leaves the report as it is.
    SavedStreams save() const;

private:
    LoadedServer m_server;
    ComPtr<IApplication> m_application;
    ComPtr<IReport> m_report;
};

/// A report saves the date and the second of its last change, and an undo is a change too. While one of these lives,
/// the loaded server reads its local clock as standing at the moment the holder was made, so that saves compare
/// equal however long the edits between them take. Made after the server is loaded, and let go before it unloads.
class HeldServerClock
{
public:
    HeldServerClock();
    ~HeldServerClock();
    HeldServerClock(const HeldServerClock&) = delete;
    HeldServerClock& operator=(const HeldServerClock&) = delete;

    /// False where the server reads the clock through no import that this holds.
    bool isHeld() const { return m_system != nullptr; }

private:
    void* m_system = nullptr;
};

/// The rectangle of an object as IReportObject gives it: left, top, width, height.
struct ObjectPlace
{
    LONG left = 0;
    LONG top = 0;
    LONG width = 0;
    LONG height = 0;

    bool operator==(const ObjectPlace&) const = default;
};

ObjectPlace placeOf(IReportObject& object);

/// Moves each object to its point in `section`, as one command of the designer's.
HRESULT moveObjects(IDReport& designer, const std::vector<IReportObject*>& objects, ISection& section,
                    const std::vector<POINT>& points);

/// The names of the commands that undo (redo) would take, next first.
std::vector<std::wstring> undoNames(IDReport& designer);
std::vector<std::wstring> redoNames(IDReport& designer);

/// A variant that holds the objects' automation objects as the designer hands a selection over.
VARIANT selectionOf(const std::vector<IReportObject*>& objects);

/// The visible window that a dialog owns (the message box that it shows), or null.
HWND messageBoxOf(HWND dialog);

/// A standard font object, bold, as a host's font dialog gives one.
ComPtr<IDispatch> standardFont(const wchar_t* face, LONG points);

/// Sets the process's working environment for a test's life.
class WorkingEnvironment
{
public:
    WorkingEnvironment(IDReport& designer, ZTWorkingEnvironment environment) : m_designer(designer)
    {
        EXPECT_EQ(m_designer.setWorkingEnvironment(environment), S_OK);
    }
    ~WorkingEnvironment() { m_designer.setWorkingEnvironment(ztVB); }
    WorkingEnvironment(const WorkingEnvironment&) = delete;
    WorkingEnvironment& operator=(const WorkingEnvironment&) = delete;

private:
    IDReport& m_designer;
};

/// A test of a started host's report through its designer interface, with the report's details section at hand.
class DesignerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.start());
        designer = host.designer();
        ASSERT_TRUE(designer) << "the report answers its designer interface";
        details = host.section(L"D");
        ASSERT_TRUE(details);
    }

    void TearDown() override
    {
        designer = nullptr;
        details = nullptr;
        host.stop();
    }

    DesignerHost host;
    ComPtr<IDReport> designer;
    ComPtr<ISection> details;
};

/// The same for tests that compare saves: the server's clock is held while the test runs, and at its end the host has
/// let everything go.
class SavingDesignerTest : public DesignerTest
{
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(clock.isHeld()) << "the server reads the local clock through its import";
    }

    void TearDown() override
    {
        DesignerTest::TearDown();
        EXPECT_TRUE(host.canUnload()) << "the host has let everything go";
    }

    /// Saves of one test compare equal whatever seconds its edits and undos fall in.
    HeldServerClock clock;
};

} // namespace zentyr::test
