// A dialog's controls bound to what they show by a table of rows, one a control: its id, its kind, the model property
// or option behind it, the checks of what the user types, and the condition formula that its button edits.
//
//     constexpr ControlBinding<Counter> counterRows[] = {
//         {nameId, ControlKind::text, bound<Counter, &Counter::name>, {.maxChars = 40}},
//         {countId, ControlKind::whole, bound<Counter, &Counter::count>, {.lowest = 1, .highest = 99}},
//         {visibleId, ControlKind::check, bound<Counter, &Counter::isVisible, &Counter::setVisible>},
//     };
//     BoundControls<Counter> controls(counterRows);
//     controls.load(counter);                                   // before the dialog opens
//     ... doDataExchange: return controls.exchange(exchange);   // fills, and at OK reads and checks
//     if (controls.differFrom(counter)) controls.applyTo(counter);
//
// A dialog over report objects makes its OK command from the table instead (ui/dialogs/BoundObjectsCommand.h).
//
// The table gives the dialog its loading, saving, range and length checks with their messages, and the comparison with
// the model. Over several models (`load` of a span) a row whose models differ is indeterminate: a check box shows its
// third state, an edit box stays empty, no radio button is checked; a row left so at OK changes nothing, and each
// model keeps its own value. What a row cannot say (a control that another enables, a sample, a value spread over
// two controls) stays hand-written in the dialog's class, which may read and set the held values by control id.
#pragma once

#include "formats/OptionAccess.h"
#include "formula/FormatPropertyId.h"
#include "ui/dialogs/DataExchange.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace zentyr::ui {

enum class MeasurementUnit;

/// How a control shows its value.
enum class ControlKind {
    check,         ///< a check box: a flag
    radio,         ///< the group of radio buttons that starts at the row's id: a choice, the checked button's index
    choice,        ///< a combo box of entries that the dialog fills: the chosen entry's index, -1 for none
    text,          ///< the control's text
    whole,         ///< an edit box with a whole number
    length,        ///< an edit box with a length kept in twips and shown in the user's unit with three decimals
    formulaButton, ///< the button of a condition formula: it holds no value, and names the formula's property
};

/// The checks of what the user typed, made when saving in the row's order. A range of 0 to 0 and a length of 0 are
/// none. A length's range is in twips, and its message gives the bounds in the user's unit.
struct BindingLimits
{
    double lowest = 0;
    double highest = 0;
    std::size_t maxChars = 0;

    constexpr bool hasRange() const { return lowest != 0 || highest != 0; }
};

/// What makes a row count as a change of the model.
enum class ChangeTest {
    value,  ///< its value differs from the model's
    edited, ///< the user edited its control, whatever the text now is
};

/// A property's value as a row holds it: a text, or else a number.
struct BoundValue
{
    double number = 0;
    std::wstring text;
};

/// Reads and writes one property of a model. Without `set` the row is read only, and the dialog's command carries
/// its value to the model.
template <class Model>
struct ModelAccess
{
    OptionType type = OptionType::flag;
    BoundValue (*get)(const Model& model) = nullptr;
    void (*set)(Model& model, OptionValue value) = nullptr;
};

namespace detail {

template <class Model, auto getter, auto setter>
struct BoundProperty
{
    using Value = std::remove_cvref_t<std::invoke_result_t<decltype(getter), const Model&>>;

    static BoundValue get(const Model& model)
    {
        // A getter may give its value by value: the text is copied while it lives.
        const auto& value = std::invoke(getter, model);
        const OptionValue option = toOptionValue(value);
        return {option.number, std::wstring(option.text)};
    }
    static void set(Model& model, OptionValue value)
    {
        if constexpr (!std::is_null_pointer_v<decltype(setter)>)
            std::invoke(setter, model, fromOptionValue<Value>(value));
        else if constexpr (std::is_member_object_pointer_v<decltype(getter)>)
            std::invoke(getter, model) = fromOptionValue<Value>(value);
    }
    static constexpr bool settable =
        !std::is_null_pointer_v<decltype(setter)> || std::is_member_object_pointer_v<decltype(getter)>;
};

} // namespace detail

/// A public member of the model (`bound<Model, &Model::member>`), a getter and its setter (`bound<Model,
/// &Model::isOn, &Model::setOn>`, member or free functions), or a getter alone, which makes the row read only.
template <class Model, auto getter, auto setter = nullptr,
          class Property = detail::BoundProperty<Model, getter, setter>>
inline constexpr ModelAccess<Model> bound{optionTypeOf<typename Property::Value>(), Property::get,
                                          Property::settable ? Property::set : nullptr};

template <class Model>
struct ControlBinding
{
    int id;
    ControlKind kind;
    ModelAccess<Model> access = {};
    BindingLimits limits = {};
    /// The formula that the row's formula button edits; `none` for a row without one.
    FormatPropertyId condition = FormatPropertyId::none;
    ChangeTest change = ChangeTest::value;
};

/// The part of the bound controls that does not depend on the model: the held values and the exchange with the
/// controls.
class BoundValues
{
public:
    /// What a row holds: its value, or that its models differ.
    struct Held
    {
        double number = 0;
        std::wstring text;
        bool indeterminate = false;
        bool edited = false;
    };
    /// The shape of a row, without its model.
    struct Row
    {
        int id;
        ControlKind kind;
        BindingLimits limits;
        FormatPropertyId condition;
    };

    /// Fills the controls, or reads and checks them. Filling clears what the user edited.
    Status exchange(DataExchange& exchange);
    /// Notes a control's WM_COMMAND notification: an edit box that changes counts as edited.
    void noteCommand(int id, int code);

    bool flag(int id) const { return held(id).number != 0; }
    double number(int id) const { return held(id).number; }
    const std::wstring& text(int id) const { return held(id).text; }
    bool isIndeterminate(int id) const { return held(id).indeterminate; }
    bool wasEdited(int id) const { return held(id).edited; }
    /// Gives the row a value of its own, as the user's choice would.
    void set(int id, OptionValue value);
    /// The formula of the formula button with this id, or `none`.
    FormatPropertyId conditionOf(int buttonId) const;

    /// The unit of the length rows, taken when the values are loaded.
    MeasurementUnit unit() const { return m_unit; }

protected:
    void reset(std::size_t count);
    void takeValue(std::size_t at, const BoundValue& value, bool first);
    bool differs(std::size_t at, const BoundValue& value, ChangeTest change) const;
    OptionValue valueAt(std::size_t at) const;
    bool holdsValue(std::size_t at) const { return !m_held[at].indeterminate; }

    std::vector<Row> m_rows;
    std::vector<Held> m_held;

private:
    Held* find(int id);
    const Held* find(int id) const;
    const Held& held(int id) const;
    Status exchangeRow(DataExchange& exchange, const Row& row, Held& held);

    MeasurementUnit m_unit{};
};

/// The values of a table of rows over one model or several.
template <class Model>
class BoundControls : public BoundValues
{
public:
    explicit BoundControls(std::span<const ControlBinding<Model>> bindings) : m_bindings(bindings)
    {
        for (const ControlBinding<Model>& binding : bindings)
            m_rows.push_back({binding.id, binding.kind, binding.limits, binding.condition});
        reset(m_rows.size());
    }

    void load(const Model& model)
    {
        const Model* one[] = {&model};
        load(one);
    }
    /// Each row's value where its models agree, indeterminate where they differ.
    void load(std::span<const Model* const> models)
    {
        reset(m_rows.size());
        for (std::size_t at = 0; at < m_bindings.size(); ++at)
            if (m_bindings[at].access.get)
                for (std::size_t model = 0; model < models.size(); ++model)
                    takeValue(at, m_bindings[at].access.get(*models[model]), model == 0);
    }

    void load(std::span<Model* const> models)
    {
        const std::vector<const Model*> shown(models.begin(), models.end());
        load(std::span<const Model* const>(shown));
    }

    /// Whether `applyTo` or the dialog's command would change the model.
    bool differFrom(const Model& model) const
    {
        for (std::size_t at = 0; at < m_bindings.size(); ++at)
            if (m_bindings[at].access.get && differs(at, m_bindings[at].access.get(model), m_bindings[at].change))
                return true;
        return false;
    }

    /// A row that OK would change: its property and the value that it holds.
    struct Change
    {
        ModelAccess<Model> access;
        BoundValue value;
    };
    /// The settable rows that hold a value and differ from at least one of the models (an edit-tested row: that the
    /// user edited), in the table's order: what the dialog's one command writes.
    std::vector<Change> changesFrom(std::span<const Model* const> models) const
    {
        std::vector<Change> changes;
        for (std::size_t at = 0; at < m_bindings.size(); ++at) {
            const ModelAccess<Model>& access = m_bindings[at].access;
            if (!access.set || !access.get || !holdsValue(at))
                continue;
            for (const Model* model : models)
                if (differs(at, access.get(*model), m_bindings[at].change)) {
                    const OptionValue value = valueAt(at);
                    changes.push_back({access, {value.number, std::wstring(value.text)}});
                    break;
                }
        }
        return changes;
    }

    /// Writes every settable row that holds a value to the model.
    void applyTo(Model& model) const
    {
        for (std::size_t at = 0; at < m_bindings.size(); ++at)
            if (m_bindings[at].access.set && holdsValue(at))
                m_bindings[at].access.set(model, valueAt(at));
    }

    /// The whole exchange of a dialog whose values are one model that it keeps: the model's values fill the controls,
    /// and the controls' values, once read and checked, go back into it.
    Status exchangeWith(DataExchange& exchange, Model& model)
    {
        if (!exchange.saving())
            load(model);
        RETURN_IF_ERROR(this->exchange(exchange));
        if (exchange.saving())
            applyTo(model);
        return Status::ok;
    }

private:
    std::span<const ControlBinding<Model>> m_bindings;
};

/// Twips as a length row shows them in a unit: three decimals.
float twipsToUnit(std::int32_t twips, MeasurementUnit unit);
/// The unit's value in whole twips, rounded.
std::int32_t unitToTwips(float value, MeasurementUnit unit);

} // namespace zentyr::ui
