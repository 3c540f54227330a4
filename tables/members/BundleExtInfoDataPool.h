// Hand-written members of BundleExtInfoDataPool, included inside the generated class
// (tables/settings_framework.h). A row element without "ID" has no key at all (an empty ID is a key), so
// the XML form reports and skips it instead of filing it under the empty name.
protected:
    CorvaFramework::RowErrors FromXmlImpl(std::span<const pugi::xml_node> xmlItems, bool append) override;
