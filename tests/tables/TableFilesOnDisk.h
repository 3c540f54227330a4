#pragma once
// Table files on disk for the table tests: a designers' XML file in its encoding, and a pool's rows
// through the binary and compressed text files the pool writes itself.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/config/IDataPool.h"
#include "framework/text/TextEncoding.h"
#include "tests/fixtures/TempFolder.h"

#include <gtest/gtest.h>

namespace TablesTest
{

class TableFilesOnDisk
{
public:
    explicit TableFilesOnDisk(std::string_view prefix) : m_folder(prefix) {}

    std::string PathOf(const std::string& file) const { return (m_folder.Path() / file).string(); }

    // Writes the document under its XML declaration, in GB2312 or UTF-8; returns the file's path.
    std::string WriteXml(const std::string& file, const std::string& document, bool gb2312) const
    {
        const std::string text = std::string("<?xml version=\"1.0\" encoding=\"") + (gb2312 ? "gb2312" : "utf-8") +
                                 "\"?>" + document;
        const std::vector<uint8_t> bytes = gb2312 ? CorvaFramework::TextEncoding::GB2312().GetBytes(text)
                                                  : std::vector<uint8_t>(text.begin(), text.end());
        std::ofstream out(m_folder.Path() / file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return PathOf(file);
    }

    // The pool's rows written to its binary and text files, each read back in place of what it held;
    // `check` sees the pool after each, given the form's name.
    template <class Pool, class Check> void ThroughItsFiles(Pool& pool, const std::string& name, Check check) const
    {
        pool.ToBinaryFile(PathOf(name + ".png"));
        pool.ToStringFile(PathOf(name + ".mcs"));
        pool.Clear();
        ASSERT_EQ(pool.FromBinaryFile(PathOf(name + ".png"), false), CorvaFramework::LoadResult::Success());
        check("binary");
        pool.Clear();
        ASSERT_EQ(pool.FromStringFile(PathOf(name + ".mcs"), false), CorvaFramework::LoadResult::Success());
        check("text");
    }

private:
    CorvaTest::TempFolder m_folder;
};

} // namespace TablesTest
