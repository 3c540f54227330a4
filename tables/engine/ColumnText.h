#pragma once
// The field of a text column: a text, or no text at all. A fresh row holds none; every form writes none
// as it writes the empty text, and every read gives a text but an XML row's, which leaves a column whose
// files may omit it without one where the attribute is missing. Scripts read no text as nil. C++ reads
// it as the empty text (it is a std::string), so a reader uses the field without asking first.

#include <string>
#include <string_view>
#include <utility>

namespace CorvaFramework::Columns
{

class ColumnText : public std::string
{
    using Base = std::string;

public:
    // No text.
    ColumnText() noexcept : m_Present(false) {}
    // Every other way of making one, or of assigning a text, gives a text.
    using Base::Base;
    explicit ColumnText(const Base& text) : Base(text) {}
    explicit ColumnText(Base&& text) noexcept : Base(std::move(text)) {}
    ColumnText(const ColumnText&) = default;
    ColumnText(ColumnText&&) noexcept = default;
    ColumnText& operator=(const ColumnText&) = default;
    ColumnText& operator=(ColumnText&&) noexcept = default;
    ColumnText& operator=(const Base& text)
    {
        Set() = text;
        return *this;
    }
    ColumnText& operator=(Base&& text) noexcept
    {
        Set() = std::move(text);
        return *this;
    }
    ColumnText& operator=(const char* text)
    {
        Set() = text;
        return *this;
    }
    ColumnText& operator=(std::string_view text)
    {
        Set() = text;
        return *this;
    }

    // No text: never given one, and holding no character (one added through the string gives a text).
    bool Absent() const { return !m_Present && this->empty(); }
    void MakeAbsent()
    {
        this->clear();
        m_Present = false;
    }
    // The string to fill in place; the column holds a text from then on.
    Base& Set()
    {
        m_Present = true;
        return *this;
    }

private:
    bool m_Present = true;
};

} // namespace CorvaFramework::Columns
