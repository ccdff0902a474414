// A cell of a VCellListCtrl: what it shows, a text and maybe a picture. A row owns its cells.
#pragma once

#include <string>

namespace zentyr::ui {

class VListCell
{
public:
    virtual ~VListCell() = default;
    virtual std::wstring getText() const = 0;
    virtual bool hasImage() const = 0;
    /// -1 for none.
    virtual int getImageIndex() const = 0;
};

class VTextListCell final : public VListCell
{
public:
    explicit VTextListCell(std::wstring text) : m_text(std::move(text)) {}

    std::wstring getText() const override { return m_text; }
    bool hasImage() const override { return false; }
    int getImageIndex() const override { return -1; }

private:
    std::wstring m_text;
};

} // namespace zentyr::ui
