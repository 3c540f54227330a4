// An element's tree of children and the per-frame and visibility passes over it.
#include "framework/gui/UIElement.h"

#include "framework/gui/UIElementParts.h"
#include "framework/model/CGameObject.h"

#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <unordered_set>

namespace CorvaFramework
{

using Platform::Engine::SceneObject;
using namespace UIElementParts;

// --- tree ---

void UIElement::AddChild(const ElementPtr& child)
{
    if (!child || IsChild(child.get()))
    {
        return;
    }
    child->ParentElement(shared_from_this());
    const eCanvasGroup group = child->PanelGroup();
    child->Min_Depth(CanvasGroupDefine::GetMinDepth(group));
    child->Max_Depth(CanvasGroupDefine::GetMaxDepth(group));
    if (child->Auto_Depth_Order())
    {
        child->Depth(m_Childrens.Count() + child->Min_Depth());
    }
    if (ListsAddedChildren())
    {
        m_Childrens.Add(child);
    }
}

void UIElement::RemoveChild(const ElementPtr& child)
{
    if (child)
    {
        child->Release();
    }
}

void UIElement::RemoveAllChilds()
{
    const std::vector<ElementPtr> children = m_Childrens.Items();
    for (const ElementPtr& child : children)
    {
        child->Release();
    }
}

void UIElement::SetParent(const ElementPtr& /*parent*/, const std::shared_ptr<CGameObject>& parentGo)
{
    if (!parentGo)
    {
        return;
    }
    if (const auto go = MainGo())
    {
        go->SetParent(parentGo);
    }
}

bool UIElement::IsChild(const UIElement* child) const
{
    const auto& items = m_Childrens.Items();
    return std::any_of(items.begin(), items.end(),
                       [child](const ElementPtr& item) { return item.get() == child; });
}

int32_t UIElement::GetChildCount() const
{
    return m_Childrens.Count();
}

UIElement::ElementPtr UIElement::GetChild(int32_t index) const
{
    if (index < 0 || index >= m_Childrens.Count())
    {
        return nullptr;
    }
    const ElementPtr& child = m_Childrens.Items()[static_cast<std::size_t>(index)];
    return child->IsDestroy() ? nullptr : child;
}

void UIElement::WalkPreOrder(const std::function<bool(UIElement&)>& visit)
{
    std::vector<UIElement*> stack{this};
    std::unordered_set<const UIElement*> seen{this};
    while (!stack.empty())
    {
        UIElement* element = stack.back();
        stack.pop_back();
        if (!visit(*element))
        {
            return;
        }
        const auto& items = element->m_Childrens.Items();
        for (auto child = items.rbegin(); child != items.rend(); ++child)
        {
            if (seen.insert(child->get()).second)
            {
                stack.push_back(child->get());
            }
        }
    }
}

UIElement::ElementPtr UIElement::FindChild(const std::string& key, bool recursive) const
{
    // Each element's own children are matched before its subtrees are searched, so the walk visits
    // elements in pre-order and matches among their direct children.
    ElementPtr found;
    const auto matchChildren = [&key, &found](UIElement& element)
    {
        for (const ElementPtr& child : element.m_Childrens.Items())
        {
            if (!child->IsDestroy() && child->Key() == key)
            {
                found = child;
                return false;
            }
        }
        return true;
    };
    auto& self = const_cast<UIElement&>(*this);
    if (!recursive)
    {
        matchChildren(self);
        return found;
    }
    self.WalkPreOrder(matchChildren);
    return found;
}

UIElement::ElementPtr UIElement::FindChildByPath(const std::string& path, char separator) const
{
    if (path.empty())
    {
        return nullptr;
    }
    ElementPtr current = std::const_pointer_cast<UIElement>(shared_from_this());
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = path.find(separator, start);
        const std::string part =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        current = current->FindChild(part, false);
        if (!current)
        {
            return nullptr;
        }
        if (end == std::string::npos)
        {
            return current;
        }
        start = end + 1;
    }
}

// --- per frame and visibility ---

void UIElement::Rebuild()
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    if (object == nullptr || object->GetRectTransform() == nullptr)
    {
        return;
    }
    // The stand-in lays out nothing beyond graphics: bring every graphic below the object up to date.
    std::vector<SceneObject*> stack{object};
    while (!stack.empty())
    {
        SceneObject* current = stack.back();
        stack.pop_back();
        for (auto* graphic : current->GetComponents<Platform::Engine::Graphic>())
        {
            graphic->Rebuild();
        }
        for (std::size_t index = current->ChildCount(); index > 0; --index)
        {
            stack.push_back(current->Child(index - 1));
        }
    }
}

void UIElement::Update()
{
    OnUpdate();
    const int32_t count = m_Childrens.Count();
    for (int32_t index = 0; index < count && index < m_Childrens.Count(); ++index)
    {
        const ElementPtr child = m_Childrens.Items()[static_cast<std::size_t>(index)];
        if (child->IsDestroy())
        {
            m_WillDeletedChilds.push_back(child);
        }
        else
        {
            child->Update();
        }
    }
    std::vector<ElementPtr> collected = std::move(m_WillDeletedChilds);
    m_WillDeletedChilds.clear();
    for (auto child = collected.rbegin(); child != collected.rend(); ++child)
    {
        m_Childrens.Remove(*child);
        (*child)->Destroy();
    }
}

void UIElement::OnVisible(bool value)
{
    const auto go = MainGo();
    if (go)
    {
        go->Active(value);
    }
    const std::vector<ElementPtr> children = m_Childrens.Items();
    for (const ElementPtr& child : children)
    {
        child->OnVisible(value && child->m_IsVisable);
    }
}
} // namespace CorvaFramework
