// A cube file that is damaged, or that names what its database lacks, fails the connection with a message that says
// what is wrong, and leaves the connection unconnected.
#include "tests/olap/SalesCube.h"

namespace zentyr::test {
namespace {

// One text of a cube file, a label for failures and a piece of the message it must give. The piece
// is matched as a substring, so it needs no more than what tells this message from the others.
struct DamagedCase
{
    const char* fault;
    std::string cubeFile;
    const char* message;
};

// Gives distinct names L0, L1 and so on, all on the year column that the sales table has, so that
// the number of levels is what a case tests.
std::string levels(int count)
{
    std::string text;
    for (int level = 0; level < count; ++level)
        text += "level L" + std::to_string(level) + " year\n";
    return text;
}

const std::string head = "zentyr-cube 1\ncube Sales\nfact sales\nmeasure Amount sum amount\n";

std::vector<DamagedCase> damagedCases()
{
    return {
        {"empty", "", "it is empty"},
        {"not a cube file", "SQLite format 3\n", "line 1: it is not a cube file"},
        {"newer", "zentyr-cube 2\n", "line 1: its version 2 is newer"},
        {"not UTF-8", "zentyr-cube 1\ncube \"\xFF\xFE\"\n", "it is not UTF-8 text"},
        {"open quote", head + "dimension \"Time\nlevel Year year\n", "line 5: a quoted text has no closing quote"},
        {"unknown word", head + "dimension Time\nlevl Year year\n", "line 6: \"levl\" is not a word of a cube file"},
        {"no aggregation", head + "measure Count tally id\n", "line 5: \"tally\" is not an aggregation"},
        {"missing argument", head + "measure Count count\n", "line 5: \"measure\" takes the form"},
        {"level first", head + "level Year year\n", "line 5: \"level\" stands before the first \"dimension\""},
        {"no level", head + "dimension Time\ndimension Other\nlevel Year year\n",
         "line 6: the dimension Time has no level"},
        {"no fact", "zentyr-cube 1\ncube Sales\nmeasure Amount sum amount\ndimension Time\nlevel Year year\n",
         "the cube Sales names no fact table"},
        {"twice", head + "measure amount count id\n", "line 5: the measure amount is described twice"},
        {"too deep", head + "dimension Time\n" + levels(17), "line 22: a dimension has at most 16 levels"},
        {"control character", head + "dimension \"Ti\x01me\"\n", "has a control character in its name"},
        {"bracket", head + "dimension \"Time]\"\nlevel Year year\n", "line 5: the name of the dimension Time] holds"},
        {"measures", head + "dimension measures\nlevel Year year\n", "line 5: \"Measures\" is the name of"},
        {"no such table",
         "zentyr-cube 1\ncube Sales\nfact salez\nmeasure Amount sum amount\ndimension Time\nlevel Y year\n",
         "names the table salez, which its database lacks"},
        {"no such column", head + "dimension Time\nlevel Year yaer\n", "names the column yaer, which the table sales"},
        {"no such linked table", head + "dimension Customer\nlink clients id customer_id\nlevel Region region\n",
         "names the table clients, which its database lacks"},
        {"no such key", head + "dimension Customer\nlink customers key customer_id\nlevel Region region\n",
         "names the column key, which the table customers"},
        {"no such measure column", head + "measure Tax sum tax\ndimension Time\nlevel Year year\n",
         "names the column tax, which the table sales"},
    };
}

class DamagedCubeFileTest : public testing::Test
{
protected:
    DamagedCubeFileTest() { EXPECT_EQ(m_connection.createInstance(olapConnectionClassId), S_OK); }

    /// The message of a connect that must fail.
    std::string refusal(const std::wstring& text)
    {
        // The code must be E_FAIL exactly, and the message is read at once because it is taken
        // from the thread's last error.
        EXPECT_EQ(m_connection->connect(Variant(text), 1), E_FAIL);
        return lastOlapError();
    }

    // One object serves every connect of a test, so each refusal in the loop comes from a
    // connection that has refused the texts before it.
    ComPtr<IOlapConnection> m_connection;
};

TEST_F(DamagedCubeFileTest, SaysWhatIsWrongWithTheFileOrWhatItsDatabaseLacks)
{
    for (const DamagedCase& each : damagedCases()) {
        // Each case gets a fresh database with the usual sales, so that the cube file's text is
        // what differs between cases.
        SalesCube sales(SalesDatabase::sqlite, each.cubeFile);
        EXPECT_THAT(refusal(sales.connectionText()), testing::HasSubstr(each.message)) << each.fault;
    }
}

TEST_F(DamagedCubeFileTest, AMissingFileOrCubeOrDatabaseIsNamed)
{
    SalesCube sales(SalesDatabase::sqlite);
    // The path is that of an existing file with .gone added, so the folder is there and the file
    // is not.
    EXPECT_THAT(refusal(L"olap:sqlite:CUBEFILE=\"" + sales.cubeFile() + L".gone\";DATASOURCE=x.db"),
                testing::HasSubstr("cannot be used: it cannot be opened"));
    // The added item brings its own semicolon, since connectionText puts none after its last item.
    EXPECT_THAT(refusal(sales.connectionText(L";CUBE=Stock")), testing::HasSubstr("describes no cube Stock"));
    EXPECT_THAT(refusal(L"olap:sqlite:CUBEFILE=\"" + sales.cubeFile() + L"\""),
                testing::HasSubstr("names no database (DATASOURCE)"));
    EXPECT_THAT(refusal(L"olap:mdx:CUBEFILE=\"" + sales.cubeFile() + L"\";DATASOURCE=x"),
                testing::HasSubstr("no database of the kind \"mdx\""));
}

TEST_F(DamagedCubeFileTest, AGoodFileConnectsAndTheConnectionGivesItsText)
{
    SalesCube sales(SalesDatabase::sqlite);
    ASSERT_OLAP_DONE(m_connection->connect(Variant(sales.connectionText()), 1));
    BSTR text = nullptr;
    ASSERT_OLAP_DONE(m_connection->text(&text));
    EXPECT_EQ(takeText(text), sales.connectionText());

    // A saved report keeps no password of the cube's database, and the cube has no parameters.
    long policy = -1;
    ASSERT_OLAP_DONE(m_connection->passwordPolicy(&policy));
    EXPECT_NE(policy, static_cast<long>(OlapPasswordPolicy::keep));
    ComPtr<IOlapParameters> parameters;
    ASSERT_OLAP_DONE(m_connection->parameters(parameters.put()));
    // Starts at -1, so that a call that sets nothing cannot pass for a count of 0.
    long count = -1;
    ASSERT_OLAP_DONE(parameters->count(&count));
    EXPECT_EQ(count, 0);

    ComPtr<IOlapConnection> other;
    ASSERT_EQ(other.createInstance(olapConnectionClassId), S_OK);
    // A connection given as an object is accepted where the text was given before.
    ASSERT_OLAP_DONE(other->connect(Variant(static_cast<IDispatch*>(m_connection.get())), 1));
}

} // namespace
} // namespace zentyr::test
