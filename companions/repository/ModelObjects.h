// The report objects of the repository's object model (interfaces/RepositoryObjects.h and RepositoryFormats.h): text
// and picture objects with their paragraphs, elements, fonts, borders, object formats and crops, a stream over memory,
// and the serializer that turns such an object into the text that the repository keeps and back.
#pragma once

#include "framework/ClassFactory.h"

#include <span>
#include <string>
#include <string_view>

namespace zentyr::repository {

std::span<const CreatableClass> modelClasses();
/// In the order of the classes.
std::span<const wchar_t* const> modelClassNames();

/// The text of an object of the model and all that it holds. E_INVALIDARG for an object that is not the model's own,
/// or that holds itself.
HRESULT saveModelText(IUnknown* object, std::wstring& text) noexcept;

/// The object that a text of `saveModelText` stands for, made again. E_FAIL for a text that is no such object.
HRESULT loadModelText(std::wstring_view text, ComPtr<IUnknown>& object) noexcept;

} // namespace zentyr::repository
