// ExportFormatAnswers answers a record export's questions about formats at the current record: an object's or a
// field element's font and colour, an object's border and its object format, a field's format, and a section's or
// an area's options, each with its conditions evaluated. A module may hand a value of its own with the question;
// the conditions then see it as the field's current value.
//
// The export engine owns one over its record scope and prepares it before the job starts; the callback table calls
// it. The records it hands out are its own, made once and filled again on each answer, so each stays valid until
// the next answer of its kind.
//
//     ExportFormatAnswers formats(scope, sections);
//     RETURN_IF_ERROR(formats.prepare());
//     FontRecord* font = nullptr;
//     RETURN_IF_CALLBACK_FAILED(formats.getFontRecord(design, &font, nullptr));
#pragma once

#include "export/engine/ExportCallbackResult.h"
#include "export/engine/ExportModelRecords.h"
#include "export/engine/ExportRecordScope.h"
#include "export/engine/ExportSectionTracker.h"
#include "support/Status.h"

#include <cstddef>
#include <span>
#include <vector>

namespace zentyr {

class ExportFormatAnswers
{
public:
    ExportFormatAnswers(const ExportRecordScope& scope, const ExportSectionTracker& sections)
        : m_scope(scope), m_sections(sections)
    {}
    ExportFormatAnswers(const ExportFormatAnswers&) = delete;
    ExportFormatAnswers& operator=(const ExportFormatAnswers&) = delete;
    ~ExportFormatAnswers();

    /// Makes the font and field-format records that the answers fill.
    Status prepare();

    /// `value` (may be null) is the value that the module asks about.
    CallbackResult getFontRecord(const FontRecord* font, FontRecord** evaluated, const void* value);
    CallbackResult getBorderRecord(const BorderRecord* border, const BorderRecord** evaluated, const void* value);
    CallbackResult getFieldFormatRecord(const FieldFormatRecord* format, const FieldFormatRecord** evaluated,
                                        const void* value);
    CallbackResult getObjectFormatRecord(const ObjectFormatRecord* format, const ObjectFormatRecord** evaluated,
                                         const void* value)
    {
        return answerKept(format, evaluated) ? CallbackResult::ok : objectFormatRecordAnyWay(format, evaluated, value);
    }
    /// A section's options, or an area's when the record names no section; shown from the scope's group level.
    CallbackResult getSectionFormatRecord(const SectionFormatRecord* format, const SectionFormatRecord** evaluated)
    {
        return answerKept(format, evaluated) ? CallbackResult::ok : sectionFormatRecordAnyWay(format, evaluated);
    }
    /// The kept answer of an object's format, handed out when it is the one that the module asks about next in the
    /// order of the record before, as it most often is; false where getObjectFormatRecord must answer. It fails
    /// nothing and raises nothing.
    bool answerKept(const ObjectFormatRecord* format, const ObjectFormatRecord** evaluated)
    {
        if (!format || !evaluated || format->size < sizeof(ObjectFormatRecord) || !keepsAnswers())
            return false;
        const auto* entry = m_keptObjectFormats.atNext(static_cast<const ObjectFormatRecordData*>(format)->object);
        if (!entry || !entry->kept)
            return false;
        *evaluated = &entry->record;
        return true;
    }
    /// The same for a section's or an area's format.
    bool answerKept(const SectionFormatRecord* format, const SectionFormatRecord** evaluated)
    {
        if (!format || !evaluated || format->size < sizeof(SectionFormatRecord) || !keepsAnswers())
            return false;
        const auto& data = *static_cast<const SectionFormatRecordData*>(format);
        const auto* entry = m_keptSectionFormats.atNext(data.section ? static_cast<const void*>(data.section)
                                                                     : static_cast<const void*>(data.area));
        if (!entry || !entry->kept)
            return false;
        *evaluated = &entry->record;
        return true;
    }

    /// Whether the kept answers hold now (the job has started and no host's Format handler has run), for the kept
    /// run (ExportKeptRun), which hands them out from a table made as a record's sections are entered.
    bool keepsAnswersNow() const { return keepsAnswers(); }
    /// Where the kept answers of objects' and of sections' formats keep their place in the order.
    std::size_t* objectFormatsCursor() { return m_keptObjectFormats.cursor(); }
    std::size_t* sectionFormatsCursor() { return m_keptSectionFormats.cursor(); }

private:
    /// The answers for the formats that have no conditions: those stay as the design's for the whole run, unless a
    /// host's Format event changes them, and are made once each. A module asks for them in the same order at every
    /// record, and each format is judged once whether it can be kept.
    template <class Record>
    class KeptAnswers
    {
    public:
        struct Entry
        {
            const void* key = nullptr;
            bool kept = false;
            Record record;
        };

        /// What was judged for `key`, or null.
        Entry* find(const void* key);
        /// What was judged for `key` when it is the one that follows the last found (or the first, after the last),
        /// or the last found again; else null.
        const Entry* atNext(const void* key)
        {
            const std::size_t count = m_entries.size();
            const std::size_t next = m_next < count ? m_next : 0;
            if (next < count && m_entries[next].key == key) {
                m_next = next + 1;
                return &m_entries[next];
            }
            // A module may ask about the same format twice in a row (an area's section, then its first column's).
            if (m_next > 0 && m_next <= count && m_entries[m_next - 1].key == key)
                return &m_entries[m_next - 1];
            return nullptr;
        }
        /// The entry to judge and fill for `key`, or null when no more are kept.
        Entry* add(const void* key);
        std::span<Entry> entries() { return m_entries; }
        std::size_t* cursor() { return &m_next; }

    private:
        // Room for all that are kept is made at the first, so that a record handed out stays where it is.
        std::vector<Entry> m_entries;
        std::size_t m_next = 0;
    };

    /// The kept answer of `key`, or null; `entry` is then where to keep the answer about to be made, or null.
    template <class Record>
    Record* keptAnswer(KeptAnswers<Record>& answers, const void* key, typename KeptAnswers<Record>::Entry*& entry);

    DSRecordWindow* window() const { return m_scope.window(); }
    /// Whether the answers kept hold: the job has started and no host's Format handler has run.
    bool keepsAnswers() const { return window() && !m_sections.formatHandlersRan(); }
    /// getObjectFormatRecord and getSectionFormatRecord where the answer is not the kept one that comes next.
    CallbackResult objectFormatRecordAnyWay(const ObjectFormatRecord* format, const ObjectFormatRecord** evaluated,
                                            const void* value);
    CallbackResult sectionFormatRecordAnyWay(const SectionFormatRecord* format, const SectionFormatRecord** evaluated);

    const ExportRecordScope& m_scope;
    const ExportSectionTracker& m_sections;
    FontRecordData* m_fontRecord = nullptr;
    ObjectFormatRecordData m_objectFormatRecord;
    FieldFormatRecordData* m_fieldFormatRecord = nullptr;
    BorderRecordData m_borderRecord;
    SectionFormatRecordData m_sectionFormatRecord;
    KeptAnswers<ObjectFormatRecordData> m_keptObjectFormats;
    KeptAnswers<SectionFormatRecordData> m_keptSectionFormats;
};

} // namespace zentyr
