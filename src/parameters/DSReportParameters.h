// One answer to all of a report's questions: a DSDataSourceParameters for the main report and for each subreport. An
// entry of the document's registry (model/parameters/) owns it. It sends Notice::senderDestroyed.
#pragma once

#include "parameters/DSDataSourceParameters.h"

namespace zentyr {

class DSReportParameters final : public CSObjectWithDependencies
{
    DECLARE_CLASS(DSReportParameters, CSObjectWithDependencies)

public:
    using Sets = std::vector<std::unique_ptr<DSDataSourceParameters>>;

    static constexpr std::uint16_t noId = 0xFFFF;

    /// Takes the next id of the document's registry, as does a copy.
    explicit DSReportParameters(RDReportDocument* document = nullptr);
    DSReportParameters(const DSReportParameters& other);
    DSReportParameters& operator=(const DSReportParameters&) = delete;
    ~DSReportParameters() override;

    /// A new one, after promptForValues. Null after a failure.
    static Status create(RDReportDocument& document, std::unique_ptr<DSReportParameters>& parameters, bool prompt,
                         bool storedProceduresOnly, const DSReportParameters* source = nullptr);

    /// The document and its sets, but neither the id nor the report flag.
    void copyFrom(const DSReportParameters& other);

    RDReportDocument* getDocument() const { return m_document; }
    /// Saved data names its values by this.
    std::uint16_t getId() const { return m_id; }
    void setId(std::uint16_t id) { m_id = id; }

    const Sets& sets() const { return m_sets; }
    DSDataSourceParameters* findSet(const RDReportDocument* document) const;
    /// A copy takes the place of the set of its document, as the last.
    DSDataSourceParameters& replaceSet(const DSDataSourceParameters& set);
    bool hasDrillDownFor(const RDReportDocument* document) const;

    bool hasAlerts() const;
    /// Makes the main report's set one for a view of alerts.
    void markMainAlertFlag();

    /// Brings the sets in line with the report's parameters, and with `prompt` asks the user for the missing values.
    /// `onlyFor` is one document, or null for all.
    /// A cancelled dialog gives Status::userCancelled; the sets it showed are marked as answered all the same, so that
    /// they are not asked for again.
    Status promptForValues(bool prompt, bool storedProceduresOnly, const DSReportParameters* source = nullptr,
                           RDReportDocument* onlyFor = nullptr);
    /// Makes the sets that were shown but hold no answer (a cancelled dialog, or one left empty) ask again at the next
    /// prompt; the values given stay. Discarding the report's saved data does this.
    void forgetUnansweredPrompts();
    /// For a run that may not prompt: brings the sets in line, and fails with ParameterError::valueMissing, naming the
    /// parameter, when one that the prompt would ask for has no value. A value that the user or the host was asked
    /// for once counts as given, as it does for the prompt.
    Status requireGivenValues();
    /// Whether every document of the report has a set, and each set is complete.
    bool isComplete(bool requireValue) const;

    bool isEqual(const CSObject& other) const override;

    // Stored forms. Read only into a new object.

    /// Leaves out the sets of subreports that have been deleted.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

private:
    template <class Stream>
    Status readIdentity(Stream& stream);
    Status writeSets(CSRecordStream& stream) const;
    Status readSets(CSRecordStream& stream);

    RDReportDocument* m_document;
    Sets m_sets;
    std::uint16_t m_id;
    std::uint16_t m_reportFlag = 0; ///< Stored and compared; nothing sets it but a file.
};

} // namespace zentyr
