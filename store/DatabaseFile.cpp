/*
 * Creates, checks and repairs files of fixed-size records, and reads and writes their fields
 * through one block held in memory. Both open and inspect rely on checkFile, but only open repairs
 * the length and keeps the descriptor. From then on holdRecord brings the current record into
 * m_block, writeField and appendBlankRecord change bytes there and widen one changed range, and
 * settle writes that range and then the header. m_header is the state including unsaved appends,
 * m_stored the one to fall back on when a write fails. Whoever replaces the block must settle
 * first, or its unsaved changes are lost.
 */
#include "store/DatabaseFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include <fcntl.h>

#include "ledger/NumberRules.h"
#include "store/ByteOrder.h"
#include "store/DatabaseError.h"
#include "store/DatabaseLayout.h"
#include "store/FieldCodec.h"
#include "store/FieldInf.h"
#include "store/FileSystem.h"

namespace store
{
    namespace
    {
        namespace Layout = DatabaseLayout;
        namespace Error = DatabaseError;

        // Call it directly after the failing call: any system call in between may replace errno.
        int systemError()
        {
            return Error::fromErrno(errno);
        }

        // Gives only the fixed part of the header; create extends it with the field count and the
        // descriptors. The next id starts at 1, the lowest value that checkFile accepts.
        std::vector<unsigned char> headerBytes(std::int32_t recordSize)
        {
            std::vector<unsigned char> header(Layout::headerSize, 0);
            std::memcpy(header.data(), Layout::magic, sizeof Layout::magic);
            ByteOrder::writeInt32(header.data() + Layout::versionAt, Layout::currentVersion);
            ByteOrder::writeDouble(header.data() + Layout::createdAt, ledger::Now().value);
            ByteOrder::writeInt32(header.data() + Layout::recordCountAt, 0);
            ByteOrder::writeInt32(header.data() + Layout::nextIdAt, 1);
            ByteOrder::writeInt32(header.data() + Layout::recordSizeAt, recordSize);
            return header;
        }

        // Copies the name without a terminator, so the target bytes must already be zero:
        // readDescriptor refuses a name that has no zero byte within its space. The length is
        // stored for texts only and is 0 for the other types.
        void writeDescriptor(unsigned char *at, const DatabaseFile::Field &field)
        {
            std::memcpy(at, field.name.data(), std::min<size_t>(field.name.size(), Layout::maxNameLength));
            ByteOrder::writeInt32(at + Layout::typeAt, field.type);
            ByteOrder::writeInt32(at + Layout::offsetAt, static_cast<std::int32_t>(field.offset));
            ByteOrder::writeInt32(at + Layout::maxLengthAt, field.type == fieldtype::Text ? field.maxLength : 0);
        }

        // A descriptor as the file gives it; false when it is not one that the facility can use.
        bool readDescriptor(const unsigned char *at, std::int32_t recordSize, DatabaseFile::Field &field)
        {
            const auto *name = reinterpret_cast<const char *>(at);
            // The search is bounded by the name's space, so an unterminated name is refused
            // instead of running on into the bytes behind it.
            const void *nul = std::memchr(name, 0, Layout::nameSize);
            if (!nul)
                return false;
            field.name.assign(name, static_cast<const char *>(nul));
            field.type = ByteOrder::readInt32(at + Layout::typeAt);
            field.offset = ByteOrder::readInt32(at + Layout::offsetAt);
            field.maxLength = ByteOrder::readInt32(at + Layout::maxLengthAt);
            if (field.offset < 0 || field.type < fieldtype::Byte || field.type > fieldtype::Memo)
                return false;
            if (field.type == fieldtype::Text && (field.maxLength < 1 || field.maxLength > Layout::maxTextLength))
                return false;
            field.size = Layout::fieldSize(field.type, field.maxLength);
            // The field must end within the record. With a record size of 24, a field of 4 bytes
            // at offset 20 just fits, while one of 8 bytes would end at 28 and is refused.
            return field.offset + field.size <= recordSize;
        }
    }

    // Takes over the descriptor, which close later releases. Both header copies start equal, so
    // settle writes no header until an append has changed the count or the next id.
    DatabaseFile::DatabaseFile(int fd, bool readOnly, std::vector<Field> fields, std::int64_t recordsBegin,
                               std::int32_t recordSize, Header header)
        : m_fd(fd)
        , m_readOnly(readOnly)
        , m_fields(std::move(fields))
        , m_recordsBegin(recordsBegin)
        , m_recordSize(recordSize)
        , m_header(header)
        , m_stored(header)
    {
    }

    DatabaseFile::~DatabaseFile()
    {
        // A file still open here was never closed through the facility: nobody is left to tell.
        (void)close();
    }

    // Empties a file that already exists under the path. The caller works out the field offsets
    // and the record size beforehand; they are stored here as given. A failed open reports the
    // system's reason, a failed write or close just CreateFailed.
    int DatabaseFile::create(const std::string &path, const std::vector<Field> &fields, std::int32_t recordSize)
    {
        // Non-blocking, so that a named pipe in the file's place fails instead of waiting for a reader.
        const int fd = FileSystem::openFile(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK);
        if (fd < 0)
            return systemError();
        std::vector<unsigned char> bytes = headerBytes(recordSize);
        // The file ends exactly where its first record will begin, so open finds zero whole
        // records for a count of 0 and has nothing to repair. The added bytes are zero, which
        // writeDescriptor relies on.
        bytes.resize(static_cast<size_t>(Layout::recordsBegin(static_cast<std::int64_t>(fields.size()))), 0);
        ByteOrder::writeInt32(bytes.data() + Layout::fieldCountAt, static_cast<std::int32_t>(fields.size()));
        for (size_t i = 0; i < fields.size(); ++i)
            writeDescriptor(bytes.data() + Layout::descriptorsAt
                                + Layout::descriptorSize * static_cast<std::int64_t>(i),
                            fields[i]);
        const bool written = FileSystem::writeFully(fd, bytes.data(), bytes.size(), 0);
        // The descriptor is closed even when the write failed, and a close that fails counts as a
        // failed creation, since some systems report a write error only then.
        const bool closed = FileSystem::closeFile(fd) == 0;
        return (written && closed) ? Error::None : Error::CreateFailed;
    }

    namespace
    {
        // What the checks of an open find in a file that passes them.
        struct CheckedFile
        {
            off_t length = 0;
            std::int32_t count = 0; // as the header stores it
            std::int32_t nextId = 1;
            std::int32_t recordSize = 0;
            std::int64_t recordsBegin = 0;
            std::vector<DatabaseFile::Field> fields;
        };

        // Every check of an open, reading only: the header, the field count, the descriptors.
        int checkFile(int fd, CheckedFile &file)
        {
            const off_t length = FileSystem::fileLength(fd);
            if (length < 0)
                return systemError();

            // Four bytes more than the header, so that the field count arrives with the same read.
            unsigned char header[Layout::headerSize + 4];
            const ssize_t headerRead = FileSystem::readFully(fd, header, sizeof header, 0);
            if (headerRead < 0)
                return systemError();
            if (headerRead < Layout::headerSize || std::memcmp(header, Layout::magic, sizeof Layout::magic) != 0)
                return Error::NotDatabaseFile;
            const std::int32_t recordSize = ByteOrder::readInt32(header + Layout::recordSizeAt);
            const std::int32_t count = ByteOrder::readInt32(header + Layout::recordCountAt);
            const std::int32_t nextId = ByteOrder::readInt32(header + Layout::nextIdAt);
            // The record size is later a divisor in open, so zero must not get past here. A next
            // id below 1 is refused, which is why appendBlankRecord wraps it to 1 instead of
            // letting it overflow.
            if (recordSize <= 0 || count < 0 || nextId < 1)
                return Error::NotDatabaseFile;
            // Tested before the field count and the descriptors, so that a newer file whose later
            // parts differ is reported as too new and not as a foreign file.
            if (ByteOrder::readInt32(header + Layout::versionAt) > Layout::currentVersion)
                return Error::VersionTooHigh;

            if (headerRead < static_cast<ssize_t>(sizeof header))
                return Error::NotDatabaseFile;
            const std::int32_t fieldCount = ByteOrder::readInt32(header + Layout::fieldCountAt);
            if (fieldCount <= 0)
                return Error::NotDatabaseFile;
            // Checked against the file's length before anything of that size is allocated.
            const std::int64_t recordsBegin = Layout::recordsBegin(fieldCount);
            if (recordsBegin > length)
                return Error::NotDatabaseFile;
            // A record holds its id and no more than its fields can need: a hostile record size must not
            // make the repair cut the file, nor a blank record huge.
            if (recordSize < Layout::idSize
                || recordSize > Layout::idSize + std::int64_t(Layout::maxTextLength) * fieldCount)
                return Error::NotDatabaseFile;
            std::vector<unsigned char> descriptors(static_cast<size_t>(recordsBegin - Layout::descriptorsAt));
            const ssize_t descriptorsRead = FileSystem::readFully(fd, descriptors.data(), descriptors.size(),
                                                                  Layout::descriptorsAt);
            if (descriptorsRead < 0)
                return systemError();
            // The length was compared earlier, but the file may have shrunk since then;
            // descriptors that arrive incomplete are refused.
            if (static_cast<size_t>(descriptorsRead) < descriptors.size())
                return Error::NotDatabaseFile;

            std::vector<DatabaseFile::Field> fields(static_cast<size_t>(fieldCount));
            for (size_t i = 0; i < fields.size(); ++i)
            {
                if (!readDescriptor(descriptors.data() + Layout::descriptorSize * static_cast<std::int64_t>(i),
                                    recordSize, fields[i]))
                    return Error::NotDatabaseFile;
            }
            // Filled in only after the last check, so a refusal leaves the caller's structure as
            // it was.
            file = {length, count, nextId, recordSize, recordsBegin, std::move(fields)};
            return Error::None;
        }

        // Non-blocking, so that a named pipe in the file's place fails instead of waiting for a writer.
        int openForReading(const std::string &path)
        {
            return FileSystem::openFile(path, O_RDONLY | O_NONBLOCK);
        }
    }

    std::unique_ptr<DatabaseFile> DatabaseFile::open(const std::string &path, int &error)
    {
        bool readOnly = false;
        int fd = FileSystem::openFile(path, O_RDWR);
        // Only a lack of write permission leads to the second attempt. Other failures, such as a
        // missing file, are reported from the first; when the second is made and fails too, its
        // errno is the one reported.
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        {
            // A file that may be read but not written is still a fund the user may look at.
            readOnly = true;
            fd = openForReading(path);
        }
        if (fd < 0)
        {
            error = systemError();
            return nullptr;
        }
        // The code is an argument and so is worked out before the file is closed; a systemError()
        // passed in keeps the errno of the call that failed, whatever the close does to it.
        const auto refuse = [&](int code) -> std::unique_ptr<DatabaseFile> {
            FileSystem::closeFile(fd);
            error = code;
            return nullptr;
        };

        // Nothing is written before every check has passed: a refused file stays as it was.
        CheckedFile checked;
        if (const int code = checkFile(fd, checked))
            return refuse(code);

        // Length repair: the count never exceeds the whole records present, and nothing follows them.
        // A file that cannot be written is repaired in memory only.
        std::int32_t count = checked.count;
        // checkFile has made sure that the length reaches recordsBegin, so this is not negative.
        // With records beginning at 200, a record size of 50 and a length of 330, it is 130 / 50 =
        // 2: a stored count of 5 becomes 2.
        const std::int64_t wholeRecords = (checked.length - checked.recordsBegin) / checked.recordSize;
        if (wholeRecords < count)
        {
            count = static_cast<std::int32_t>(wholeRecords);
            unsigned char bytes[4];
            ByteOrder::writeInt32(bytes, count);
            if (!readOnly && !FileSystem::writeFully(fd, bytes, sizeof bytes, Layout::recordCountAt))
                return refuse(systemError());
        }
        // Continuing that example, 2 records end at 300 and the 30 bytes behind them are cut off.
        // A stored count of 1 would stay 1 and the file would be cut to 250, because the header
        // decides which records exist.
        const std::int64_t counted = checked.recordsBegin + std::int64_t(count) * checked.recordSize;
        if (!readOnly && counted != checked.length && FileSystem::truncateFile(fd, counted) != 0)
            return refuse(systemError());

        error = Error::None;
        // From here the object owns the descriptor. It receives the repaired count for both header
        // copies, so a file opened for reading only never has a header waiting to be written.
        return std::unique_ptr<DatabaseFile>(new DatabaseFile(fd, readOnly, std::move(checked.fields),
                                                              checked.recordsBegin, checked.recordSize,
                                                              {count, checked.nextId}));
    }

    // Leaves the caller's fields untouched unless every check passes, and makes no length repair:
    // a file that open would shorten passes here unchanged.
    int DatabaseFile::inspect(const std::string &path, std::vector<Field> &fields)
    {
        const int fd = openForReading(path);
        if (fd < 0)
            return systemError();
        CheckedFile checked;
        const int code = checkFile(fd, checked);
        // Nothing was written through it, so a failed close loses nothing.
        FileSystem::closeFile(fd);
        if (code == Error::None)
            fields = std::move(checked.fields);
        return code;
    }

    // A second call does nothing, which lets the destructor call it after an explicit close. The
    // file is closed even when settling failed, and the settling error is then the one returned,
    // since it means lost records.
    int DatabaseFile::close()
    {
        if (m_fd < 0)
            return Error::None;
        const int settled = settle();
        // The member becomes -1 before the close runs, so a descriptor whose close failed is not
        // closed again; its number may by then belong to another file.
        const bool closed = FileSystem::closeFile(std::exchange(m_fd, -1)) == 0;
        if (settled != Error::None)
            return settled;
        return closed ? Error::None : systemError();
    }

    std::int64_t DatabaseFile::recordStart(std::int64_t record) const
    {
        // record <= INT32_MAX and recordSize <= INT32_MAX: no overflow in 64 bits.
        return m_recordsBegin + record * m_recordSize;
    }

    size_t DatabaseFile::recordsPerBlock() const
    {
        // A record larger than a whole block would give 0 here, and holdRecord would then read
        // nothing; at least one record is taken.
        return std::max<size_t>(1, blockBytes / static_cast<size_t>(m_recordSize));
    }

    bool DatabaseFile::inBlock(std::int64_t record) const
    {
        // Counts records, not bytes: a record can be in the block with few or no bytes behind it,
        // which heldBytes tells. After forgetBlock the count is 0 and no record matches.
        return record >= m_blockFirst && record < m_blockFirst + m_blockRecords;
    }

    // How much of a record the block really has; the record must not lie before m_blockFirst. With
    // a first record of 10, a record size of 100 and 250 bytes held, record 11 has 100 bytes,
    // record 12 has 50 and record 13 has 0.
    size_t DatabaseFile::heldBytes(std::int64_t record) const
    {
        const auto at = static_cast<size_t>(record - m_blockFirst) * static_cast<size_t>(m_recordSize);
        return at < m_block.size() ? std::min(m_block.size() - at, static_cast<size_t>(m_recordSize)) : 0;
    }

    // The pointer is good only until m_block is next resized, and heldBytes must have shown that
    // there are bytes to read at it.
    unsigned char *DatabaseFile::recordBytes(std::int64_t record)
    {
        return m_block.data() + static_cast<size_t>(record - m_blockFirst) * static_cast<size_t>(m_recordSize);
    }

    // Drops unsaved changes without writing them. Callers therefore settle first, except where the
    // changes are meant to go: in clear and after a failed write.
    void DatabaseFile::forgetBlock(std::int64_t first)
    {
        m_blockFirst = first;
        m_blockRecords = 0;
        m_block.clear();
        m_changedBegin = m_changedEnd = 0;
    }

    void DatabaseFile::markChanged(size_t begin, size_t end)
    {
        // An empty range is replaced, not merged: its begin of 0 would otherwise pull the write
        // back to the start of the block. Later changes widen the range, so 100 to 104 followed by
        // 300 to 310 gives 100 to 310.
        if (m_changedEnd == m_changedBegin)
        {
            m_changedBegin = begin;
            m_changedEnd = end;
            return;
        }
        m_changedBegin = std::min(m_changedBegin, begin);
        m_changedEnd = std::max(m_changedEnd, end);
    }

    // Writes everything held back and keeps the block's contents for further reads. With nothing
    // changed it makes no system call, so it can be called before any step that needs the file up
    // to date.
    int DatabaseFile::settle()
    {
        int error = Error::None;
        // Between two changes the block holds what the file holds, so one write can span both.
        if (m_changedEnd > m_changedBegin
            && !FileSystem::writeFully(m_fd, m_block.data() + m_changedBegin, m_changedEnd - m_changedBegin,
                                       recordStart(m_blockFirst) + std::int64_t(m_changedBegin)))
            error = systemError();
        // The count that takes in appended records follows them, never precedes them.
        if (error == Error::None && !(m_header == m_stored))
        {
            // Count and next id go out as one write of 8 bytes, which depends on the next id lying
            // directly behind the count in the header.
            unsigned char bytes[8];
            ByteOrder::writeInt32(bytes, m_header.count);
            ByteOrder::writeInt32(bytes + 4, m_header.nextId);
            if (FileSystem::writeFully(m_fd, bytes, sizeof bytes, Layout::recordCountAt))
                m_stored = m_header;
            else
                error = systemError();
        }
        // Reset after a failure as well, since the changes are then given up and not tried again.
        m_changedBegin = m_changedEnd = 0;
        if (error != Error::None)
        {
            forgetBlock(m_blockFirst);
            // Without this the count would still include appended records that never reached the
            // file, and the next header write would store it.
            m_header = m_stored;
        }
        return error;
    }

    // After success inBlock holds for the record, but its bytes may be missing: the callers must
    // still ask heldBytes. The block begins at the requested record, so reading forwards gains
    // from it and stepping backwards loads anew.
    int DatabaseFile::holdRecord(std::int64_t record)
    {
        if (inBlock(record))
            return Error::None;
        if (const int error = settle())
            return error;
        // Done before reading, so that after a failed read the block counts no records and the
        // next call tries again.
        forgetBlock(record);
        // Only counted records are read: what follows them in the file is none.
        const std::int64_t records = record < m_header.count
            ? std::min<std::int64_t>(std::int64_t(recordsPerBlock()), m_header.count - record)
            : 0;
        const auto size = static_cast<size_t>(records) * static_cast<size_t>(m_recordSize);
        // Read in bounded pieces, so that what is allocated never exceeds what the file holds by much.
        constexpr size_t piece = 1 << 16;
        const std::int64_t start = recordStart(record);
        while (m_block.size() < size)
        {
            const size_t have = m_block.size();
            const size_t want = std::min(size - have, piece);
            m_block.resize(have + want);
            const ssize_t n = FileSystem::readFully(m_fd, m_block.data() + have, want, start + std::int64_t(have));
            if (n < 0)
            {
                m_block.clear();
                return systemError();
            }
            // Trims the block to what was really read, as heldBytes takes its size for the amount
            // of data present. A short read means the end of the file, which ends the loop below.
            m_block.resize(have + static_cast<size_t>(n));
            if (static_cast<size_t>(n) < want)
                break;
        }
        // A record beyond the count is still noted as one record without bytes. writeField then
        // reports NoCurrentRecord and readField BeyondEnd, with no special case here.
        m_blockRecords = std::max<std::int64_t>(records, 1);
        return Error::None;
    }

    // Throws away held changes instead of settling them, since their records are being removed
    // anyway. The next id is kept, so ids go on from where they were.
    int DatabaseFile::clear()
    {
        if (m_readOnly)
            return Error::AccessDenied;
        unsigned char zero[4] = {};
        // The count goes to zero before the file is cut. Stopped between the two steps, the file
        // claims no records, and the length repair in open removes the rest.
        if (!FileSystem::writeFully(m_fd, zero, sizeof zero, Layout::recordCountAt))
            return systemError();
        m_header.count = m_stored.count = 0;
        forgetBlock(0);
        if (FileSystem::truncateFile(m_fd, m_recordsBegin) != 0)
            return systemError();
        // Record 0 does not exist until the next append; a field written before that gets
        // NoCurrentRecord because no bytes are held for it.
        m_current = 0;
        return Error::None;
    }

    int DatabaseFile::appendBlankRecord()
    {
        if (m_readOnly)
            return Error::AccessDenied;
        const std::int64_t record = m_header.count;
        // The count is a 32-bit number and cannot grow further. Appends held so far are still
        // written, and a failure of that write takes precedence over the refusal.
        if (record == std::numeric_limits<std::int32_t>::max())
        {
            const int error = settle();
            return error != Error::None ? error : Error::Unknown;
        }
        const auto size = static_cast<size_t>(m_recordSize);
        // Appends one after the other gather in the block; the file reaches each record's start once
        // the records before it are written.
        const bool follows = m_changedEnd > 0 && m_changedEnd == m_block.size()
            && m_blockFirst + m_blockRecords == record && m_block.size() == static_cast<size_t>(m_blockRecords) * size;
        if (follows && m_block.size() + size > blockBytes)
        {
            if (const int error = settle())
                return error;
            forgetBlock(record);
        }
        else if (!follows)
        {
            if (const int error = settle())
                return error;
            const off_t length = FileSystem::fileLength(m_fd);
            if (length < 0)
                return systemError();
            // Writing behind the end of a file that is too short would leave a gap of bytes
            // belonging to no written record, so the append is refused.
            if (length < recordStart(record))
                return Error::BeyondEnd;
            forgetBlock(record);
        }
        const size_t at = m_block.size();
        m_block.resize(at + size, 0);
        // The id takes the first bytes of the record and the rest stays zero. The whole record is
        // marked as changed, zeros included, so that the file grows by its full size.
        ByteOrder::writeInt32(m_block.data() + at, m_header.nextId);
        ++m_blockRecords;
        markChanged(at, m_block.size());
        m_header.count = static_cast<std::int32_t>(record + 1);
        // An id past the largest would make the file unreadable (next id below 1); begin again at 1.
        m_header.nextId = m_header.nextId == std::numeric_limits<std::int32_t>::max() ? 1 : m_header.nextId + 1;
        m_current = record;
        return Error::None;
    }

    // The index must be below the number of fields; it is not checked here. The change stays in
    // the block until something settles it, so success does not yet mean that the file has the
    // value.
    int DatabaseFile::writeField(size_t index, const FieldValue &value)
    {
        const Field &field = m_fields[index];
        if (m_readOnly)
            return Error::AccessDenied;
        if (m_current < 0)
            return Error::NoCurrentRecord;
        if (const int error = holdRecord(m_current))
            return error;
        if (field.offset >= static_cast<std::int64_t>(heldBytes(m_current)))
            return Error::NoCurrentRecord;
        // Encoded into a buffer of its own first, so that a value of the wrong type leaves the
        // block and its changed range as they were.
        std::array<unsigned char, Layout::maxTextLength> bytes;
        if (!FieldCodec::encode(value, field.type, field.size, bytes.data()))
            return Error::TypeMismatch;
        // Kept as an offset and not as a pointer, because the resize below may move the block's
        // memory.
        const auto begin = static_cast<size_t>(recordBytes(m_current) - m_block.data())
            + static_cast<size_t>(field.offset);
        const size_t end = begin + static_cast<size_t>(field.size);
        // Only the last record that the file holds can be cut short; the field makes it longer.
        if (m_block.size() < end)
            m_block.resize(end, 0);
        std::memcpy(m_block.data() + begin, bytes.data(), static_cast<size_t>(field.size));
        markChanged(begin, end);
        return Error::None;
    }

    int DatabaseFile::readField(size_t index, FieldValue &value)
    {
        const Field &field = m_fields[index];
        // Set before the first check, so every failure leaves the caller with the empty value of
        // the field's type.
        value = FieldCodec::emptyValue(field.type);
        if (m_current < 0)
            return Error::NoCurrentRecord;
        if (const int error = holdRecord(m_current))
            return error;
        // Stricter than writeField, which needs only the field's start: here all its bytes must be
        // present. In a record cut to 50 bytes, a field of 8 at offset 44 would end at 52, so it
        // can be written but not read.
        if (field.offset + field.size > static_cast<std::int64_t>(heldBytes(m_current)))
            return Error::BeyondEnd;
        value = FieldCodec::decode(recordBytes(m_current) + field.offset, field.type, field.size);
        return Error::None;
    }
}
