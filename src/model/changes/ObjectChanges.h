// The records of changes to report objects. Each lives on its sender's stack for one notification.
#pragma once

#include "model/changes/ChangeInterfaces.h"
#include "support/changes/CSOwnedChangeData.h"
#include "support/drawing/Geometry.h"

#include <string>

namespace zentyr {

class RDSection;

/// An area, a section or a report object has a new name.
class RDObjectNameChange final : public ChangeRecord<CSChangeData, IObjectNameChange>
{
public:
    RDObjectNameChange(CSObjectWithProxy& object, std::wstring oldName)
        : ChangeRecord(false), object(object), oldName(std::move(oldName))
    {}

    CSObjectWithProxy& object;
    const std::wstring oldName;

private:
    HRESULT STDMETHODCALLTYPE getNamedObject(IUnknown** result) override;
    HRESULT STDMETHODCALLTYPE getText(BSTR* result) override;
};

/// An object has been moved or resized.
class RDObjectRectChange : public ChangeRecord<CSOwnedChangeData, IObjectRectChange>
{
public:
    RDObjectRectChange(CSObjectWithProxy& object, RDSection& section, const TwipsRect& rect, bool redraws,
                       bool isLayoutVariable)
        : ChangeRecord(object), section(section), rect(rect), redraws(redraws), isLayoutVariable(isLayoutVariable)
    {}

    // As they were before the change.
    RDSection& section;
    const TwipsRect rect;
    const bool redraws;
    const bool isLayoutVariable;
    RDSection* endSection = nullptr; ///< Of a line or a box.

    using CSOwnedChangeData::getReportObject;

protected:
    HRESULT STDMETHODCALLTYPE getReportObject(void** result) override;
    HRESULT STDMETHODCALLTYPE getSection(void** result) override;
    HRESULT STDMETHODCALLTYPE getRectangle(LONG* left, LONG* top, LONG* right, LONG* bottom) override;
    HRESULT STDMETHODCALLTYPE getValue(SHORT* result) override;
    HRESULT STDMETHODCALLTYPE getValue2(SHORT* result) override;
    HRESULT STDMETHODCALLTYPE getFlag(SHORT* result) override;
};

/// An object has been put into a section or at another place in its drawing order. Section and rectangle are the new.
class RDObjectPlacementChange final : public ChangeRecord<RDObjectRectChange, IObjectPlacementChange>
{
public:
    RDObjectPlacementChange(CSObjectWithProxy& object, RDSection& section, const TwipsRect& rect, bool redraws = true)
        : ChangeRecord(object, section, rect, redraws, true)
    {}

    using CSOwnedChangeData::getReportObject;

private:
    HRESULT STDMETHODCALLTYPE getReportObject(void** result) override
    {
        return RDObjectRectChange::getReportObject(result);
    }
    HRESULT STDMETHODCALLTYPE getSection(void** result) override { return RDObjectRectChange::getSection(result); }
    HRESULT STDMETHODCALLTYPE getValue(SHORT* result) override { return RDObjectRectChange::getValue(result); }
    HRESULT STDMETHODCALLTYPE getRectangle(LONG* left, LONG* top, LONG* right, LONG* bottom) override
    {
        return RDObjectRectChange::getRectangle(left, top, right, bottom);
    }
};

/// Sent while the object is still in its section.
class RDObjectRemoveChange final : public ChangeRecord<CSOwnedChangeData, IObjectRemoveChange>
{
public:
    RDObjectRemoveChange(CSObjectWithProxy& object, bool isKeptForUndo)
        : ChangeRecord(object), isKeptForUndo(isKeptForUndo)
    {}

    const bool isKeptForUndo;

    using CSOwnedChangeData::getReportObject;

private:
    HRESULT STDMETHODCALLTYPE getReportObject(void** result) override;
};

class RDObjectFormatChange final : public ChangeRecord<CSOwnedChangeData, IObjectFormatChange>
{
public:
    RDObjectFormatChange(CSObjectWithProxy& object, bool wasLayoutVariable)
        : ChangeRecord(object), wasLayoutVariable(wasLayoutVariable)
    {}

    const bool wasLayoutVariable;

    using CSOwnedChangeData::getReportObject;

private:
    HRESULT STDMETHODCALLTYPE getReportObject(void** result) override;
    HRESULT STDMETHODCALLTYPE getValue(SHORT* result) override;
};

class RDFieldFormatChange final : public ChangeRecord<CSOwnedChangeData, IFieldFormatChange>
{
public:
    using ChangeRecord::ChangeRecord;

private:
    HRESULT STDMETHODCALLTYPE getFieldObject(void** result) override;
};

} // namespace zentyr
