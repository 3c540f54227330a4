/*
 * Builds the two mail requests through ScriptIdList and tells which deletion answers are acted on.
 */
#include "protocol/messages/MailRules.h"

#include "protocol/messages/ScriptIdList.h"

namespace NetworkProtocol
{

MailAttachmentGetReq::Ptr MailRules::AttachmentGetRequest(int32_t count, std::string_view ids)
{
    // The type of mail_cnt, deduced from the member pointer, also limits the list: more ids than
    // it can hold give null.
    return ScriptIdList::MakeRequest(count, ids, ';', &MailAttachmentGetReq::mail_cnt,
                                     &MailAttachmentGetReq::mail_ids);
}

MailDeleteReq::Ptr MailRules::DeleteRequest(int32_t count, std::string_view ids)
{
    return ScriptIdList::MakeRequest(count, ids, ';', &MailDeleteReq::mail_cnt, &MailDeleteReq::mail_ids);
}

bool MailRules::IsDeleteAnswerApplied(const MailDeleteAck& answer)
{
    return answer.mail_cnt > 0 && answer.mail_cnt <= MaxDeleteAnswer;
}

} // namespace NetworkProtocol
