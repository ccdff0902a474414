// Turns a field or text object into one that a grid owns for a label or a cell.
//
// Such an object cannot be removed by itself, takes its locks from the grid, and leaves its size to the grid.
#pragma once

#include "model/objects/RDReportObject.h"

namespace zentyr {

/// Whether the designer may move the objects that a grid holds.
bool allowsMoveInGrid(const RDReportObject& member, const RDReportObject* grid);

/// Loads what follows a grid's object in an older report file.
Status loadOwningGrid(CSArchive& archive, RDReportObject*& grid);

template <class Object>
class GridMember : public Object
{
public:
    /// Null only before the object is read.
    RDReportObject* getOwner() const { return m_owner; }
    /// A copy taken from the clipboard belongs to the grid that pastes it.
    void joinGrid(RDReportObject& grid)
    {
        m_owner = &grid;
        this->uniqueName().clear();
    }

    RDReportObject* getContainingObject() const override { return m_owner; }
    bool allowsChange() const override { return false; }
    bool allowsMove() const override { return allowsMoveInGrid(*this, m_owner); }
    bool isReadOnly() const override { return (m_owner && m_owner->isReadOnly()) || Object::isReadOnly(); }

    /// The grid answers by laying out all its objects, through setWidth and setHeight.
    void setSize(TwipsSize size) override
    {
        if (m_owner)
            m_owner->resizeContainedObject(*this, TwipsRect::at(this->getPosition(), size));
    }

protected:
    GridMember() = default;
    template <class... Arguments>
    explicit GridMember(RDReportObject& owner, Arguments&&... arguments)
        : Object(std::forward<Arguments>(arguments)...), m_owner(&owner)
    {}

    /// Reads a `Member`, the final class, for a grid that lies in its section by now.
    template <class Member>
    static Status readMember(CSRecordStream& stream, RDReportObject& owner, std::unique_ptr<Member>& object)
    {
        object.reset();
        auto member = std::make_unique<Member>();
        GridMember& base = *member;
        base.m_owner = &owner;
        RETURN_IF_ERROR(base.readInCrossTab(stream, *owner.getSection()));
        member->getContainerRef()->setHolder(member->getContainerRef()->isSection() ? nullptr : &owner);
        member->uniqueName().clear();
        object = std::move(member);
        return Status::ok;
    }

    Status loadOwner(CSArchive& archive) { return loadOwningGrid(archive, m_owner); }

private:
    virtual Status readInCrossTab(CSRecordStream& stream, RDSection& section) = 0;

    RDReportObject* m_owner = nullptr;
};

} // namespace zentyr
