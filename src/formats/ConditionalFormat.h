// Makes a format's conditional class out of its instance class, by adding the condition formulas.
//
//     RefPtr<const RDDateFieldFormatInstance> date;
//     RETURN_IF_ERROR(format.evaluateConditions(record, date));
//
// A formula sees the option's own value as its DefaultAttribute. That is read when the formula runs, so changing an
// option needs no setter.
#pragma once

#include "formats/ConditionFormulas.h"
#include "formats/RDFormatOptionsBase.h"

namespace zentyr {

template <class Instance>
class ConditionalFormat : public Instance
{
public:
    ConditionalFormat() { adoptFormulas(); }
    /// Has these options, and no formulas.
    explicit ConditionalFormat(const Instance& options) : Instance(options) { adoptFormulas(); }
    ConditionalFormat(const ConditionalFormat& other) : Instance(other), m_conditions(other.m_conditions)
    {
        this->setDeletesOnRelease(false);
    }
    ConditionalFormat& operator=(const ConditionalFormat&) = default;

    /// Takes the values, and keeps the formulas and the mask.
    void assignOptions(const Instance& options)
    {
        const OptionBits mask = this->getOptionMask();
        Instance::operator=(options);
        this->setOptionMask(mask);
    }

    ConditionFormulas& conditions() { return m_conditions; }
    const ConditionFormulas& conditions() const { return m_conditions; }
    ConditionFormulas* getConditions() final { return &m_conditions; }
    const ConditionFormulas* getConditions() const final { return &m_conditions; }

    virtual bool hasCompiledConditions() const { return m_conditions.hasCompiled(); }

    /// The options that hold for the current record. Without a record or a compiled formula that is this object
    /// itself, at no cost; after a failure it is null.
    Status evaluateConditions(DSRecordWindow* record, RefPtr<const Instance>& result,
                              const FLFormatContext& context = {}) const
    {
        if (!record || !hasCompiledConditions()) {
            result.reset(this);
            return Status::ok;
        }
        result.reset();
        const RefPtr<Instance> instance = makeRef<Instance>(static_cast<const Instance&>(*this));
        RETURN_IF_ERROR(applyConditions(*instance, *record, context));
        result = instance;
        return Status::ok;
    }

    virtual void visitConditionFormulas(FieldCollector& collector) const { m_conditions.collectFields(collector); }
    /// Both compile every formula, and give the last failure.
    Status attachFormulasToValueField(RDFieldDefinition* field) { return m_conditions.attachToValueField(field); }
    Status attachFormulasToOwner(CSObject* owner, RDFieldDefinition* shownField = nullptr)
    {
        return m_conditions.attachToOwner(owner, shownField);
    }

protected:
    /// Turns a copy of the options into the evaluated instance. A class with rules of its own adds them here.
    virtual Status applyConditions(Instance& instance, DSRecordWindow& record, const FLFormatContext& context) const
    {
        return m_conditions.apply(instance, &record, context);
    }

private:
    void adoptFormulas()
    {
        this->setDeletesOnRelease(false);
        for (const ConditionRow& row : this->getTable().conditions)
            this->markOption(row.bit);
    }

    ConditionFormulas m_conditions{this->getTable()};
};

/// A conditional format that belongs to its references, like the copy that an object is given for one run.
template <class Format, class... Arguments>
RefPtr<Format> makeCountedFormat(Arguments&&... arguments)
{
    RefPtr<Format> format = makeRef<Format>(std::forward<Arguments>(arguments)...);
    format->setDeletesOnRelease(true);
    return format;
}

} // namespace zentyr
