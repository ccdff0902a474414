/*
 * Keeps a report's summary values in the one property section with the key `formatId`, and moves
 * them between memory and the storage's summary stream. Setters go through `set` and getters
 * through `find`; neither adds a missing section, so the constructor makes it first. Times are
 * handled as 64-bit FILETIME ticks, with zero standing for "never". The stored editing time lacks
 * the period now running until `addCountToEditTime` adds it, after which the count has to be
 * started again.
 */
#include "support/propertysets/CSSummaryInfo.h"

#include "framework/ComPtr.h"
#include "framework/ResourceStrings.h"
#include "support/ApplicationName.h"
#include "support/files/Storage.h"
#include "support/strings/Strings.h"

#include <bit>
#include <cwchar>

namespace zentyr {
namespace {

constexpr wchar_t streamName[] = L"\005SummaryInformation";
constexpr std::uint32_t win32Platform = 0x20000;
// A FILETIME tick is 100 nanoseconds, so a minute has 60 × 10,000,000 of them.
constexpr std::uint64_t ticksPerMinute = 600'000'000;

/// Files that still name the product's former maker take the present name when they are saved.
constexpr std::wstring_view formerMaker = L"tolvane";

FILETIME toFileTime(std::uint64_t ticks)
{
    return std::bit_cast<FILETIME>(ticks);
}

std::uint64_t currentTicks()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return std::bit_cast<std::uint64_t>(now);
}

std::optional<SYSTEMTIME> toLocalTime(const FILETIME& time)
{
    FILETIME local;
    SYSTEMTIME result;
    if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &result))
        return std::nullopt;
    return result;
}

} // namespace

CSSummaryInfo::CSSummaryInfo()
{
    setFormatVersion(0);
    // The low word of GetVersion has the major version in its low byte and the minor in its high
    // byte: 6.2 gives 0x0206, and the sum is 0x20206.
    setOsVersion(win32Platform + LOWORD(GetVersion()));
    setClassId(formatId);
    // Has to come before the first `set`, which would otherwise find no section and store nothing.
    getSection(formatId);

    // Files list the properties in this order.
    set(Id::codePage, static_cast<std::int16_t>(GetACP()));
    for (Id id : {Id::title, Id::subject, Id::author, Id::keywords, Id::comments, Id::templateName, Id::lastAuthor})
        set(id, std::wstring_view());
    set(Id::revision, std::wstring_view(L"0"));
    // Zero is what the getters turn into an empty text or `invalidDay`.
    for (Id id : {Id::editTime, Id::lastPrinted, Id::lastSaved, Id::created})
        set(id, FILETIME{});
    for (Id id : {Id::pageCount, Id::wordCount, Id::charCount})
        set(id, std::int32_t{0});
    setAppName({});

    // An opened document is being edited from now on too, not since the clock's epoch.
    startEditTimeCount();
}

CSProperty::Bytes CSSummaryInfo::getThumbnail() const
{
    const CSProperty* property = find(Id::thumbnail);
    return property && property->type() == VT_CF ? property->getValue() : CSProperty::Bytes();
}

bool CSSummaryInfo::setThumbnail(CSProperty::Bytes clipboardData)
{
    constexpr auto id = static_cast<CSProperty::Id>(Id::thumbnail);

    CSPropertySection* section = findSection(formatId);
    // Without a section, storing a thumbnail fails, but removing one succeeds, since there is
    // nothing to remove.
    if (!clipboardData.empty())
        return section && section->findOrAdd(id).setBytes(VT_CF, clipboardData);
    if (section)
        section->remove(id);
    return true;
}

DayNumber CSSummaryInfo::getCreateDayNumber() const
{
    const std::uint64_t ticks = getTicks(Id::created);
    // Zero ticks would convert without an error, to a day in 1601, so they are sorted out
    // beforehand.
    const std::optional<SYSTEMTIME> time = ticks != 0 ? toLocalTime(toFileTime(ticks)) : std::nullopt;
    return time ? dateToDayNumber(time->wYear, time->wMonth, time->wDay) : invalidDay;
}

std::wstring CSSummaryInfo::getTotalEditTime() const
{
    // Whole minutes only: 54,300,000,000 ticks are 90.5 minutes and give 90.
    return std::to_wstring(totalEditTicks() / ticksPerMinute) + L' ' + loadString(SummaryText::minutes);
}

void CSSummaryInfo::recordCreateDate()
{
    set(Id::created, toFileTime(currentTicks()));
}

void CSSummaryInfo::recordSaveDate()
{
    set(Id::lastSaved, toFileTime(currentTicks()));
}

void CSSummaryInfo::incrementRevision()
{
    // Text that does not start with a number counts as 0, so the next revision is 1; "7" becomes
    // "8".
    const std::uint32_t next = std::wcstoul(getRevisionNumber().c_str(), nullptr, 10) + 1;
    set(Id::revision, std::wstring_view(std::to_wstring(next)));
}

void CSSummaryInfo::startEditTimeCount()
{
    m_editStart = currentTicks();
}

void CSSummaryInfo::addCountToEditTime()
{
    set(Id::editTime, toFileTime(totalEditTicks()));
}

void CSSummaryInfo::initForNewDocument()
{
    startEditTimeCount();
    recordCreateDate();
    setPageCount(1);
    setAppName(applicationName());
}

void CSSummaryInfo::updateForSave()
{
    recordSaveDate();
    incrementRevision();
    setLastAuthor(getAuthor());
    // The count restarts right after it is added, or the same period would count twice. With 10
    // minutes stored and 5 running, 15 are stored; without the restart the total would at once
    // read 20.
    addCountToEditTime();
    startEditTimeCount();
    // The name may stand anywhere in the text and in any case. Names of other applications are
    // kept.
    if (findNoCase(getAppName(), formerMaker) != std::wstring_view::npos)
        setAppName(applicationName());
}

bool CSSummaryInfo::writeToStorage(IStorage& storage)
{
    ComPtr<IStream> stream;
    // A set read from a damaged stream may hold properties that no write takes; the summary is written afresh
    // without them, so that a damaged summary never keeps the report from being saved.
    removeUnstorableProperties();
    // The commit is reached only once the stream has been made and completely written.
    return SUCCEEDED(storage.CreateStream(streamName, StorageMode::create, 0, 0, stream.put())) &&
           writeToStream(*stream) && SUCCEEDED(storage.Commit(STGC_DEFAULT));
}

bool CSSummaryInfo::readFromStorage(IStorage& storage)
{
    ComPtr<IStream> stream;
    // Read into a set of its own, so that a failure halfway leaves the present properties alone.
    CSPropertySet loaded;
    if (FAILED(storage.OpenStream(streamName, nullptr, StorageMode::read, 0, stream.put())) ||
        !loaded.readFromStream(*stream))
        return false;
    // Assigns the base part alone: all sections are replaced, while `m_editStart` keeps its value
    // and the running period goes on.
    CSPropertySet::operator=(std::move(loaded));
    return true;
}

std::wstring CSSummaryInfo::formatFileTime(const FILETIME& time)
{
    constexpr int capacity = 128;

    const std::optional<SYSTEMTIME> local = toLocalTime(time);
    wchar_t dateText[capacity];
    wchar_t timeText[capacity];
    // Both functions return 0 on failure, a buffer that is too small included.
    if (!local || !GetDateFormatW(LOCALE_USER_DEFAULT, 0, &*local, nullptr, dateText, capacity) ||
        !GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &*local, nullptr, timeText, capacity))
        return {};
    return std::wstring(dateText) + L' ' + timeText;
}

const CSProperty* CSSummaryInfo::find(Id id) const
{
    const CSPropertySection* section = findSection(formatId);
    return section ? section->find(static_cast<CSProperty::Id>(id)) : nullptr;
}

std::wstring CSSummaryInfo::getText(Id id) const
{
    const CSProperty* property = find(id);
    if (!property)
        return {};
    if (std::optional<std::wstring> text = property->wideText())
        return std::move(*text);

    // The code page is stored signed, which makes UTF-8's negative.
    const CSProperty* codePage = find(Id::codePage);
    // UTF-8 is 65001, which a signed 16-bit value holds as -535; the cast to unsigned gives 65001
    // again. Without a usable code page property the system's ANSI code page is taken.
    return toWide(property->narrowText().value_or(""),
                  static_cast<std::uint16_t>(codePage ? codePage->asInt16().value_or(CP_ACP) : CP_ACP));
}

std::uint64_t CSSummaryInfo::getTicks(Id id) const
{
    const CSProperty* property = find(id);
    // A missing property and one that holds no file time both give 0, that is "never".
    return property ? std::bit_cast<std::uint64_t>(property->asFileTime().value_or(FILETIME{})) : 0;
}

std::wstring CSSummaryInfo::getTimeText(Id id) const
{
    const std::uint64_t ticks = getTicks(id);
    return ticks != 0 ? formatFileTime(toFileTime(ticks)) : std::wstring();
}

// Changes neither the stored time nor the start. The subtraction is unsigned, so taking the larger
// of the two times makes a clock that was set back add 0 instead of a huge number.
std::uint64_t CSSummaryInfo::totalEditTicks() const
{
    // The clock may have been set back.
    return getTicks(Id::editTime) + (std::max(currentTicks(), m_editStart) - m_editStart);
}

} // namespace zentyr
