/*
 * Loads the generated rows into a vector indexed by code, once, in the constructor; both getters
 * then go through Slot.
 */
#include "protocol/errors/CErrInfo.h"

#include <cstddef>

namespace CorvaGame
{

namespace
{

const std::optional<std::string>& EmptyText()
{
    // The getters return references, so the fallback needs static storage; a temporary would
    // dangle.
    static const std::optional<std::string> empty{std::string()};
    return empty;
}

} // namespace

CErrInfo::CErrInfo() : m_arrayErrInfo(static_cast<std::size_t>(EErrCode::ERR_COUNT))
{
    for (const ErrCodeRow& row : ErrCodeTable::Rows())
    {
        ERRINFO(row.code, row.errdesc, row.notitype);
    }
}

void CErrInfo::ERRINFO(EErrCode e, const char* s, ErrNotifyType t)
{
    // Nothing checks the index here, so a row's code must lie in 0 to ERR_COUNT - 1; of two rows
    // with one code the later stands.
    SErrInfo& slot = m_arrayErrInfo[static_cast<std::size_t>(e)];
    slot.errcode = e;
    slot.errdesc = std::string(s);
    slot.notitype = t;
}

const SErrInfo* CErrInfo::Slot(EErrCode code) const
{
    const auto value = static_cast<int32_t>(code);
    // Must come before the cast to size_t, which would turn -1 into a huge index.
    if (value < 0)
    {
        throw ErrCodeIndexOutOfRange();
    }
    return value < static_cast<int32_t>(EErrCode::ERR_COUNT) ? &m_arrayErrInfo[static_cast<std::size_t>(value)]
                                                              : nullptr;
}

const std::optional<std::string>& CErrInfo::GetErrDesc(EErrCode eErrCode) const
{
    const SErrInfo* slot = Slot(eErrCode);
    return slot != nullptr ? slot->errdesc : EmptyText();
}

ErrNotifyType CErrInfo::GetNotifyType(EErrCode eErrCode) const
{
    const SErrInfo* slot = Slot(eErrCode);
    return slot != nullptr ? slot->notitype : ErrNotifyType::NO_PORMPT_NO_POPUP;
}

} // namespace CorvaGame
