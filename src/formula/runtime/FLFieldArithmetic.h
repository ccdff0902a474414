// A formula whose whole work is one sum, difference or product of two fields of the current record, such as
// `{sales.qty} * {sales.price}`, worked out from the two values as the record holds them. The reader of the records
// finds it once (`of`), and at each record asks for the operation in the formula's code, which holds only while the
// code is such a code on the same fields (`operationIn`: a code may be compiled again between two records, which its
// generation tells), reads
// the two fields where the row put them (DSRecordBuffer::readFixedValue, through the code's own place hints) and asks
// `run` for the value that the formula's straight steps would leave:
//
//     const FLStraightStep* operation = arithmetic.operationIn(code);
//     if (operation && record.readFixedValue(arithmetic.leftField(), arithmetic.leftHint(code), left) && ... &&
//         arithmetic.run(*operation, left, right, result, operand))
//
// Where `run` says no (an operand of a type that the operation does not take, a result beyond the numbers), or a field
// is not so held (a null, a value to be fetched or worked out), the formula is evaluated as ever, which fails or not
// as it would have. Nothing of the code is kept but the references of its two fields, so that it may go at any time.
#pragma once

#include "formula/runtime/FLCode.h"
#include "formula/runtime/FLValue.h"

#include <optional>

namespace zentyr {

struct FieldPlaceHint;
class RDFieldDefinition;

class FLFieldArithmetic
{
public:
    /// Of code whose straight steps push two fields of the record's own (not parameters, running totals or other
    /// records' values) and apply a number arithmetic to them, and nothing else; none for any other code.
    static std::optional<FLFieldArithmetic> of(const FLCode& code);

    /// The step of the operation where `code` is such a code on the same two fields as the one that this was found
    /// for; null for any other code.
    const FLStraightStep* operationIn(const FLCode& code) const;

    RDFieldDefinition& leftField() const { return *m_leftField; }
    RDFieldDefinition& rightField() const { return *m_rightField; }
    /// The places where the records held the fields at the code's last run, which `code` (operationIn) keeps.
    FieldPlaceHint& leftHint(const FLCode& code) const { return FLCodeReader(code).fieldHint(m_left); }
    FieldPlaceHint& rightHint(const FLCode& code) const { return FLCodeReader(code).fieldHint(m_right); }

    /// The value of the code whose `operation` (operationIn) this is, from its fields' bytes as the record holds them,
    /// present: as the straight steps would leave it, in `result`. False where they would decline, and `result` is
    /// then of no use. `operand` is room for the right-hand value, kept by the caller from one record to the next.
    bool run(const FLStraightStep& operation, const void* left, const void* right, FLValue& result,
             FLValue& operand) const;

private:
    FLFieldArithmetic(std::uint32_t left, std::uint32_t right, RDFieldDefinition& leftField,
                      RDFieldDefinition& rightField)
        : m_left(left), m_right(right), m_leftField(&leftField), m_rightField(&rightField)
    {}

    std::uint32_t m_left;
    std::uint32_t m_right;
    RDFieldDefinition* m_leftField;
    RDFieldDefinition* m_rightField;
    /// operationIn's last answer, for the code of that address and generation.
    mutable const FLCode* m_askedCode = nullptr;
    mutable std::uint64_t m_askedGeneration = 0;
    mutable const FLStraightStep* m_askedOperation = nullptr;
    /// What run found of the operands for that step and the fields of those types.
    mutable const FLStraightStep* m_typedStep = nullptr;
    mutable ValueType m_typedLeft = ValueType::unknown;
    mutable ValueType m_typedRight = ValueType::unknown;
    mutable FormulaType m_leftFormulaType = FormulaType::none;
    mutable FormulaType m_rightFormulaType = FormulaType::none;
    mutable bool m_typesTaken = false;
};

} // namespace zentyr
