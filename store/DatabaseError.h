/*
 * Gives the store one set of integer codes for its outcomes: 0 for success, negative values for
 * failures. Callers can therefore test a result as a condition, as DatabaseFile does with "if
 * (const int error = settle())", and pass it on unchanged. fromErrno() brings failed system calls
 * into the same set, and text() turns a code into its message. The values have gaps, for example
 * from -20 to -22, so they cannot serve as a dense index.
 */
#pragma once

#include <string>

// The facility's error codes and texts.
namespace store::DatabaseError
{
    constexpr int None = 0;
    constexpr int Unknown = -1;
    constexpr int CreateFailed = -2;
    constexpr int FileNotFound = -3;
    constexpr int BadPath = -4;
    constexpr int TooManyOpenFiles = -5;
    constexpr int AccessDenied = -6;
    constexpr int InvalidFile = -7;
    constexpr int RemovingCurrentDirectory = -8;
    constexpr int DirectoryFull = -9;
    constexpr int BeyondEnd = -10;
    constexpr int HardwareFault = -11;
    constexpr int SharingViolation = -12;
    constexpr int LockViolation = -13;
    constexpr int DiskFull = -14;
    constexpr int EndOfFile = -15;
    constexpr int NoFields = -16;
    constexpr int BadFieldType = -17;
    constexpr int BadFieldName = -18;
    constexpr int BadFieldSize = -19;
    constexpr int DuplicateFieldName = -20;
    constexpr int NotDatabaseFile = -22;
    constexpr int VersionTooHigh = -23;
    constexpr int BadAlias = -24;
    constexpr int BeforeFirstRecord = -25;
    constexpr int AfterLastRecord = -26;
    constexpr int AlreadyOpen = -38;
    constexpr int OutOfMemory = -45;
    constexpr int NoCurrentRecord = -60;
    constexpr int NoSuchField = -61;
    constexpr int RecordCountFailed = -65;
    constexpr int NotOpen = -66;
    constexpr int NoCurrentDatabase = -67;
    constexpr int TypeMismatch = -72;

    // The code for the cause of a failed system call.
    int fromErrno(int error);
    // The facility's GBK text for a code; empty for 0.
    const std::string &text(int code);
}
