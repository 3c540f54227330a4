#include "tables/settings_framework.h"

CorvaFramework::RowErrors BundleExtInfoDataPool::FromXmlImpl(std::span<const pugi::xml_node> xmlItems,
                                                             bool append)
{
    std::vector<pugi::xml_node> keyed;
    keyed.reserve(xmlItems.size());
    CorvaFramework::RowErrors errors;
    for (const pugi::xml_node item : xmlItems)
    {
        if (item.attribute("ID"))
        {
            keyed.push_back(item);
        }
        else
        {
            PushError(errors, "{0} {1}\n{2}", Path(), CorvaFramework::DataPoolRows::ElementText(item),
                      "a row without ID has no key");
        }
    }
    const CorvaFramework::RowErrors rest = DictionaryDataPool::FromXmlImpl(keyed, append);
    if (!errors)
    {
        return rest;
    }
    if (rest)
    {
        errors->append("\n").append(*rest);
    }
    return errors;
}
