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

    // Create, then parse: the parse a derived class replaces (GetOutputText) is never run from a
    // constructor, where its override would not be reached yet.
    explicit RichTextData(int depth = 0);
    static std::shared_ptr<RichTextData> Create(std::string_view text, int depth = 0);
    virtual ~RichTextData();
    // Parses `text` into this node and the chain of its children.
    void Parse(std::string_view text);

    const std::string& Content() const { return content; }
    void SetContent(std::string value) { content = std::move(value); }
    std::string ToString() const;

    // Unused class-wide state kept as the class has it: the builder is emptied at each parse.
    static inline std::string testStr;
    static inline thread_local std::string s_TextBuilder;

    std::vector<TextParserAttribute> attrDataIndex;
    // An attribute that could not be read leaves its entry under None holding nothing.
    std::map<TextParserAttribute, std::optional<RichData>> attrData;
    std::vector<std::shared_ptr<RichTextData>> richText;

protected:
    // Parses this node; gives the part of `text` its child node is parsed from, when there is one.
    virtual std::optional<std::string_view> GetOutputText(std::string_view text);

private:
    void DumpNode(std::string& out) const;

    std::string content;
    int m_Depth = 0;
};

} // namespace CorvaFramework
