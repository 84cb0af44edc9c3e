#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/Database.h"

namespace store
{
    // One open database file. It keeps its descriptor open, the layout read at the open, and its
    // current record. The record count and the next record id are read from the header whenever they
    // are needed, but for a file opened for reading only, whose count is the one found at the open.
    // The bytes of one record are held while field reads and writes hit that record one after the
    // other: its changed bytes reach the file in one write when settle() lets it go.
    // Every method returns an error code of DatabaseError (0 on success).
    class DatabaseFile
    {
    public:
        struct Field
        {
            std::string name;
            int type = 0;
            std::int64_t offset = 0;
            int maxLength = 0;
            int size = 0;
        };

        // Creates or replaces the file with fields already checked, and no records; leaves it closed.
        [[nodiscard]] static int create(const std::string &path, const std::vector<Field> &fields, std::int32_t recordSize);
        // Opens an existing file, checks its header and descriptors and only then repairs its length.
        // A file that may be read but not written opens for reading: its repair is kept in memory,
        // and every write to it fails with AccessDenied.
        [[nodiscard]] static std::unique_ptr<DatabaseFile> open(const std::string &path, int &error);
        // Runs every check of open on a file opened for reading only, and closes it; nothing is written.
        [[nodiscard]] static int inspect(const std::string &path, std::vector<Field> &fields);

        DatabaseFile(const DatabaseFile &) = delete;
        DatabaseFile &operator=(const DatabaseFile &) = delete;
        ~DatabaseFile();

        // Writes the held record's changed bytes and lets the record go.
        [[nodiscard]] int settle();
        // Settles and closes the descriptor.
        [[nodiscard]] int close();

        const std::vector<Field> &fields() const { return m_fields; }
        std::int64_t currentRecord() const { return m_current; }
        void setCurrentRecord(std::int64_t record) { m_current = record; }

        // The header's record count; a negative stored value gives 0.
        [[nodiscard]] int readRecordCount(std::int32_t &count);
        [[nodiscard]] int clear();
        [[nodiscard]] int appendBlankRecord();
        [[nodiscard]] int writeField(size_t index, const FieldValue &value);
        [[nodiscard]] int readField(size_t index, FieldValue &value);

    private:
        DatabaseFile(int fd, std::vector<Field> fields, std::int64_t recordsBegin, std::int32_t recordSize);

        std::int64_t recordStart(std::int64_t record) const;
        [[nodiscard]] int holdRecord(std::int64_t record);

        int m_fd;
        std::vector<Field> m_fields;
        std::int64_t m_recordsBegin;
        std::int32_t m_recordSize;
        std::int64_t m_current = 0;
        // Set for a file opened for reading only: its record count, repaired at the open.
        std::optional<std::int32_t> m_readOnlyCount;

        // The held record: the bytes from its start that the file holds (or will, once settled).
        std::int64_t m_heldRecord = -1;
        std::vector<unsigned char> m_held;
        size_t m_dirtyBegin = 0;
        size_t m_dirtyEnd = 0;
        // The record count and next id of an append, written after its record.
        bool m_countPending = false;
        unsigned char m_pendingCount[8] = {};
        // What the last settle wrote: how far the file then reached, and whether the header then took
        // m_pendingCount. Trusted only by an append right after that settle, to spare it a stat of the
        // file and a read of the header.
        struct Written
        {
            std::int64_t end = -1;
            bool count = false;
        };
        Written m_settled;
    };
}
