#include "framework/serialization/IData.h"

#include <utility>

namespace CorvaFramework
{

using Platform::Runtime::Boxed;
using Platform::Runtime::DefineClass;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeKind;
using Platform::Runtime::TypeRegistry;

const TypeInfo& DataRowInterface()
{
    static const TypeInfo& type = []() -> const TypeInfo&
    {
        if (const TypeInfo* known = TypeRegistry::Instance().Find(typeid(IData)))
        {
            return *known;
        }
        return DefineClass<IData>("CorvaFramework.IData").Register();
    }();
    return type;
}

bool IsDataRowType(const TypeInfo& type)
{
    return &type != &DataRowInterface() && type.IsAssignableTo(DataRowInterface()) &&
           type.Kind() == TypeKind::ClassRecord;
}

const IData* AsDataRow(const Boxed& value)
{
    if (value.IsNull() || !IsDataRowType(*value.Type()))
    {
        return nullptr;
    }
    return static_cast<const IData*>(value.Type()->UpcastTo(value.Address(), DataRowInterface()));
}

IData* AsDataRow(Boxed& value)
{
    return const_cast<IData*>(AsDataRow(std::as_const(value)));
}

} // namespace CorvaFramework
