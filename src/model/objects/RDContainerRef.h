// Where a report object lives, and its design position there. Each report object owns one.
//
// An object stands in a section, in a grid, or in a grid's section heading; older report files also know objects
// inside a text object and objects of the report as a whole. Positions inside another object are relative to it, so
// that the objects of a grid move with the grid.
#pragma once

#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"

#include <memory>

namespace zentyr {

class RDReportObject;
class RDSection;

class RDContainerRef : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDContainerRef, CSObject)

public:
    RDContainerRef() = default;

    virtual bool isReport() const { return false; }
    virtual bool isSection() const { return false; }
    virtual bool isGridObject() const { return false; }
    virtual bool isText() const { return false; }
    virtual bool isGridSectionHeading() const { return false; }

    virtual RDSection* getSection() const { return m_section; }
    virtual void setContainer(RDSection* section) { m_section = section; }

    /// The grid, heading or text object that holds the object, if any. Records do not have it, so whoever reads the
    /// objects that it holds tells their references.
    RDReportObject* getHolder() const { return m_holder; }
    void setHolder(RDReportObject* holder) { m_holder = holder; }

    /// In the section.
    virtual TwipsPoint getPosition() const { return m_offset; }
    /// Relative to the holder, where there is one.
    TwipsPoint getOffset() const { return m_offset; }
    virtual void setPosition(TwipsPoint offset) { m_offset = offset; }

    Status serialize(CSArchive& archive) override;

    /// Reads the record of any kind of reference. Any other record is StreamError::invalidData.
    static Status readContainerRef(CSRecordStream& stream, std::unique_ptr<RDContainerRef>& reference);

protected:
    RDContainerRef(RDSection* section, RDReportObject* holder, TwipsPoint offset)
        : m_section(section), m_holder(holder), m_offset(offset)
    {}

    TwipsPoint offsetFrom(const RDReportObject* origin) const;
    Status loadHolder(CSArchive& archive);

    RDSection* m_section = nullptr;
    RDReportObject* m_holder = nullptr;
    TwipsPoint m_offset;
};

class RDSectionContainerRef final : public RDContainerRef
{
    DECLARE_PERSISTENT_CLASS(RDSectionContainerRef, RDContainerRef)

public:
    explicit RDSectionContainerRef(RDSection* section = nullptr, TwipsPoint position = {})
        : RDContainerRef(section, nullptr, position)
    {}

    bool isSection() const override { return true; }
    Status serialize(CSArchive& archive) override;
    Status writeRecords(CSRecordStream& stream) const override;
};

class RDGridObjectContainerRef final : public RDContainerRef
{
    DECLARE_PERSISTENT_CLASS(RDGridObjectContainerRef, RDContainerRef)

public:
    RDGridObjectContainerRef() = default;
    RDGridObjectContainerRef(RDReportObject& grid, TwipsPoint offset);

    bool isGridObject() const override { return true; }
    TwipsPoint getPosition() const override { return offsetFrom(m_holder); }
    Status serialize(CSArchive& archive) override;
    Status writeRecords(CSRecordStream& stream) const override;
};

/// The holder is the heading, but the offset is from the grid that has the heading.
class RDGridSectionHeadingContainerRef final : public RDContainerRef
{
    DECLARE_PERSISTENT_CLASS(RDGridSectionHeadingContainerRef, RDContainerRef)

public:
    RDGridSectionHeadingContainerRef() = default;
    RDGridSectionHeadingContainerRef(RDReportObject& heading, TwipsPoint offset);

    bool isGridSectionHeading() const override { return true; }
    TwipsPoint getPosition() const override;
    Status writeRecords(CSRecordStream& stream) const override;
};

/// Only loaded from older files. The object cannot be moved or saved.
class RDTextContainerRef final : public RDContainerRef
{
    DECLARE_PERSISTENT_CLASS(RDTextContainerRef, RDContainerRef)

public:
    bool isText() const override { return true; }
    RDSection* getSection() const override;
    void setContainer(RDSection* /*section*/) override {}
    TwipsPoint getPosition() const override { return offsetFrom(m_holder); }
    void setPosition(TwipsPoint /*offset*/) override {}
    Status serialize(CSArchive& archive) override;
    Status writeRecords(CSRecordStream& /*stream*/) const override { return Status::notImplemented; }
};

/// Only loaded from older files. The object cannot be moved or saved.
class RDReportContainerRef final : public RDContainerRef
{
    DECLARE_PERSISTENT_CLASS(RDReportContainerRef, RDContainerRef)

public:
    bool isReport() const override { return true; }
    void setContainer(RDSection* /*section*/) override {}
    void setPosition(TwipsPoint /*offset*/) override {}
    Status serialize(CSArchive& archive) override;
    Status writeRecords(CSRecordStream& /*stream*/) const override { return Status::notImplemented; }
};

} // namespace zentyr
