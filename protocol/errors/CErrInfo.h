#pragma once
// The error-code table: one slot per value from 0 to ERR_COUNT - 1, indexed directly by the code,
// so a lookup never searches. Slots without a row keep zero values: no description (null, unlike
// the empty text of ERR_OK), errcode 0 and notify type 0.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/errors/EErrCode.h"
#include "protocol/errors/ErrNotifyType.h"

namespace CorvaGame
{

// A negative code: it lies before the table's first slot.
class ErrCodeIndexOutOfRange : public std::out_of_range
{
public:
    ErrCodeIndexOutOfRange() : std::out_of_range("Index was outside the bounds of the array.") {}
};

// One slot of the table.
struct SErrInfo
{
    std::optional<std::string> errdesc;
    EErrCode errcode = EErrCode::ERR_OK;
    ErrNotifyType notitype = ErrNotifyType::NO_PORMPT_NO_POPUP;
};

class CErrInfo
{
public:
    // Allocates the ERR_COUNT slots, then registers every generated row.
    CErrInfo();

    // Above the last slot: the empty text; a slot without a row: null; negative: throws
    // ErrCodeIndexOutOfRange.
    const std::optional<std::string>& GetErrDesc(EErrCode eErrCode) const;
    // Above the last slot or a slot without a row: 0; negative: throws ErrCodeIndexOutOfRange.
    ErrNotifyType GetNotifyType(EErrCode eErrCode) const;

private:
    void ERRINFO(EErrCode e, const char* s, ErrNotifyType t);
    // The slot of a code below ERR_COUNT; null above it. Throws for a negative code.
    const SErrInfo* Slot(EErrCode code) const;

    std::vector<SErrInfo> m_arrayErrInfo;
};

} // namespace CorvaGame
