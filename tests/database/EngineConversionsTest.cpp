/*
 * Checks how values pass between the query engine and the report: engine results become statuses,
 * variants become report values, and connection properties and parameter values become what a
 * driver is given. Most checks run over tables of cases, so a new case is usually one more row.
 * The tests that create properties or convert parameters first take an engine session from the
 * database definition, because those calls need an engine to work with. The others need no session
 * of their own.
 */
#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "database/engine/EngineConversions.h"
#include "database/engine/EngineErrors.h"
#include "parameters/DSPromptingVarValue.h"
#include "support/system/Utf8.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

TEST(EngineConversions, TheFailuresOfDataModelsHaveTheirOwnStatuses)
{
    // The codes are kept unsigned because those with the top bit set do not fit a signed HRESULT
    // inside braces; the cast is made at the call. 0x8004930A lies just past a known code and
    // falls back to the unknown error, and 1, a success code, maps to ok.
    const std::pair<std::uint32_t, Status> cases[] = {
        {0x80049300, DatabaseError::modelNotLoaded},
        {0x80049301, DatabaseError::modelDamaged},
        {0x80049305, DatabaseError::modelPropertyRefused},
        {0x80049309, DatabaseError::modelConnectionMissing},
        {0x800D3010, DatabaseError::modelConnectionFailed},
        {0x800D3011, DatabaseError::modelConnectionNeedsLogon},
        {0x800D3012, DatabaseError::modelObjectMissing},
        {0x80049209, DatabaseError::dataObjectChanged},
        {0x800D3015, DatabaseError::modelRequestRefused},
        {0x8004930A, DatabaseError::unknownEngineError},
        {0x80049000, FieldError::logonFailed},
        {0x80049999, DatabaseError::unknownEngineError},
        {1, Status::ok},
    };
    for (const auto& [result, status] : cases)
        EXPECT_EQ(mapQueryEngineResult(static_cast<HRESULT>(result)), status) << std::hex << result;
}

TEST(EngineConversions, VariantsAreEqualInTypeAndValue)
{
    const auto text = [](const wchar_t* value) { return Variant(value); };
    // NaN differs from itself, so two copies of this variant must come out unequal.
    Variant nan(std::nan(""));
    Variant shortDecimal;
    shortDecimal.vt = VT_DECIMAL;
    // Only the low part is written: the DECIMAL shares its first bytes with vt, so assigning a
    // whole DECIMAL would overwrite the type set above.
    shortDecimal.decVal.Lo64 = 5;
    Variant otherDecimal(shortDecimal);
    // With the same digits and a scale of 1 this is 0.5 and not 5.
    otherDecimal.decVal.scale = 1;
    const std::tuple<Variant, Variant, bool> cases[] = {
        {Variant(), Variant(), true},           {Variant(2), Variant(2), true},
        {Variant(2), Variant(2.0), false},      {text(L"ab"), text(L"ab"), true},
        {text(L"ab"), text(L"ab "), false},     {Variant(true), Variant(true), true},
        {Variant(true), Variant(false), false}, {nan, nan, false},
        {shortDecimal, shortDecimal, true},     {shortDecimal, otherDecimal, false},
    };
    for (const auto& [a, b, expected] : cases) {
        // Starts as the wrong answer, so a call that returns S_OK without setting it fails the
        // check.
        bool equal = !expected;
        EXPECT_EQ(variantsEqual(a, b, equal), S_OK);
        EXPECT_EQ(equal, expected) << a.vt << ' ' << b.vt;
    }
    Variant record;
    record.vt = VT_RECORD;
    bool equal = true;
    // A type that cannot be compared is an error, even for a variant against itself, and not
    // simply "unequal".
    EXPECT_EQ(variantsEqual(record, record, equal), E_INVALIDARG);
}

// The variant is used as a container and not as a number: the day lies at byte 4 and the second at
// byte 12, both clear of the type in the first two bytes. 45296 is 12 * 3600 + 34 * 60 + 56, or
// 12:34:56.
TEST(EngineConversions, PackedDecimalsCarryDayAndSecond)
{
    Variant packed;
    packed.vt = VT_DECIMAL;
    const std::int32_t day = 2460341;
    const std::int32_t second = 45296;
    std::memcpy(reinterpret_cast<std::byte*>(&packed) + 4, &day, sizeof(day));
    std::memcpy(reinterpret_cast<std::byte*>(&packed) + 12, &second, sizeof(second));

    ValueBytes value;
    ASSERT_OK(valueFromVariant(packed, ValueType::dateTime, value));
    // Days are shifted by the year shift on the way in, for a date as for a date with time; the
    // second is taken as it is.
    EXPECT_EQ(valueAs<DateTime>(value.get()).day, day - getYearShiftInDays());
    EXPECT_EQ(valueAs<DateTime>(value.get()).second, second);
    ASSERT_OK(valueFromVariant(packed, ValueType::time, value));
    EXPECT_EQ(valueAs<SecondOfDay>(value.get()), second);
    ASSERT_OK(valueFromVariant(packed, ValueType::date, value));
    EXPECT_EQ(valueAs<DayNumber>(value.get()), day - getYearShiftInDays());
}

TEST(EngineConversions, ConnectionPropertiesTakeTheNamesOfEveryDriver)
{
    ComPtr<IQueryEngine> engine;
    ASSERT_OK(DBDatabaseDefinition::getQueryEngineSession(engine));
    // "Server Name" is renamed only when the flag is set and the case matches exactly. Values keep
    // text and Boolean types, but the number 5432 is stored as text.
    const std::tuple<const wchar_t*, bool, Variant, const wchar_t*, VARTYPE> cases[] = {
        {L"Server Name", true, Variant(L"db"), QEPropertyName::serverName, VT_BSTR},
        {L"Server Name", false, Variant(L"db"), L"Server Name", VT_BSTR},
        {L"server name", true, Variant(L"db"), L"server name", VT_BSTR},
        {L"Trusted", true, Variant(true), L"Trusted", VT_BOOL},
        {L"Port", true, Variant(5432), L"Port", VT_BSTR},
    };
    for (const auto& [name, preQueryEngine, value, expectedName, expectedType] : cases) {
        ComPtr<IQEProperty> property;
        ASSERT_EQ(createConnectionProperty(*engine, preQueryEngine, name, value, property), S_OK);
        EXPECT_STREQ(property->name(), expectedName);
        Variant read;
        ASSERT_EQ(property->getValue(read), S_OK);
        EXPECT_EQ(read.vt, expectedType) << toUtf8(name);
    }
}

TEST(EngineConversions, MergedPropertiesReplaceThoseOfTheirName)
{
    QEPropertyBagRef source;
    QEPropertyBagRef target;
    ASSERT_OK(QEPropertyBagRef::create(L"DSN=a;Port=1;", source));
    ASSERT_OK(QEPropertyBagRef::create(L"DSN=b;UID=u;", target));
    // The source wins where both have a name, so DSN becomes "a"; Port is added, UID stays, and
    // the source itself is unchanged.
    ASSERT_OK(mergeConnectionProperties(source.get()->properties(), target.get()->properties()));
    EXPECT_EQ(target.getStringProperty(L"DSN"), L"a");
    EXPECT_EQ(target.getStringProperty(L"Port"), L"1");
    EXPECT_EQ(target.getStringProperty(L"UID"), L"u");
    EXPECT_EQ(source.getStringProperty(L"DSN"), L"a");
    EXPECT_EQ(mergeConnectionProperties(nullptr, target.get()->properties()), Status::notSupported);
}

TEST(EngineConversions, ParameterValuesBecomeOneVariantOrAnArray)
{
    TestReport report;
    RDPromptingVarFieldDefinition* parameter = nullptr;
    ASSERT_OK(report.fields().addPromptingVarField(
        L"Span", {.allowsMultipleValues = true, .kind = DiscreteOrRangeKind::discreteAndRange}, parameter));
    RDPromptingVarFieldDefinition* region = nullptr;
    ASSERT_OK(report.fields().addPromptingVarField(L"Region", {.allowsMultipleValues = true}, region));
    const FieldUse uses[] = {FieldUse(parameter), FieldUse(region)};
    ComPtr<IQueryEngine> engine;
    ASSERT_OK(DBDatabaseDefinition::getQueryEngineSession(engine));

    // The check inside must be a nonfatal one, because GoogleTest's fatal assertions return
    // without a value and this lambda returns a Variant.
    const auto convert = [&](const DSPromptingVarValue& values) {
        Variant variant;
        EXPECT_OK(variantFromParameterValues(*engine, values, ValueType::string, variant));
        return variant;
    };

    DSPromptingVarValue discrete(region, L"CA");
    // A single discrete value comes back as a plain string; the array appears only from the second
    // value on.
    EXPECT_EQ(bstrView(convert(discrete).bstrVal), L"CA");
    discrete.addDiscreteValue(L"W;A");
    const Variant list = convert(discrete);
    ASSERT_EQ(list.vt, VT_ARRAY | VT_VARIANT);
    EXPECT_EQ(list.parray->rgsabound[0].cElements, 2u);
    // The semicolon does not split the value, which stays one element. The element is read
    // straight from the array's memory, which list owns.
    EXPECT_EQ(bstrView(static_cast<const VARIANT*>(list.parray->pvData)[1].bstrVal), L"W;A");

    DSPromptingVarValue ranges(parameter);
    ASSERT_OK(ranges.addRange(nullptr, L"F", RangeFlag::noLowerBound));
    // A range has no plain variant form, so even a single one is passed as an object.
    EXPECT_EQ(convert(ranges).vt, VT_UNKNOWN);
    ranges.addDiscreteValue(L"X;Y");
    const Variant two = convert(ranges);
    ASSERT_EQ(two.vt, VT_ARRAY | VT_VARIANT);
    EXPECT_EQ(two.parray->rgsabound[0].cElements, 2u);
    // The second element must be an object, although the value added second is the discrete one.
    EXPECT_EQ(static_cast<const VARIANT*>(two.parray->pvData)[1].vt, VT_UNKNOWN);
}

} // namespace
} // namespace zentyr::test
