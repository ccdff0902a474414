// A named condition that the report checks while it reads records, and the message that it gives when that holds.
//
// Alerts are shared: the definition's list holds a reference, and so does each formula that names one. Make one with
// makeRef. The record engine evaluates them, and sets the current message.
#pragma once

#include "fields/FieldRef.h"
#include "support/com/CSObjectWithProxy.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

class FieldCollector;
class RDFieldManager;
class RDFormulaFieldDefinition;
class RDReportDefinition;
enum class FormulaKind : std::int32_t;
enum class FormulaSyntax : std::int32_t;

namespace AlertNotice {
constexpr Notice renamed{1079};
}

class RDReportAlert final : public CSObjectWithProxy, public RefCounted
{
    DECLARE_PERSISTENT_CLASS(RDReportAlert, CSObjectWithProxy)

public:
    explicit RDReportAlert(RDReportDefinition* definition = nullptr);
    RDReportAlert(const RDReportAlert&) = delete;
    RDReportAlert& operator=(const RDReportAlert&) = delete;
    ~RDReportAlert() override;

    RDReportDefinition* getReportDefinition() const { return m_definition; }
    /// For an alert that outlives its report.
    void forgetReportDefinition() { m_definition = nullptr; }
    ObjectDocument* getDocument() const override;

    const std::wstring& getName() const { return m_name; }
    /// Sends AlertNotice::renamed.
    void setName(std::wstring name);
    /// Also rewrites the formulas that name the alert, and tells the views. False when the report has an alert of that
    /// name, be it this one.
    bool rename(std::wstring name);

    /// Given when there is no message formula.
    const std::wstring& getDefaultMessage() const { return m_defaultMessage; }
    void setDefaultMessage(std::wstring message) { m_defaultMessage = std::move(message); }
    /// Of the latest time that the alert was triggered.
    const std::wstring& getCurrentMessage() const { return m_currentMessage; }
    void setCurrentMessage(std::wstring message) { m_currentMessage = std::move(message); }
    void clearCurrentMessage() { m_currentMessage.clear(); }

    bool isEnabled() const { return m_isEnabled; }
    void setEnabled(bool enabled) { m_isEnabled = enabled; }

    // Either formula may be null.
    RDFormulaFieldDefinition* getConditionFormula() const;
    RDFormulaFieldDefinition* getMessageFormula() const;
    void setConditionFormula(RDFormulaFieldDefinition* formula);
    void setMessageFormula(RDFormulaFieldDefinition* formula);
    /// Of the condition or the message, as `kind` says. Makes the formula, unnamed, if the alert has none, and compiles
    /// it.
    Status setFormulaText(FormulaKind kind, std::wstring text, FormulaSyntax syntax);
    /// What the designer names an alert's formula of the kind: the alert's name followed by "_ac" for the condition
    /// and "_mf" for the message. A script's formulas have no name.
    static std::wstring formulaNameFor(std::wstring_view alertName, FormulaKind kind);
    void collectReferencedFields(FieldCollector& collector) const;

    /// 0 for the whole report, 1 for the outermost group, and one more than the innermost for each record.
    std::uint16_t getEvaluationLevel() const { return m_evaluationLevel; }
    void setEvaluationLevel(std::uint16_t level) { m_evaluationLevel = level; }
    /// Takes the level from the innermost summary or group name that the formulas use.
    void computeEvaluationLevel();
    bool isRecordLevel() const;
    bool isGroupLevel() const { return !isRecordLevel(); }

    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    static Status createFromRecords(CSRecordStream& stream, RefPtr<RDReportAlert>& alert,
                                    RDReportDefinition& definition);
    /// A snapshot, for undoing.
    Status saveToArchive(CSArchive& archive) const;
    Status loadFromArchive(CSArchive& archive, RDFieldManager& manager);

private:
    std::uint16_t recordLevel() const;
    void resort();

    RDReportDefinition* m_definition;
    FieldRef<RDFormulaFieldDefinition> m_condition{this};
    FieldRef<RDFormulaFieldDefinition> m_message{this};
    std::wstring m_name;
    std::wstring m_currentMessage;
    std::wstring m_defaultMessage;
    bool m_isEnabled = false;
    std::uint16_t m_evaluationLevel = 0;
};

} // namespace zentyr
