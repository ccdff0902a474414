/*
 * Checks how query definitions are held in objects, saved as text and loaded again. everyKind()
 * builds a tree through the interfaces and everyKindText is the same tree written by hand, so
 * saving and loading are each measured against the constant and not just against each other. The
 * other tests start from that text, changing it by a phrase or at random, or put values into
 * single objects that must refuse them. Loading has two permitted outcomes throughout: a complete
 * definition, or E_INVALIDARG.
 */
#include "tests/queryengine/DefinitionFixture.h"

#include "tests/harness/RandomSeed.h"

#include <random>

namespace zentyr::test {
namespace {

class DefinitionTest : public DefinitionFixture
{
protected:
    // Passes the result on unchecked, since several tests expect the load to fail.
    HRESULT load(std::wstring_view text, ComPtr<IQEDefinitionObject>& definition)
    {
        return m_definitions->load(text, definition.put());
    }

    /// A definition that holds an object of every kind and a value of every form.
    ComPtr<IQEDefinitionObject> everyKind()
    {
        auto definition = make(Kind::queryDefinition, {{Slot::queryFilePath, Variant(L"C:\\q\\sales.qry")},
                                                       {Slot::sqlText, Variant(L"SELECT \"A\"\r\n\tFROM T\x01")}});
        addEngineProperty(*m_engine, *definition->properties(), L"Name", Variant(L"Query"));
        addEngineProperty(*m_engine, *definition->properties(), L"Pass", Variant(L"hidden"), QEPropertyOption::secret);
        addEngineProperty(*m_engine, *definition->properties(), L"Scratch", Variant(L"gone"),
                          QEPropertyOption::transient);

        // The part already belongs to the definition, so what is set on it here is saved with the
        // definition without being put back into the slot.
        auto connection = definitionPart(*definition, Slot::connection);
        EXPECT_DONE(connection->setValue(Slot::userId, Variant(L"ann")));
        EXPECT_DONE(connection->setValue(Slot::password, Variant(L"s3cret")));
        addEngineProperty(*m_engine, *connection->properties(), L"Database DLL", Variant(L"ztdb_sqlite.dll"));
        addEngineProperty(*m_engine, *connection->properties(), L"QE_LogonProperties", Variant(L""));
        // The property is looked up again after it was added because its children hang on the
        // stored object. They are saved between "children" and "end children", and the hidden
        // option shows there as 64.
        IQEProperty* logon = connection->properties()->find(L"QE_LogonProperties");
        addEngineProperty(*m_engine, *logon->children(), L"Server Name", Variant(L"sales.db"),
                          QEPropertyOption::hidden);
        EXPECT_DONE(definitionPart(*definition, Slot::options)->setValue(Slot::flag, Variant(true)));

        // An empty text is still a value: furtherText is saved as text "", while a slot that was
        // never set gets no line at all.
        addTo(*definition, ListSlot::tables,
              Variant(make(Kind::table, {{Slot::name, Variant(L"Orders")},
                                         {Slot::alias, Variant(L"O")},
                                         {Slot::furtherText, Variant(L"")}})
                          .get()));
        const auto field = [&](std::wstring_view name, long type, long length) {
            return make(Kind::field, {{Slot::name, Variant(name)},
                                      {Slot::valueType, Variant(type)},
                                      {Slot::length, Variant(length)},
                                      {Slot::tableName, Variant(L"O")}});
        };
        auto link = make(Kind::link, {{Slot::sourceTable, Variant(L"O")},
                                      {Slot::destinationTable, Variant(L"C")},
                                      {Slot::joinKind, Variant(4L)}});
        // The comparison goes in as a short but is saved as "i4 4", so a number slot doesn't keep
        // the width it was given. Plain values in a list do keep it: -7 further down stays an i2.
        addTo(*link, ListSlot::fieldPairs,
              Variant(make(Kind::fieldPair, {{Slot::source, Variant(field(L"Customer", 4, 4).get())},
                                             {Slot::destination, Variant(field(L"Id", 4, 4).get())},
                                             {Slot::comparison, Variant(short{4})}})
                          .get()));
        addTo(*definition, ListSlot::links, Variant(link.get()));

        auto specification = definitionPart(*definition, Slot::specification);
        auto amount = field(L"Amount", 7, 8);
        // Set last, yet saved before tableName: the order of the lines comes from the kind and not
        // from the order of the calls.
        EXPECT_DONE(amount->setValue(Slot::description, Variant(L"Order total")));
        addTo(*specification, ListSlot::resultFields,
              Variant(make(Kind::summary,
                           {{Slot::summaryType, Variant(9L)}, {Slot::summarizedField, Variant(amount.get())}})
                          .get()));
        auto expression = make(Kind::expression, {{Slot::flag, Variant(true)},
                                                  {Slot::text, Variant(L"O.\"Amount\" * 2")},
                                                  {Slot::name, Variant(L"Twice")},
                                                  {Slot::valueType, Variant(25L)}});
        addTo(*specification, ListSlot::resultFields, Variant(expression.get()));
        // The same expression object serves as result field and as sorted item. The text has no
        // references, so it is written out in full at both places.
        addTo(*specification, ListSlot::sortFields,
              Variant(make(Kind::sortField,
                           {{Slot::descending, Variant(1L)}, {Slot::sortedItem, Variant(expression.get())}})
                          .get()));

        auto selection = make(Kind::selection);
        auto condition = make(Kind::condition, {{Slot::testedItem, Variant(field(L"Region", 11, 40).get())},
                                                {Slot::flag, Variant(false)},
                                                {Slot::comparison, Variant(6L)}});
        CY cents{};
        // A CY counts ten-thousandths, so this is 123.45; the text keeps the whole number 1234500
        // and needs no rounding.
        cents.int64 = 1234500;
        // One value for each form a list can hold, with null and empty kept apart. The order
        // matters to the test that reads them back by index: 0.1 is at 3 and the currency at 4 of
        // nine.
        for (const Variant& value :
             {Variant(L"{?Region}"), Variant(short{-7}), Variant(2147483647L), Variant(0.1), Variant(cents),
              Variant::fromDate(45000.25), Variant(true), Variant::null(), Variant()})
            addTo(*condition, ListSlot::values, value);
        addTo(*selection, ListSlot::conditions, Variant(condition.get()));
        EXPECT_DONE(specification->setValue(Slot::recordSelection, Variant(selection.get())));

        auto parameter = make(Kind::parameterField, {{Slot::name, Variant(L"Region")},
                                                     {Slot::valueType, Variant(11L)},
                                                     {Slot::flag, Variant(false)},
                                                     {Slot::description, Variant(L"Which region?")},
                                                     {Slot::secondFlag, Variant(true)}});
        Variant big;
        big.vt = VT_I8;
        // Too large for 32 bits, so a narrowing anywhere on the way would change it.
        big.llVal = -9000000000LL;
        addTo(*parameter, ListSlot::defaultValues, Variant(make(Kind::valueObject, {{Slot::value, big}}).get()));
        addTo(*specification, ListSlot::parameterFields, Variant(parameter.get()));
        return definition;
    }
};

// The saved form of everyKind(), written out by hand from the layout in DefinitionText.cpp: one item a line, the
// slots in their kind's order, the password and the secret and transient properties left out.
constexpr std::wstring_view everyKindText = LR"(zentyr query definition 1
begin queryDefinition
property "Name" 0 11 text "Query"
set queryFilePath text "C:\\q\\sales.qry"
set sqlText text "SELECT \"A\"\r\n\tFROM T\u0001"
set connection
begin connection
property "Database DLL" 0 11 text "ztdb_sqlite.dll"
property "QE_LogonProperties" 0 11 text ""
children
property "Server Name" 64 11 text "sales.db"
end children
set userId text "ann"
end
set options
begin options
set flag bool 1
end
set specification
begin specification
set recordSelection
begin selection
list conditions
begin condition
set testedItem
begin field
set name text "Region"
set valueType i4 11
set length i4 40
set tableName text "O"
end
set flag bool 0
set comparison i4 6
list values
item text "{?Region}"
item i2 -7
item i4 2147483647
item r8 0.1
item cy 1234500
item date 45000.25
item bool 1
item null
item empty
end list
end
end list
end
list resultFields
begin summary
set summaryType i4 9
set summarizedField
begin field
set name text "Amount"
set valueType i4 7
set length i4 8
set description text "Order total"
set tableName text "O"
end
end
begin expression
set flag bool 1
set text text "O.\"Amount\" * 2"
set name text "Twice"
set valueType i4 25
end
end list
list sortFields
begin sortField
set descending i4 1
set sortedItem
begin expression
set flag bool 1
set text text "O.\"Amount\" * 2"
set name text "Twice"
set valueType i4 25
end
end
end list
list parameterFields
begin parameterField
set name text "Region"
set valueType i4 11
set flag bool 0
set description text "Which region?"
set secondFlag bool 1
list defaultValues
begin valueObject
set value i8 -9000000000
end
end list
end
end list
end
list tables
begin table
set name text "Orders"
set alias text "O"
set furtherText text ""
end
end list
list links
begin link
set sourceTable text "O"
set destinationTable text "C"
set joinKind i4 4
list fieldPairs
begin fieldPair
set source
begin field
set name text "Customer"
set valueType i4 4
set length i4 4
set tableName text "O"
end
set destination
begin field
set name text "Id"
set valueType i4 4
set length i4 4
set tableName text "O"
end
set comparison i4 4
end
end list
end
end list
end
)";

TEST_F(DefinitionTest, SavesEveryKindAsWrittenOutAndLoadsItBackTheSame)
{
    const auto definition = everyKind();
    EXPECT_EQ(saved(definition.get()), everyKindText);

    ComPtr<IQEDefinitionObject> loaded;
    // Loads the handwritten constant and not the output of saved(), so an error that saving and
    // loading had in common would still show.
    ASSERT_DONE(load(everyKindText, loaded));
    EXPECT_EQ(loaded->kind(), Kind::queryDefinition);
    EXPECT_EQ(saved(loaded.get()), everyKindText);

    // What a caller reads back of it, through the objects.
    Variant value;
    // Saving the loaded definition again doesn't show that the escapes were resolved, because text
    // left escaped could be mirrored; the value itself has to be compared.
    EXPECT_DONE(loaded->getValue(Slot::sqlText, value));
    EXPECT_EQ(bstrView(value.bstrVal), L"SELECT \"A\"\r\n\tFROM T\x01");
    // The list hands out its entry in a Variant that ends with the lambda. QueryInterface() takes
    // a reference of its own, which keeps the condition alive for the checks below; the bare
    // pointer to its value list depends on that.
    const auto condition = [&] {
        Variant entry;
        EXPECT_DONE(definitionPart(*definitionPart(*loaded, Slot::specification), Slot::recordSelection)
                        ->list(ListSlot::conditions)
                        ->getAt(0, entry));
        ComPtr<IQEDefinitionObject> object;
        variantObject(entry)->QueryInterface(__uuidof(IQEDefinitionObject), object.putVoid());
        return object;
    }();
    IQEDefinitionList* values = condition->list(ListSlot::values);
    ASSERT_EQ(values->count(), 9U);
    Variant currency;
    EXPECT_DONE(values->getAt(4, currency));
    ASSERT_EQ(currency.type(), VT_CY);
    EXPECT_EQ(currency.cyVal.int64, 1234500);
    Variant tenth;
    EXPECT_DONE(values->getAt(3, tenth));
    // Compared exactly: the text "0.1" has to give the very same double, not one close to it.
    EXPECT_EQ(tenth.dblVal, 0.1);
    // The nine values have the indexes 0 to 8, so 9 is the first one past the end.
    EXPECT_EQ(values->getAt(9, tenth), DISP_E_BADINDEX);
    // The pointer to the part is gone after this statement, but the property stays valid because
    // loaded still holds the connection it belongs to.
    IQEProperty* logon = definitionPart(*loaded, Slot::connection)->properties()->find(L"QE_LogonProperties");
    ASSERT_NE(logon, nullptr);
    ASSERT_NE(logon->children()->find(L"Server Name"), nullptr);
    EXPECT_EQ(logon->children()->find(L"Server Name")->options(), QEPropertyOption::hidden);
}

// A property whose children are none of them saved (transient or secret) is saved without any, as it reads back.
TEST_F(DefinitionTest, APropertyWhoseChildrenAreNotSavedSavesAsOneWithout)
{
    const std::wstring good(everyKindText);
    const std::wstring child = L"property \"Server Name\" 64 11";
    // The hidden option 64 with one more bit, 64 + 4 and 64 + 8, either of which keeps the
    // property out of the saved text.
    for (const std::wstring_view options : {L"68", L"72"}) {
        std::wstring text = good;
        text.replace(text.find(child), child.size(), L"property \"Server Name\" " + std::wstring(options) + L" 11");
        ComPtr<IQEDefinitionObject> loaded;
        ASSERT_DONE(load(text, loaded));
        // The only child is dropped on saving, so the parent must be written without an empty
        // "children" block. Loading and saving once more must then change nothing.
        const std::wstring again = saved(loaded.get());
        EXPECT_THAT(again, Not(HasSubstr(L"children"))) << std::string(options.begin(), options.end());
        ComPtr<IQEDefinitionObject> reloaded;
        ASSERT_DONE(load(again, reloaded));
        EXPECT_EQ(saved(reloaded.get()), again);
    }
}

TEST_F(DefinitionTest, KeepsAPasswordThatItNeitherHandsBackNorSaves)
{
    const auto definition = make(Kind::queryDefinition);
    const auto connection = definitionPart(*definition, Slot::connection);
    EXPECT_DONE(connection->setValue(Slot::password, Variant(L"s3cret")));
    // Starts with a text so that the check below proves that getValue() overwrote it: the call
    // succeeds and yields empty, rather than failing or leaving the old value.
    Variant value(L"before");
    EXPECT_DONE(connection->getValue(Slot::password, value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_THAT(saved(definition.get()), Not(HasSubstr(L"s3cret")));
}

TEST_F(DefinitionTest, RefusesWhatAKindDoesNotHold)
{
    const auto table = make(Kind::table);
    const auto field = make(Kind::field);
    const auto specification = make(Kind::specification);
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, 2);
    const Variant bytes = Variant::adoptArray(array, VT_UI1);
    // The calls run while the array is being filled, from top to bottom, and the loop only
    // compares their results. The flag case first needs a valid text to be accepted; if it isn't,
    // the entry becomes S_OK and fails the comparison too.
    const struct
    {
        const char* what;
        HRESULT result;
    } cases[] = {
        {"a slot of another kind", table->setValue(Slot::joinKind, Variant(4L))},
        {"a number for a text", table->setValue(Slot::name, Variant(4L))},
        {"a text for a flag", field->setValue(Slot::name, Variant(L"x")) == S_OK
                                  ? make(Kind::options)->setValue(Slot::flag, Variant(L"yes"))
                                  : S_OK},
        {"a flag for a number", field->setValue(Slot::length, Variant(true))},
        {"an object of the wrong kind", make(Kind::summary)->setValue(Slot::summarizedField, Variant(table.get()))},
        {"something that is no definition object",
         make(Kind::sortField)->setValue(Slot::sortedItem, Variant(m_engine.get()))},
        {"a table among the result fields", specification->list(ListSlot::resultFields)->add(Variant(table.get()))},
        {"an object among plain values", make(Kind::condition)->list(ListSlot::values)->add(Variant(field.get()))},
        {"an array among plain values", make(Kind::condition)->list(ListSlot::values)->add(bytes)},
        {"an array as a value", make(Kind::valueObject)->setValue(Slot::value, bytes)},
        {"the saved text of a table",
         [&] {
             BSTR text = nullptr;
             return m_definitions->save(table.get(), &text);
         }()},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.result, E_INVALIDARG) << each.what;
    // A list or property set that a kind doesn't have is given as a null pointer, not as an error,
    // so callers have to check before using it.
    EXPECT_EQ(table->list(ListSlot::tables), nullptr);
    EXPECT_EQ(table->properties(), nullptr);
    ComPtr<IQEDefinitionObject> none;
    // 99 is no kind, so nothing is made and the pointer stays null.
    EXPECT_EQ(m_definitions->create(static_cast<Kind>(99), none.put()), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
    // The refused table must not have been left in the list.
    EXPECT_EQ(specification->list(ListSlot::resultFields)->count(), 0U);
}

TEST_F(DefinitionTest, RefusesADamagedTextAndMakesNothing)
{
    const std::wstring good(everyKindText);
    // Changes a copy, and only at the first place where the phrase occurs. A phrase that no longer
    // occurs in everyKindText is reported first, and then replace() throws for the position npos,
    // so edits to the constant have to keep these phrases.
    const auto replaced = [&](std::wstring_view from, std::wstring_view to) {
        std::wstring text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::wstring::npos) << std::string(from.begin(), from.end());
        return text.replace(at, from.size(), to);
    };
    // Opens 40 times 3 = 120 objects, each inside the one before, and ends without closing any of
    // them.
    const std::wstring nested = [] {
        std::wstring text(L"zentyr query definition 1\nbegin queryDefinition\nset specification\n");
        for (int depth = 0; depth < 40; ++depth)
            text += L"begin specification\nset recordSelection\nbegin selection\nlist conditions\nbegin condition\n"
                    L"set testedItem\n";
        return text;
    }();
    // Every entry breaks one rule. The last line needs its line end and nothing may follow the
    // final "end"; the version must be 1. A slot, an object or a property must suit the kind it
    // stands in, and a value its slot. Numbers must be read to their end and fit their type (70000
    // exceeds the 32767 of an i2), a flag is 0 or 1, and unknown escapes and open quotes are
    // refused.
    const std::wstring damaged[] = {
        L"",
        good.substr(0, good.size() - 1),
        good.substr(0, good.size() / 2),
        good + L"end\n",
        replaced(L"definition 1", L"definition 2"),
        replaced(L"set joinKind", L"set summaryType"),
        replaced(L"set name text \"Orders\"", L"set name i4 4"),
        replaced(L"set flag bool 1", L"set flag bool 2"),
        replaced(L"item r8 0.1", L"item r8 0.1x"),
        replaced(L"item i2 -7", L"item i2 70000"),
        replaced(L"item null", L"item nothing"),
        replaced(L"\\u0001", L"\\u00G1"),
        replaced(L"\\r", L"\\q"),
        replaced(L"text \"Query\"", L"text \"Query"),
        replaced(L"begin table", L"begin fieldPair"),
        replaced(L"begin table\n", L"item text \"Orders\"\n"),
        replaced(L"set name text \"Orders\"", L"property \"Name\" 0 11 text \"x\""),
        nested,
    };
    for (const std::wstring& text : damaged) {
        // A new pointer for each text, so that the null check below speaks for this load alone.
        ComPtr<IQEDefinitionObject> definition;
        // Shows at most the first 80 characters; the minimum keeps the range inside shorter texts,
        // such as the empty one.
        EXPECT_EQ(load(text, definition), E_INVALIDARG)
            << std::string(text.begin(), text.begin() + std::min<std::size_t>(text.size(), 80));
        EXPECT_EQ(definition, nullptr);
    }
    // Looks at the message of the last text only, as later failures replace earlier ones.
    EXPECT_THAT(lastError(), HasSubstr("damaged"));
}

TEST_F(DefinitionTest, ReadsAnyMutationOfASavedTextOrRefusesIt)
{
    const unsigned seed = printedSeed(L"ZENTYR_QUERY_DEFINITION_SEED", "query definition");
    // Adds the seed to each failure message, without which a failing round could not be repeated.
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The standard fixes the sequence of mt19937, and taking remainders avoids the distributions,
    // whose results differ between libraries. A seed thus gives the same changes everywhere.
    std::mt19937 random(seed);
    const std::wstring good(everyKindText);
    // Made of the format's own words and signs, so that many changes still look like the format
    // and get past the first checks of the loader.
    constexpr std::wstring_view alphabet = L" \n\"\\begin end list set item 0 1 -";
    for (int round = 0; round < 300; ++round) {
        std::wstring text = good;
        // One to four changes a round, each applied to the result of the one before.
        for (int change = 1 + static_cast<int>(random() % 4); change > 0; --change) {
            const std::size_t at = random() % text.size();
            // Removes 1 to 12 characters, inserts one or overwrites one. erase() stops at the end
            // of the text, so a position near it needs no check.
            switch (random() % 3) {
            case 0: text.erase(at, 1 + random() % 12); break;
            case 1: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
            default: text[at] = alphabet[random() % alphabet.size()];
            }
            // The next change takes a remainder by the size, which would divide by zero for an
            // empty text.
            if (text.empty())
                text = L"x";
        }
        ComPtr<IQEDefinitionObject> definition;
        const HRESULT result = load(text, definition);
        // An assertion, so the test stops at the first round with another result.
        ASSERT_TRUE(result == S_OK || result == E_INVALIDARG) << round;
        // Whatever loads saves as a text that loads to the same.
        if (result == S_OK) {
            // The first save is the yardstick, not the changed text: that may load without being
            // laid out as saving would write it. From then on, loading and saving must reproduce
            // it exactly.
            const std::wstring again = saved(definition.get());
            ComPtr<IQEDefinitionObject> reloaded;
            ASSERT_DONE(load(again, reloaded));
            EXPECT_EQ(saved(reloaded.get()), again) << round;
        }
    }
}

} // namespace
} // namespace zentyr::test
