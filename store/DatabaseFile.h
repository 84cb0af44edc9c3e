#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/Database.h"

namespace store
{
    // One open database file. It keeps its descriptor open, the layout read at the open, its current
    // record, and the record count and next record id: read from the header at the open (the count
    // repaired), then changed by its own appends and clears, since while it holds the file open the
    // program is the file's only writer. A file opened for reading only keeps its repair so, in memory.
    //
    // Records pass through one block of consecutive records, as the file holds them or will once
    // settled: reads fill it with many records at once, bounded by the counted records and by
    // blockBytes; field writes and appended records change it in place. settle() writes what changed
    // in one write, then the header's count and next id when they changed: after the records they
    // count, never before. A failed settle forgets the block, and the count and next id go back to
    // what the header holds.
    //
    // States: open (descriptor held; block empty) -> block held (a read filled it, or a write or
    // an append changed it; dirty when changed) -> settled (written, block clean or let go) ... ->
    // closed (close settles first; the descriptor is released whatever the settle reports).
    // A read-only file never holds a dirty block: its writes are refused before they change it.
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
        [[nodiscard]] static int create(const std::string &path, const std::vector<Field> &fields,
                                        std::int32_t recordSize);
        // Opens an existing file, checks its header and descriptors and only then repairs its length.
        // A file that may be read but not written opens for reading: its repair is kept in memory,
        // and every write to it fails with AccessDenied.
        [[nodiscard]] static std::unique_ptr<DatabaseFile> open(const std::string &path, int &error);
        // Runs every check of open on a file opened for reading only, and closes it; nothing is written.
        [[nodiscard]] static int inspect(const std::string &path, std::vector<Field> &fields);

        DatabaseFile(const DatabaseFile &) = delete;
        DatabaseFile &operator=(const DatabaseFile &) = delete;
        ~DatabaseFile();

        // Writes the changed bytes of the block, then the header's count and next id if they changed.
        // The block stays, as the file now holds it.
        [[nodiscard]] int settle();
        // Settles and closes the descriptor.
        [[nodiscard]] int close();

        const std::vector<Field> &fields() const { return m_fields; }
        std::int64_t currentRecord() const { return m_current; }
        void setCurrentRecord(std::int64_t record) { m_current = record; }
        std::int32_t recordCount() const { return m_header.count; }

        [[nodiscard]] int clear();
        [[nodiscard]] int appendBlankRecord();
        [[nodiscard]] int writeField(size_t index, const FieldValue &value);
        [[nodiscard]] int readField(size_t index, FieldValue &value);

    private:
        // What one block holds at most, unless one record is larger.
        static constexpr size_t blockBytes = 1 << 16;

        struct Header
        {
            std::int32_t count = 0;
            std::int32_t nextId = 1;
            bool operator==(const Header &) const = default;
        };

        DatabaseFile(int fd, bool readOnly, std::vector<Field> fields, std::int64_t recordsBegin,
                     std::int32_t recordSize, Header header);

        std::int64_t recordStart(std::int64_t record) const;
        size_t recordsPerBlock() const;
        bool inBlock(std::int64_t record) const;
        // The bytes of a record in the block that the file holds (or will); at most the record size.
        size_t heldBytes(std::int64_t record) const;
        unsigned char *recordBytes(std::int64_t record);
        // Makes the block hold the record, reading it with the counted records after it.
        [[nodiscard]] int holdRecord(std::int64_t record);
        void forgetBlock(std::int64_t first);
        void markChanged(size_t begin, size_t end);

        int m_fd;
        bool m_readOnly;
        std::vector<Field> m_fields;
        std::int64_t m_recordsBegin;
        std::int32_t m_recordSize;
        std::int64_t m_current = 0;
        Header m_header; // as the facility counts
        Header m_stored; // as the file's header holds it

        // The block: m_blockRecords records from m_blockFirst, of which m_block holds the bytes from
        // the first record's start (fewer where the file ends). Bytes m_changedBegin to m_changedEnd
        // have not reached the file yet.
        std::int64_t m_blockFirst = 0;
        std::int64_t m_blockRecords = 0;
        std::vector<unsigned char> m_block;
        size_t m_changedBegin = 0;
        size_t m_changedEnd = 0;
    };
}
