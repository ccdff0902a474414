// The file types that the dialog which opens a database file offers: a description and a pattern ("*.xls;*.xlw")
// each. The first is the user's own default, whose pattern is the database options' file pattern itself, so that it
// follows a change of the options; the others come from the string table, in its order, up to the first entry whose
// text is a single blank. The dialog adds the types of the drivers that are present after these.
//
//     DatabaseFileTypes types;
//     if (types.load())
//         for (std::size_t index = 0; index < types.count(); ++index) show(types.description(index),
//         types.pattern(index));
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::ui {

class DatabaseFileTypes
{
public:
    /// The list has room for this many types.
    static constexpr std::size_t capacity = 20;

    /// Gives a text of the string table, empty when there is none.
    using StringSource = std::function<std::wstring_view(unsigned id)>;

    /// False, with no types, when not even the user's default can be had. Replaces what was loaded before.
    bool load();
    /// The same over another string table.
    bool load(const StringSource& strings);

    std::size_t count() const { return m_types.size(); }
    const std::wstring& description(std::size_t index) const { return m_types.at(index).description; }
    /// The user's default gives the options' pattern as it stands now.
    const std::wstring& pattern(std::size_t index) const;

private:
    struct FileType
    {
        std::wstring description;
        std::wstring pattern; ///< empty for the user's default, which reads the options
    };

    std::vector<FileType> m_types;
};

} // namespace zentyr::ui
