/*
 * Turns the facility's numeric error codes into texts and the system's errno values into those
 * codes. A failing system call's errno goes through fromErrno once, and the resulting code can
 * later be handed to text for its message. Both have a catch-all in Unknown, so an unforeseen
 * value still gives a usable answer.
 */
#include "store/DatabaseError.h"

#include <cerrno>
#include <map>

#include "runtime/Gbk.h"

namespace store::DatabaseError
{
    // Several errno values share one code, so the mapping cannot be reversed: ENOTDIR and ELOOP,
    // for example, both come back as BadPath. A caller that needs the exact cause must look at
    // errno itself.
    int fromErrno(int error)
    {
        switch (error)
        {
        case ENOENT:
            return FileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return BadPath;
        case EMFILE:
        case ENFILE:
            return TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return AccessDenied;
        case EBADF:
            return InvalidFile;
        case EIO:
            return HardwareFault;
        case EBUSY:
        case ETXTBSY:
            return SharingViolation;
        case ENOLCK:
        case EDEADLK:
            return LockViolation;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return DiskFull;
        case ENOMEM:
            return OutOfMemory;
        default:
            return Unknown;
        }
    }

    const std::string &text(int code)
    {
        // Built once, at the first call; the references handed out point into it and stay valid
        // afterwards, so entries must not be changed at run time.
        static const std::map<int, std::string> texts{
            {Unknown, GBK("未知错误")},
            {CreateFailed, GBK("创建数据库失败")},
            {FileNotFound, GBK("指定文件未找到")},
            {BadPath, GBK("无效的路径")},
            {TooManyOpenFiles, GBK("打开文件过多")},
            {AccessDenied, GBK("指定文件不能被访问")},
            {InvalidFile, GBK("无效的文件号")},
            {RemovingCurrentDirectory, GBK("不能删除现行工作目录")},
            {DirectoryFull, GBK("创建目录过多")},
            {BeyondEnd, GBK("文件指针定位失败")},
            {HardwareFault, GBK("访问文件时硬件产生故障")},
            {SharingViolation, GBK("访问文件时产生共享冲突")},
            {LockViolation, GBK("加锁文件失败")},
            {DiskFull, GBK("磁盘空间不够")},
            {EndOfFile, GBK("已经到达文件尾")},
            {NoFields, GBK("字段数目必须大于 0 ")},
            {BadFieldType, GBK("无效的字段类型")},
            {BadFieldName, GBK("无效的字段名称")},
            {BadFieldSize, GBK("无效的字段尺寸")},
            {DuplicateFieldName, GBK("存在重复的字段名称")},
            {NotDatabaseFile, GBK("指定文件不是数据库文件")},
            {VersionTooHigh, GBK("指定数据库文件版本太高，无法读入，请升级系统软件")},
            {BadAlias, GBK("无效的数据库别名")},
            {BeforeFirstRecord, GBK("已经越过数据库的首记录")},
            {AfterLastRecord, GBK("已经越过数据库的末记录")},
            {AlreadyOpen, GBK("指定数据库已经被打开")},
            {OutOfMemory, GBK("分配内存空间失败")},
            {NoCurrentRecord, GBK("现行记录不存在")},
            {NoSuchField, GBK("指定字段不存在")},
            {RecordCountFailed, GBK("取数据库记录数失败")},
            {NotOpen, GBK("未打开指定数据库")},
            {NoCurrentDatabase, GBK("未设置当前数据库")},
            {TypeMismatch, GBK("所提供数据的类型与字段类型不匹配")},
        };
        static const std::string none;
        // None has no entry in the table; without this test success would get the text of Unknown.
        if (code == None)
            return none;
        const auto found = texts.find(code);
        // The entry for Unknown must stay in the table, because at throws when its key is missing.
        return found != texts.end() ? found->second : texts.at(Unknown);
    }
}
