// What the sets of parameter values need of the record engine, which implements both classes.
#pragma once

#include "support/objects/CSObjectWithDependencies.h"
#include "support/objects/RefPtr.h"

namespace zentyr {

class DSDataSourceParameters;

/// The records that were read with one set of values. It sends Notice::senderDestroyed before it goes.
class ParameterDataSource : public CSObjectWithDependencies
{
public:
    // These count its uses. The last release removes a data source that its manager does not keep.
    virtual void addRef() = 0;
    virtual void release() = 0;
    /// Whether the next release would do that.
    virtual bool isAboutToGo() const = 0;

    virtual bool hasSavedData() const = 0;
    virtual const DSDataSourceParameters& getParameters() const = 0;
    /// Takes a copy.
    virtual Status setParameters(const DSDataSourceParameters& parameters) = 0;
};

/// The data sources of one report document.
class ParameterDataSources
{
public:
    /// Null when there is none for these values.
    virtual ParameterDataSource* findDataSourceFor(const DSDataSourceParameters& parameters) = 0;
    virtual Status createDataSourceFor(const DSDataSourceParameters& parameters,
                                       RefPtr<ParameterDataSource>& dataSource) = 0;
    /// One data source then serves all values in turn.
    virtual bool isInSingleDataSourceMode() const = 0;

protected:
    ~ParameterDataSources() = default;
};

} // namespace zentyr
