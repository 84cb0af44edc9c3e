#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Gbk.h"
#include "store/Database.h"
#include "store/FieldInf.h"
#include "store/FileSystem.h"
#include "support/FundFileBytes.h"

namespace fundtest
{
    using namespace fundfile;

    // The thirteen fields as the save hands them to the facility: number fields keep the length 20.
    inline std::vector<store::FieldInf> fundFields()
    {
        std::vector<store::FieldInf> fields;
        for (const FieldSpec &f : fundFieldSpecs())
            fields.push_back({f.name, f.type, f.type == store::fieldtype::Text ? f.maxLength : 20});
        return fields;
    }

    // A fresh folder, current for the test and removed after it; every database closed at both ends.
    class StoreTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            store::CloseAllDatabases();
            store::FileSystem::resetFaults();
            std::string pattern = (folderParent() / "fundfile-XXXXXX").string();
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            m_folder = pattern;
            m_previous = std::filesystem::current_path();
            std::filesystem::current_path(m_folder);
        }

        void TearDown() override
        {
            store::FileSystem::resetFaults();
            store::CloseAllDatabases();
            std::filesystem::current_path(m_previous);
            std::filesystem::remove_all(m_folder);
        }

        std::string path(const std::string &name) const { return m_folder + "/" + name; }

        // Where the test's folder is made: the run's temporary folder.
        virtual std::filesystem::path folderParent() const { return std::filesystem::temp_directory_path(); }
        // For tests that act as other users: the run's temporary folder may lie where they cannot
        // reach it (a build tree in a private folder); the system's is open to every user.
        static std::filesystem::path systemTemporaryFolder() { return P_tmpdir; }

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
    class OpenFundDatabaseTest : public StoreTest
    {
    protected:
        void SetUp() override
        {
            StoreTest::SetUp();
            ASSERT_TRUE(store::CreateDatabase(path("fund.dat"), fundFields()));
            ASSERT_TRUE(store::OpenDatabase(path("fund.dat"), "fund"));
        }
    };
}
