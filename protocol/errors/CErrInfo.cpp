#include "protocol/errors/CErrInfo.h"

#include <algorithm>

namespace CorvaGame
{

namespace
{
const std::optional<std::string>& EmptyText()
{
    static const std::optional<std::string> empty{std::string()};
    return empty;
}

const std::optional<std::string>& NoText()
{
    static const std::optional<std::string> none;
    return none;
}
} // namespace

CErrInfo::CErrInfo()
{
    const auto rows = ErrCodeTable::Rows();
    m_Descs.reserve(rows.size());
    for (const ErrCodeRow& row : rows)
    {
        m_Descs.emplace_back(row.errdesc);
    }
}

std::ptrdiff_t CErrInfo::RowIndex(EErrCode code) const
{
    if (static_cast<int32_t>(code) < 0)
    {
        throw ErrCodeIndexOutOfRange();
    }
    const auto rows = ErrCodeTable::Rows();
    const auto found = std::lower_bound(rows.begin(), rows.end(), code,
                                        [](const ErrCodeRow& row, EErrCode key) { return row.code < key; });
    return found != rows.end() && found->code == code ? found - rows.begin() : -1;
}

const std::optional<std::string>& CErrInfo::GetErrDesc(EErrCode eErrCode) const
{
    if (static_cast<int32_t>(eErrCode) >= static_cast<int32_t>(EErrCode::ERR_COUNT))
    {
        return EmptyText();
    }
    const std::ptrdiff_t index = RowIndex(eErrCode);
    return index >= 0 ? m_Descs[static_cast<std::size_t>(index)] : NoText();
}

ErrNotifyType CErrInfo::GetNotifyType(EErrCode eErrCode) const
{
    const std::ptrdiff_t index = RowIndex(eErrCode);
    return index >= 0 ? ErrCodeTable::Rows()[static_cast<std::size_t>(index)].notitype
                      : ErrNotifyType::NO_PORMPT_NO_POPUP;
}

} // namespace CorvaGame
