// The records of changes to sections, areas and groups. Each lives on its sender's stack for one notification.
#pragma once

#include "model/changes/ChangeInterfaces.h"
#include "support/changes/CSChangeData.h"
#include "support/drawing/Geometry.h"

namespace zentyr {

// Declarations are enough here, since the records below hold only references to these types.
class RDArea;
class RDAreaPair;
class RDSection;

// Carries the height from before the change, in twips, and has no member for the new one. The
// section is held by reference, so it must outlive the record.
class RDSectionHeightChange final : public ChangeRecord<CSChangeData, ISectionHeightChange>
{
public:
    RDSectionHeightChange(RDSection& section, Twips oldHeight) : section(section), oldHeight(oldHeight) {}

    RDSection& section;
    const Twips oldHeight;

private:
    HRESULT STDMETHODCALLTYPE getSection(void** result) override;
    HRESULT STDMETHODCALLTYPE getOldHeight(LONG* result) override;
    HRESULT STDMETHODCALLTYPE getFlag(SHORT* result) override;
};

class RDSectionChange final : public ChangeRecord<CSChangeData, ISectionChange>
{
public:
    // The flag defaults to false, so only a sender that is deleting the section has to pass it;
    // explicit keeps a section from turning into a record unnoticed.
    explicit RDSectionChange(RDSection& section, bool deletesObjects = false)
        : section(section), deletesObjects(deletesObjects)
    {}

    RDSection& section;
    const bool deletesObjects; ///< Of a section that is being deleted.

private:
    HRESULT STDMETHODCALLTYPE getSection(void** result) override;
    HRESULT STDMETHODCALLTYPE getValue(SHORT* result) override;
};

// Names the area and nothing else, so the record itself does not tell a listener what changed in
// it.
class RDAreaChange final : public ChangeRecord<CSChangeData, IAreaChange>
{
public:
    explicit RDAreaChange(RDArea& area) : area(area) {}

    RDArea& area;

private:
    HRESULT STDMETHODCALLTYPE getArea(void** result) override;
};

/// Sent while the group is still in the report.
class RDGroupAreaPairDeletedChange final : public ChangeRecord<CSChangeData, IAreaPairChange>
{
public:
    // Keeps a reference to the pair, not a copy, so the pair must stay alive until the
    // notification has returned.
    RDGroupAreaPairDeletedChange(RDAreaPair& pair, std::uint16_t groupNumber) : pair(pair), groupNumber(groupNumber) {}

    RDAreaPair& pair;
    const std::uint16_t groupNumber;

private:
    HRESULT STDMETHODCALLTYPE getArea(void** result) override;
    HRESULT STDMETHODCALLTYPE getArea2(void** result) override;
    HRESULT STDMETHODCALLTYPE getValue(SHORT* result) override;
};

} // namespace zentyr
