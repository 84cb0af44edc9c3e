#pragma once

// OLE Automation dates: days since 30 December 1899 00:00, the time of day as the fraction.
namespace store::OleDate
{
    // The date of a civil date and time of day (month 1 to 12).
    double fromCivil(int year, int month, int day, int hour, int minute, int second);
    // Now, local time, whole seconds.
    double now();
}
