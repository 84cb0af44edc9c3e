/*
 * Runs the program's start, end and fatal-error paths in child processes and judges each by its
 * exit code and by what it wrote to stderr. The fixture gives parent and child the same program
 * folder; each child then calls startChild before touching the runtime, so that questions go to a
 * seam that prints them instead of waiting for a user. The parent matches that output against a
 * pattern, which makes the printed format part of every expectation.
 */
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/ProgramEntry.h"
#include "forms/MainWindowIds.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"
#include "ui/GlobalState.h"

// Whole runs of the program, each in a child process, as the runtime can start once per process.
namespace
{
    // Writes every question to stderr, where the parent reads it, and answers Cancel.
    class PrintingSeam : public runtime::ModalSeam
    {
    public:
        int messageBox(const std::string &text, int style, const std::string &caption) override
        {
            // The runtime's texts are GBK, while the patterns below are compared as UTF-8, so both
            // parts are converted before printing. The style stands in the brackets, as in
            // box[16].
            std::fprintf(stderr, "box[%d] %s: %s\n", style, runtime::utf8FromGbk(caption).c_str(),
                         runtime::utf8FromGbk(text).c_str());
            return runtime::msgbox::AnswerCancel;
        }
        std::optional<std::string> fileDialog(const runtime::FileDialogRequest &) override
        {
            std::fprintf(stderr, "file dialog\n");
            return std::nullopt;
        }
        bool openWebAddress(const std::string &) override { return true; }
    };

    // Lives as long as the process, since the runtime is handed its address.
    PrintingSeam seam;

    void reportExitCallback()
    {
        std::fprintf(stderr, "exit callback ran\n");
    }

    // The child runs the test again from its start and ends with _Exit, past every destructor, so
    // the program folder belongs to the parent, which hands its path down through the environment.
    constexpr const char *FolderVariable = "FUNDLEDGER_PROGRAM_ENTRY_TEST_FOLDER";

    class ProgramEntryTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Must be set before EXPECT_EXIT: this style executes the test binary anew instead of
            // going on in a forked copy, so SetUp also runs in the child.
            GTEST_FLAG_SET(death_test_style, "threadsafe");
            if (const char *inherited = std::getenv(FolderVariable))
            {
                m_path = inherited;
                return;
            }
            m_folder.emplace();
            ASSERT_TRUE(m_folder->isValid());
            m_path = m_folder->path().toStdString();
            ASSERT_EQ(::setenv(FolderVariable, m_path.c_str(), 1), 0);
        }

        void TearDown() override
        {
            // Only the process that made the folder clears the variable; left set, it would make
            // the next test's SetUp take a removed folder for an inherited one.
            if (m_folder)
                ::unsetenv(FolderVariable);
        }

        void startChild() const
        {
            runtime::SetModalSeam(&seam);
            runtime::SetProgramDirectoryForTesting(runtime::gbkFromUtf8(m_path));
        }

    private:
        std::optional<QTemporaryDir> m_folder;
        std::string m_path;
    };

    TEST_F(ProgramEntryTest, ANormalEndGivesZeroAfterTheGlobalsWereReleasedExactlyOnce)
    {
        // The timer fires once ProgramEntry runs the event loop: it counts the live blocks there,
        // then destroys the main window so that the loop can end. The other counts are read after
        // ShutDownRuntime.
        EXPECT_EXIT(
            {
                startChild();
                std::size_t liveInLoop = 0;
                QTimer::singleShot(0, [&] {
                    liveInLoop = runtime::LiveMemoryBlocks();
                    runtime::DestroyWindowOrUnit(forms::mainwindow::Window);
                });
                const int code = app::ProgramEntry();
                runtime::ShutDownRuntime();
                std::fprintf(stderr, "code %d, in loop %zu, live %zu, foreign %zu\n", code, liveInLoop,
                             runtime::LiveMemoryBlocks(), runtime::ForeignMemoryFrees());
                // Past main's application object, whose libraries would be reported as leaking.
                std::fflush(nullptr);
                std::_Exit(code);
            },
            ::testing::ExitedWithCode(0), "code 0, in loop 15, live 0, foreign 0");
    }

    TEST_F(ProgramEntryTest, AFatalErrorShowsTheErrorBoxAndEndsWithMinusOneWithoutTheExitCallbacks)
    {
        // An exit status keeps only its low eight bits, so -1 arrives as 255. The closing $ proves
        // the callback did not run: its line would follow the box text and break the match.
        EXPECT_EXIT(
            {
                startChild();
                runtime::RegisterExitCallback(&reportExitCallback);
                runtime::FatalRuntimeError(5, runtime::gbkFromUtf8("数据或数组类型不匹配"));
            },
            ::testing::ExitedWithCode(255),
            "box\\[16\\] 错误: 运行时出错!\r\n\r\n错误代码：5\r\n\r\n错误信息：数据或数组类型不匹配\r\n\n$");
    }

    TEST_F(ProgramEntryTest, AFatalErrorWithoutCodeLeavesOutTheCodeLine)
    {
        EXPECT_EXIT(
            {
                startChild();
                runtime::FatalRuntimeError(std::nullopt, "m");
            },
            ::testing::ExitedWithCode(255), "box\\[16\\] 错误: 运行时出错!\r\n\r\n错误信息：m\r\n\n$");
    }

    TEST_F(ProgramEntryTest, AFormNamingAnUnknownHandlerIsFatalAtInitialisation)
    {
        EXPECT_EXIT(
            {
                startChild();
                runtime::RegisterExitCallback(&reportExitCallback);
                runtime::InitializeRuntime({});
            },
            ::testing::ExitedWithCode(255),
            "box\\[16\\] 错误: 运行时出错!\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n\n$");
    }

    TEST_F(ProgramEntryTest, AnAllocationThatCannotBeMetIsFatal)
    {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the address sanitizer ends the process itself";
#endif
        // Half the range of size_t is 9223372036854775807 bytes where it has 64 bits; the pattern
        // accepts any digits, as the number depends on that width.
        EXPECT_EXIT(
            {
                startChild();
                runtime::AllocMemory(static_cast<std::size_t>(-1) / 2);
            },
            ::testing::ExitedWithCode(255), "错误信息：分配 [0-9]+ 字节内存失败!");
    }
}
