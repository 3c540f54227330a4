#include "framework/download/DownloadProgressBar.h"

#include <algorithm>
#include <unistd.h>

namespace CorvaFramework
{

std::unique_ptr<DownloadProgressBar> DownloadProgressBar::ForStream(std::FILE* out)
{
    return std::make_unique<DownloadProgressBar>(out, ::isatty(::fileno(out)) == 1);
}

void DownloadProgressBar::Show(const std::string& name, int percent)
{
    percent = std::clamp(percent, 0, 100);
    std::lock_guard<std::mutex> guard(m_Lock);
    if (name == m_Name && percent == m_Percent)
    {
        return;
    }
    if (name != m_Name && m_Interactive && m_Drawn > 0)
    {
        std::fputc('\n', m_Out); // another file: keep the last one's line
        m_Drawn = 0;
    }
    m_Name = name;
    m_Percent = percent;
    Draw(name, percent, nullptr);
}

void DownloadProgressBar::Finish(const std::string& name, bool succeeded)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (name != m_Name && m_Interactive && m_Drawn > 0)
    {
        std::fputc('\n', m_Out);
        m_Drawn = 0;
    }
    const int percent = succeeded ? 100 : std::max(m_Name == name ? m_Percent : 0, 0);
    Draw(name, percent, succeeded ? "done" : "failed");
    if (m_Interactive)
    {
        std::fputc('\n', m_Out);
    }
    std::fflush(m_Out);
    m_Name.clear();
    m_Percent = -1;
    m_Drawn = 0;
}

void DownloadProgressBar::Draw(const std::string& name, int percent, const char* outcome)
{
    std::string line = name;
    if (m_Interactive)
    {
        const int filled = percent * BarWidth / 100;
        line += " [" + std::string(static_cast<size_t>(filled), '#') +
                std::string(static_cast<size_t>(BarWidth - filled), '.') + "] ";
        const std::string number = std::to_string(percent);
        line += std::string(3 - std::min<size_t>(3, number.size()), ' ') + number + "%";
    }
    else
    {
        line += " " + std::to_string(percent) + "%";
    }
    if (outcome != nullptr)
    {
        line += std::string(" ") + outcome;
    }
    if (m_Interactive)
    {
        // Blanks over the rest of a longer earlier line.
        const size_t width = line.size();
        if (width < m_Drawn)
        {
            line += std::string(m_Drawn - width, ' ');
        }
        std::fputc('\r', m_Out);
        std::fputs(line.c_str(), m_Out);
        m_Drawn = width;
    }
    else
    {
        std::fputs((line + "\n").c_str(), m_Out);
    }
    std::fflush(m_Out);
}

void ProgressBarHandler::OnDownloadProcess(int64_t taskID, const std::string& file, int process, int hasDownloadLength)
{
    m_Bar->Show(file, process);
    if (m_Next)
    {
        m_Next->OnDownloadProcess(taskID, file, process, hasDownloadLength);
    }
}

void ProgressBarHandler::OnDownloadSucessed(int64_t taskID, const std::string& file, const std::vector<uint8_t>& data)
{
    m_Bar->Finish(file, true);
    if (m_Next)
    {
        m_Next->OnDownloadSucessed(taskID, file, data);
    }
}

void ProgressBarHandler::OnDownloadFailed(int64_t taskID, const std::string& file)
{
    m_Bar->Finish(file, false);
    if (m_Next)
    {
        m_Next->OnDownloadFailed(taskID, file);
    }
}

} // namespace CorvaFramework
