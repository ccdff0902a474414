// How an object that is loaded from an archive finds the fields that its stored form refers to. The report document
// implements it, and loaders ask for it with `archive.documentAs<FieldDocument>()`.
#pragma once

namespace zentyr {

class RDFieldManager;

class FieldDocument
{
public:
    /// Null until the report's definition exists.
    virtual RDFieldManager* getFieldManager() const = 0;

protected:
    ~FieldDocument() = default;
};

} // namespace zentyr
