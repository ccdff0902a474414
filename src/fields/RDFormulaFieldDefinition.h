// Every formula of a report but its custom functions: named formulas, selections, conditions and formatting formulas.
//
// Made by RDFieldManager::addFormulaField. Order, formatting, group name and alert formulas exist only for the object
// that uses them, and remove themselves when their last use goes.
#pragma once

#include "fields/RDFormulaFieldDefinitionBase.h"

namespace zentyr {

class FormulaExpertCall;
class RDReportAlert;

class RDFormulaFieldDefinition final : public RDFormulaFieldDefinitionBase
{
    DECLARE_PERSISTENT_CLASS(RDFormulaFieldDefinition, RDFormulaFieldDefinitionBase)

public:
    static constexpr FieldKind fieldKind = FieldKind::formula;

    /// A kind or a format property that has a name of its own overrides `name`.
    explicit RDFormulaFieldDefinition(RDFieldManager* owner = nullptr, std::wstring name = {},
                                      const FormulaRole& role = {});
    ~RDFormulaFieldDefinition() override;

    /// An unused copy in the same report, or null. A named formula exists only once, and is its own copy.
    static RDFormulaFieldDefinition* clone(const RDFormulaFieldDefinition* formula);

    /// Made by its object from what the object holds (its highlighting), and made again from that after reading: it is
    /// never stored, and no file can name it. RDFieldManager::markAsGenerated marks it.
    bool isGenerated() const { return m_isGenerated; }

    /// Gives a formatting formula the name of its property, if that has one.
    void setPropertyName(FormatPropertyId property);

    /// The other formula of an alert, which the compiler checks this one against. Let go with the last use.
    RDFormulaFieldDefinition* getLinkedFormula() const { return m_linkedFormula.get(); }
    void setLinkedFormula(RDFormulaFieldDefinition* formula) { m_linkedFormula.set(formula); }

    const std::vector<RDReportAlert*>& referencedAlerts() const { return m_alerts; }
    /// Null unless the formula expert can edit the formula.
    const FormulaExpertCall* getExpertCall() const { return m_expertCall.get(); }

    void invalidate() override;
    bool isTemplateField() const override;
    void collectReferencedFields(FieldCollector& collector) const override;
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, PendingFieldRefs& pending) override;
    Status writeExportRecord(CSRecordStream& stream) const override;
    Status store(CSArchive& archive) const override;
    /// Reads what `store` wrote after the kind, and finds or makes that formula.
    static Status load(CSArchive& archive, RDFieldManager& manager, RDFieldDefinition*& field);
    Status serialize(CSArchive& archive) override;

protected:
    void takeCompileResult(CompiledFormula& result) override;
    void onLastUse() override;
    void onLastHold() override;

private:
    void setAlerts(std::vector<RDReportAlert*> alerts);

    // FormulaAlerts.cpp
    void attachToAlert(RDReportAlert& alert);
    void detachFromAlert(RDReportAlert& alert);
    static void collectFieldsOfAlert(const RDReportAlert& alert, FieldCollector& collector);
    /// False when the sender is none of the formula's alerts.
    bool onAlertChanged(const CSObject& sender, Notice notice);

    std::vector<RDReportAlert*> m_alerts;
    FieldRef<RDFormulaFieldDefinition> m_linkedFormula;
    std::unique_ptr<FormulaExpertCall> m_expertCall;
    bool m_isGenerated = false;

    friend class RDFieldManager;
};

} // namespace zentyr
