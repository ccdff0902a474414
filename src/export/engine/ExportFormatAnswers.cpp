/*
 * Turns a design record handed in by a module into a record of the options in force at the current
 * data row. The methods check their arguments, take the report object, element, section or area
 * out of the record, evaluate its conditions against the scope's window and write the result into
 * a record that this class owns. Font, border and field-format questions are evaluated on each
 * call, while object and section formats without conditions are kept by address and handed out
 * again until a Format handler has run. prepare must succeed before a font or field format is
 * asked for, because those answers are written through the pointers it sets.
 */
#include "export/engine/ExportFormatAnswers.h"

#include "export/engine/ExportFormatContext.h"
#include "export/engine/ExportFormatRecords.h"
#include "export/engine/ExportModel.h"
#include "export/engine/ExportRecordHeap.h"
#include "export/engine/ExportSectionTracker.h"
#include "fields/RDFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/text/RDFieldElement.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {
namespace {

/// The options that hold at the current record: the design's own where it has no compiled condition, with no value
/// made for the conditions and no reference taken, as evaluateConditions would answer; else what `evaluate` makes,
/// held in `held`. Null after a failure.
template <class Format, class Instance, class Evaluate>
const Instance* optionsAtRecord(const Format& design, RefPtr<const Instance>& held, Evaluate evaluate)
{
    // The design's own options come back as a bare pointer and `held` stays empty. Otherwise the
    // pointer belongs to `held`, so the caller must keep `held` in scope for as long as it reads
    // the result.
    if (!design.hasCompiledConditions())
        return &design;
    if (failed(evaluate(held)))
        return nullptr;
    return held.get();
}

/// More formats than a report has objects and sections are answered afresh each time.
constexpr std::size_t maxKeptAnswers = 256;

} // namespace

// Tries the entry at the cursor first and scans only when the question comes out of order. With 3
// entries and the cursor at 3, the first try is entry 0.
template <class Record>
auto ExportFormatAnswers::KeptAnswers<Record>::find(const void* key) -> Entry*
{
    Entry* const entries = m_entries.data();
    const std::size_t count = m_entries.size();
    // The module asks in the same order at every record: after the last comes the first again.
    const std::size_t next = m_next < count ? m_next : 0;
    if (next < count && entries[next].key == key) {
        m_next = next + 1;
        return &entries[next];
    }
    // A match found by the scan moves the cursor just behind it, so the questions that follow are
    // again met at the first try.
    for (std::size_t index = 0; index < count; ++index)
        if (entries[index].key == key) {
            m_next = index + 1;
            return &entries[index];
        }
    return nullptr;
}

// Makes no check for a duplicate, so find must have missed `key` first.
template <class Record>
auto ExportFormatAnswers::KeptAnswers<Record>::add(const void* key) -> Entry*
{
    if (m_entries.capacity() == 0)
        m_entries.reserve(maxKeptAnswers);
    // Refusing to grow past the reserved room means that emplace_back never moves the entries, to
    // which modules may still hold pointers.
    if (m_entries.size() == maxKeptAnswers)
        return nullptr;
    // The cursor goes behind the entry about to be added: with 3 entries the new one gets index 3
    // and the cursor becomes 4, which the next search wraps to 0 unless another entry is added.
    m_next = m_entries.size() + 1;
    return &m_entries.emplace_back(Entry{.key = key});
}

// Has three outcomes: a kept record; null with an entry, for a key seen for the first time that
// the caller must judge; or null without one, when the caller must use the shared record.
template <class Record>
Record* ExportFormatAnswers::keptAnswer(KeptAnswers<Record>& answers, const void* key,
                                        typename KeptAnswers<Record>::Entry*& entry)
{
    entry = nullptr;
    // Once a handler has run, the entries are neither read nor added to, but they stay allocated
    // because records handed out earlier lie in them.
    if (m_sections.formatHandlersRan())
        return nullptr;
    if (auto* judged = answers.find(key))
        return judged->kept ? &judged->record : nullptr;
    entry = answers.add(key);
    return nullptr;
}

ExportFormatAnswers::~ExportFormatAnswers()
{
    // Null when prepare never ran or failed at its first step.
    if (m_fontRecord)
        releaseFontRecord(m_fontRecord);
    freeFieldFormatRecord(m_fieldFormatRecord);
    exportHeap::freeTexts(
        {m_objectFormatRecord.toolTip, m_objectFormatRecord.hyperlink, m_objectFormatRecord.lastText});
    // Entries judged not kept are visited too, since a refill that failed midway may have left
    // texts in one.
    for (const auto& kept : m_keptObjectFormats.entries())
        exportHeap::freeTexts({kept.record.toolTip, kept.record.hyperlink, kept.record.lastText});
}

Status ExportFormatAnswers::prepare()
{
    // If the second record can't be made, the first stays in its member and the destructor
    // releases it.
    if (failed(makeEmptyFontRecord(m_fontRecord)) || failed(makeEmptyFieldFormatRecord(m_fieldFormatRecord)))
        return reportError(Status::memoryFull);
    return Status::ok;
}

CallbackResult ExportFormatAnswers::getFontRecord(const FontRecord* font, FontRecord** evaluated, const void* value)
{
    if (!window() || !font || !evaluated || font->size < sizeof(FontRecord))
        return CallbackResult::badArgument;
    // The cast relies on the record having been built as FontRecordData; the size test above
    // covers only the base part.
    const auto& data = *static_cast<const FontRecordData*>(font);
    const RDFontColour* fontColour = nullptr;
    if (data.object && data.object->isField())
        fontColour = data.object->getFontColour();
    else if (data.element)
        fontColour = &data.element->getFontColour();
    if (!fontColour)
        return CallbackResult::badArgument;
    RDFieldDefinition* field = data.object ? data.object->getFieldDefinition()
                               : data.element && data.element->isFieldElement()
                                   ? static_cast<const RDFieldElement*>(data.element)->getField()
                                   : nullptr;
    // The field is null here for an element that is not a field element. The wrapper is a named
    // local so that it outlives the evaluation below.
    const DSFieldDataValue wrapped(field, value);
    RefPtr<const RDFontColourInstance> instance;
    if (failed(fontColour->evaluateConditions(window(), instance, formatContextFor(value, wrapped))))
        return CallbackResult::failed;
    // The same record is filled in place each time, so an earlier answer changes under a module
    // that still holds it. A failed evaluation returns before this and leaves that answer
    // untouched.
    refillFontRecord(*m_fontRecord, *instance);
    *evaluated = m_fontRecord;
    return CallbackResult::ok;
}

CallbackResult ExportFormatAnswers::getBorderRecord(const BorderRecord* border, const BorderRecord** evaluated,
                                                    const void* value)
{
    if (!window() || !border || !evaluated || border->size < sizeof(BorderRecord))
        return CallbackResult::badArgument;
    const RDReportObject* object = static_cast<const BorderRecordData*>(border)->object;
    if (!object)
        return CallbackResult::badArgument;
    const DSFieldDataValue wrapped(object->getFieldDefinition(), value);
    RefPtr<const RDAdornmentTypeInstance> instance;
    if (failed(object->getAdornment().evaluateConditions(window(), instance, formatContextFor(value, wrapped))))
        return CallbackResult::failed;
    refillBorderRecord(m_borderRecord, *instance);
    // This method finds its object through this pointer, so an answer can be passed back in as a
    // question.
    m_borderRecord.object = object;
    *evaluated = &m_borderRecord;
    return CallbackResult::ok;
}

CallbackResult ExportFormatAnswers::getFieldFormatRecord(const FieldFormatRecord* format,
                                                         const FieldFormatRecord** evaluated, const void* value)
{
    if (!window() || !format || !evaluated || format->size < sizeof(FieldFormatRecord))
        return CallbackResult::badArgument;
    const auto& data = *static_cast<const FieldFormatRecordData*>(format);
    const RDFieldFormat* design = nullptr;
    RDFieldDefinition* field = data.definition;
    // An element's format goes before the object's, and the field comes from the record itself
    // rather than from either of them.
    if (data.element)
        design = &data.element->getFieldFormat();
    else if (data.object && data.object->isField())
        design = data.object->getFieldFormatOptions();
    if (!design || !field)
        return CallbackResult::badArgument;
    const DSFieldDataValue wrapped(field, value);
    RefPtr<const RDFieldFormatInstance> instance;
    if (failed(design->evaluateConditions(window(), field->getValueType(), instance, formatContextFor(value, wrapped))))
        return CallbackResult::failed;
    // The value type is the one used for the evaluation, so the options and the record filled from
    // them agree.
    if (failed(refillFieldFormatRecord(*m_fieldFormatRecord, *instance,
                                       static_cast<std::uint16_t>(field->getValueType()))))
        return CallbackResult::failed;
    *evaluated = m_fieldFormatRecord;
    return CallbackResult::ok;
}

CallbackResult ExportFormatAnswers::objectFormatRecordAnyWay(const ObjectFormatRecord* format,
                                                             const ObjectFormatRecord** evaluated, const void* value)
{
    // Tested again because answerKept also returns false for bad arguments.
    if (!window() || !format || !evaluated || format->size < sizeof(ObjectFormatRecord))
        return CallbackResult::badArgument;
    const RDReportObject* object = static_cast<const ObjectFormatRecordData*>(format)->object;
    if (!object)
        return CallbackResult::badArgument;
    KeptAnswers<ObjectFormatRecordData>::Entry* entry = nullptr;
    if (ObjectFormatRecordData* kept = keptAnswer(m_keptObjectFormats, object, entry)) {
        *evaluated = kept;
        return CallbackResult::ok;
    }
    const RDReportObjectFormat& design = object->getObjectFormat();
    // A text object's alignment is its paragraphs', which are not the format's.
    if (entry)
        entry->kept = !design.hasCompiledConditions() && !object->hasRuntimeOverrides() && !object->isText();
    // Chosen after the judgement above: a kept answer needs a record of its own, as the shared one
    // is overwritten by the next object. A field object without conditions or overrides is filled
    // here once, and its next question ends at keptAnswer.
    ObjectFormatRecordData& record = entry && entry->kept ? entry->record : m_objectFormatRecord;
    RefPtr<const RDReportObjectFormatInstance> held;
    const RDReportObjectFormatInstance* instance =
        optionsAtRecord(design, held, [&](RefPtr<const RDReportObjectFormatInstance>& evaluated) {
            // Wrapped inside the lambda, so a format without conditions skips this work.
            const DSFieldDataValue wrapped(object->getFieldDefinition(), value);
            return design.evaluateConditions(window(), evaluated, formatContextFor(value, wrapped));
        });
    if (!instance || failed(refillObjectFormatRecord(record, *instance))) {
        // Answered afresh from now on.
        if (entry)
            entry->kept = false;
        return CallbackResult::failed;
    }
    // Must follow the refill, which writes the format's alignment; that one stays when the text
    // object gives none.
    if (object->isText())
        if (const auto alignment = static_cast<const RDTextObject&>(*object).getHorAlignment())
            record.alignment = static_cast<std::uint16_t>(*alignment);
    record.object = object;
    *evaluated = &record;
    return CallbackResult::ok;
}

CallbackResult ExportFormatAnswers::sectionFormatRecordAnyWay(const SectionFormatRecord* format,
                                                              const SectionFormatRecord** evaluated)
{
    if (!window() || !format || !evaluated || format->size < sizeof(SectionFormatRecord))
        return CallbackResult::badArgument;
    const auto& data = *static_cast<const SectionFormatRecordData*>(format);
    const RDArea* area = data.section ? data.section->getArea() : data.area;
    if (!area)
        return CallbackResult::badArgument;
    // Must be the same key that answerKept uses, or its lookup at the cursor would miss the
    // entries added here.
    const void* key = data.section ? static_cast<const void*>(data.section) : area;
    KeptAnswers<SectionFormatRecordData>::Entry* entry = nullptr;
    if (SectionFormatRecordData* kept = keptAnswer(m_keptSectionFormats, key, entry)) {
        *evaluated = kept;
        return CallbackResult::ok;
    }
    // A section's current options may be another object than its design options. The addresses are
    // compared below, and the answer is kept only when they are the same and have no conditions.
    const RDSectionOptions& options = data.section ? data.section->getSectionOptions() : area->getOptions();
    if (entry)
        entry->kept =
            !options.hasCompiledConditions() && (!data.section || &options == &data.section->designSectionOptions());
    RefPtr<const RDSectionOptionsInstance> held;
    const RDSectionOptionsInstance* instance =
        optionsAtRecord(options, held, [&](RefPtr<const RDSectionOptionsInstance>& evaluated) {
            return options.evaluateConditions(window(), evaluated);
        });
    if (!instance) {
        if (entry)
            entry->kept = false;
        return CallbackResult::failed;
    }
    SectionFormatRecordData& record = entry && entry->kept ? entry->record : m_sectionFormatRecord;
    refillSectionFormatRecord(record, *instance, data.section, *area, m_scope.groupLevel());
    record.section = data.section;
    record.area = area;
    *evaluated = &record;
    return CallbackResult::ok;
}

} // namespace zentyr
