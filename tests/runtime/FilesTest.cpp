/*
 * Checks the program directory and the file functions against a temporary folder, with names
 * passed in GBK as the runtime expects them and the results confirmed through Qt.
 */
#include <fstream>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "runtime/Gbk.h"
#include "runtime/Runtime.h"

namespace
{
    class FilesTest : public testing::Test
    {
    protected:
        // The override outlives a test, so it is dropped here; an empty string brings the real
        // directory back.
        void TearDown() override { runtime::SetProgramDirectoryForTesting({}); }

        // The whole path is joined in UTF-8 and converted once, folder included.
        std::string path(const char *utf8Name) const
        {
            return runtime::gbkFromUtf8(dir.path().toStdString() + "/" + utf8Name);
        }

        QTemporaryDir dir;
    };
}

TEST_F(FilesTest, ProgramDirectoryHasNoTrailingSeparator)
{
    const std::string real = runtime::GetProgramDirectory();
    ASSERT_FALSE(real.empty());
    EXPECT_NE(real.back(), '/');
    EXPECT_TRUE(QFileInfo(QString::fromStdString(runtime::utf8FromGbk(real))).isDir());

    runtime::SetProgramDirectoryForTesting("/opt/ledger/");
    EXPECT_EQ(runtime::GetProgramDirectory(), "/opt/ledger");
    runtime::SetProgramDirectoryForTesting("/"); // the root: the data folder becomes "/databases"
    EXPECT_EQ(runtime::GetProgramDirectory(), "");
    runtime::SetProgramDirectoryForTesting({});
    EXPECT_EQ(runtime::GetProgramDirectory(), real);
}

TEST_F(FilesTest, FileExistsForFilesAndFolders)
{
    ASSERT_TRUE(dir.isValid());
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    std::ofstream(dir.filePath("fund.dat").toStdString()) << "x";
    EXPECT_TRUE(runtime::FileExists(path("fund.dat")));
    EXPECT_TRUE(runtime::FileExists(runtime::gbkFromUtf8(dir.path().toStdString())));
    EXPECT_FALSE(runtime::FileExists(path("missing.dat")));
    EXPECT_FALSE(runtime::FileExists(""));
}

TEST_F(FilesTest, CreateFolderMakesOneFolderWithAGbkName)
{
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(runtime::CreateFolder(path("基金")));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("基金"))).isDir());
    EXPECT_TRUE(runtime::FileExists(path("基金")));
    EXPECT_FALSE(runtime::CreateFolder(path("基金"))); // already there
    EXPECT_FALSE(runtime::CreateFolder(path("a/b")));  // one level only
    // The refused call must not leave the first folder of "a/b" behind.
    EXPECT_FALSE(QFileInfo(dir.filePath("a")).exists());
    EXPECT_FALSE(runtime::CreateFolder(""));
}
