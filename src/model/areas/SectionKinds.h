// The seven kinds of section. They have classes because archives name them; what tells them apart is a SectionKind.
// Make one with RDSection::create.
#pragma once

#include "model/areas/RDSection.h"

namespace zentyr {

struct SectionKind
{
    AreaPairKind pairKind;
    bool isHeader;
    std::uint16_t recordTag; ///< The record that closes the section has the next.
    const RuntimeClass* runtimeClass;
    std::wstring_view baseName;
    std::wstring_view areaBaseName;
    StringId longName;
    StringId shortName;
    StringId areaName;
};

// Both are null when there is no such kind.
const SectionKind* findSectionKind(const RDAreaKey& key);
const SectionKind* findSectionKind(std::uint16_t recordTag);

class RDReportHeaderSection final : public RDSection
{
    DECLARE_PERSISTENT_CLASS(RDReportHeaderSection, RDSection)

public:
    RDReportHeaderSection() : RDSection(AreaPairKind::report, true) {}
};

class RDReportFooterSection final : public RDSection
{
    DECLARE_PERSISTENT_CLASS(RDReportFooterSection, RDSection)

public:
    RDReportFooterSection() : RDSection(AreaPairKind::report, false) {}
};

class RDPageHeaderSection final : public RDSection
{
    DECLARE_PERSISTENT_CLASS(RDPageHeaderSection, RDSection)

public:
    RDPageHeaderSection() : RDSection(AreaPairKind::page, true) {}
};

class RDPageFooterSection final : public RDSection
{
    DECLARE_PERSISTENT_CLASS(RDPageFooterSection, RDSection)

public:
    RDPageFooterSection() : RDSection(AreaPairKind::page, false) {}
};

class RDDetailSection final : public RDSection
{
    DECLARE_PERSISTENT_CLASS(RDDetailSection, RDSection)

public:
    RDDetailSection() : RDSection(AreaPairKind::detail, true) {}
};

class RDGroupHeaderSection final : public RDSection
{
    DECLARE_PERSISTENT_CLASS(RDGroupHeaderSection, RDSection)

public:
    RDGroupHeaderSection() : RDSection(AreaPairKind::group, true) {}
};

class RDGroupFooterSection final : public RDSection
{
    DECLARE_PERSISTENT_CLASS(RDGroupFooterSection, RDSection)

public:
    RDGroupFooterSection() : RDSection(AreaPairKind::group, false) {}
};

} // namespace zentyr
