#pragma once
// The device archive "archives/archive.png" under the persistent data folder and the archivers that
// fill it, each with one section in registration order after the int32 version head. The plain bytes
// are enciphered with the framework AES pair and packed in the length-prefixed zip form. Loaded once
// when the game starts; every save rewrites the whole file through a temporary file and a rename.
//
// A file that cannot be read (damaged, truncated, wrong key) is renamed aside with one error line; the
// archivers whose sections were read before the damage keep what they read, the others their
// defaults (nothing is read from a file that does not decipher). The set-aside file is never written to, and if it cannot be
// renamed no save replaces it in this run. Main thread; saves and loads hold the config file
// manager's archive lock, which the local archive's users on other threads take too.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "game/app/Manager.h"
#include "game/archive/Archiver.h"
#include "game/archive/LocalArchiver.h"

namespace CorvaGame
{

class ArchiverManager : public Manager
{
public:
    using Boxed = Archiver::Boxed;

    static constexpr int32_t ArchiverVersion = 6;
    static constexpr int32_t CompatibleMinVersion = 6;
    static constexpr const char* FN = "archive.png";
    static constexpr const char* EXT = ".png";
    // Appended to the name of an archive that could not be read (then a number if that name is taken).
    static constexpr const char* SetAsideSuffix = ".corrupt";

    ArchiverManager();
    ~ArchiverManager() override;

    // Registers under the short name of the archiver's class; false for none or a name already taken.
    template <class T> bool Add(std::unique_ptr<T> archiver)
    {
        if (archiver == nullptr)
        {
            return false;
        }
        std::string name = ShortName(typeid(*archiver));
        return AddNamed(std::move(name), std::move(archiver));
    }
    // The archiver registered under the class's short name when its class is exactly that class.
    Archiver* Get(const std::type_info& type) const;
    template <class T> T* Get() const { return static_cast<T*>(Get(typeid(T))); }

    // Ignored for an empty key or an archiver name not registered.
    void SetData(const std::string& name, const std::string& key, const Boxed& value);
    Boxed GetData(const std::string& name, const std::string& key);
    void RemovePwd(const std::string& name, const std::string& key);

    void Save();
    void Load();

    LocalArchiver* LocalData() const { return m_LocalData; }

    // The persistent data folder's "archives/" and the archive path in it.
    static std::string Folder();
    static std::string Path();

protected:
    bool OnInitialization() override;
    void OnRelease() override {}
    Platform::Routine OnStart() override;

private:
    using Entry = std::pair<std::string, std::unique_ptr<Archiver>>;

    static std::string ShortName(const std::type_info& type);
    bool AddNamed(std::string name, std::unique_ptr<Archiver> archiver);
    Archiver* Find(const std::string& name) const;
    // The six archivers in their section order, freshly constructed.
    bool RegisterArchivers();
    // The six archivers from position `first` on constructed afresh.
    void ResetFrom(std::size_t first);
    void SetAside(const std::string& path);

    std::vector<Entry> m_Archivers;
    LocalArchiver* m_LocalData = nullptr;
    bool m_SaveRefused = false;
};

} // namespace CorvaGame
