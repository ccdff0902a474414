// The descriptions of the summaries that one level keeps, shared by the level and by the value sets attached to it.
#pragma once

#include "totals/summaries/DSSummaryInfo.h"

#include <vector>

namespace zentyr {

class DSSummaryInfoList final : public RefCounted
{
public:
    static RefPtr<DSSummaryInfoList> create() { return makeRef<DSSummaryInfoList>(); }

    /// Gives the new description's index. Value sets that are attached already get no slot for it.
    std::size_t add(RefPtr<DSSummaryInfo> info)
    {
        m_infos.push_back(std::move(info));
        return m_infos.size() - 1;
    }
    /// The new description must be of an equal summary.
    void replace(std::size_t index, RefPtr<DSSummaryInfo> info) { m_infos[index] = std::move(info); }

    std::size_t size() const { return m_infos.size(); }
    bool empty() const { return m_infos.empty(); }
    DSSummaryInfo& operator[](std::size_t index) const { return *m_infos[index]; }
    auto begin() const { return m_infos.begin(); }
    auto end() const { return m_infos.end(); }

private:
    std::vector<RefPtr<DSSummaryInfo>> m_infos;
};

} // namespace zentyr
