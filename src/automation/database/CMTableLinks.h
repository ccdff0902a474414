// The links between the tables of a report's database, numbered from 1: each joins a source table to a destination
// table on pairs of fields. Both classes hold the database's automation object and find the definition again on every
// call; a link object keeps what it read of its link first.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/Collection.h"

#include <vector>

namespace zentyr {

class DBDatabaseDefinition;

class CMTableLinks final : public Collection<CMTableLinks, ITableLinks>
{
    DECLARE_CLASS(CMTableLinks, CSCollection)

public:
    CMTableLinks(ObjectDocument* document, IDatabase& database);
    CMTableLinks(const CMTableLinks& other) = default;

    std::int32_t getCount() const override;
    ComPtr<IDispatch> getItem(std::int32_t position) const override;

    STDMETHODIMP get_Item(LONG index, ITableLink** link) override;
    STDMETHODIMP get_Parent(IDatabase** database) override;
    STDMETHODIMP Add(IDatabaseTable* sourceTable, IDatabaseTable* destinationTable, VARIANT sourceFields,
                     VARIANT destinationFields, ZTLinkJoinType joinType, ZTLinkLookUpType lookupType,
                     VARIANT_BOOL partialMatchEnabled, short indexInUse, ITableLink** link) override;
    STDMETHODIMP Delete(LONG index) override;

private:
    DBDatabaseDefinition* database() const;
    HRESULT readFieldPositions(const VARIANT& given, std::size_t table, std::vector<std::size_t>& positions) const;

    ComPtr<IDatabase> m_database;
};

/// What a link object read of its link.
struct TableLinkData
{
    std::size_t sourceTable = 0;
    std::size_t destinationTable = 0;
    std::vector<std::size_t> sourceFields;
    std::vector<std::size_t> destinationFields;
    ZTLinkJoinType joinType = ztJTEqual;
    ZTLinkLookUpType lookupType = ztLTLookupProduct;
};

class CMTableLink final : public Dual<CSDualWrapperObject, ITableLink>
{
    DECLARE_CLASS(CMTableLink, CSDualWrapperObject)

public:
    CMTableLink(ObjectDocument* document, IDatabase& database, std::int32_t number);

    STDMETHODIMP get_Parent(IDatabase** database) override;
    STDMETHODIMP get_SourceTable(IDatabaseTable** table) override;
    STDMETHODIMP get_DestinationTable(IDatabaseTable** table) override;
    STDMETHODIMP get_JoinType(ZTLinkJoinType* type) override;
    STDMETHODIMP get_LookupType(ZTLinkLookUpType* type) override;
    STDMETHODIMP get_PartialMatchEnabled(VARIANT_BOOL* enabled) override;
    STDMETHODIMP get_IndexUsed(short* index) override;
    STDMETHODIMP get_SourceFields(IDatabaseFieldDefinitions** fields) override;
    STDMETHODIMP get_DestinationFields(IDatabaseFieldDefinitions** fields) override;

private:
    /// Reads the link the first time; later calls keep what was read.
    HRESULT readLink() const;

    ComPtr<IDatabase> m_database;
    std::int32_t m_number;
    mutable std::optional<TableLinkData> m_data;
};

} // namespace zentyr
