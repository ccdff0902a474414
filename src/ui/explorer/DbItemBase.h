// The root of the entries that the database dialogs list: the data explorer's items (DbItem) and the name and value
// pairs of a connection's properties. A list that holds both kinds tells them apart through these three questions
// alone, never by asking for a class.
#pragma once

#include "support/objects/CSObject.h"

namespace zentyr::ui {

class DbItemBase : public CSObject
{
    DECLARE_CLASS(DbItemBase, CSObject)

public:
    /// A DbItem, whose kind and other fields may be read.
    virtual bool isItem() const = 0;
    /// A name and value pair.
    virtual bool isPropertyItem() const = 0;
    /// Its text may not be edited.
    virtual bool isReadOnly() const = 0;

protected:
    DbItemBase() = default;
};

} // namespace zentyr::ui
