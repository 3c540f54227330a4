#pragma once
// The error-code table over the generated rows: a code is looked up by a binary search of the rows
// (kept in code order), so only the rows hold state, not every value up to ERR_COUNT. Codes from 0
// to ERR_COUNT - 1 without a row have no description (null, unlike the empty text of ERR_OK) and
// notify type 0.

#include <cstddef>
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

class CErrInfo
{
public:
    // Takes the descriptions of the generated rows.
    CErrInfo();

    // Above the last slot: the empty text; a slot without a row: null; negative: throws
    // ErrCodeIndexOutOfRange.
    const std::optional<std::string>& GetErrDesc(EErrCode eErrCode) const;
    // Above the last slot or a slot without a row: 0; negative: throws ErrCodeIndexOutOfRange.
    ErrNotifyType GetNotifyType(EErrCode eErrCode) const;

private:
    // The code's position among the rows; -1 without a row or above the last slot. Throws for a
    // negative code.
    std::ptrdiff_t RowIndex(EErrCode code) const;

    // Beside the rows, one by one: the lookups hand out references to these.
    std::vector<std::optional<std::string>> m_Descs;
};

} // namespace CorvaGame
