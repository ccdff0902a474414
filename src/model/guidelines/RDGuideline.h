// A line in the designer that objects are aligned on. Its ruler makes and owns it.
//
// A vertical guideline runs through all sections. A horizontal one lies in one section, and stands for a row of text:
// it is the baseline, and its extents are the room that the row needs above and below. Moving it moves all below it.
#pragma once

#include "model/areas/RDSection.h"
#include "model/guidelines/RDConnection.h"

namespace zentyr {

class RDRulerDefinition;

class RDGuideline : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDGuideline, CSObject)

public:
    using Connections = std::vector<std::unique_ptr<RDGuidelineConnection>>;

    RDGuideline() = default;
    RDGuideline(const RDGuideline&) = delete;
    RDGuideline& operator=(const RDGuideline&) = delete;

    virtual bool isHorizontal() const { return false; }
    virtual bool isVertical() const { return false; }

    // Each is null without a ruler.
    RDRulerDefinition* getRuler() const { return m_ruler; }
    RDSection* getSection() const;
    RDReportDefinition* getReportDefinition() const;
    RDGuideline* getPreviousGuideline() const;
    RDGuideline* getNextGuideline() const;

    /// From the top of the section, or from the left of all sections.
    Twips getPosition() const { return m_position; }
    /// Nothing else moves.
    void setPosition(Twips position) { m_position = position; }
    /// From the previous guideline, if there is one.
    Twips getRelativePosition() const;

    // Objects

    const Connections& connections() const { return m_connections; }
    bool hasAttachedObjects() const { return !m_connections.empty(); }
    /// With centre and middle as its edges. `object` may be null.
    RDGuidelineConnection& connect(RDReportObject* object);
    /// Destroys the connection.
    void disconnect(const RDConnection& connection);
    /// Puts the connection at that place among the guideline's, or last when there are fewer.
    void moveConnection(const RDConnection& connection, std::size_t place);
    /// Enters the position at the first edge of the object that lies on the guideline, if one does.
    void matchObjectPosition(const RDReportObject& object, RDEdgePositions& positions) const;
    // That edge. A guideline has only those of its own direction.
    std::optional<XEdge> findXEdge(const RDReportObject& object) const;
    std::optional<YEdge> findYEdge(const RDReportObject& object) const;
    /// In the guideline's section, or if it has none in its report.
    RDReportObject* findObject(const RDObjectLocator& locator) const;
    /// The objects that the guideline passes.
    std::vector<RDReportObject*> collectCandidateObjects() const;
    void attachMatchingObjects();
    /// Moves each object that a horizontal guideline has left behind, until its edge lies on it again. The baseline
    /// of `moved` counts where it is about to be.
    void pullAttachedObjects(MovedObject moved = {});

    // Spacing. The defaults are those of the font of new fields.

    virtual Twips getUpperExtent() const;
    virtual Twips getLowerExtent() const;
    /// The distance from the previous guideline at which the two rows just touch.
    Twips getRequiredSpacing() const;
    Twips getDefaultUpperExtent() const;
    Twips getDefaultLowerExtent() const;
    Twips getDefaultSpacing() const { return getDefaultUpperExtent() + getDefaultLowerExtent(); }

    /// Moves the objects and guidelines below along, and the section's end. A vertical guideline stays.
    void moveTo(Twips relativePosition, MovedObject moved = {});
    /// Moves to the required spacing, and answers whether that changed anything. `upper` stands in for this
    /// guideline's extent, `lower` for the previous one's.
    bool realign(std::optional<Twips> upper = {}, std::optional<Twips> lower = {}, MovedObject moved = {});
    /// Puts a field or text object's baseline on the guideline, which with `allowMove` first makes room for it.
    bool snapByBaseline(RDReportObject& object, bool allowMove);
    /// Does the same for the text that is attached by its baseline, after fonts have changed.
    void realignBaselineObjects();

    // Stored forms

    Status writeRecords(CSRecordStream& stream) const override;
    virtual Status readRecords(CSRecordStream& /*stream*/) { return Status::ok; }
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;
    // For undo and the clipboard. The objects must be in their places before loading.
    virtual Status store(CSArchive& archive) const;
    virtual Status load(CSArchive& archive);

protected:
    Status readGuidelineRecord(CSRecordStream& stream, std::size_t& connectionCount);
    Status writeConnections(CSRecordStream& stream) const;
    Status readConnections(CSRecordStream& stream, std::size_t count);

private:
    friend class RDRulerDefinition;

    Status storeConnection(CSArchive& archive, const RDConnection& connection) const;
    Status loadConnection(CSArchive& archive);

    RDRulerDefinition* m_ruler = nullptr;
    Twips m_position = 0;
    Connections m_connections;
};

class RDHorizontalGuideline final : public RDGuideline
{
    DECLARE_PERSISTENT_CLASS(RDHorizontalGuideline, RDGuideline)

public:
    bool isHorizontal() const override { return true; }
    Twips getUpperExtent() const override;
    Twips getLowerExtent() const override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream) override;
    Status serialize(CSArchive& archive) override;
    Status store(CSArchive& archive) const override;
    Status load(CSArchive& archive) override;

    // 0 leaves the extent to the attached objects.
    Twips upperExtentOverride = 0;
    Twips lowerExtentOverride = 0;
};

class RDVerticalGuideline final : public RDGuideline
{
    DECLARE_PERSISTENT_CLASS(RDVerticalGuideline, RDGuideline)

public:
    bool isVertical() const override { return true; }

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream) override;
    Status serialize(CSArchive& archive) override;
};

/// A field or text object outside any cross-tab: what stands on horizontal guidelines by its baseline.
bool standsOnBaseline(const RDReportObject& object);

} // namespace zentyr
