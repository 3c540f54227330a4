/*
 * Builds random character names from text pieces. Loaded rows are copied once into a row list and,
 * by Type, into category lists. GetRandNames makes sure of that copy, reseeds the source once,
 * then composes each name through Draw. Clear has to empty the row list and the categories
 * together, because a non-empty row list is what marks the categories as filled.
 */
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "tables/world.h"

namespace
{

using Category = randnameDataPool::eRandNameCategory;

constexpr int32_t kCategories = 5;

// The engine's shared generator, reseeded with the tick count at each call, so the client's later
// random draws go on from that seed.
class TickSeededSource final : public randnameDataPool::RandomSource
{
public:
    void Reseed() override
    {
        Platform::Engine::Random::InitState(
            static_cast<uint32_t>(static_cast<int32_t>(Platform::Engine::Time::TickCount())));
    }
    int32_t Next(int32_t n) override { return Platform::Engine::Random::Range(0, n); }
};

// Draw answers by reference, so the empty piece needs storage that outlives the call.
const std::string kNoPiece;

} // namespace

void randnameDataPool::Clear()
{
    DictionaryDataPool::Clear();
    m_Randnames.clear();
    for (std::vector<std::string>& pieces : m_NameCategorys)
    {
        pieces.clear();
    }
}

const std::vector<randnameDataPool::Row>& randnameDataPool::GetNames()
{
    if (!m_Randnames.empty())
    {
        return m_Randnames;
    }
    for (const auto& entry : Data())
    {
        m_Randnames.push_back(entry.second);
    }
    for (const Row& row : m_Randnames)
    {
        if (row->Type < kCategories)
        {
            m_NameCategorys[row->Type].push_back(row->Text);
        }
    }
    return m_Randnames;
}

bool randnameDataPool::GetRandNames(gender_type sex, int32_t count, std::vector<std::string>& names)
{
    GetNames();
    names = {};
    if (!m_Random)
    {
        m_Random = std::make_shared<TickSeededSource>();
    }
    m_Random->Reseed();
    for (int32_t i = 0; i < count; ++i)
    {
        std::string name;
        // Without surnames no other piece is drawn, yet the empty name is still added: a count of
        // 3 then gives three empty strings and true.
        if (!m_NameCategorys[static_cast<size_t>(Category::Surn)].empty())
        {
            name = Draw(Category::Surn);
            switch (sex)
            {
            case gender_type::gender_null:
            {
                // Both pieces are drawn before the toss for their order. With a repeatable source,
                // swapping these steps would change the names that follow from a seed.
                const std::string& first = Draw(Category::Spare1);
                const std::string& second = Draw(Category::Spare2);
                name += m_Random->Next(2) == 0 ? first + second : second + first;
                break;
            }
            case gender_type::gender_female:
                name += Draw(Category::Female);
                break;
            case gender_type::gender_male:
                name += Draw(Category::Male);
                break;
            default:
                break;
            }
        }
        names.push_back(std::move(name));
    }
    return !names.empty();
}

void randnameDataPool::SetRandomSource(std::shared_ptr<RandomSource> source)
{
    m_Random = std::move(source);
}

const std::string& randnameDataPool::Draw(eRandNameCategory category)
{
    const std::vector<std::string>& pieces = m_NameCategorys[static_cast<size_t>(category)];
    if (pieces.empty())
    {
        return kNoPiece;
    }
    const int32_t at = m_Random->Next(static_cast<int32_t>(pieces.size()));
    return pieces[static_cast<size_t>(at)];
}
