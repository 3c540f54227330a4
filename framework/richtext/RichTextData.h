#pragma once
// A text in the attribute mark-up parsed into a tree: the plain text before the first "#", the run
// of attributes that follows, and the rest as child nodes; with a text dump of the tree.

#include "framework/serialization/RichData.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaFramework
{

class RichTextData
{
public:
    // Block contents nest no deeper than this; deeper blocks keep their inner text unparsed. Child
    // nodes of the text after a run are built in a loop, so long texts need no deep recursion.
    static constexpr int MaxDepth = 16;

    explicit RichTextData(std::string_view text, int depth = 0);
    virtual ~RichTextData();

    const std::string& Content() const { return content; }
    void SetContent(std::string value) { content = std::move(value); }
    std::string ToString() const;

    std::vector<TextParserAttribute> attrDataIndex;
    std::map<TextParserAttribute, RichData> attrData;
    std::vector<std::shared_ptr<RichTextData>> richText;

protected:
    // Parses this node; gives the part of `text` its child node is parsed from, when there is one.
    virtual std::optional<std::string_view> GetOutputText(std::string_view text);

private:
    struct Unparsed
    {
    };
    RichTextData(Unparsed, int depth);
    void DumpNode(std::string& out) const;

    std::string content;
    int m_Depth = 0;
};

} // namespace CorvaFramework
