// Opens its input as a database file and runs every operation of the facility on it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "store/Database.h"
#include "store/FieldInf.h"

namespace
{
    const std::string &inputPath()
    {
        static const std::string path = [] {
            // The process id keeps fuzzers running side by side from sharing a file.
            std::string p = "/tmp/fundfile-fuzz-" + std::to_string(getpid()) + ".dat";
            std::atexit([] { unlink(inputPath().c_str()); });
            return p;
        }();
        return path;
    }

    bool writeInput(const uint8_t *data, size_t size)
    {
        const int fd = open(inputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        size_t done = 0;
        // write may take fewer bytes than asked, so the loop goes on from where it stopped. An
        // error leaves done short of size, and the function returns false.
        while (done < size)
        {
            const ssize_t n = write(fd, data + done, size - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        close(fd);
        return done == size;
    }

    store::FieldValue valueFor(int type, int salt)
    {
        switch (type)
        {
        case store::fieldtype::Text:
            // The length follows the salt: 0 gives an empty text, 5 gives five times 'f'.
            return std::string(static_cast<size_t>(salt % 1100), static_cast<char>('a' + salt % 26));
        case store::fieldtype::Logical:
            return salt % 2 == 0;
        case store::fieldtype::Integer:
            return salt * 1000003;
        default:
            // Salt 0 gives -3.9, and from salt 1 on the value is far beyond the range of an int.
            return salt * 1.0e17 - 3.9;
        }
    }

    void readEveryField(size_t fieldCount)
    {
        // Starts at 0 and ends one past the last field, so three fields give the numbers 0 to 4
        // and both ends are overstepped.
        for (size_t f = 0; f <= fieldCount + 1; ++f)
            store::ReadField(static_cast<double>(f));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!writeInput(data, size))
        return 0;
    if (store::OpenDatabase(inputPath(), "fuzz"))
    {
        const std::vector<store::FieldInf> fields = store::CurrentDatabaseFields();
        const int count = store::GetRecordCount();
        store::GoToFirstRecord();
        // One round more than there are records, so the last reads happen after the move past the
        // last record.
        for (int r = 0; r <= count; ++r)
        {
            readEveryField(fields.size());
            store::SkipRecords(1);
        }
        store::SkipRecords(-2);
        // Moves of 1073741824 records forwards and backwards overshoot both ends of the file.
        store::SkipRecords(1 << 30);
        store::SkipRecords(-(1 << 30));
        store::SkipRecords(1);
        for (int round = 0; round < 2; ++round)
        {
            store::AppendBlankRecord();
            // The second round starts one higher, so a field gets another value than before: field
            // 1 has salt 0, then 1.
            int salt = round;
            for (size_t f = 0; f < fields.size(); ++f)
            {
                store::WriteField(static_cast<double>(f + 1), valueFor(fields[f].type, salt++));
                // Text and a huge number go into the field whatever its type, which exercises the
                // conversions and refusals.
                store::WriteField(static_cast<double>(f + 1), std::string("x"));
                store::WriteField(static_cast<double>(f + 1), -1.5e300);
            }
            readEveryField(fields.size());
        }
        store::GetRecordCount();
        store::GoToFirstRecord();
        store::WriteField(1, 7.0);
        store::ClearDatabase();
        // Appending after the clear makes the file grow again from no records.
        store::AppendBlankRecord();
        readEveryField(fields.size());
    }
    // Runs also after a refused open, because the next input is handled in the same process and
    // must find no database open.
    store::CloseAllDatabases();
    return 0;
}
