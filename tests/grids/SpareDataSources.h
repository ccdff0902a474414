// Data sources of a report that read nothing, for the filing of what is built from records: each is told apart from
// the others, and each counts the generations of its data as a reading one does.
#pragma once

#include "records/layout/DSRecordLayout.h"
#include "records/source/DSDataSource.h"
#include "tests/harness/StatusChecks.h"

#include <memory>
#include <vector>

namespace zentyr::test {

class SpareDataSources
{
public:
    SpareDataSources(RDReportDefinition& report, std::size_t count) : m_layout(new DSRecordLayout(report))
    {
        m_layout->addRef();
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_OK(DSDataSource::create(*m_layout, nullptr, nullptr, nullptr, m_sources.emplace_back()));
    }
    ~SpareDataSources()
    {
        m_sources.clear();
        m_layout->release();
    }
    SpareDataSources(const SpareDataSources&) = delete;
    SpareDataSources& operator=(const SpareDataSources&) = delete;

    DSDataSource* operator[](std::size_t index) const { return m_sources.at(index).get(); }

private:
    DSRecordLayout* m_layout;
    std::vector<std::unique_ptr<DSDataSource>> m_sources;
};

} // namespace zentyr::test
