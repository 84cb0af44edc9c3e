/*
 * Gives the store tests byte-level access to fund files and two fixtures that isolate each test on
 * disk. StoreTest moves the process into a new temporary folder and back again, and OpenFundTest
 * builds on it with an empty fund file already open. The store's open databases, its faults and
 * the current folder belong to the whole process, so the fixtures reset them around each test.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Gbk.h"
#include "store/Database.h"
#include "store/FieldInf.h"
#include "store/FileSystem.h"

namespace fundtest
{
    using Bytes = std::vector<unsigned char>;

    inline std::string fixture(const std::string &name)
    {
        return std::string(FUNDLEDGER_TEST_DATA) + "/fund-files/" + name;
    }

    inline Bytes readBytes(const std::string &path)
    {
        // A file that cannot be opened gives an empty vector, the same result as an empty file.
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    inline void writeBytes(const std::string &path, const Bytes &bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    inline std::int32_t int32At(const Bytes &b, size_t at)
    {
        // The bytes are combined as unsigned values, lowest first, so A6 00 00 00 gives 166. A
        // position past the end throws from at().
        return static_cast<std::int32_t>(std::uint32_t(b.at(at)) | std::uint32_t(b.at(at + 1)) << 8
                                         | std::uint32_t(b.at(at + 2)) << 16 | std::uint32_t(b.at(at + 3)) << 24);
    }

    inline void putInt32(Bytes &b, size_t at, std::int32_t v)
    {
        // Overwrites only and never grows b, so all four bytes must already exist.
        for (int i = 0; i < 4; ++i)
            b.at(at + i) = static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i));
    }

    inline double doubleAt(const Bytes &b, size_t at)
    {
        double d;
        // Copied instead of cast because the position need not be aligned for a double. Eight
        // bytes must be present from there on.
        std::memcpy(&d, b.data() + at, sizeof d);
        return d;
    }

    // The thirteen fields of a fund file, as the save creates them.
    inline std::vector<store::FieldInf> fundFields()
    {
        return {
            {GBK("基金名称"), 10, 40}, {GBK("基金代码"), 10, 20}, {GBK("基金类型"), 10, 8}, {GBK("日期"), 10, 14},
            {GBK("购买金额"), 3, 20},  {GBK("申购费率"), 6, 20},  {GBK("费率"), 6, 20},     {GBK("基金数量"), 6, 20},
            {GBK("当日净值"), 6, 20},  {GBK("余额"), 6, 20},      {GBK("当日盈亏"), 6, 20}, {GBK("盈亏累计"), 6, 20},
            {GBK("备注"), 10, 20},
        };
    }

    // A fresh folder, current for the test and removed after it; every database closed at both ends.
    class StoreTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            store::CloseAllDatabases();
            store::FileSystem::resetFaults();
            std::string pattern = (std::filesystem::temp_directory_path() / "fundfile-XXXXXX").string();
            // mkdtemp replaces the X's in the string's own buffer, so pattern holds the real
            // folder name afterwards.
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            m_folder = pattern;
            m_previous = std::filesystem::current_path();
            std::filesystem::current_path(m_folder);
        }

        void TearDown() override
        {
            // Faults are cleared first so that closing runs without them. The process leaves the
            // folder before it is deleted, so it is not left in a folder that no longer exists.
            store::FileSystem::resetFaults();
            store::CloseAllDatabases();
            std::filesystem::current_path(m_previous);
            std::filesystem::remove_all(m_folder);
        }

        std::string path(const std::string &name) const { return m_folder + "/" + name; }

        // A copy of a fixture in the test's folder, to be opened (opening may repair it).
        std::string copyOf(const std::string &fixtureName) const
        {
            const std::string target = path(fixtureName);
            writeBytes(target, readBytes(fixture(fixtureName)));
            return target;
        }

        std::string m_folder;
        std::filesystem::path m_previous;
    };

    // A created fund file fund.dat, open under the alias "fund" and current.
    class OpenFundTest : public StoreTest
    {
    protected:
        void SetUp() override
        {
            // Has to come first, because path() relies on the m_folder set there.
            StoreTest::SetUp();
            ASSERT_TRUE(store::CreateDatabase(path("fund.dat"), fundFields()));
            ASSERT_TRUE(store::OpenDatabase(path("fund.dat"), "fund"));
        }
    };
}
