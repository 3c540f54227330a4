// What the plate writes into its name and title texts: name colours by PK value, titles by id, title
// colours and the grade colours of chat links.

#include "game/role/core/RoleName.h"

#include "framework/gui/GUIRichText.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/model/CGameObject.h"
#include "framework/serialization/ColorListText.h"
#include "framework/text/LogText.h"
#include "game/app/PlayerTextGate.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/base/ShareObjectUtility.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shadow.h"
#include "platform/engine/Text.h"
#include "platform/runtime/HexDigit.h"
#include "platform/runtime/NumberText.h"
#include "tables/world.h"

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace CorvaGame
{
namespace
{

using Platform::Engine::Color32;

// Entry 0 is the neutral colour, entries 1 to 7 serve the bands of positive PK values and 8 to 14
// the same bands of negative ones, which GetNameColor reaches by adding 7. TitleColor also borrows
// entry 0, so reordering the table changes titles too.
constexpr std::array<Color32, 15> NameColor = {{{0, 255, 0, 255},
                                                {0, 255, 240, 255},
                                                {0, 228, 255, 255},
                                                {0, 192, 255, 255},
                                                {0, 162, 255, 255},
                                                {0, 138, 255, 255},
                                                {0, 114, 255, 255},
                                                {0, 78, 255, 255},
                                                {252, 166, 209, 255},
                                                {252, 116, 157, 255},
                                                {244, 92, 171, 255},
                                                {242, 47, 149, 255},
                                                {233, 0, 121, 255},
                                                {250, 13, 74, 255},
                                                {255, 6, 0, 255}}};

// The title colours; TitleColor reads entry index - 1, so adding an entry here widens the range of
// indexes it accepts.
constexpr std::array<Color32, 5> colors = {
    {{255, 255, 255, 255}, {70, 220, 95, 255}, {66, 177, 240, 255}, {232, 85, 255, 255}, {255, 127, 1, 255}}};

// The grade a link text names (GetItemType).
enum class UrlGradeType : int32_t
{
    None = 0,
    ItemGrade1 = 1,
    ItemGrade2 = 2,
    ItemGrade3 = 3,
    ItemGrade4 = 4,
    ItemGrade5 = 5,
    // The offset that separates pets from items in one number. GetItemType adds it as a plain 20,
    // so both must change together.
    PetGrade = 20,
    PetGrade1 = 21,
    PetGrade2 = 22,
    PetGrade3 = 23,
    PetGrade4 = 24,
    PetGrade5 = 25,
};

// Link colours by grade: items 1..5, pets 1..4 (a pet of grade 5 keeps its link's colour).
constexpr std::array<Color32, 5> urlItemColorArr = {
    {{255, 255, 255, 255}, {70, 220, 95, 255}, {66, 177, 240, 255}, {232, 85, 255, 255}, {255, 127, 1, 255}}};
// SetUrlColor subtracts 21 from the grade to index this table and stops at PetGrade4; a change of
// length needs that upper bound changed as well. The colours are not those of the item table
// shifted: grade 2 is green for items but blue for pets.
constexpr std::array<Color32, 4> urlPetColorArr = {
    {{255, 255, 255, 255}, {66, 177, 240, 255}, {232, 85, 255, 255}, {255, 127, 1, 255}}};

// The second non-empty part of the text split at `marker`; none when there is no second part.
std::optional<std::string_view> PartAfter(std::string_view text, std::string_view marker)
{
    // Empty pieces are not counted, so doubled markers do not use up a place. With the marker
    // "ITEMGRADE:", the text "xITEMGRADE:3>y" has the pieces "x" and "3>y" and yields "3>y". The
    // result is a view into the caller's text and must not outlive it.
    int found = 0;
    size_t from = 0;
    // After a marker at the very end, from equals the size; substr still accepts that and gives an
    // empty piece, and the search then ends the loop.
    while (from <= text.size())
    {
        const size_t at = text.find(marker, from);
        const std::string_view part =
            text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (!part.empty() && ++found == 2)
        {
            return part;
        }
        if (at == std::string_view::npos)
        {
            break;
        }
        from = at + marker.size();
    }
    return std::nullopt;
}

} // namespace

RoleName::Color RoleName::GetNameColor(int32_t pkValue)
{
    // Upper bounds (exclusive) of the bands 1 to 7; 0 and 9999 and above are band 0.
    constexpr int64_t bands[] = {50, 200, 500, 1000, 2000, 5000, 9999};
    // Widened to 64 bits first, because the lowest int32_t has no positive counterpart in 32 bits.
    const int64_t a = std::llabs(static_cast<int64_t>(pkValue));
    int index = 0;
    if (a != 0 && a < 9999)
    {
        index = 1;
        // Needs no bound check: a is below 9999, the last bound, so the loop stops at band 7 at
        // the latest. For 600 it passes 50, 200 and 500 and stops at 1000, giving band 4; for -600
        // the shift below then gives entry 11.
        while (a >= bands[index - 1])
        {
            ++index;
        }
    }
    if (pkValue < 0)
    {
        index += 7;
    }
    return Color(NameColor[static_cast<size_t>(index)]);
}

RoleName::Color RoleName::HexToColor(const std::string& hex)
{
    // Gives a six-digit colour full alpha, while an eight-digit one keeps its own because only the
    // first four pairs are read. "ff8000" becomes 1, 128/255, 0 and 1.
    const std::string text = hex + "ff";
    float parts[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < 4; ++i)
    {
        const size_t at = i * 2;
        // The text ends before this pair; the remaining parts keep their 0, alpha included.
        if (at + 1 >= text.size())
        {
            break;
        }
        const int high = Platform::Runtime::HexDigitValue(static_cast<unsigned char>(text[at]));
        const int low = Platform::Runtime::HexDigitValue(static_cast<unsigned char>(text[at + 1]));
        // An unreadable pair reads 0 rather than failing the whole colour.
        parts[i] = high < 0 || low < 0 ? 0.0f : static_cast<float>(high * 16 + low) / 255.0f;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

int32_t RoleName::GetItemType(const std::string& link)
{
    if (link.empty() || link.find("ITEMGUID:") == std::string::npos)
    {
        return 0;
    }
    int32_t grade = 0;
    if (const auto part = PartAfter(link, "ITEMGRADE:"))
    {
        // The grade runs up to the closing '>', or to the end of the part when there is none.
        const std::string_view digits = part->substr(0, part->find('>'));
        if (!Platform::Runtime::TryParse(digits, grade))
        {
            // An unreadable grade does not end the work: the guid is still looked at, and a pet
            // then returns 20, which has no link colour.
            grade = 0;
        }
    }
    const auto guidPart = PartAfter(link, "ITEMGUID:");
    if (!guidPart)
    {
        return 0;
    }
    // The guid must be followed by a comma; without one the link counts as neither item nor pet,
    // even if its grade was read.
    const size_t comma = guidPart->find(',');
    if (comma == std::string_view::npos)
    {
        return 0;
    }
    uint64_t guid = 0;
    if (!Platform::Runtime::TryParse(guidPart->substr(0, comma), guid))
    {
        guid = 0;
    }
    if (ShareObjectUtility::IsItem(guid))
    {
        return grade;
    }
    if (ShareObjectUtility::IsPet(guid))
    {
        // A pet of grade 2 returns 22, the value of PetGrade2.
        return grade + 20;
    }
    return 0;
}

bool RoleName::TitleColor(uint32_t index, Color& color)
{
    if (index == 0)
    {
        return false;
    }
    color = Color(index <= colors.size() ? colors[index - 1] : NameColor[0]);
    return true;
}

std::string RoleName::EscapeRichText(const std::string& text)
{
    return PlayerTextGate::Escape(text);
}

// Shows a title in one of two places chosen by the row's Site, the head mark or the title text,
// and empties the other so that a change of title never leaves the old one beside it. An unknown
// id or Site leaves both as they are.
void RoleName::SetTitleIdImmediate(uint16_t id, const std::string& titleName)
{
    if (!isInit)
    {
        return;
    }
    const auto row = titleDataPool::Instance().Get(id);
    if (row == nullptr)
    {
        return;
    }
    // A Pic of 12 gives "#IMAGE12#", the exact form SetTitleNameImmediate recognises as a sprite
    // code.
    const std::string sprite = row->Pic != 0 ? "#IMAGE" + std::to_string(row->Pic) + "#" : std::string();
    switch (row->Site)
    {
    case 1:
        // The name is escaped here, whereas case 2 hands it over raw because SetTitleNameImmediate
        // escapes it itself; doing both would escape it twice.
        SetTopImmediate(TopName::HeadTitle, !sprite.empty() ? sprite : EscapeRichText(titleName),
                        !sprite.empty() ? std::string() : row->Color);
        SetTitleNameImmediate({}, 0);
        break;
    case 2:
        SetTitleNameImmediate(!sprite.empty() ? sprite : titleName, 0);
        SetTopImmediate(TopName::HeadTitle, {}, {});
        break;
    case 0:
        SetTitleNameImmediate({}, 0);
        SetTopImmediate(TopName::HeadTitle, {}, {});
        break;
    default:
        break;
    }
}

void RoleName::SetTitleNameImmediate(const std::string& titleName, uint32_t colorIndex)
{
    if (!isInit || m_TitleName == nullptr || m_TitleNameUI == nullptr)
    {
        return;
    }
    hasTitle = !titleName.empty();
    // Sprite codes the plate made itself stay mark-up; a player's title text does not.
    const bool sprite = titleName.rfind("#IMAGE", 0) == 0 && titleName.size() > 7 &&
                        titleName.back() == '#' &&
                        titleName.find_first_not_of("0123456789", 6) == titleName.size() - 1;
    // "#IMAGE12#" has 9 characters and its first non-digit from index 6 is at index 8, the last,
    // so it stays mark-up. "#IMAGE#" has no digits and is escaped like any other text.
    m_TitleNameUI->TextString(sprite ? titleName : EscapeRichText(titleName));
    if (hasTitle)
    {
        if (m_TitleName->Go()->ActiveSelf() != Visible())
        {
            m_TitleName->Go()->SetActive(Visible());
        }
        if (auto* text = m_TitleNameUI->Label())
        {
            text->SetEnabled(true);
        }
        if (auto* shadow = m_TitleName->GetComponent<Platform::Engine::Shadow>())
        {
            shadow->SetEnabled(true);
        }
        Color color;
        // Index 0 falls through to the row of the role's current title id. If the role's data or
        // that row is absent, the text keeps the colour it had.
        if (TitleColor(colorIndex, color))
        {
            m_TitleNameUI->Color(color);
        }
        else if (Host() != nullptr && Host()->Data() != nullptr)
        {
            if (const auto row = titleDataPool::Instance().Get(Host()->Data()->GetCurrentTitleId()))
            {
                m_TitleNameUI->Color(StringToColor(row->Color));
            }
        }
    }
    else
    {
        m_TitleName->Go()->SetActive(false);
    }
    // Old and new position are the same because the role has not moved; only its title has
    // changed.
    OnPosChanged(ModelPosition(), ModelPosition());
}

void RoleName::SetUrlColor(const std::shared_ptr<CorvaFramework::GUIRichText>& text)
{
    if (text == nullptr)
    {
        return;
    }
    const std::vector<std::string> links = text->GetUrlInfo();
    for (size_t i = 0; i < links.size(); ++i)
    {
        const int32_t grade = GetItemType(links[i]);
        constexpr auto Grade = [](UrlGradeType type) { return static_cast<int32_t>(type); };
        // Stays null for grades without a table entry, such as 0, 20 or 25, and the link then
        // keeps its colour.
        const Color32* colour = nullptr;
        if (grade >= Grade(UrlGradeType::ItemGrade1) && grade <= Grade(UrlGradeType::ItemGrade5))
        {
            colour = &urlItemColorArr[static_cast<size_t>(grade - Grade(UrlGradeType::ItemGrade1))];
        }
        else if (grade >= Grade(UrlGradeType::PetGrade1) && grade <= Grade(UrlGradeType::PetGrade4))
        {
            colour = &urlPetColorArr[static_cast<size_t>(grade - Grade(UrlGradeType::PetGrade1))];
        }
        if (colour != nullptr)
        {
            // The link's place in GetUrlInfo's list is the index that identifies it here, so
            // skipped links must still be counted.
            text->SetUrlColor(static_cast<int32_t>(i), colour->r, colour->g, colour->b, 255);
        }
    }
}

RoleName::Color RoleName::StringToColor(const std::string& text)
{
    // Only std::invalid_argument turns into white; any other exception from the parser reaches the
    // caller.
    try
    {
        return CorvaFramework::ColorListText::Parse(text);
    }
    catch (const std::invalid_argument&)
    {
        static CorvaFramework::ReceivedValueLine s_badColor;
        s_badColor.Error("RoleName: colour \"{0}\" has a part that is not a number; white is used",
                         CorvaFramework::LogSafeText(text));
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

} // namespace CorvaGame
