// The title, author, dates and editing time that a report file carries in its standard summary stream. The report
// document owns one.
//
// A property that a file lacks reads as empty or zero. After reading a file that has no summary section at all, the
// setters store nothing and answer false.
#pragma once

#include "support/Status.h"
#include "support/dates/Dates.h"
#include "support/propertysets/CSPropertySet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentyr {

namespace SummaryText {

DEFINE_STRING(minutes, 4358, "min");

} // namespace SummaryText

class CSSummaryInfo : public CSPropertySet
{
public:
    static constexpr GUID formatId{0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};

    CSSummaryInfo();

    std::wstring getTitle() const { return getText(Id::title); }
    std::wstring getSubject() const { return getText(Id::subject); }
    std::wstring getAuthor() const { return getText(Id::author); }
    std::wstring getKeywords() const { return getText(Id::keywords); }
    std::wstring getComments() const { return getText(Id::comments); }
    std::wstring getTemplate() const { return getText(Id::templateName); }
    std::wstring getLastAuthor() const { return getText(Id::lastAuthor); }
    std::wstring getRevisionNumber() const { return getText(Id::revision); }
    std::wstring getAppName() const { return getText(Id::appName); }

    bool setTitle(std::wstring_view text) { return set(Id::title, text); }
    bool setSubject(std::wstring_view text) { return set(Id::subject, text); }
    bool setAuthor(std::wstring_view text) { return set(Id::author, text); }
    bool setKeywords(std::wstring_view text) { return set(Id::keywords, text); }
    bool setComments(std::wstring_view text) { return set(Id::comments, text); }
    bool setTemplate(std::wstring_view text) { return set(Id::templateName, text); }
    bool setLastAuthor(std::wstring_view text) { return set(Id::lastAuthor, text); }
    bool setAppName(std::wstring_view text) { return set(Id::appName, text); }

    bool setPageCount(std::int32_t count) { return set(Id::pageCount, count); }
    bool setWordCount(std::int32_t count) { return set(Id::wordCount, count); }
    bool setCharCount(std::int32_t count) { return set(Id::charCount, count); }

    /// Clipboard data, starting with its format tag. An empty thumbnail is none.
    CSProperty::Bytes getThumbnail() const;
    bool setThumbnail(CSProperty::Bytes clipboardData);

    /// As formatFileTime writes them; empty when it never happened.
    std::wstring getCreateDate() const { return getTimeText(Id::created); }
    std::wstring getSaveDate() const { return getTimeText(Id::lastSaved); }
    std::wstring getLastPrintedTime() const { return getTimeText(Id::lastPrinted); }

    /// The local date, or invalidDay.
    DayNumber getCreateDayNumber() const;

    /// In whole minutes, the present period included: "90 min".
    std::wstring getTotalEditTime() const;

    void recordCreateDate();
    void recordSaveDate();
    void incrementRevision();
    void startEditTimeCount();
    void addCountToEditTime();

    void initForNewDocument();
    /// Brings the dates, the revision, the last author and the editing time up to date before each save.
    void updateForSave();

    /// Commits the storage too. A set that holds what no write takes, as a damaged stream leaves, is written without
    /// it.
    bool writeToStorage(IStorage& storage);
    /// A failure leaves everything as it was.
    bool readFromStorage(IStorage& storage);

    /// The user's short date and time, in local time; empty when it cannot be formatted.
    static std::wstring formatFileTime(const FILETIME& time);

private:
    enum class Id : CSProperty::Id {
        codePage = 1,
        title,
        subject,
        author,
        keywords,
        comments,
        templateName,
        lastAuthor,
        revision,
        editTime,
        lastPrinted,
        created,
        lastSaved,
        pageCount,
        wordCount,
        charCount,
        thumbnail,
        appName,
    };

    template <typename Value>
    bool set(Id id, const Value& value)
    {
        CSPropertySection* section = findSection(formatId);
        return section && section->set(static_cast<CSProperty::Id>(id), value);
    }

    const CSProperty* find(Id id) const;
    std::wstring getText(Id id) const;
    std::uint64_t getTicks(Id id) const;
    std::wstring getTimeText(Id id) const;
    std::uint64_t totalEditTicks() const;

    std::uint64_t m_editStart = 0; ///< In the ticks of a FILETIME.
};

} // namespace zentyr
