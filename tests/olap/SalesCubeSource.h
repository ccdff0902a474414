// The sales cube opened as the engine opens it, for the tests that reach the engine's own classes.
#pragma once

#include "companions/olap/CubeSource.h"
#include "tests/olap/SalesCube.h"

namespace zentyr::test {

class SalesCubeSourceTest : public testing::TestWithParam<SalesDatabase>
{
protected:
    void SetUp() override
    {
        if (GetParam() == SalesDatabase::postgres && PostgresFixture::dataSource().empty())
            GTEST_SKIP() << "PostgreSQL is not running; scripts/test starts it";
        m_sales = std::make_unique<SalesCube>(GetParam());
        std::wstring message;
        m_cube = olap::CubeSource::open(*olap::parseConnectionText(m_sales->connectionText()), message);
        ASSERT_TRUE(m_cube) << toUtf8(message);
    }

    std::unique_ptr<SalesCube> m_sales;
    std::unique_ptr<olap::CubeSource> m_cube;
};

} // namespace zentyr::test
