#pragma once

#include "framework/config/DataParser.h"

namespace CorvaFramework
{

template <class T> class DataSaver : public DataErrorCollector
{
public:
    virtual ~DataSaver() = default;
    // Keeps the errors of earlier passes.
    virtual bool Begin(const std::string& /*path*/, const TextEncoding& /*encoding*/) { return true; }
    virtual void End() {}
    virtual void Put(const T& /*value*/) {}
};

} // namespace CorvaFramework
