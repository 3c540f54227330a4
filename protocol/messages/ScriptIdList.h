#pragma once
// Object ids that a window script hands over as one text, together with the count it claims for
// them. A request built from them is sent only when the two agree.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace NetworkProtocol
{

class ScriptIdList
{
public:
    // The ids of the text split at the separator, empty parts skipped, in text order. None when a
    // part is not a decimal number of 64 bits as the runtime reads one (white space around it and a
    // leading "+" allowed), or when the number of ids differs from count.
    static std::optional<std::vector<uint64_t>> Parse(std::string_view text, char separator, int64_t count);
    // The ids alone, whatever their number; none when a part is not a decimal number of 64 bits.
    static std::optional<std::vector<uint64_t>> ParseIds(std::string_view text, char separator);

    // A request whose count field and id array come from the text; null (nothing to send) when
    // Parse refuses it or the ids do not fit the count field.
    template <class Request, class Count>
    static typename Request::Ptr MakeRequest(int64_t count, std::string_view text, char separator,
                                             Count Request::*countField,
                                             std::vector<uint64_t> Request::*idsField)
    {
        std::optional<std::vector<uint64_t>> ids = Parse(text, separator, count);
        return ids ? MakeRequest(std::move(*ids), countField, idsField) : nullptr;
    }

    // A request of exactly these ids; null when they do not fit the count field.
    template <class Request, class Count>
    static typename Request::Ptr MakeRequest(std::vector<uint64_t> ids, Count Request::*countField,
                                             std::vector<uint64_t> Request::*idsField)
    {
        if (ids.size() > static_cast<uint64_t>(std::numeric_limits<Count>::max()))
        {
            return nullptr;
        }
        auto request = Request::Create();
        (*request).*countField = static_cast<Count>(ids.size());
        (*request).*idsField = std::move(ids);
        return request;
    }
};

} // namespace NetworkProtocol
