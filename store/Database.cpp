/*
 * Keeps a list of open database files with at most one of them current, and carries out record and
 * field operations on the current one. Creating, opening, inspecting, switching, moving, counting
 * and clearing first settle the current file's held record, and stop if that fails. Result codes
 * pass through finish, which stores the last error and turns it into the bool answer. The state is
 * shared by all callers and has no locking, so calls must not overlap between threads.
 */
#include "store/Database.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <set>

#include "runtime/Gbk.h"
#include "store/DatabaseError.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseLayout.h"
#include "store/DatabaseNames.h"
#include "store/FileSystem.h"

namespace store
{
    namespace
    {
        namespace Error = DatabaseError;
        namespace Names = DatabaseNames;

        // Owns one open file. When the vector moves its entries, only the pointer moves and the
        // DatabaseFile stays where it is, so current remains valid.
        struct OpenEntry
        {
            // Not unique: OpenDatabase refuses a repeated path but accepts a repeated alias.
            std::string alias;
            std::string pathKey; // the full path, normalised and case-folded
            std::unique_ptr<DatabaseFile> file;
        };

        // In the order of opening.
        std::vector<OpenEntry> openList;
        // Null, or a file owned by an entry of openList; it has to be cleared when that entry
        // goes.
        DatabaseFile *current = nullptr;
        int lastError = Error::None;

        // Success overwrites the stored code too, so the last error describes the latest finished
        // operation and not the latest failure.
        bool finish(int code)
        {
            lastError = code;
            return code == Error::None;
        }

        // The held record of the current database reaches the file before any other operation.
        int settleCurrent()
        {
            return current ? current->settle() : Error::None;
        }

        // The last opened entry with the alias, or openList.end().
        std::vector<OpenEntry>::iterator findAlias(const std::string &alias)
        {
            const auto found = std::find_if(openList.rbegin(), openList.rend(),
                                            [&](const OpenEntry &e) { return e.alias == alias; });
            // The base of a reverse iterator lies one past the element it denotes, hence the step
            // before converting. With two entries of the same alias, found denotes index 1, its
            // base is 2, and the base after the step is 1.
            return found == openList.rend() ? openList.end() : std::next(found).base();
        }

        // The field index of a field number given as any number; false for NaN and numbers out of range.
        bool fieldIndex(double number, size_t fieldCount, size_t &index)
        {
            // The negated form makes NaN fail, since every comparison with it is false. With 3
            // fields, 1.0 up to but not including 4.0 passes, so 3.9 is cut to 3 and gives index
            // 2.
            if (!(number >= 1.0 && number < static_cast<double>(fieldCount) + 1.0))
                return false;
            index = static_cast<size_t>(number) - 1;
            return true;
        }

        std::vector<FieldInf> fieldInfsOf(const std::vector<DatabaseFile::Field> &layout)
        {
            std::vector<FieldInf> fields;
            for (const auto &field : layout)
                fields.push_back({field.name, field.type, field.maxLength});
            return fields;
        }

        // Validates the caller's fields and works out each one's byte offset and the record size.
        // On an error layout may already hold some fields and recordSize is unset, so both count
        // only when the result is None.
        int checkFields(const std::vector<FieldInf> &fields, std::vector<DatabaseFile::Field> &layout,
                        std::int32_t &recordSize)
        {
            // The first empty name ends the list, and whatever follows it is ignored.
            const auto end = std::find_if(fields.begin(), fields.end(),
                                          [](const FieldInf &f) { return f.name.empty(); });
            if (end == fields.begin())
                return Error::NoFields;
            // Fields start right after the record's id. The sum is kept in 64 bits so that it can
            // pass the 32-bit limit and be caught below instead of overflowing.
            std::int64_t offset = DatabaseLayout::idSize;
            for (auto f = fields.begin(); f != end; ++f)
            {
                if (!Names::isValidFieldName(f->name))
                    return Error::BadFieldName;
                if (f->type < fieldtype::Byte || f->type > fieldtype::Memo)
                    return Error::BadFieldType;
                if (f->type == fieldtype::Text && (f->maxLength < 1 || f->maxLength > DatabaseLayout::maxTextLength))
                    return Error::BadFieldSize;
                const int size = DatabaseLayout::fieldSize(f->type, f->maxLength);
                layout.push_back({f->name, f->type, offset, f->type == fieldtype::Text ? f->maxLength : 0, size});
                offset += size;
                if (offset > std::numeric_limits<std::int32_t>::max())
                    return Error::BadFieldSize;
            }
            std::set<std::string> names;
            for (const auto &field : layout)
            {
                // Names are compared after case folding, so two that fold to the same text count
                // as duplicates.
                if (!names.insert(Names::foldedCase(field.name)).second)
                    return Error::DuplicateFieldName;
            }
            recordSize = static_cast<std::int32_t>(offset);
            return Error::None;
        }
    }

    // An absolute path is kept, and any other is placed under the current directory. An empty
    // result means that directory could not be found out; callers then take the reason from errno.
    std::string DatabaseFilePath(const std::string &fileName)
    {
        const std::string path = runtime::utf8FromPathText(DatabaseNames::withDefaultExtension(fileName));
        if (!path.empty() && path.front() == '/')
            return path;
        const std::string folder = FileSystem::currentDirectory();
        if (folder.empty())
            return {};
        return folder + "/" + path;
    }

    bool CreateDatabase(const std::string &fileName, const std::vector<FieldInf> &fields)
    {
        if (const int error = settleCurrent())
            return finish(error);
        if (fileName.empty())
            return finish(Error::FileNotFound);
        std::vector<DatabaseFile::Field> layout;
        std::int32_t recordSize = 0;
        // The fields are checked before the path is built, so a bad list is reported without a
        // file being created.
        if (const int error = checkFields(fields, layout, recordSize))
            return finish(error);
        const std::string path = DatabaseFilePath(fileName);
        if (path.empty())
            return finish(Error::fromErrno(errno));
        return finish(DatabaseFile::create(path, layout, recordSize));
    }

    namespace
    {
        // The first steps of an open: the held record settled, the name made a full path.
        int pathToOpen(const std::string &fileName, std::string &path)
        {
            if (const int error = settleCurrent())
                return error;
            if (fileName.empty())
                return Error::FileNotFound;
            path = DatabaseFilePath(fileName);
            return path.empty() ? Error::fromErrno(errno) : Error::None;
        }
    }

    bool OpenDatabase(const std::string &fileName, const std::string &alias)
    {
        std::string path;
        if (const int error = pathToOpen(fileName, path))
            return finish(error);
        // The key is compared, not the text as given, so another spelling of the same path is
        // still recognised. This check precedes the alias check: a file already open reports
        // AlreadyOpen even when the alias is bad too.
        std::string key = Names::foldedPathCase(Names::lexicallyNormal(path));
        if (std::any_of(openList.begin(), openList.end(), [&](const OpenEntry &e) { return e.pathKey == key; }))
            return finish(Error::AlreadyOpen);
        if (!Names::isValidAlias(alias))
            return finish(Error::BadAlias);
        int error = Error::None;
        std::unique_ptr<DatabaseFile> file = DatabaseFile::open(path, error);
        // Nothing has been changed so far, so a failed open leaves the list and the current
        // database as they were.
        if (!file)
            return finish(error);
        // Taken before the move below, after which file would be null.
        current = file.get();
        openList.push_back({alias, std::move(key), std::move(file)});
        return finish(Error::None);
    }

    bool InspectDatabase(const std::string &fileName, std::vector<FieldInf> &fields)
    {
        std::string path;
        if (const int error = pathToOpen(fileName, path))
            return finish(error);
        std::vector<DatabaseFile::Field> layout;
        if (const int error = DatabaseFile::inspect(path, layout))
            return finish(error);
        // The caller's vector is replaced only on success.
        fields = fieldInfsOf(layout);
        return finish(Error::None);
    }

    bool SetCurrentDatabase(const std::string &alias)
    {
        if (const int error = settleCurrent())
            return finish(error);
        const auto found = findAlias(alias);
        if (found == openList.end())
            return finish(Error::NotOpen);
        // Reached only after the old file has settled, so a failure above leaves the old database
        // current.
        current = found->file.get();
        return finish(Error::None);
    }

    bool GoToFirstRecord()
    {
        if (!current)
            return finish(Error::NoCurrentDatabase);
        if (const int error = current->settle())
            return finish(error);
        // With no records, position 0 equals the record count and so is also the place after the
        // last record.
        current->setCurrentRecord(0);
        return finish(Error::None);
    }

    int GetRecordCount()
    {
        const int error = current ? current->settle() : Error::NoCurrentDatabase;
        finish(error);
        // 0 can mean an empty database or a failure; the last error tells them apart.
        return error == Error::None ? current->recordCount() : 0;
    }

    bool SkipRecords(int count)
    {
        if (!current)
            return finish(Error::NoCurrentDatabase);
        if (const int error = current->settle())
            return finish(error);
        // Positions run from -1, before the first record, to the record count, after the last. A
        // skip that overshoots stops at the end and succeeds: with 5 records, 10 forward from 3
        // gives 5, and only the next forward skip fails. A count of 0 just settles the held
        // record.
        const std::int32_t records = current->recordCount();
        // 64 bits keep at + count from overflowing for extreme counts.
        const std::int64_t at = current->currentRecord();
        if (count > 0)
        {
            if (records == 0 || at >= records)
                return finish(Error::AfterLastRecord);
            current->setCurrentRecord(std::min<std::int64_t>(at + count, records));
        }
        else if (count < 0)
        {
            if (records == 0 || at < 0)
                return finish(Error::BeforeFirstRecord);
            current->setCurrentRecord(std::max<std::int64_t>(at + count, -1));
        }
        return finish(Error::None);
    }

    bool ClearDatabase()
    {
        if (!current)
            return finish(Error::NoCurrentDatabase);
        if (const int error = current->settle())
            return finish(error);
        return finish(current->clear());
    }

    bool AppendBlankRecord()
    {
        if (!current)
            return finish(Error::NoCurrentDatabase);
        return finish(current->appendBlankRecord());
    }

    bool WriteField(double fieldNumber, const FieldValue &value)
    {
        // Field access reports NotOpen here, where the record operations report NoCurrentDatabase.
        if (!current)
            return finish(Error::NotOpen);
        size_t index = 0;
        if (!fieldIndex(fieldNumber, current->fields().size(), index))
            return finish(Error::NoSuchField);
        return finish(current->writeField(index, value));
    }

    // Without a current database or with a bad field number, the value comes back
    // default-constructed, so the last error has to be consulted to know whether the read worked.
    FieldValue ReadField(double fieldNumber)
    {
        FieldValue value;
        size_t index = 0;
        if (!current)
            finish(Error::NotOpen);
        else if (!fieldIndex(fieldNumber, current->fields().size(), index))
            finish(Error::NoSuchField);
        else
            finish(current->readField(index, value));
        return value;
    }

    // Closes the most recently opened database with the alias, or the current one when no alias is
    // given.
    bool CloseDatabase(const std::optional<std::string> &alias)
    {
        auto entry = openList.end();
        if (alias)
        {
            entry = findAlias(*alias);
            if (entry == openList.end())
                return finish(Error::NotOpen);
        }
        else
        {
            entry = std::find_if(openList.begin(), openList.end(),
                                 [](const OpenEntry &e) { return e.file.get() == current; });
            if (entry == openList.end())
                return finish(Error::NoCurrentDatabase);
        }
        // A close error is reported, but the entry is removed all the same, so the close cannot be
        // repeated.
        const int error = entry->file->close();
        // This has to come before the erase, which destroys the file that current may point to. No
        // other open database takes its place.
        if (entry->file.get() == current)
            current = nullptr;
        openList.erase(entry);
        return finish(error);
    }

    bool CloseAllDatabases()
    {
        int firstError = Error::None;
        for (auto &entry : openList)
        {
            // A failure does not stop the loop: the remaining files are still closed, and the
            // first error is the one reported.
            const int error = entry.file->close();
            if (firstError == Error::None)
                firstError = error;
        }
        openList.clear();
        current = nullptr;
        return finish(firstError);
    }

    int LastDatabaseError()
    {
        return lastError;
    }

    std::string DatabaseErrorText(int code)
    {
        return DatabaseError::text(code);
    }

    // Neither settles the held record nor touches the last error; without a current database the
    // list is empty.
    std::vector<FieldInf> CurrentDatabaseFields()
    {
        return current ? fieldInfsOf(current->fields()) : std::vector<FieldInf>();
    }
}
