/*
 * Checks how a connection text is split into named properties, how a changed property is written
 * back, and which texts are refused. Each test sets a text on a parser of its own, then reads it
 * through the property collection or as a whole. The fixture's helpers turn a missing property
 * into a null pointer or a marker text, so a test can compare it like any other value.
 */
#include "tests/olap/OlapTest.h"

namespace zentyr::test {
namespace {

class ConnectionTextTest : public testing::Test
{
protected:
    // An ASSERT cannot stand in a constructor, so a parser that could not be made is reported by
    // EXPECT.
    ConnectionTextTest() { EXPECT_EQ(m_parser.createInstance(olapConnectionTextClassId), S_OK); }

    HRESULT set(std::wstring_view text) { return m_parser->setText(Bstr(text).get()); }

    std::wstring text()
    {
        BSTR written = nullptr;
        EXPECT_OLAP_DONE(m_parser->getText(&written));
        return takeText(written);
    }

    // Takes a name or a number. The result of item is left unchecked on purpose: a property that
    // is not there comes back as a null pointer, which value relies on.
    ComPtr<IOlapProperty> property(const VARIANT& index)
    {
        ComPtr<IOlapProperties> properties;
        EXPECT_OLAP_DONE(m_parser->properties(properties.put()));
        ComPtr<IOlapProperty> property;
        properties->item(index, property.put());
        return property;
    }

    // The markers keep three cases apart: a missing property, one that is no text, and one that is
    // empty, which gives an empty string.
    std::wstring value(std::wstring_view name)
    {
        ComPtr<IOlapProperty> found = property(Variant(name));
        if (!found)
            return L"(absent)";
        Variant value;
        EXPECT_OLAP_DONE(found->getValue(value.put()));
        return variantToString(value).value_or(L"(not a text)");
    }

    ComPtr<IOlapConnectionText> m_parser;
};

// A semicolon within quotes belongs to the value, blanks around a separator do not count, and a
// doubled quote stands for one. PWD= is present but empty, which is not the same as the absent
// SERVER.
TEST_F(ConnectionTextTest, ReadsQuotedAndBareValuesByNameWithoutRegardToCase)
{
    ASSERT_OLAP_DONE(set(LR"(olap:sqlite:CUBEFILE="C:\a;b.cube" ; Cube=Sales;USER="say ""hi""";PWD=)"));
    EXPECT_EQ(value(L"cubefile"), LR"(C:\a;b.cube)");
    EXPECT_EQ(value(L"CUBE"), L"Sales");
    EXPECT_EQ(value(L"User"), L"say \"hi\"");
    EXPECT_EQ(value(L"PWD"), L"");
    EXPECT_EQ(value(L"SERVER"), L"(absent)");
}

// With two properties the valid numbers are 1 and 2, so 0 and 3 are the nearest on either side
// that must fail. An unknown name and a bad number give different errors.
TEST_F(ConnectionTextTest, AnAbsentPropertyIsAFailureAndANumberCountsFromOne)
{
    ASSERT_OLAP_DONE(set(L"olap:odbc:DATASOURCE=sales;USER=ann"));
    ComPtr<IOlapProperties> properties;
    ASSERT_OLAP_DONE(m_parser->properties(properties.put()));
    ComPtr<IOlapProperty> found;
    EXPECT_EQ(properties->item(Variant(L"PWD"), found.put()), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(found.get(), nullptr);
    EXPECT_EQ(properties->item(Variant(3), found.put()), DISP_E_BADINDEX);
    EXPECT_EQ(properties->item(Variant(0), found.put()), DISP_E_BADINDEX);
    ASSERT_OLAP_DONE(properties->item(Variant(2), found.put()));
    BSTR name = nullptr;
    ASSERT_OLAP_DONE(found->name(&name));
    EXPECT_EQ(takeText(name), L"USER");
}

// The value x";USER="admin would end its quotes early and bring in a user if it were written as it
// is. With its quotes doubled it reads back whole, and USER stays absent. DATASOURCE gains quotes
// too, although it was not changed.
TEST_F(ConnectionTextTest, AChangedValueIsWrittenBackQuotedSoThatItStaysData)
{
    ASSERT_OLAP_DONE(set(L"olap:odbc:DATASOURCE=sales;PWD=secret"));
    ComPtr<IOlapProperty> password = property(Variant(L"pwd"));
    ASSERT_TRUE(password);
    ASSERT_OLAP_DONE(password->setValue(Variant(L"x\";USER=\"admin")));
    const std::wstring written = text();
    EXPECT_EQ(written, LR"(olap:odbc:DATASOURCE="sales";PWD="x"";USER=""admin")");

    ASSERT_OLAP_DONE(set(written));
    EXPECT_EQ(value(L"PWD"), L"x\";USER=\"admin");
    EXPECT_EQ(value(L"USER"), L"(absent)");
}

// In turn: nothing at all, no prefix, no provider, an empty provider, a name without a value, a
// value without a name, an open quote, text after the closing quote, and one name twice in
// different case.
TEST_F(ConnectionTextTest, RefusesWhatIsNoConnectionText)
{
    for (const wchar_t* text :
         {L"", L"Data File=x.db", L"olap:", L"olap::CUBE=a", L"olap:sqlite:CUBE", L"olap:sqlite:=a",
          L"olap:sqlite:CUBE=\"a", L"olap:sqlite:CUBE=\"a\"b", L"olap:sqlite:CUBE=a;cube=b"}) {
        EXPECT_EQ(set(text), E_INVALIDARG) << testing::PrintToString(std::wstring(text));
        EXPECT_THAT(lastOlapError(), testing::HasSubstr("is not a connection text"));
    }
}

} // namespace
} // namespace zentyr::test
