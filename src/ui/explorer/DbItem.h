// One entry of the data explorer's model: a folder, a connection, a table, a file data source, an action entry or a
// placeholder. Items form a tree; each item owns its children, and the process-wide model owns its root. An item may
// stand for an engine object (DbEngineObject), and holds texts, images and a list of properties.
//
//     DbItem& favourites = root.addChild(std::make_unique<DbItem>(DbItemKind::folder), false, false);
//     favourites.setName(L"Favorites");
//     DbItem& sales = favourites.addChild(std::make_unique<DbItem>(DbItemKind::connection), true, false);
//     sales.setProperty(L"Database Name", L"sales;2024");     // stored as Database Name="sales;2024"
//     sales.isFavorite();                                     // true: its parent is named "Favorites"
//
// The property list is a run of pairs, each the key, "=" and the value, each followed by ";" (the last one may be
// missing). A value holding ";", "=" or a double quote is written in double quotes, with nothing escaped inside, so a
// value that itself holds a quote directly followed by ";" is cut there when it is read back. A key is found only at
// the start of a pair: "User" is not found in the pair "DBUser=...".
#pragma once

#include "ui/explorer/DbEngineObject.h"
#include "ui/explorer/DbItemBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::ui {

/// What an item stands for. The numbers are those of the saved forms and the fillers' requests.
enum class DbItemKind : std::int32_t {
    root = 0,
    action = 1,       ///< "Make New Connection", "Find Database File"
    secondAction = 2, ///< handled as an action; nothing here makes one
    connection = 3,   ///< a data source
    folder = 4,
    engineObject = 5,   ///< an engine object of the plain type, which fills nothing
    table = 6,          ///< not expandable
    metadataFolder = 7, ///< "Tables", "Views", "Stored Procedures" ...
    placeholder = 8,    ///< "...no items found..."
    repositoryFolder = 9,
    repositoryRoot = 10,
    fileSourceAlike = 11, ///< accepted as a file data source; nothing here makes one
    fileDataSource = 12,  ///< a dictionary or query file, or a history entry of type "Metadata / Query"
    dataSourceType = 15,  ///< a driver
    newConnection = 16,   ///< "Create New Connection", "More Data Sources"
    projectData = 17,
    qualifier = 18,         ///< a database or an owner
    addCommand = 19,        ///< "Add Command"
    installableSource = 20, ///< a data source that can still be installed
};

/// The direction of a name search.
enum class DbSearch : int { down = 0, up = 1 };

class DbItem : public DbItemBase
{
    DECLARE_CLASS(DbItem, DbItemBase)

public:
    /// A name search without a limit of depth.
    static constexpr int anyDepth = -1;
    /// The bitmap of an action entry.
    static constexpr std::int32_t actionImage = 16774;

    explicit DbItem(DbItemKind kind = DbItemKind::root);
    /// An item of kind 0 that takes its name, description, kind and driver from the object.
    explicit DbItem(DbEngineObjectRef object);
    DbItem(const DbItem&) = delete;
    DbItem& operator=(const DbItem&) = delete;
    /// Leaves its parent, and deletes its children.
    ~DbItem() override;

    bool isItem() const override { return true; }
    bool isPropertyItem() const override { return false; }
    bool isReadOnly() const override { return true; }

    /// The initial values of every field but the tree's links.
    void reset();

    // The tree.

    DbItem* parent() const { return m_parent; }
    std::size_t childCount() const { return m_children.size(); }
    bool hasChildren() const { return !m_children.empty(); }
    /// Null past the end.
    DbItem* getChild(std::size_t index) const;
    DbItem& childAt(std::size_t index) const { return *m_children.at(index); }

    /// Sorted: before the first child whose key is not less, ignoring case by the user's locale; the key is the
    /// description where `byDescription` asks for it and it is not empty, else the name. Gives the child.
    DbItem& addChild(std::unique_ptr<DbItem> child, bool sorted, bool byDescription);
    DbItem& insertFirstChild(std::unique_ptr<DbItem> child);
    /// A not expandable action entry at the front, unless this item or one below it has the name already.
    DbItem* addActionChild(std::wstring_view name);
    /// Gives the child back to the caller; null when it is not this item's.
    std::unique_ptr<DbItem> removeChild(const DbItem& child);
    std::unique_ptr<DbItem> removeChildAt(std::size_t index);
    /// Deletes every child and all below it, the last first.
    void deleteChildren();
    /// The first child whose name is exactly `name`.
    std::optional<std::size_t> findChildByName(std::wstring_view name) const;

    /// This item when its name is exactly `name`, else, while `depth` is not 0, the first found among the children
    /// (down) or up the parents (up) with one depth less; `anyDepth` is unlimited.
    DbItem* findByName(DbSearch direction, std::wstring_view name, int depth);
    bool containsName(DbSearch direction, std::wstring_view name, int depth)
    {
        return findByName(direction, name, depth);
    }

    /// The parent's name, or this item's own without a parent.
    const std::wstring& getTopName() const;
    /// The name of the top-level folder that the item lies under; its own name without a grandparent.
    const std::wstring& getSectionName() const;
    /// A child of "Favorites" (not the folder itself).
    bool isFavorite() const;
    /// Both stand for engine objects of one and the same connection.
    bool hasSameConnection(const DbItem& other) const;

    // Texts, images and flags.

    const std::wstring& getName() const { return m_name; }
    /// Clears the description.
    void setName(std::wstring name);
    const std::wstring& getDescription() const { return m_description; }
    void setDescription(std::wstring description) { m_description = std::move(description); }
    const std::wstring& getExtraText() const { return m_extraText; }
    void setExtraText(std::wstring text) { m_extraText = std::move(text); }
    const std::wstring& getDriverName() const { return m_driverName; }
    void setDriverName(std::wstring driver) { m_driverName = std::move(driver); }
    const std::wstring& getInstallQualifier() const { return m_installQualifier; }
    void setInstallQualifier(std::wstring qualifier) { m_installQualifier = std::move(qualifier); }

    DbItemKind getKind() const { return m_kind; }
    void setKind(DbItemKind kind) { m_kind = kind; }
    /// The selected image is the next bitmap.
    void setImage(std::int32_t image);
    std::int32_t getImage() const { return m_image; }
    void setSelectedImage(std::int32_t image) { m_selectedImage = image; }
    std::int32_t getSelectedImage() const { return m_selectedImage; }
    bool isExpandable() const { return m_expandable; }
    void setExpandable(bool expandable) { m_expandable = expandable; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded) { m_expanded = expanded; }
    bool isMarked() const { return m_mark; }
    void setMark(bool mark) { m_mark = mark; }
    bool getDataEnvironmentFlag() const { return m_dataEnvironmentFlag; }
    void setDataEnvironmentFlag(bool flag) { m_dataEnvironmentFlag = flag; }

    // Properties.

    const std::wstring& getPropertyList() const { return m_propertyList; }
    void setPropertyList(std::wstring list) { m_propertyList = std::move(list); }
    /// Appends the pair; a key that the list holds already keeps its first value for every reader.
    void setProperty(std::wstring_view key, std::wstring_view value);
    static std::wstring quotePropertyValue(std::wstring_view value);
    /// The value of the first pair with that key in this item's own list; empty and false when there is none.
    bool getProperty(std::wstring_view key, std::wstring& value) const;
    /// As getProperty, then, with `up`, on each ancestor in turn.
    bool findPropertyUp(bool up, std::wstring_view key, std::wstring& value) const;
    /// Reads the pair that starts at `position`, and gives the position after it, or 0 at the end.
    std::size_t nextProperty(std::wstring& key, std::wstring& value, std::size_t position) const;
    /// This item's own list (when asked for), then those of its parents up to the root, joined by ";".
    std::wstring getFullPropertyList(bool includeOwn) const;

    /// Finds the first pair whose key is `key` (with an empty key, the first pair, whose key it gives) and gives its
    /// value and the position after its terminator.
    static bool findPropertyInList(std::wstring& key, std::wstring& value, std::wstring_view list, std::size_t& end);

    // The engine object.

    const DbEngineObjectRef& getObject() const { return m_object; }
    /// Keeps the object and takes from it what the item lacks: name and description while the name is empty, kind
    /// and expandability by its type, and its driver.
    void setObject(DbEngineObjectRef object);
    /// The database options' change counter when the item was made or last filled.
    std::int32_t getOptionsStamp() const { return m_optionsStamp; }
    void stampOptions();

private:
    std::unique_ptr<DbItem> takeChild(std::size_t index);

    bool m_expanded = false;
    std::int32_t m_image = 0;
    std::int32_t m_selectedImage = 0;
    bool m_expandable = true;
    bool m_mark = false;
    DbItem* m_parent = nullptr;
    std::vector<std::unique_ptr<DbItem>> m_children;
    std::wstring m_name;
    std::wstring m_description;
    std::wstring m_propertyList;
    std::wstring m_extraText;
    std::int32_t m_optionsStamp = 0;
    DbItemKind m_kind = DbItemKind::root;
    DbEngineObjectRef m_object;
    std::wstring m_driverName;
    std::wstring m_installQualifier;
    bool m_dataEnvironmentFlag = false;
};

} // namespace zentyr::ui
