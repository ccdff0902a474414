// The smallest kinds of grid over the grid bases, as a cross-tab or an OLAP grid derives them, for the tests of the
// bases alone: cells keep their summary objects in a list, conditions hold a field, the definition counts the groups
// that show totals.
#pragma once

#include "model/grid/RDGridObject.h"

#include <memory>
#include <vector>

namespace zentyr::test {

class TestStyle final : public RDGridStyle
{
public:
    TestStyle() = default;
};

class TestCondition final : public RDGridGroupCondition
{
public:
    explicit TestCondition(RDFieldDefinition* field = nullptr, bool specifiedOrder = false)
        : m_field(field), m_specifiedOrder(specifiedOrder)
    {}
    RDFieldDefinition* getConditionField() const override { return m_field; }
    void setConditionField(RDFieldDefinition* field) override { m_field = field; }
    bool isSpecifiedOrder() const override { return m_specifiedOrder; }

private:
    RDFieldDefinition* m_field;
    bool m_specifiedOrder;
};

class TestCell final : public RDGridCell
{
public:
    TestCell() = default;
    explicit TestCell(RDGridObjectDefinition* definition) : RDGridCell(definition) {}

    std::size_t getFieldObjectCount() const override { return m_objects.size(); }
    RDReportObject* getFieldObject(std::size_t index) const override { return m_objects[index].get(); }
    /// Makes the cell refuse every summary object.
    bool refusesObjects = false;

    Status addFieldObject(RDFieldDefinition* field, const ObjectInGridFmtOptions* format,
                          const RDReportObject* model) override
    {
        RDFieldDefinition* summary = model ? model->getFieldDefinition() : field;
        if (!summary || refusesObjects)
            return Status::notSupported;
        std::unique_ptr<RDReportObject> object;
        RETURN_IF_ERROR(createSummaryObject(*summary, object, format));
        m_objects.push_back(std::move(object));
        return Status::ok;
    }
    void removeFieldObjectAt(std::size_t index) override
    {
        m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
    }
    /// One object a cell, at the cell's margins.
    void recomputeSize() override
    {
        if (m_objects.empty())
            return;
        const TwipsSize size = m_objects.front()->getSize();
        setSizeOnly({size.width + 2 * getHorizontalMargin(), size.height + 2 * getVerticalMargin()});
        placeObjects();
    }
    /// The object takes what the margins leave of the size.
    void setSize(const TwipsRect& rect, bool passOn) override
    {
        RDGridCell::setSize(rect, passOn);
        if (!m_objects.empty()) {
            m_objects.front()->setWidth(rect.width() - 2 * getHorizontalMargin());
            m_objects.front()->setHeight(rect.height() - 2 * getVerticalMargin());
        }
    }
    void setX(Twips x) override
    {
        RDGridCell::setX(x);
        placeObjects();
    }
    void setY(Twips y) override
    {
        RDGridCell::setY(y);
        placeObjects();
    }

private:
    void placeObjects()
    {
        for (const auto& object : m_objects)
            object->setPosition({getPosition().x + getHorizontalMargin(), getPosition().y + getVerticalMargin()});
    }

    std::vector<std::unique_ptr<RDReportObject>> m_objects;
};

/// A row or a column that a test can make refuse its label, and that notes the objects handed to it to resize its cells
/// by.
template <class Base>
class ProbedGroup : public Base
{
public:
    bool refusesLabel = false;
    std::vector<const RDReportObject*> handed;

    Status setLabelFormat(const ObjectInGridFmtOptions* format) override
    {
        return refusesLabel ? Status::memoryFull : Base::setLabelFormat(format);
    }
    bool resizeObject(const RDReportObject& object, const TwipsRect& rect) override
    {
        handed.push_back(&object);
        return Base::resizeObject(object, rect);
    }
};

class TestRow final : public ProbedGroup<RDGridRow>
{
public:
    TestRow() = default;
    explicit TestRow(RDFieldDefinition* field, bool showsTotal = true)
    {
        setCondition(std::make_unique<TestCondition>(field));
        setShowsTotal(showsTotal);
    }
};

class TestColumn final : public ProbedGroup<RDGridColumn>
{
public:
    TestColumn() = default;
    explicit TestColumn(RDFieldDefinition* field, bool showsTotal = true)
    {
        setCondition(std::make_unique<TestCondition>(field));
        setShowsTotal(showsTotal);
    }
};

class TestDefinition final : public RDGridObjectDefinition
{
public:
    TestDefinition() : m_style(new TestStyle) { m_style->hold(); }
    ~TestDefinition() override { m_style->release(); }

    RDGridStyle* getStyle() const override { return m_style; }
    std::uint16_t getCellMatrixColumnCount() const override { return countShowing(columns()); }
    std::uint16_t getCellMatrixRowCount() const override { return countShowing(rows()); }

    /// Makes the cells fail from the n-th on.
    int failCellsFrom = -1;
    /// Makes the rows that a pivot builds fail.
    bool failPivotRows = false;

protected:
    std::unique_ptr<RDGridRow> newRowFrom(const RDGridGroup& source) override
    {
        return failPivotRows ? nullptr : copyOf<TestRow>(source);
    }
    std::unique_ptr<RDGridColumn> newColumnFrom(const RDGridGroup& source) override
    {
        return copyOf<TestColumn>(source);
    }
    Status createCell(RDGridRow& row, RDGridColumn& column, int positionInColumn, int positionInRow) override
    {
        if (failCellsFrom >= 0 && m_made++ >= failCellsFrom)
            return Status::memoryFull;
        return addCell(std::make_unique<TestCell>(this), &row, &column, positionInColumn, positionInRow);
    }

private:
    template <class Group>
    static std::unique_ptr<Group> copyOf(const RDGridGroup& source)
    {
        auto group = std::make_unique<Group>(
            source.getCondition() ? source.getCondition()->getConditionField() : nullptr, source.showsTotal());
        group->setAlias(source.getAlias());
        group->setBackgroundColour(source.getBackgroundColour());
        group->cells() = source.cells();
        return group;
    }
    template <class Groups>
    static std::uint16_t countShowing(const Groups& groups)
    {
        std::uint16_t count = 0;
        for (const auto* group : groups)
            count += group->showsTotal() ? 1 : 0;
        return count;
    }

    TestStyle* m_style;
    int m_made = 0;
};

class TestGrid final : public RDGridObject
{
public:
    TestGrid() = default;
    explicit TestGrid(RDSection* section) : RDGridObject(section, nullptr)
    {
        auto* definition = new TestDefinition;
        definition->setOwner(this);
        setDefinition(definition);
    }
    TestDefinition& definition() const { return static_cast<TestDefinition&>(*getDefinition()); }

    /// The layouts that the definition asked for, and the columns that it had at each.
    std::vector<std::size_t> layouts;
    void recalcLayout() override
    {
        if (getDefinition())
            layouts.push_back(getDefinition()->getColumnCount());
        RDGridObject::recalcLayout();
    }
};

} // namespace zentyr::test
