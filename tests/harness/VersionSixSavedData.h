// The saved data of version 6 reports, written by hand from its layout beside the records that a report of today
// reads: the archived reading data source of a "DataSource%d" stream and the streams of their own that it names. No
// such file exists here: these bytes are the judge, for the tests of their reader and for the stress driver's seeds.
//
//     const RefPtr<RDReportDocument> today = ...;  // the same report, opened on SQLite, which has read its records
//     writeVersionSixReport(file, *today, path, true, {{L"Heading", "Orders of the year"}});
#pragma once

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "records/saved/SRRecordStreamFile.h"
#include "records/manager/DataSourceManager.h"
#include "records/saved/SRSavedRecords.h"
#include "records/source/DSDataSource.h"
#include "records/state/DSReportState.h"
#include "support/buffers/CSSegmentedFile.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSAesCipher.h"
#include "support/streams/CSCompressStream.h"
#include "support/streams/CipherSettings.h"
#include "tests/harness/ArchiveReportFile.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zentyr::test {

/// The values of formulas constant for the run, by name: texts, in ASCII.
using ConstantTexts = std::map<std::wstring, std::string>;

/// The stream of a reading data source of version 6 saved data, as a data source of today would have kept `records`
/// (the block images of its saved records and of their formula records, each compressed whole into a stream of its
/// own, `streams`) under the report state `state`. In order: nothing-stored word 0, kind 1; the base (version 1280,
/// an empty parameter set, no children); version 1281; state part 1 (0x500, version 2); the per-record database
/// field, memo and recurring formula counts and a word; part 2 (no print-time formula); two words and no special
/// slot; the special slot, database record and recurring formula lengths and a word; the records read (4), a word,
/// the date and time (4 each); part 3: the database slots (a count (4); each kind 3, 0x500, the field by kind and
/// index, plan number -1, 0x500, index, byte offset), the constant formulas and the recurring formulas (each kind 5,
/// the same slot part, then the formula's text) and no print-time formula; parts 4 to 6: six empty lists; saved
/// records and formulas valid, totals and sort not (four shorts); the constant formula count, a word, the constant
/// formula record's length, the constant records' stream (4; 0 for none), a word; the saved records (present, a new
/// store, layout 0x500, database and formula record sizes, no spilled fields, the record count (4); unsorted, two
/// reserved words, no spill on append, finished, even batches, a reserved word; the five stream ids (4 each): the
/// records', none, the formula records', none, none; no index stream); the pass's variables (0x500, kind 1, none).
/// With totals (`OlderTotals`), the data source's version is theirs, the lists of parts 5 and 6 hold the snapshots of
/// the summaries and groups that they total (`summaryAndGroupSnapshots`), the totals flag is 1, and the pass's
/// variables are followed by the totals' version (a word, version 1282 only) and their stream (4).
/// Where the older form of the records puts a slot's value; none keeps today's place.
using OlderOffsets = std::map<const DSFieldSlotItem*, std::uint16_t>;

/// Totals that a data source of version 6 kept in a stream of their own, and the version that it says they are.
struct OlderTotals
{
    std::uint32_t stream = 0;
    std::vector<std::uint8_t> bytes;
    std::uint16_t dataSourceVersion = 1282;
    std::uint16_t version = 0x900;
};

/// The constant formula record of the older form, its stream's number, and where it puts each formula's value.
struct OlderConstants
{
    std::uint32_t stream = 0;
    std::vector<std::uint8_t> record;
    OlderOffsets offsets;
};

/// The snapshots of the summaries and the groups that a version 6 data source kept with its totals, of the report as
/// it is: a field is (0, its kind, its index in its kind), or 1 for none.
///     summaries   a count (4); each used summary: kind 6, 0x500, the field, plan number -1, 0x500, index and offset
///                 0, 0x500, its level (0 the report, else its group's number + 1), the summarised field, the
///                 operation, the second field and the parameter
///     groups      a count (4); each group: 0x500, 1 and its number (its pair); its options: 0x500, the condition
///                 field, condition, direction, a word, 1 and the place of its pair among the report's pairs, 1 (no
///                 named groups), the others' name, the top N, whether others are discarded, the top N others' name,
///                 the group name field and the order formula
inline void summaryAndGroupSnapshots(ArchiveBytes& bytes, RDFieldManager& fields)
{
    const auto reference = [&](const RDFieldDefinition* field) {
        if (field)
            bytes.words({0, static_cast<std::uint16_t>(field->getFieldKind()), fields.getFieldIndexInKind(*field)});
        else
            bytes.word(1);
    };
    const RDReportDefinition& report = *fields.getReportDefinition();
    const auto levelOf = [&](const RDAreaPair* pair) {
        for (std::uint16_t group = 0; group < report.getGroupCount(); ++group)
            if (report.getGroupAreaPair(group) == pair)
                return static_cast<std::uint16_t>(group + 1);
        return std::uint16_t{0};
    };
    std::vector<const RDSummaryFieldDefinition*> summaries;
    for (const RDFieldDefinition* field : fields.fieldsOfKind(FieldKind::summary))
        if (field->isUsed())
            summaries.push_back(static_cast<const RDSummaryFieldDefinition*>(field));
    bytes.dword(static_cast<std::uint32_t>(summaries.size()));
    for (const RDSummaryFieldDefinition* summary : summaries) {
        const SummaryKey key = summary->getKey();
        bytes.words({6, 0x500});
        reference(summary);
        bytes.words({0xFFFF, 0x500, 0, 0, 0x500, levelOf(key.areaPair)});
        reference(key.field);
        bytes.word(static_cast<std::uint16_t>(key.operation));
        reference(key.secondField);
        bytes.word(key.parameter);
    }
    bytes.dword(report.getGroupCount());
    for (std::uint16_t group = 0; group < report.getGroupCount(); ++group) {
        const RDGroupAreaPair* pair = report.getGroupAreaPair(group);
        const RDGroupOptions& options = pair->getGroupOptions();
        bytes.words({0x500, 1, group, 0x500});
        reference(options.getConditionField());
        bytes.words({static_cast<std::uint16_t>(options.getGroupCondition()),
                     static_cast<std::uint16_t>(options.getSortDirection()), 0, 1,
                     static_cast<std::uint16_t>(report.indexOfAreaPair(pair)), 1});
        bytes.text(options.getOthersName())
            .word(options.getTopN())
            .word(options.getDiscardOthers() ? 1 : 0)
            .text(options.getTopNOthersName());
        reference(options.getGroupNameField());
        reference(options.getOrderFormula());
    }
}

inline std::vector<std::uint8_t>
versionSixDataSource(const DSReportState& state, RDFieldManager& fields, const SRSavedRecords& records,
                     std::pair<std::uint32_t, std::uint32_t> streams, const OlderOffsets& older = {},
                     const OlderConstants& constants = {}, std::uint32_t memoStream = 0, const OlderTotals& totals = {})
{
    StateCounts counts = state.getCounts();
    if (!older.empty())
        counts.databaseLength = records.databaseRecordSize();
    const auto constantFormulas =
        static_cast<std::uint16_t>(constants.stream ? state.constantFormulaSlots().size() : 0);
    const auto slot = [&](ArchiveBytes& bytes, std::uint16_t kind, const DSFieldSlotItem& item) {
        const RDFieldDefinition& field = *item.getField();
        const OlderOffsets& places = constants.offsets.contains(&item) ? constants.offsets : older;
        const auto offset = places.find(&item);
        bytes.words({kind, 0x500, 0, static_cast<std::uint16_t>(field.getFieldKind()),
                     fields.getFieldIndexInKind(field), 0xFFFF, 0x500, item.getIndex(),
                     offset != places.end() ? offset->second : static_cast<std::uint16_t>(item.getByteOffset())});
    };
    const auto formula = [&](ArchiveBytes& bytes, const DSFieldSlotItem& item) {
        slot(bytes, 5, item);
        bytes.text(static_cast<const RDFormulaFieldDefinitionBase&>(*item.getField()).getText());
    };
    ArchiveBytes bytes;
    bytes.word(0).word(1).word(1280);
    bytes.newObject("DSDataSourceParameters");
    bytes.words({0x500, 1, 1, 0}).word(0).word(totals.stream ? totals.dataSourceVersion : 1281);
    bytes.words({0x500, 2, counts.recordDatabaseFields, 0, counts.recurringFormulas, 0, 0, 0, 0, 0});
    bytes.words({2, static_cast<std::uint16_t>(counts.databaseLength),
                 static_cast<std::uint16_t>(counts.recurringFormulaLength), 0});
    bytes.dword(records.getRecordCount()).word(0).dword(2451545).dword(43200);
    bytes.dword(static_cast<std::uint32_t>(state.databaseSlots().size()));
    for (const auto& item : state.databaseSlots())
        slot(bytes, 3, *item);
    bytes.dword(constantFormulas);
    for (std::size_t i = 0; i < constantFormulas; ++i)
        formula(bytes, *state.constantFormulaSlots()[i]);
    bytes.dword(static_cast<std::uint32_t>(state.recurringFormulaSlots().size()));
    for (const auto& item : state.recurringFormulaSlots())
        formula(bytes, *item);
    // No print-time formula, record or group selection snapshot or special slot.
    for (int list = 0; list < 4; ++list)
        bytes.dword(0);
    if (totals.stream) {
        summaryAndGroupSnapshots(bytes, fields);
    } else {
        bytes.dword(0).dword(0);
    }
    bytes.dword(0); // no cross-tab
    bytes
        .words({1, 1, static_cast<std::uint16_t>(totals.stream ? 1 : 0), 0, constantFormulas, 0,
                static_cast<std::uint16_t>(constants.record.size())})
        .dword(constants.stream)
        .word(0);
    const std::uint16_t memos = records.databaseSpilledFields() ? records.databaseSpilledFields()->fieldCount() : 0;
    bytes.words({0, 1, 0x500, static_cast<std::uint16_t>(records.databaseRecordSize()),
                 static_cast<std::uint16_t>(records.formulaRecordSize()), memos, 0});
    bytes.dword(records.getRecordCount()).words({0, 0, 0, 0, 1, 0, 0});
    bytes.dword(streams.first).dword(memoStream).dword(streams.second).dword(0).dword(0).word(0);
    bytes.words({0x500, 1, 0});
    if (totals.stream && totals.dataSourceVersion == 1282)
        bytes.word(totals.version);
    if (totals.stream)
        bytes.dword(totals.stream);
    return bytes.bytes();
}

/// The block images of buffers, one after another, compressed whole and under no key, as the oldest saved data kept
/// them: the block list that a part holds, whose cipher feedback of whole blocks under the installation's key and the
/// block lists' vector is taken off here.
inline std::vector<std::uint8_t> streamOfItsOwn(std::vector<CSBlockBuffer*> buffers)
{
    CSMemFile images;
    if (buffers.empty() || !buffers.front())
        return {};
    std::uint32_t compressed = 0;
    EXPECT_OK(CSSegmentedFile().compressBlockList(buffers, ImageForm::full, images, compressed));
    std::vector<std::uint8_t> bytes(images.getLength());
    EXPECT_OK(images.seekTo(0));
    EXPECT_OK(images.readExactly(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    CipherIV feedback = blockListIV();
    CSAesCipher cipher(installationStreamKey());
    for (std::size_t start = 0; start < bytes.size(); start += feedback.size()) {
        CipherIV keystream = feedback;
        EXPECT_OK(cipher.encryptBlocks(keystream));
        const std::size_t length = std::min(feedback.size(), bytes.size() - start);
        for (std::size_t i = 0; i < length; ++i) {
            feedback[i] = bytes[start + i];
            bytes[start + i] = static_cast<std::uint8_t>(feedback[i] ^ keystream[i]);
        }
    }
    return bytes;
}

/// The memo values of an older store of one page as one part (each value a 32-bit count and its bytes, as the entries
/// after the records count them from the part's start), compressed whole under no key.
inline std::vector<std::uint8_t> memoValuesOfItsOwn(SRSavedRecords& records)
{
    SRSpilledFieldStore& memos = *records.databaseSpilledFields();
    CSFileBase* values = nullptr;
    EXPECT_OK(records.spillStore()->getRegionStream(memos.valueKind(), values));
    EXPECT_EQ(memos.recordCount(), records.getRecordCount());
    EXPECT_LE(records.getRecordCount(), SRSpilledFieldStore::recordsPerPage(memos.fieldCount())) << "one page";
    if (!values)
        return {};
    CSMemFile compressed;
    std::uint32_t size = 0;
    const SRSpilledFieldStore::PageValues page = memos.pageValues(0);
    EXPECT_OK(CSCompressStream().compress(values, page.base, page.bytes, compressed, size, std::nullopt));
    std::vector<std::uint8_t> bytes(compressed.getLength());
    EXPECT_OK(compressed.seekTo(0));
    EXPECT_OK(compressed.readExactly(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    return bytes;
}

/// The bytes of a memo or BLOB value at its place.
inline std::vector<std::byte> spilledBytes(const SpilledValuePlace& place)
{
    std::vector<std::byte> bytes(place.size);
    if (place.size != 0) {
        EXPECT_OK(place.stream->seekTo(place.position));
        EXPECT_OK(place.stream->readExactly(bytes.data(), place.size));
    }
    return bytes;
}

/// A memo's text as the older form keeps it: one byte a character and a terminating zero. The texts are ASCII.
inline std::vector<std::byte> narrowedMemo(const SpilledValuePlace& place)
{
    const std::vector<std::byte> wide = spilledBytes(place);
    std::vector<std::byte> narrow;
    for (std::size_t c = 0; c + 1 < wide.size() && (wide[c] != std::byte{0} || wide[c + 1] != std::byte{0}); c += 2)
        narrow.push_back(wide[c]);
    narrow.push_back(std::byte{0});
    return narrow;
}

/// Today's database records in the older form, whose texts are 8-bit: a text slot of a field n bytes long (n taken
/// at most 512) is min(n / 2, 256) bytes shorter and holds its text one byte a character with a terminating zero,
/// every later value moves back by what the texts before it gave up, the presence bits stay first and the reader's
/// 32-bit value last (`older` learns each slot's place); memo texts are narrowed in the same way, BLOBs kept as they
/// are. The texts are ASCII. Formula records, which hold no text here, are kept as they are.
/// Null when a formula record holds a text, which this writer does not narrow.
inline std::shared_ptr<SRSavedRecords> narrowedRecords(SRSavedRecords& records, const DSReportState& state,
                                                       SavedRecordsHost& host, OlderOffsets& older)
{
    if (std::ranges::any_of(state.recurringFormulaSlots(),
                            [](const auto& item) { return item->getField()->getValueType() == ValueType::string; }))
        return nullptr;
    const std::uint32_t formulaSize = records.formulaRecordsFile() ? records.formulaRecordSize() : 0;
    std::vector<const DSFieldSlotItem*> slots;
    for (const auto& item : state.databaseSlots())
        slots.push_back(item.get());
    std::ranges::sort(slots, {}, &DSFieldSlotItem::getByteOffset);
    const std::uint32_t size = records.databaseRecordSize();
    std::vector<std::uint32_t> growth(slots.size() + 1);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const RDFieldDefinition& field = *slots[i]->getField();
        const auto length = std::min<std::uint32_t>(static_cast<std::uint32_t>(field.getLength()), 512);
        growth[i + 1] = growth[i] + (field.getValueType() == ValueType::string ? std::min(length / 2, 256u) : 0);
        older[slots[i]] = static_cast<std::uint16_t>(slots[i]->getByteOffset() - growth[i]);
    }
    const std::uint32_t oldSize = size - growth.back();
    const std::uint16_t memos = records.databaseSpilledFields() ? records.databaseSpilledFields()->fieldCount() : 0;
    // The memo and BLOB values are numbered in the order of the record's slots.
    std::vector<bool> memoIsText;
    for (const DSFieldSlotItem* item : state.recordDatabaseView())
        if (item->getField()->isMemoType() || item->getField()->isBlobType())
            memoIsText.push_back(item->getField()->isMemoType());
    std::shared_ptr<SRSavedRecords> narrowed = SRSavedRecords::createForLayout({.databaseRecordSize = oldSize,
                                                                                .formulaRecordSize = formulaSize,
                                                                                .databaseSpilledFieldCount = memos,
                                                                                .unsorted = true},
                                                                               host);
    std::vector<std::uint8_t> record(size);
    std::vector<std::uint8_t> formulas(formulaSize);
    std::vector<std::uint8_t> narrow(oldSize);
    for (std::uint32_t number = 0; number < records.getRecordCount(); ++number) {
        SRRecordTarget target{.database = std::as_writable_bytes(std::span(record)),
                              .formula = std::as_writable_bytes(std::span(formulas))};
        EXPECT_OK(records.getRecord(
            number, {.formula = formulaSize != 0, .spilledFields = memos != 0, .readingOrder = true}, target));
        std::vector<std::vector<std::byte>> memoTexts;
        std::vector<SpilledFieldValue> memoValues;
        for (const SpilledValuePlace& place : target.spilledFields)
            memoTexts.push_back(memoIsText.at(place.fieldId) ? narrowedMemo(place) : spilledBytes(place));
        for (std::size_t i = 0; i < memoTexts.size(); ++i)
            memoValues.push_back({.fieldId = target.spilledFields[i].fieldId, .bytes = memoTexts[i]});
        std::ranges::fill(narrow, 0);
        const std::uint32_t first = slots.empty() ? size - 4 : slots.front()->getByteOffset();
        std::memcpy(narrow.data(), record.data(), first);
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const std::uint32_t from = slots[i]->getByteOffset();
            const std::uint32_t end = i + 1 < slots.size() ? slots[i + 1]->getByteOffset() : size - 4;
            const std::uint32_t to = older[slots[i]];
            if (growth[i + 1] == growth[i]) {
                std::memcpy(narrow.data() + to, record.data() + from, end - from);
                continue;
            }
            const std::uint32_t room = end - from - (growth[i + 1] - growth[i]);
            for (std::uint32_t c = 0; c + 1 < room && from + 2 * c + 1 < end; ++c) {
                const auto character = static_cast<std::uint8_t>(record[from + 2 * c] | record[from + 2 * c + 1]);
                if (character == 0)
                    break;
                narrow[to + c] = record[from + 2 * c];
            }
        }
        // The record's number among those kept, by which its memo values are found.
        std::memcpy(narrow.data() + oldSize - 4, &number, 4);
        EXPECT_OK(narrowed->addRecord({.database = std::as_bytes(std::span(narrow)),
                                       .formula = std::as_bytes(std::span(formulas)),
                                       .spilledFields = memoValues},
                                      false));
    }
    EXPECT_OK(narrowed->finishRecords());
    return narrowed;
}

/// Today's constant formula record in the older form: the presence bits (a bit a slot's index), then each value
/// where that form puts it, one byte a character and a terminating zero. A text slot n bytes long (all of n: the
/// record of constant values is not capped) is min(n / 2, 256) bytes shorter, and every later value moves back by what
/// the texts before it gave up.
inline OlderConstants olderConstantFormulas(const DSReportState& state, const ConstantTexts& texts,
                                            std::uint32_t stream)
{
    std::vector<const DSFieldSlotItem*> slots;
    for (const auto& item : state.constantFormulaSlots())
        slots.push_back(item.get());
    std::ranges::sort(slots, {}, &DSFieldSlotItem::getByteOffset);
    OlderConstants older{.stream = stream};
    std::uint32_t growth = 0;
    for (const DSFieldSlotItem* item : slots) {
        const RDFieldDefinition& field = *item->getField();
        older.offsets[item] = static_cast<std::uint16_t>(item->getByteOffset() - growth);
        if (field.getValueType() == ValueType::string)
            growth += std::min(static_cast<std::uint32_t>(field.getLength()) / 2, 256u);
    }
    older.record.assign(state.getCounts().constantFormulaLength - growth, 0);
    for (const DSFieldSlotItem* item : slots) {
        const std::string& text = texts.at(item->getField()->getStoredName());
        std::memcpy(older.record.data() + older.offsets[item], text.data(), text.size());
        older.record[item->getIndex() / 8] |= static_cast<std::uint8_t>(1u << (item->getIndex() % 8));
    }
    return older;
}

/// Writes `file` to `path` as a version 6 report whose saved records are those that `today`, the same report read
/// today, holds, with 8-bit texts when `narrow` says so and the constant records of `constants` beside them: the
/// records (and their memo values' entries) in "SavedRecordsStream", their formula records in
/// "FormulaRecordsStream", each a stream of its own, and `totals` in a stream of their own when they are given; false
/// on a failure, which is reported.
inline bool writeVersionSixReport(ArchiveReport file, RDReportDocument& today, const std::wstring& path,
                                  bool narrow = false, const ConstantTexts& constants = {},
                                  const OlderTotals& totals = {})
{
    DSDataSourceBase* source = nullptr;
    EXPECT_OK(today.savedData().manager().getDataSourceAt(source, 0));
    auto* reading = objectCast<DSDataSource>(source);
    SRSavedRecords* records = reading ? reading->getSavedRecords(false) : nullptr;
    EXPECT_NE(records, nullptr);
    if (!records)
        return false;
    OlderOffsets older;
    std::shared_ptr<SRSavedRecords> narrowed;
    if (narrow) {
        narrowed = narrowedRecords(*records, *reading->getReportState(), *reading, older);
        EXPECT_NE(narrowed, nullptr);
        if (!narrowed)
            return false;
        records = narrowed.get();
    }
    const bool hasFormulas = records->formulaRecordsFile() != nullptr;
    const std::pair<std::uint32_t, std::uint32_t> streams{31, hasFormulas ? 32 : 0};
    file.saveOptions = 2;
    file.hasSavedData = true;
    file.savedData = {{7, totals.stream, streams.first, streams.second, 0, 0}};
    file.streams.clear();
    if (totals.stream)
        file.streams[L"TotallerStream " + std::to_wstring(totals.stream) + L"l"] = totals.bytes;
    OlderConstants olderConstants;
    if (!constants.empty()) {
        olderConstants = olderConstantFormulas(*reading->getReportState(), constants, 33);
        file.streams[L"ConstantRecordsStream 33l"] = olderConstants.record;
    }
    // The pages of the memo values' entries follow the records in the records' stream.
    const std::uint32_t memoStream = records->databaseSpilledFields() ? 34 : 0;
    std::vector<CSBlockBuffer*> recordBuffers{records->savedRecordsFile()};
    if (memoStream) {
        recordBuffers.push_back(&records->databaseSpilledFields()->entries());
        file.streams[L"MemoValuesStream 34l"] = memoValuesOfItsOwn(*records);
    }
    file.streams[L"DataSource0 7l"] =
        versionSixDataSource(*reading->getReportState(), *today.getFieldManager(), *records, streams, older,
                             olderConstants, memoStream, totals);
    file.streams[L"SavedRecordsStream 31l"] = streamOfItsOwn(recordBuffers);
    if (hasFormulas)
        file.streams[L"FormulaRecordsStream 32l"] = streamOfItsOwn({records->formulaRecordsFile()});
    const Status status = file.write(path);
    EXPECT_OK(status);
    return succeeded(status);
}

} // namespace zentyr::test
