#pragma once
// Rules of the mail messages beside their fields: the header state bits, the requests built from
// the id lists of the window scripts, and which deletion answers count.

#include "protocol/messages/mail.h"

#include <cstdint>
#include <string_view>

namespace NetworkProtocol
{

class MailRules
{
public:
    // Bits of MAIL_HEADER_INFO.status.
    static constexpr uint32_t StatusUnread = 1;
    static constexpr uint32_t StatusAttachment = 16; // an attachment not taken yet
    // A deletion answer for more mails than this is ignored, as is one for none.
    static constexpr uint16_t MaxDeleteAnswer = 100;

    // The requests of a window script: its count and the mail ids as one text separated by ";"
    // (empty parts skipped). Null, so that nothing is sent, unless the count equals the ids.
    static MailAttachmentGetReq::Ptr AttachmentGetRequest(int32_t count, std::string_view ids);
    static MailDeleteReq::Ptr DeleteRequest(int32_t count, std::string_view ids);

    // Whether the client acts on a deletion answer: one for 1 to 100 mails. Its outcomes pair
    // mail_ids[i] with errcodes[i].
    static bool IsDeleteAnswerApplied(const MailDeleteAck& answer);
};

} // namespace NetworkProtocol
