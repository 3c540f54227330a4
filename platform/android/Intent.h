#pragma once
// Stand-ins for the Android classes "android.content.Intent" and "android.net.Uri", as far as the
// client uses them: a view intent with its data and type, and the URI of a file.

#include <string>

namespace Platform::Android
{

struct Intent
{
    // Intent.ACTION_VIEW.
    static constexpr const char* ACTION_VIEW = "android.intent.action.VIEW";

    explicit Intent(std::string action) : action(std::move(action)) {}
    void setDataAndType(std::string uri, std::string mimeType)
    {
        data = std::move(uri);
        type = std::move(mimeType);
    }

    std::string action;
    std::string data;
    std::string type;
};

class Uri
{
public:
    // "file://" and the file's absolute path, every byte outside the unreserved characters and "/"
    // percent-encoded, as the system writes a file URI.
    static std::string fromFile(const std::string& path);

    Uri() = delete;
};

} // namespace Platform::Android
