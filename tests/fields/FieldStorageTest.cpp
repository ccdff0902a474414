#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/values/TypedValue.h"
#include "tests/fields/FieldsFixture.h"
#include "tests/fields/TotalBuilders.h"
#include "tests/harness/StreamFixtures.h"

namespace zentyr::test {
namespace {

class FieldStorage : public FieldsFixture
{
protected:
    static std::vector<std::byte> recordsOf(const CSObject& object, RecordOptions options = {})
    {
        return storedRecords([&](CSRecordStream& stream) { return object.writeRecords(stream); }, options);
    }

    static Status readInto(RDFieldDefinition& field, std::span<const std::byte> bytes)
    {
        PendingFieldRefs pending;
        return loadRecords(bytes, [&](CSRecordStream& stream) { return field.readRecords(stream, pending); });
    }

    static Status readInto(FieldsReport& other, std::span<const std::byte> bytes)
    {
        return loadRecords(bytes, [&](CSRecordStream& stream) { return other.manager->readRecords(stream); });
    }
};

TEST_F(FieldStorage, ADatabaseFieldHasItsForms)
{
    report.database.columns[1].length = 600;
    RDFieldDefinition& customer = report.column(L"Customer");
    customer.setHeading(L"Who");
    const FieldUse use(&customer);

    EXPECT_TRUE(hasBytes(recordsOf(customer), "C073 00000022 8072 0018 8071 0014"
                                              "'Customer'00 0B 00FF 'Who'00 00000258 00000001 0000"));
    EXPECT_TRUE(hasBytes(storedRecords([&](CSRecordStream& stream) { return customer.writeExportRecord(stream); }),
                         "A258 0550 0028 'Orders.Customer'00 'Customer'00 0B 8258 'Who'00 'Orders'00 01"));
}

TEST_F(FieldStorage, AFormulaHasItsRecord)
{
    RDFormulaFieldDefinition& formula = report.formula(L"F", L"{Orders.Date}");
    formula.setNullHandling(NullHandling::defaultValues);
    const FieldUse use(&formula);

    EXPECT_TRUE(hasBytes(recordsOf(formula), "C077 00000049 C076 0000003F 8071 000A 'F'00 09 0004 00 00000004"
                                             "0001 'Orders.Date'00 00 0000 '{Orders.Date}'00 00 00"
                                             "0001 0000 0000 0000 0000 0000 0000 00 01 0000 0000"));
}

TEST_F(FieldStorage, EachKindHasItsRecordInEncapsulatedPages)
{
    RDFormulaFieldDefinition& formula = report.formula(L"F", L"{Orders.Amount}");
    const RDSpecialVarFieldDefinition pageNumber(&manager, SpecialVarType::pageNumber);
    const RDPromptingVarFieldDefinition parameter(&manager, L"P", {.valueType = ValueType::date});
    const std::pair<const RDFieldDefinition*, const char*> cases[] = {
        {&formula, "A25B 0550 000D '@F'00 '@F'00 06 08 'F'00 00 00 03"},
        {&summaryOf(manager, {.field = &formula}), "A25C 0550 0021 'Sum of @F'00 'Sum of @F'00 06 08 'Sum of @F'00 00"},
        {&pageNumber, "A25D 0550 0028 'Page Number'00 'Page Number'00 05 04 'Page Number'00 07 00"},
        {&manager.getGroupNameField(GroupNameKind::rowGroup, 1),
         "A25E 0550 002A 'Row #2 Name'00 'Row #2 Name'00 0B 00 'Row #2 Name'00 02 01 00 00"},
        {&parameter, "A25F 0550 000B '?P'00 '?P'00 09 04 'P'00 00"},
        {&runningSumOf(formula, {}, {}), "A262 0550 001A '#Total1'00 '#Total1'00 06 08 'Total1'00 00"},
    };
    for (const auto& [field, bytes] : cases)
        EXPECT_TRUE(hasBytes(storedRecords([&](CSRecordStream& out) { return field->writeExportRecord(out); }), bytes));
}

TEST_F(FieldStorage, OlderRecordsEndEarly)
{
    RDFormulaFieldDefinition formula(&manager);
    ASSERT_OK(readInto(formula, fromHex("4077 21 4076 1E 4071 07 'F'00 0B 00FF 'F'00 0000 '1'00 00 00"
                                        "0000 0000 0001 0000 0000 0001 0000")));
    EXPECT_EQ(formula.getLength(), 510);
    EXPECT_EQ(formula.getText(), L"1");
    EXPECT_TRUE(formula.hasPrintTimeSideEffects());
    formula.setName(L"G");
    EXPECT_EQ(formula.getHeading(), L"G");

    RDDatabaseFieldDefinition column;
    column.setOwner(&manager);
    EXPECT_EQ(readInto(column, fromHex("4073 10 4072 09 4071 06 'X'00 06 0008 00 00000063")),
              FieldError::columnNotFound);
    ASSERT_OK(readInto(column, fromHex("4073 12 4072 09 4071 06 'X'00 06 0008 00 00000000 0001")));
    EXPECT_EQ(column.getName(), L"Orders.Amount");
    EXPECT_TRUE(column.isUsed());
}

TEST_F(FieldStorage, ACustomFunctionKeepsItsDescription)
{
    RDCustomFunctionFieldDefinition& function = report.function(L"F", L"Function (numberVar a, stringVar b) a");
    const RDCustomFunctionInfo info{
        L"id", 3, false, true, L"Money", L"Ann", L"Adds", L"Help", {{L"First", {L"1", L"2"}}, {L"Second", {}}}, false};
    function.setInfo(info);

    RDCustomFunctionFieldDefinition copy(&manager);
    const auto bytes = recordsOf(function, contentsRecordOptions);
    ASSERT_OK(readInto(copy, bytes));
    ASSERT_TRUE(copy.getCompiledSignature());
    EXPECT_EQ(copy.getInfo(), info);
    EXPECT_EQ(copy.bindings().at(0).defaultValues, info.arguments[0].defaultValues);
}

TEST_F(FieldStorage, AnArchivedFormulaIsFoundOrMade)
{
    const auto reloaded = [](const RDFieldDefinition& formula, RDFieldManager& into) {
        RDFieldDefinition* field = nullptr;
        EXPECT_OK(roundTripArchive([&](CSArchive& archive) { return formula.store(archive); },
                                   [&](CSArchive& archive) {
                                       RETURN_IF_ERROR(archive.read(unused<std::int16_t>()));
                                       return RDFormulaFieldDefinition::load(archive, into, field);
                                   }));
        return objectCast<RDFormulaFieldDefinition>(field);
    };
    RDFieldDefinition& named = report.formula(L"A", L"1");
    RDFieldDefinition& formatting = report.formula(L"B", L"2", {FormulaKind::formatting, FormulaResultKind::number});

    EXPECT_EQ(reloaded(named, manager), &named);
    EXPECT_NE(reloaded(formatting, manager), &formatting);
    FieldsReport other;
    EXPECT_EQ(reloaded(named, *other.manager)->getText(), L"1");
    EXPECT_EQ(reloaded(formatting, *other.manager)->getValueType(), ValueType::number);
}

TEST_F(FieldStorage, AReferenceFindsItsFieldAmongUnusedOnes)
{
    RDFieldDefinition& unused = report.column(L"Amount");
    const FieldUse customer(&report.column(L"Customer"));
    const FieldHold date(&report.column(L"Date"));
    RDFieldDefinition& selection = report.formula(L"", L"", {FormulaKind::viewTimeSelection});

    const std::pair<RDFieldDefinition*, const char*> cases[] = {
        {date.get(), "0000 0000 0100"}, {&selection, "0000 0100 0A80"}, {nullptr, "0100"}};
    for (const auto& [field, expected] : cases) {
        RDFieldDefinition* read = &unused;
        const auto bytes = storedArchive([&](CSArchive& archive) { return manager.writeFieldRef(field, archive); });
        EXPECT_TRUE(hasBytes(bytes, expected));
        CSMemFile file{std::span(bytes)};
        EXPECT_OK(manager.readFieldRefFromFile(read, file));
        EXPECT_EQ(read, field);
    }

    CSMemFile file;
    EXPECT_EQ(manager.writeFieldRefToFile(&unused, file), FieldError::badReference);
    RDFieldDefinition* read = nullptr;
    for (const char* bytes : {"0000 0000 0900", "0000 6300 0000", "0000 00"}) {
        EXPECT_EQ(loadArchive(fromHex(bytes), [&](CSArchive& in) { return manager.readFieldRefByIndex(read, in); }),
                  FieldError::badReference);
    }
}

TEST_F(FieldStorage, ASlotRefusesAFieldOfAnotherClass)
{
    const FieldUse amount(&report.column(L"Amount"));
    const auto bytes = fromHex("4001 04 00 00 0000");
    FieldRef<RDFormulaFieldDefinition> slot;
    const auto read = [&](CSRecordStream& stream) {
        return stream.readRecord({.tag = 1, .version = 0x0700}, [&] { return manager.readFieldRefEx(slot, stream); });
    };
    EXPECT_EQ(loadRecords(bytes, read), StreamError::badVersion);
    EXPECT_FALSE(slot);
}

TEST_F(FieldStorage, OnlyWantedDatabaseFieldsAreCounted)
{
    report.column(L"Amount");
    const FieldHold date(&report.column(L"Date"));
    manager.setSortsParametersByName(true);

    EXPECT_TRUE(hasBytes(recordsOf(manager), "406F 1D 406E 14 0001 0001 0000 0000 0000 0000 0000 0000 0000 0000"
                                             "0000 0000 0000"
                                             "C073 0000001B 8072 0011 8071 000D 'Date'00 09 0004 00 00000004"
                                             "00000002 0000 0070"));
}

TEST_F(FieldStorage, AManagerIsReadBackWithItsFormulasReadyToCompile)
{
    ASSERT_OK(manager.createSpecialVarFields());
    report.column(L"Notes");
    report.function(L"Twice", L"Function (numberVar n) n * 2");
    report.formula(L"B", L"{Orders.Amount}");
    const FieldUse use(&report.formula(L"A", L"Twice ({@B})"));
    ASSERT_TRUE(report.column(L"Amount").isUsed());
    const auto bytes = recordsOf(manager, contentsRecordOptions);

    FieldsReport other;
    ASSERT_OK(readInto(other, bytes));
    const FieldUse otherUse(other.manager->findFormulaField(L"A"));
    EXPECT_EQ(toHex(recordsOf(*other.manager, contentsRecordOptions)), toHex(bytes));

    for (std::size_t length = 0; length < bytes.size(); length += 37) {
        FieldsReport truncated;
        EXPECT_NE(readInto(truncated, std::span(bytes).first(length)), Status::ok) << length;
    }
}

TEST_F(FieldStorage, TheHorizontalPageNumberIsWrittenAsThePageNumberAndStillFound)
{
    ASSERT_OK(manager.createSpecialVarFields());
    const FieldUse horizontal(manager.getNthFieldOfKind(FieldKind::specialVar, 18));
    EXPECT_EQ(manager.getFieldIndexForSaving(*horizontal), 17);
    FieldsReport other;
    ASSERT_OK(readInto(other, recordsOf(manager)));

    constexpr RecordType record{.tag = 1, .version = 0x0700};
    for (const std::uint16_t index : {17, 18}) {
        const RDFieldDefinition* written = manager.getNthFieldOfKind(FieldKind::specialVar, index);
        RDFieldDefinition* read = nullptr;
        ASSERT_OK(roundTripRecords(
            [&](auto& out) {
                return out.writeRecord(record, [&] { return manager.writeFieldDefinition(written, out); });
            },
            [&](auto& in) { return in.readRecord(record, [&] { return other.manager->readFieldRefEx(read, in); }); }));
        EXPECT_EQ(read, other.manager->getNthFieldOfKind(FieldKind::specialVar, index));
    }
}

TEST_F(FieldStorage, AnOlderArchiveGivesItsFormula)
{
    const auto archived = [](std::uint16_t version) {
        return storedArchive([=](CSArchive& archive) {
            constexpr std::uint16_t no = 0, yes = 1, old = 0x0500;
            RETURN_IF_ERROR(archive.write(old, L"F", asShort(ValueType::string), asWord(20)));
            RETURN_IF_ERROR(archive.writeObject(nullptr));
            return archive.write(L"Title", old, L"'a'", no, no, yes, no, no, no, no, std::int32_t{0}, version);
        });
    };
    RDFormulaFieldDefinition formula;
    const auto load = [&](CSArchive& archive) { return formula.serialize(archive); };

    ASSERT_OK(loadArchive(archived(0x0500), load));
    EXPECT_EQ(formula.getName() + formula.getHeading() + formula.getText(), L"@FTitle'a'");
    EXPECT_EQ(formula.getLength(), 40);
    EXPECT_TRUE(formula.isEvaluatedWhileReadingRecords());
    EXPECT_EQ(loadArchive(archived(0x0501), load), StreamError::badVersion);
}

TEST_F(FieldStorage, AnOlderArchiveGivesItsParameterWithoutTheSideStream)
{
    const auto store = [](CSArchive& archive) {
        constexpr std::uint16_t old = 0x0500, withEditing = 0x0502, number = 7, no = 0, yes = 1;
        RETURN_IF_ERROR(archive.write(old, L"P", asShort(ValueType::string), asWord(20)));
        RETURN_IF_ERROR(archive.writeObject(nullptr));
        RETURN_IF_ERROR(archive.write(L"", withEditing, number, L"Where?", no));
        RETURN_IF_ERROR(archive.writeObject(nullptr));
        RETURN_IF_ERROR(archive.write(asShort(ValueType::string), asWord(2)));
        for (const wchar_t* value : {L"CA", L"WA"})
            RETURN_IF_ERROR(writeTypedValueToArchive(ValueType::string, value, archive));
        return archive.write(yes);
    };
    RDPromptingVarFieldDefinition parameter;
    ASSERT_OK(roundTripArchive(store, [&](CSArchive& archive) { return parameter.serialize(archive); }));
    EXPECT_EQ(parameter.getNumber(), 7);
    EXPECT_EQ(parameter.getCreationName() + parameter.getPrompt(), L"PWhere?");
    EXPECT_EQ(valueAsText(parameter.getNthDefaultValue(1)), L"WA");
    EXPECT_TRUE(parameter.options().disallowsEditing);
    EXPECT_FALSE(parameter.allowsNull());
}

} // namespace
} // namespace zentyr::test
