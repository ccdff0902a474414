#include "model/parameters/RDReportParametersRegistry.h"

#include "document/ReportSavedData.h"
#include "parameters/DSReportParameters.h"
#include "tests/harness/StatusChecks.h"
#include "document/RDReportDocument.h"

#include <list>

namespace zentyr::test {
namespace {

struct FakeDataSource final : ParameterDataSource
{
    explicit FakeDataSource(const DSDataSourceParameters& parameters) : values(parameters) {}

    void addRef() override { ++uses; }
    void release() override { --uses; }
    bool isAboutToGo() const override { return uses == 1; }
    bool hasSavedData() const override { return true; }
    const DSDataSourceParameters& getParameters() const override { return values; }
    Status setParameters(const DSDataSourceParameters& parameters) override
    {
        values.copyFrom(parameters);
        return Status::ok;
    }

    DSDataSourceParameters values;
    int uses = 0;
};

class ReportParametersRegistryTest : public testing::Test, public ParameterDataSources
{
protected:
    ReportParametersRegistryTest() { document->savedData().setDataSources(this); }

    ParameterDataSource* findDataSourceFor(const DSDataSourceParameters& values) override
    {
        const auto found = std::ranges::find_if(dataSources, [&](auto& each) { return each.values.isEqual(values); });
        return found != dataSources.end() ? &*found : nullptr;
    }
    Status createDataSourceFor(const DSDataSourceParameters& values, RefPtr<ParameterDataSource>& made) override
    {
        made.reset(&dataSources.emplace_back(values));
        return Status::ok;
    }
    bool isInSingleDataSourceMode() const override { return isSingle; }

    /// The mark stands for any difference in the values.
    std::unique_ptr<RDReportParametersEntry> makeEntry(bool marked)
    {
        auto parameters = std::make_unique<DSReportParameters>(document.get());
        DSDataSourceParameters& values = parameters->replaceSet(DSDataSourceParameters(document.get()));
        if (marked)
            values.markForAlerts();
        return std::make_unique<RDReportParametersEntry>(std::move(parameters));
    }

    RefPtr<RDReportDocument> document = RDReportDocument::create();
    std::list<FakeDataSource> dataSources;
    bool isSingle = false;
    RDReportParametersRegistry registry;
};

TEST_F(ReportParametersRegistryTest, EqualEntriesMergeAndOnlyThoseInUseSurviveAPurge)
{
    RDReportParametersEntry& plain = registry.addOrMerge(makeEntry(false));
    RDReportParametersEntry& marked = registry.addOrMerge(makeEntry(true));
    EXPECT_EQ(&registry.addOrMerge(makeEntry(false)), &plain);
    EXPECT_EQ(registry.findEntry(*document), &plain);
    {
        const RDReportParametersHold hold(marked);
        EXPECT_EQ(registry.remove(marked), nullptr);
        registry.purge();
    }
    EXPECT_EQ(registry.findEntry(*document), nullptr);
    EXPECT_EQ(marked.getId(), 0);
    EXPECT_EQ(registry.allocateId(), 1);
    EXPECT_NE(registry.remove(marked), nullptr);
}

TEST_F(ReportParametersRegistryTest, IdsRunOutShortOfSixteenBits)
{
    registry.addOrMerge(makeEntry(false)).setId(65530);
    EXPECT_TRUE(registry.isIdSpaceExhausted());
    registry.renumber();
    EXPECT_TRUE(registry.noteId(65529));
    EXPECT_FALSE(registry.isIdSpaceExhausted());
    EXPECT_FALSE(registry.noteId(65530));
}

TEST_F(ReportParametersRegistryTest, OtherValuesGetAnotherDataSourceUnlessOneServesAll)
{
    for (const bool single : {false, true}) {
        isSingle = single;
        const auto entry = makeEntry(false);
        ParameterDataSource* first = nullptr;
        ParameterDataSource* second = nullptr;
        ASSERT_OK(entry->prepareDataSource(first));
        entry->getParameters()->markMainAlertFlag();
        ASSERT_OK(entry->prepareDataSource(second));
        EXPECT_EQ(first == second, single);
        EXPECT_TRUE(second->getParameters().hasAlerts());
        EXPECT_EQ(dataSources.front().uses, single ? 1 : 0);
    }
}

} // namespace
} // namespace zentyr::test
