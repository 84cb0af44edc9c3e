/*
 * Turns civil dates into OLE dates by subtracting two day counts and adding the seconds of the day
 * divided by 86400.
 */
#include "store/OleDate.h"

#include <ctime>

namespace store::OleDate
{
    namespace
    {
        // Days from 1 January 1970 to a date of the proleptic Gregorian calendar.
        long long daysFromEpoch(long long year, int month, int day)
        {
            // January and February count as the end of the previous year, which puts the leap day
            // last.
            year -= month <= 2;
            const long long era = (year >= 0 ? year : year - 399) / 400;
            const long long yearOfEra = year - era * 400;
            // With March as month 0, 1 April gives (153 * 1 + 2) / 5 = 31.
            const long long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
            const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
            return era * 146097 + dayOfEra - 719468;
        }
    }

    double fromCivil(int year, int month, int day, int hour, int minute, int second)
    {
        const long long days = daysFromEpoch(year, month, day) - daysFromEpoch(1899, 12, 30);
        // Noon on 1 January 1900 gives 2 + 43200 / 86400.0 = 2.5.
        return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
    }

    double now()
    {
        const std::time_t t = std::time(nullptr);
        std::tm local {};
        if (!localtime_r(&t, &local))
            return 0;
        return fromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec);
    }
}
