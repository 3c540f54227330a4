#include "framework/gui/GUITextElementServices.h"

#include "framework/base/ClassStatic.h"

namespace CorvaFramework
{

namespace
{
struct State
{
    ITextElementServices* services = nullptr;
};
} // namespace

ITextElementServices* TextElementServices()
{
    return ClassStatic<State>().services;
}

void SetTextElementServices(ITextElementServices* services)
{
    ClassStatic<State>().services = services;
}

} // namespace CorvaFramework
