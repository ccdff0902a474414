// RecordsetDatabase reads a recordset that the host handed over, through automation. Whatever statement it is given, it
// answers with the recordset's rows. It must stay on the host's thread.
#pragma once

#include "companions/queryengine/drivers/Database.h"
#include "framework/ComPtr.h"

namespace zentyr::qe {

class RecordsetDatabase final : public Database
{
public:
    explicit RecordsetDatabase(IUnknown* recordset);

    std::vector<Column> describe(const Statement& statement) override;
    std::unique_ptr<Cursor> open(const Request& request) override;

private:
    ComPtr<IDispatch> m_recordset;
};

} // namespace zentyr::qe
