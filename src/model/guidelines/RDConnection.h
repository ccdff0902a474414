// Ties an edge of a report object to a guideline. The guideline owns the connection and the object lists it; it goes
// with whichever of the two goes first. RDReportObject::attachToGuideline makes one.
#pragma once

#include "model/guidelines/RDEdgePositions.h"
#include "support/commands/RDObjectLocator.h"
#include "support/objects/CSObject.h"

namespace zentyr {

class RDGuideline;
class RDReportObject;

/// Only older report files have connections that are no more than this.
class RDConnection : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDConnection, CSObject)

public:
    RDConnection() = default;
    RDConnection(const RDConnection&) = delete;
    RDConnection& operator=(const RDConnection&) = delete;
    ~RDConnection() override { setObject(nullptr); }

    /// A file may have connections without an object.
    RDReportObject* getObject() const { return m_object; }
    /// Moves from the list of the old object to that of the new.
    void setObject(RDReportObject* object);
    virtual RDGuideline* getGuideline() const { return nullptr; }
    bool isGuidelineConnection() const { return getGuideline() != nullptr; }

    Status writeRecords(CSRecordStream& stream) const override;
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;
    // The two edges in an archive.
    Status storeEdges(CSArchive& archive) const;
    Status loadEdges(CSArchive& archive);

    XEdge xEdge = XEdge::centre; ///< On a vertical guideline.
    YEdge yEdge = YEdge::middle; ///< On a horizontal one.

protected:
    /// Looks the object up where the guideline's objects are.
    Status readConnectionRecord(CSRecordStream& stream);

private:
    RDReportObject* m_object = nullptr;
    // Both are only carried through the stored forms.
    std::int32_t m_value1 = 0;
    std::int32_t m_value2 = 0;
};

class RDGuidelineConnection final : public RDConnection
{
    DECLARE_PERSISTENT_CLASS(RDGuidelineConnection, RDConnection)

public:
    RDGuideline* getGuideline() const override { return m_guideline; }

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    Status serialize(CSArchive& archive) override;

private:
    friend class RDGuideline;

    RDGuideline* m_guideline = nullptr;
};

/// Names nothing for null, and for an object that is in no section of a report.
RDObjectLocator locateInReport(const RDReportObject* object);

} // namespace zentyr
