// What a group of a grid groups on: the field, and, in the kinds, how it groups, sorts and suppresses. The cross-tab
// and the OLAP grid derive their conditions from this base; the base answers every question with "no".
//
// The group owns its condition, tells it of its new position, and hands it its label field, which the condition
// binds to what it groups on.
#pragma once

#include "support/objects/CSObject.h"

namespace zentyr {

class CSArchive;
class CSRecordStream;
class FieldCollector;
class RDFieldDefinition;
class RDGridGroup;
class RDGroupOptions;
class RDReportObject;

class RDGridGroupCondition : public CSObject
{
    DECLARE_CLASS(RDGridGroupCondition, CSObject)

public:
    RDGridGroupCondition() = default;
    RDGridGroupCondition(const RDGridGroupCondition&) = delete;
    RDGridGroupCondition& operator=(const RDGridGroupCondition&) = delete;
    ~RDGridGroupCondition() override = default;

    /// The field grouped on; null while there is none.
    virtual RDFieldDefinition* getConditionField() const = 0;
    virtual void setConditionField(RDFieldDefinition* field) = 0;

    virtual bool getSuppressSubtotal() const { return false; }
    virtual bool getSuppressLabel() const { return false; }
    /// The options of a report's group that the condition holds, as a cross-tab's does; null for a kind whose
    /// conditions hold none.
    virtual const RDGroupOptions* reportGroupOptions() const { return nullptr; }
    /// Whether the groups stand in an order that the user specified.
    virtual bool isSpecifiedOrder() const { return false; }
    /// The group's label field, to bind to what the condition groups on.
    virtual void takeLabel(RDReportObject& /*label*/) {}
    /// The group has a new position in its list.
    virtual void onGroupChanged(RDGridGroup& /*group*/) {}
    /// Adds the fields that the condition uses.
    virtual void collectFields(FieldCollector& collector, bool flag) const;

    // Stored forms, which the kinds write and read after the group's own.

    Status writeRecords(CSRecordStream& /*stream*/) const override { return Status::ok; }
    virtual Status readRecords(CSRecordStream& /*stream*/) { return Status::ok; }
    virtual Status store(CSArchive& /*archive*/) const { return Status::ok; }
    virtual Status load(CSArchive& /*archive*/) { return Status::ok; }
    /// The form of older report files, loaded only.
    Status serialize(CSArchive& /*archive*/) override { return Status::ok; }
};

} // namespace zentyr
