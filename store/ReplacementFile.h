#pragma once

#include <string>
#include <vector>

#include "store/FieldInf.h"

namespace store
{
    // A file beside a fund file into which a save writes, and which takes the fund file's place
    // only once it is complete, so that a save that cannot finish leaves the fund file as it was.
    // A fund file that is a symbolic link is replaced where the link points, so the link stays.
    // The replacement has a short name of its own, created exclusively, so it never meets a file
    // of the user's and fits the folder whatever the fund file's name is.
    // Names are path texts, as the facility takes them.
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

        // A new fund file with no records, carrying the permission bits of the target when there is one.
        bool create(const std::vector<FieldInf> &fields);
        // The target's header and field descriptors with no records, so that the creation time
        // and the record ids carry on, with the target's permission bits; false when there is no target.
        bool copyTargetHeader();
        // Flushes the file, renames it over the target and flushes the folder.
        bool commit();
        // Removes the file unless it has taken the target's place.
        void discard();

    private:
        // Finds the file to replace and makes the replacement beside it, empty.
        bool make();

        std::string m_target;
        std::string m_path;
        std::string m_nativeTarget;
        std::string m_nativePath;
        bool m_pending = false;
    };
}
