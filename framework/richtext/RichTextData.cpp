/*
 * Turns marked-up text into a tree of nodes and writes such a tree out again as text. Parse works
 * in a loop: each GetOutputText call fills one node with the plain text before the first "#" and
 * the run of attributes behind it, then hands back the remainder, from which the next child is
 * made. COLOR, SELECT and AUTOCOLOR blocks open a separate tree for their inner text through
 * Create, one level deeper. The dump follows attrDataIndex for the order of attributes and looks
 * up their values in attrData.
 */
#include "framework/richtext/RichTextData.h"

#include "framework/serialization/TextParser.h"
#include "framework/text/Utf16.h"
#include "platform/runtime/NumberText.h"

#include <array>
#include <charconv>

namespace CorvaFramework
{

namespace
{
// The numeric value of an attribute code is its position here, so the order must follow the enum.
constexpr std::array<const char*, 14> Names = {"LINK",   "UILINK",       "NPCLINK", "OFFSET", "POS",
                                               "IMAGE",  "ITEMLINK",     "NAMELINK", "SHOWUI", "FONTDISTANCE",
                                               "FACE",   "COLOR",        "SELECT",  "AUTOCOLOR"};

std::string Name(TextParserAttribute code)
{
    const auto i = static_cast<int32_t>(code);
    return i >= 0 && i < static_cast<int32_t>(Names.size()) ? Names[static_cast<size_t>(i)] : "None";
}

template <class T> std::string Optional(const std::optional<T>& value)
{
    // A missing value prints as nothing while the caller's label and comma stay: a POS without
    // coordinates becomes "POS:,".
    if (!value)
    {
        return {};
    }
    if constexpr (std::is_floating_point_v<T>)
    {
        // The run time's general form: "1E-05", not the C library's "1e-05".
        return Platform::Runtime::ToString(*value);
    }
    else
    {
        std::array<char, 32> buffer{};
        const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *value);
        // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
        return std::string(buffer.data(), r.ptr);
    }
}

void Colours(std::string& out, const std::string& name, const std::optional<std::vector<std::string>>& colours)
{
    if (!colours)
    {
        return;
    }
    for (size_t j = 0; j < colours->size(); ++j)
    {
        // Entries follow each other without a separator: colours "a" and "b" under COLOR give
        // "COLOR:0,aCOLOR:1,b".
        out += name + ":" + std::to_string(j) + "," + (*colours)[j];
    }
}
} // namespace

RichTextData::RichTextData(int depth) : m_Depth(depth)
{
    // Each code below Total starts with a default entry, so finding a value in attrData does not
    // prove the attribute was in the text; attrDataIndex tells that.
    for (int32_t code = 0; code < static_cast<int32_t>(TextParserAttribute::Total); ++code)
    {
        attrData[static_cast<TextParserAttribute>(code)] = RichData{};
    }
}

std::shared_ptr<RichTextData> RichTextData::Create(std::string_view text, int depth)
{
    auto data = std::make_shared<RichTextData>(depth);
    data->Parse(text);
    return data;
}

void RichTextData::Parse(std::string_view text)
{
    RichTextData* node = this;
    // The views point into the caller's text, which must stay alive until Parse returns; the nodes
    // keep copies.
    std::optional<std::string_view> rest = node->GetOutputText(text);
    while (rest)
    {
        // Nodes of the chain share one depth, because only a nested block counts as a level.
        auto child = std::make_shared<RichTextData>(m_Depth);
        node->richText.push_back(child);
        node = child.get();
        rest = node->GetOutputText(*rest);
    }
}

std::optional<std::string_view> RichTextData::GetOutputText(std::string_view text)
{
    s_TextBuilder.clear();
    attrDataIndex.clear();
    const size_t hash = text.find('#');
    if (hash == std::string_view::npos)
    {
        content = std::string(text);
        return std::nullopt;
    }
    content = std::string(text.substr(0, hash));
    std::string_view rest = text.substr(hash);
    bool unreadable = false;
    do
    {
        int32_t index = 0;
        std::string inner;
        RichData data;
        const TextParserAttribute code = TextParser::ParseAttribute(rest, index, inner, data);
        if (code == TextParserAttribute::None)
        {
            // The code is not added to attrDataIndex, so the dump passes over this entry.
            attrData[TextParserAttribute::None] = std::nullopt;
            unreadable = true; // the rest of the text is dropped
            break;
        }
        // The parser counts UTF-16 units but the text is cut in bytes: a three-byte character
        // inside a mark moves the cut two bytes past the index. Without a valid offset the whole
        // rest counts as read and the loop ends.
        rest = rest.substr(Utf16::ByteOffset(rest, static_cast<size_t>(index)).value_or(rest.size()));
        if (code == TextParserAttribute::COLOR || code == TextParserAttribute::SELECT ||
            code == TextParserAttribute::AUTOCOLOR)
        {
            data.LinkSTR = inner;
            // A node at depth 15 still opens a tree at depth 16; blocks in that one keep LinkSTR
            // only, which bounds the recursion through Create.
            if (m_Depth < MaxDepth)
            {
                data.content = Create(inner, m_Depth + 1);
            }
        }
        // A code repeated within one run keeps its last data only, while attrDataIndex lists it
        // each time.
        attrData[code] = std::move(data);
        attrDataIndex.push_back(code);
    } while (!rest.empty() && rest.front() == '#');
    if (unreadable || rest.empty())
    {
        return std::nullopt;
    }
    // The remainder begins with something other than "#", so the child takes in at least one byte
    // of plain text and the chain must come to an end.
    return rest;
}

RichTextData::~RichTextData()
{
    // A long text is a long chain of children: released one by one, not recursively.
    std::vector<std::shared_ptr<RichTextData>> pending = std::move(richText);
    while (!pending.empty())
    {
        std::shared_ptr<RichTextData> node = std::move(pending.back());
        pending.pop_back();
        // A count of one means this loop holds the last reference. Its children are moved out
        // first, so its own destructor finds nothing to descend into; a node still shared
        // elsewhere keeps its children.
        if (node.use_count() == 1)
        {
            for (auto& child : node->richText)
            {
                pending.push_back(std::move(child));
            }
            node->richText.clear();
        }
    }
}

std::string RichTextData::ToString() const
{
    std::string out;
    std::vector<const RichTextData*> pending{this};
    while (!pending.empty())
    {
        const RichTextData* node = pending.back();
        pending.pop_back();
        node->DumpNode(out);
        // Pushed in reverse so that the first child is popped first and the dump keeps the order
        // of the text.
        for (auto it = node->richText.rbegin(); it != node->richText.rend(); ++it)
        {
            pending.push_back(it->get());
        }
    }
    return out;
}

void RichTextData::DumpNode(std::string& out) const
{
    out += "\n" + content + "\n";
    for (const TextParserAttribute code : attrDataIndex)
    {
        const auto it = attrData.find(code);
        if (it != attrData.end() && it->second)
        {
            const RichData& data = *it->second;
            const std::string name = Name(code);
            // This is the recursive part of the dump, one step per block level, so MaxDepth bounds
            // it for parsed trees.
            const std::string inner = data.content ? data.content->ToString() : std::string();
            switch (code)
            {
            case TextParserAttribute::OFFSET:
            case TextParserAttribute::POS:
                out += name + ":" + Optional(data.X) + "," + Optional(data.Y);
                break;
            case TextParserAttribute::IMAGE:
            case TextParserAttribute::FACE:
                out += name + ":" + Optional(data.ID);
                break;
            case TextParserAttribute::FONTDISTANCE:
                out += name + ":" + Optional(data.DISX);
                break;
            case TextParserAttribute::COLOR:
                out += "COLOR start\n";
                Colours(out, name, data.COLORS);
                out += inner + "\nCOLOR end\n";
                break;
            case TextParserAttribute::SELECT:
                out += "SELECT start\n" + name + ":" + (data.SELECT ? "True" : "False") + inner + "SELECT end\n";
                break;
            case TextParserAttribute::AUTOCOLOR:
                out += "AUTOCOLOR start\n";
                Colours(out, name, data.AUTOCOLORS);
                out += inner + "AUTOCOLOR end\n";
                break;
            default:
                out += name + ":" + data.STR.value_or(std::string());
                break;
            }
        }
        out += "\n";
    }
}

} // namespace CorvaFramework
