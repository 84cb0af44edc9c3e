#pragma once

#include <string>
#include <vector>

#include <sys/stat.h>

#include "store/FieldInf.h"

namespace store
{
    // A file into which a save writes, and which takes the fund file's place only once it is
    // complete, so that a save that cannot finish leaves the fund file as it was.
    // It is made beside the fund file and renamed over it, taking the fund file's owner, group and
    // permission bits. Where the folder refuses a new file but the fund file may be written, it is
    // made in the system's temporary folder instead and copied into the fund file in place, after
    // the new length has been reserved, so that a full disk fails before any old byte changes.
    // A fund file that is a symbolic link is replaced where the link points, so the link stays.
    // The replacement has a short name of its own, created exclusively, so it never meets a file
    // of the user's and fits the folder whatever the fund file's name is.
    // Names are path texts, as the facility takes them.
    //
    // States: none (nothing made yet) -> made (create or copyTargetHeader: the replacement exists,
    // beside the target or, in place, in the temporary folder; the target is held open for writing)
    // -> done (commit: renamed over the target, or copied into it and removed) or -> gone (discard,
    // or the destructor: removed). A step that fails leaves it made, for discard to remove.
    class ReplacementFile
    {
    public:
        // fileName as the save names the fund file; the facility's default extension is applied.
        explicit ReplacementFile(const std::string &fileName);
        ~ReplacementFile();
        ReplacementFile(const ReplacementFile &) = delete;
        ReplacementFile &operator=(const ReplacementFile &) = delete;

        const std::string &targetPath() const { return m_target; }
        const std::string &path() const { return m_path; }

        // A new fund file with these fields and no records.
        bool create(const std::vector<FieldInf> &fields);
        // The target's header and field descriptors with no records, so that the creation time
        // and the record ids carry on; false when there is no target.
        bool copyTargetHeader();
        // Puts the complete file in the target's place. True once the target holds it, whatever
        // the sync of the folder says afterwards.
        bool commit();
        // Removes the file unless it has taken the target's place.
        void discard();

        // The errno of the first system call that failed, 0 when none did.
        int systemError() const { return m_error; }

    private:
        // Finds the file to replace, checks that it may be written and makes the replacement, empty.
        bool make();
        bool makeIn(const std::string &folder, mode_t mode);
        bool takeTargetsPlace();
        bool writeIntoTarget();
        bool fail();

        std::string m_target;
        std::string m_path;
        std::string m_nativeTarget;
        std::string m_nativePath;
        int m_targetFd = -1; // the target opened for writing, when it exists
        struct stat m_targetStat {};
        bool m_inPlace = false;
        bool m_pending = false;
        int m_error = 0;
    };
}
