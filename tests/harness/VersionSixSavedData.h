// The saved data of version 6 reports, written by hand from its layout beside the records that a report of today
// reads: the archived reading data source of a "DataSource%d" stream and the streams of their own that it names. No
// such file exists here: these bytes are the judge, for the tests of their reader and for the stress driver's seeds.
#pragma once

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "records/saved/SRRecordStreamFile.h"
#include "records/saved/SRSavedRecords.h"
#include "records/state/DSReportState.h"
#include "support/buffers/CSSegmentedFile.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSAesCipher.h"
#include "support/streams/CipherSettings.h"
#include "tests/harness/ArchiveReportFile.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace zentyr::test {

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
/// Where the older form of the records puts a slot's value; none keeps today's place.
using OlderOffsets = std::map<const DSFieldSlotItem*, std::uint16_t>;

/// The constant formula record of the older form, its stream's number, and where it puts each formula's value.
struct OlderConstants
{
    std::uint32_t stream = 0;
    std::vector<std::uint8_t> record;
    OlderOffsets offsets;
};

inline std::vector<std::uint8_t>
versionSixDataSource(const DSReportState& state, RDFieldManager& fields, const SRSavedRecords& records,
                     std::pair<std::uint32_t, std::uint32_t> streams, const OlderOffsets& older = {},
                     const OlderConstants& constants = {}, std::uint32_t memoStream = 0)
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
    bytes.words({0x500, 1, 1, 0}).word(0).word(1281);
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
    for (int list = 0; list < 7; ++list)
        bytes.dword(0);
    bytes.words({1, 1, 0, 0, constantFormulas, 0, static_cast<std::uint16_t>(constants.record.size())})
        .dword(constants.stream)
        .word(0);
    const std::uint16_t memos = records.databaseSpilledFields() ? records.databaseSpilledFields()->fieldCount() : 0;
    bytes.words({0, 1, 0x500, static_cast<std::uint16_t>(records.databaseRecordSize()),
                 static_cast<std::uint16_t>(records.formulaRecordSize()), memos, 0});
    bytes.dword(records.getRecordCount()).words({0, 0, 0, 0, 1, 0, 0});
    bytes.dword(streams.first).dword(memoStream).dword(streams.second).dword(0).dword(0).word(0);
    bytes.words({0x500, 1, 0});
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

} // namespace zentyr::test
