/*
 * Builds and drives the designer's report through its COM interfaces, and turns its state into
 * plain values that tests can compare with `==`. A save goes to a storage in memory, which is then
 * walked into a map from path to bytes, with enciphered contents replaced by their records. The
 * clock holder reroutes one import of the loaded server to a time shared by the whole file. The
 * host's `start` must succeed before its report is used, and `stop` releases what it made.
 */
#include "tests/host/DesignerHost.h"

#include "framework/Bstr.h"
#include "framework/SafeArray.h"
#include "framework/Variant.h"
#include "tests/document/PlainContents.h"
#include "tests/harness/ImportRoutes.h"
#include "support/files/CSMemFile.h"

#include <olectl.h>

namespace zentyr::test {
namespace {

// The name opens with control character 5, as the names of property set streams do, so the
// comparison needs that character too.
constexpr wchar_t summaryStream[] = L"\005SummaryInformation";
/// Enciphered under a vector that each save draws anew: it is compared as the records that it holds.
constexpr wchar_t contentsStream[] = L"Contents";

// Calls itself for each child storage with the path extended: inside "Subdocument 1" the prefix is
// "Subdocument 1/", so its stream "Contents" gets the key "Subdocument 1/Contents". An element
// that cannot be opened gets no entry.
void readStorage(IStorage& storage, const std::wstring& prefix, SavedStreams& streams)
{
    ComPtr<IEnumSTATSTG> elements;
    if (FAILED(storage.EnumElements(0, nullptr, 0, elements.put())))
        return;
    STATSTG element{};
    while (elements->Next(1, &element, nullptr) == S_OK) {
        const std::wstring name = element.pwcsName ? element.pwcsName : L"";
        // The enumerator hands the name's memory to the caller, so it is freed once for each
        // element, after the copy above is taken.
        CoTaskMemFree(element.pwcsName);
        if (element.type == STGTY_STORAGE) {
            ComPtr<IStorage> child;
            if (SUCCEEDED(storage.OpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                              child.put())))
                readStorage(*child, prefix + name + L"/", streams);
        } else if (element.type == STGTY_STREAM && name == contentsStream) {
            // Takes the storage, not a stream: at each level this is the storage that holds the
            // "Contents" just met.
            const std::vector<std::uint8_t> records = plainContents(storage);
            const auto* first = reinterpret_cast<const std::byte*>(records.data());
            streams[prefix + name] = std::vector<std::byte>(first, first + records.size());
        } else if (element.type == STGTY_STREAM && name != summaryStream) {
            ComPtr<IStream> stream;
            if (FAILED(storage.OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put())))
                continue;
            std::vector<std::byte> bytes(static_cast<std::size_t>(element.cbSize.QuadPart));
            ULONG read = 0;
            if (!bytes.empty())
                stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
            // Keeps only the bytes that were delivered. An empty stream still gets an entry, so
            // its presence counts when saves are compared.
            bytes.resize(read);
            streams[prefix + name] = std::move(bytes);
        }
    }
}

/// A record stream opens with the header record, whose tag is all ones.
bool isRecordStream(const std::vector<std::byte>& bytes)
{
    // The tag lies in bytes 2 and 3; the size is tested first so that a shorter stream is never
    // indexed there.
    return bytes.size() > 4 && bytes[2] == std::byte{0xFF} && bytes[3] == std::byte{0xFF};
}

std::vector<std::byte> plainBytes(const std::vector<std::byte>& bytes)
{
    CSMemFile file(bytes);
    const std::vector<std::uint8_t> records = plainRecords(file);
    const auto* first = reinterpret_cast<const std::byte*>(records.data());
    return {first, first + records.size()};
}

// Anything but an array of strings, an empty variant included, gives an empty list.
std::vector<std::wstring> namesIn(const VARIANT& names)
{
    std::vector<std::wstring> list;
    if (names.vt != (VT_ARRAY | VT_BSTR))
        return list;
    for (BSTR name : SafeArrayData<BSTR>(names.parray))
        list.emplace_back(bstrView(name));
    return list;
}

} // namespace

SavedStreams plainRecordStreams(const SavedStreams& streams)
{
    SavedStreams plain;
    for (const auto& [name, bytes] : streams)
        plain[name] = isRecordStream(bytes) ? plainBytes(bytes) : bytes;
    return plain;
}

HRESULT addFileTable(IReport& report, const std::wstring& file, const wchar_t* table)
{
    ComPtr<IDatabase> database;
    ComPtr<IDatabaseTables> tables;
    RETURN_IF_FAILED(report.get_Database(database.put()));
    RETURN_IF_FAILED(database->get_Tables(tables.put()));
    const Variant none = Variant::missing();
    return tables->Add(Bstr(file).get(), Variant(table), none, none, none, none, none, none, none, none);
}

// Each call needs the pointer that the one before it filled, so the chain stops at the first
// failure and the answer is null.
ComPtr<ISection> sectionOfArea(IReport& report, const wchar_t* code, int index)
{
    ComPtr<IAreas> areas;
    ComPtr<IArea> area;
    ComPtr<ISections> sections;
    ComPtr<ISection> section;
    if (FAILED(report.get_Areas(areas.put())) || FAILED(areas->get_Item(Variant(code), area.put())) ||
        FAILED(area->get_Sections(sections.put())) || FAILED(sections->get_Item(Variant(index), section.put())))
        return nullptr;
    return section;
}

bool DesignerHost::start()
{
    return m_server.isLoaded() && SUCCEEDED(m_server.createApplication(m_application)) &&
           SUCCEEDED(m_application->NewReport(m_report.put()));
}

// The report goes before the application that made it; the server itself stays loaded, as
// `m_server` is not touched.
void DesignerHost::stop()
{
    m_report = nullptr;
    m_application = nullptr;
}

ComPtr<ISection> DesignerHost::section(const wchar_t* area, int index) const
{
    return sectionOfArea(*m_report, area, index);
}

ComPtr<IReportObject> DesignerHost::addText(ISection& section, const wchar_t* text, LONG left, LONG top) const
{
    ComPtr<ITextObject> added;
    if (FAILED(section.AddTextObject(Bstr(text).get(), left, top, Variant::missing(), added.put())))
        return nullptr;
    return queryInterface<IReportObject>(added.get());
}

ComPtr<IReportObject> DesignerHost::addBox(ISection& section, LONG left, LONG top, LONG right, LONG bottom) const
{
    ComPtr<IBoxObject> added;
    if (FAILED(section.AddBoxObject(left, top, right, bottom, Variant::missing(), added.put())))
        return nullptr;
    return queryInterface<IReportObject>(added.get());
}

SavedStreams DesignerHost::save() const
{
    const ComPtr<IDReport> report = designer();
    return report ? savedCopyOf(*report) : SavedStreams{};
}

// The storage is committed before it is read. An empty map means that no storage was made or that
// the save failed.
SavedStreams savedCopyOf(IDReport& designer)
{
    SavedStreams streams;
    const ComPtr<IStorage> storage = storageInMemory();
    if (!storage)
        return streams;
    if (FAILED(designer.doSaveCopyAs(storage.get())) || FAILED(storage->Commit(STGC_DEFAULT)))
        return streams;
    readStorage(*storage, L"", streams);
    return streams;
}

namespace {

constexpr wchar_t serverModule[] = L"ztdesrt.dll";
// Kept at file level because the function that replaces GetLocalTime has no parameter for a
// context; every holder therefore shares this one time.
SYSTEMTIME heldTime{};

void WINAPI heldLocalTime(SYSTEMTIME* time)
{
    *time = heldTime;
}

} // namespace

// The time is taken before the import is rerouted, so the server cannot read an unset one. The
// former target is kept for the destructor.
HeldServerClock::HeldServerClock()
{
    GetLocalTime(&heldTime);
    m_system = routeImport(GetModuleHandleW(serverModule), "GetLocalTime", reinterpret_cast<void*>(&heldLocalTime));
}

// Looks the module up again, so the server must still be loaded. In SavingDesignerTest it is: the
// clock belongs to the derived class and is destroyed before the host in its base.
HeldServerClock::~HeldServerClock()
{
    if (m_system)
        routeImport(GetModuleHandleW(serverModule), "GetLocalTime", m_system);
}

ObjectPlace placeOf(IReportObject& object)
{
    ObjectPlace place;
    object.get_Left(&place.left);
    object.get_Top(&place.top);
    object.get_Width(&place.width);
    object.get_Height(&place.height);
    return place;
}

// Objects and points pair by index, so there must be at least as many points as objects. The moves
// are gathered between the start and end calls.
HRESULT moveObjects(IDReport& designer, const std::vector<IReportObject*>& objects, ISection& section,
                    const std::vector<POINT>& points)
{
    RETURN_IF_FAILED(designer.startChangingReportObjects(ztMoveReportObject));
    for (std::size_t index = 0; index < objects.size(); ++index)
        RETURN_IF_FAILED(
            designer.moveOneReportObject(objects[index], &section, points[index].x, points[index].y, nullptr, 0, 0));
    return designer.endChangingReportObjects();
}

std::vector<std::wstring> undoNames(IDReport& designer)
{
    VARIANT_BOOL can = 0;
    Variant names;
    designer.canUndoEx(&can, &names);
    return namesIn(names);
}

std::vector<std::wstring> redoNames(IDReport& designer)
{
    VARIANT_BOOL can = 0;
    Variant names;
    designer.canRedoEx(&can, &names);
    return namesIn(names);
}

// The caller owns the result and must pass it to VariantClear, which releases the array and one
// reference for each object.
VARIANT selectionOf(const std::vector<IReportObject*>& objects)
{
    SafeArray array(VT_DISPATCH, objects.size());
    {
        const auto elements = array.data<IDispatch*>();
        for (std::size_t index = 0; index < objects.size(); ++index) {
            // The array holds a reference of its own; without this, clearing the variant would
            // release one that the object's other holders count on.
            objects[index]->AddRef();
            elements[index] = objects[index];
        }
    }
    VARIANT list;
    VariantInit(&list);
    list.vt = VT_ARRAY | VT_DISPATCH;
    list.parray = array.detach();
    return list;
}

// A CY counts ten-thousandths, so 9 points are stored as 90000. The answer is null if the font
// cannot be made.
ComPtr<IDispatch> standardFont(const wchar_t* face, LONG points)
{
    FONTDESC description{sizeof(FONTDESC),
                         const_cast<LPOLESTR>(face),
                         CY{.int64 = points * 10000LL},
                         FW_BOLD,
                         ANSI_CHARSET,
                         FALSE,
                         FALSE,
                         FALSE};
    ComPtr<IDispatch> font;
    OleCreateFontIndirect(&description, IID_IFontDisp, font.putVoid());
    return font;
}

namespace {

struct OwnedWindowSearch
{
    HWND owner;
    HWND found = nullptr;
};

// Returning false ends the enumeration, so the first visible window with that owner is the one
// kept.
BOOL CALLBACK findOwnedWindow(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<OwnedWindowSearch*>(data);
    if (GetWindow(window, GW_OWNER) == search.owner && IsWindowVisible(window))
        search.found = window;
    return !search.found;
}

} // namespace

// Only the calling thread's windows are searched, so call it on the thread that runs the dialog,
// as a driver's step does.
HWND messageBoxOf(HWND dialog)
{
    OwnedWindowSearch search{dialog};
    EnumThreadWindows(GetCurrentThreadId(), &findOwnedWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace zentyr::test
